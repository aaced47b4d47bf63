/*
 * Serves bytes at explicit offsets from either of two stores: an open file descriptor, or a vector
 * held in memory. The factory functions at the end choose the store and return it as the base
 * class, so callers work only through the virtual methods. Neither store keeps a read position;
 * the caller passes the offset with each call and does its own counting.
 */
#include "MediaByteSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "AVError.h"

namespace {

// Owns the descriptor from construction on and closes it when destroyed. The size is the one taken
// at opening and does not follow a file that grows or shrinks later.
class FileByteSource : public MediaByteSource {
public:
    FileByteSource(int descriptor, std::int64_t size, std::string path)
        : descriptor_(descriptor), size_(size), path_(std::move(path)) {}
    ~FileByteSource() override { ::close(descriptor_); }

    std::int64_t readAt(std::int64_t offset, std::uint8_t* buffer, std::int64_t size) override {
        if (offset < 0 || size < 0) return -1;
        for (;;) {
            // pread takes the offset as an argument and leaves the descriptor's own position
            // alone. A call interrupted by a signal is repeated; a short count goes back to the
            // caller as it is.
            ssize_t count = ::pread(descriptor_, buffer, static_cast<std::size_t>(size), offset);
            if (count >= 0) return count;
            if (errno != EINTR) return -1;
        }
    }
    std::int64_t size() const override { return size_; }
    std::string name() const override { return path_; }

private:
    int descriptor_;
    std::int64_t size_;
    std::string path_;
};

class MemoryByteSource : public MediaByteSource {
public:
    MemoryByteSource(std::vector<std::uint8_t> bytes, bool live) : bytes_(std::move(bytes)), live_(live) {}

    std::int64_t readAt(std::int64_t offset, std::uint8_t* buffer, std::int64_t size) override {
        if (offset < 0 || size < 0) return -1;
        auto total = static_cast<std::int64_t>(bytes_.size());
        if (offset >= total) return 0;
        // With 10 bytes held, a request for 8 at offset 6 copies 4; at offset 10 the test above
        // has already answered 0.
        std::int64_t count = std::min(size, total - offset);
        std::memcpy(buffer, bytes_.data() + offset, static_cast<std::size_t>(count));
        return count;
    }
    // A live source hides its length, yet readAt still ends at the last byte.
    std::int64_t size() const override { return live_ ? -1 : static_cast<std::int64_t>(bytes_.size()); }
    std::string name() const override { return "memory"; }
    bool isLiveStream() const override { return live_; }

private:
    std::vector<std::uint8_t> bytes_;
    bool live_;
};

}  // namespace

std::unique_ptr<MediaByteSource> MediaByteSource::openFile(const std::string& path, std::shared_ptr<NSError>* error) {
    int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    std::string reason = descriptor < 0 ? std::strerror(errno) : "";
    struct stat info {};
    if (descriptor >= 0 && (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode))) {
        // A folder, a pipe or a device: nothing a video is read from.
        ::close(descriptor);
        // Sends this case through the same error return as a failed open.
        descriptor = -1;
        reason = "not a regular file";
    }
    if (descriptor < 0) {
        if (error) *error = AVErrorMake(AVErrorFileFormatNotRecognized, "The media file could not be opened.",
                                        path + ": " + reason);
        return nullptr;
    }
    return std::make_unique<FileByteSource>(descriptor, static_cast<std::int64_t>(info.st_size), path);
}

std::unique_ptr<MediaByteSource> MediaByteSource::fromBytes(std::vector<std::uint8_t> bytes) {
    return std::make_unique<MemoryByteSource>(std::move(bytes), false);
}

std::unique_ptr<MediaByteSource> MediaByteSource::liveFromBytes(std::vector<std::uint8_t> bytes) {
    return std::make_unique<MemoryByteSource>(std::move(bytes), true);
}

std::unique_ptr<MediaByteSource> MediaByteSource::fromBytes(const std::uint8_t* data, std::size_t size) {
    return fromBytes(std::vector<std::uint8_t>(data, data + size));
}
