#pragma once
// The bytes of a request body: pieces held in memory and pieces read from
// files, sent front to back. A multipart upload of a large file streams it
// from disk instead of holding it in memory.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

class HTTPBody {
public:
    HTTPBody() = default;
    explicit HTTPBody(std::string bytes);

    void append(std::string bytes);
    // A file piece of `length` bytes (its size when the form was built).
    void appendFile(std::string path, std::uint64_t length);

    std::uint64_t length() const;
    bool empty() const { return length() == 0; }
    bool hasFiles() const;
    // The whole body in memory; null when a file piece cannot be read whole.
    std::optional<std::string> readAll() const;

    // Reads the body in order (the transport's read step). A file that has
    // become shorter or unreadable marks the reader failed.
    class Reader {
    public:
        explicit Reader(const HTTPBody& body) : body_(body) {}
        ~Reader();
        Reader(const Reader&) = delete;
        Reader& operator=(const Reader&) = delete;
        // Up to `size` bytes into `buffer`; 0 at the end or on failure.
        std::size_t read(char* buffer, std::size_t size);
        bool failed() const { return failed_; }
        // Back to the start (a transport that sends the body again).
        void rewind();

    private:
        const HTTPBody& body_;
        std::size_t piece_ = 0;
        std::uint64_t offset_ = 0;
        std::FILE* file_ = nullptr;
        bool failed_ = false;
    };

private:
    struct Piece {
        std::string bytes;
        std::string filePath;  // empty for a piece in memory
        std::uint64_t fileLength = 0;
        std::uint64_t length() const { return filePath.empty() ? bytes.size() : fileLength; }
    };
    std::vector<Piece> pieces_;
};
