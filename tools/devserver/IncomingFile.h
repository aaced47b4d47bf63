#pragma once
// A file arriving over the wire: written piece by piece to a hidden
// temporary file in the folder it will be kept in, and only then given its
// name, so no half-written file ever stands under a real name. A file that
// is not kept is removed when this object ends.
#include <cstdint>
#include <string>
#include <string_view>

class IncomingFile {
public:
    // Creates `folder` when needed. failed() tells whether the
    // temporary file could be made.
    explicit IncomingFile(const std::string& folder);
    ~IncomingFile();
    IncomingFile(const IncomingFile&) = delete;
    IncomingFile& operator=(const IncomingFile&) = delete;

    bool failed() const { return failed_; }
    bool write(std::string_view bytes);
    std::uint64_t size() const { return size_; }
    // The temporary file (readable once write() is done).
    const std::string& temporaryPath() const { return temporaryPath_; }

    enum class Kept { Kept, NameTaken, Failed };
    // Gives the file its name in the same folder. With `keepExisting`, a
    // file of that name wins and NameTaken is answered (decided atomically,
    // so two writers of one name cannot both succeed).
    Kept keepAs(const std::string& path, bool keepExisting);

private:
    std::string temporaryPath_;
    int descriptor_ = -1;
    std::uint64_t size_ = 0;
    bool failed_ = false;
    bool kept_ = false;
};
