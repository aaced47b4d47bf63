/*
 * Reads an asset's file in pieces straight from disk. A representation holds only a URL, a path
 * and the length given at creation; getBytes opens and closes the file on each call, so no
 * descriptor is kept between calls. Its end-of-file check uses the file's present length, not the
 * stored one.
 */
#include "ALAssetRepresentation.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "ALAssetsLibraryError.h"

std::shared_ptr<ALAssetRepresentation> ALAssetRepresentation::create(NSURL url, std::string path, std::int64_t size) {
    auto representation = createObject<ALAssetRepresentation>();
    representation->url_ = std::move(url);
    representation->path_ = std::move(path);
    representation->size_ = size;
    return representation;
}

std::string ALAssetRepresentation::filename() const { return std::filesystem::path(path_).filename().string(); }

std::uint64_t ALAssetRepresentation::getBytes(std::uint8_t* buffer, std::int64_t offset, std::uint64_t length,
                                              std::shared_ptr<NSError>* error) const {
    auto fail = [&](const std::string& reason) -> std::uint64_t {
        if (error) *error = ALAssetsLibraryErrorMake(ALAssetsLibraryDataUnavailableError, reason);
        return 0;
    };
    // Clearing the error first lets a caller tell 0 bytes at the end of the file from 0 bytes
    // after a failure.
    if (error) *error = nullptr;
    if (!buffer && length > 0) return fail("no buffer");
    if (offset < 0) return fail("a negative offset");
    // The file itself, never a link that was put in its place.
    int descriptor = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (descriptor < 0) return fail(std::strerror(errno));
    struct stat info {};
    // Checking the open descriptor instead of the path means that the file checked is the file
    // read.
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(descriptor);
        return fail("no regular file");
    }
    // With a 10-byte file, offset 10 passes and reads 0 bytes, while offset 11 fails.
    if (offset > info.st_size) {
        ::close(descriptor);
        return fail("the offset lies past the end");
    }
    std::uint64_t copied = 0;
    // One pread may give less than asked, so the loop goes on until the buffer is full or the file
    // ends. For a 10-byte file, offset 8 and length 4, it reads 2 bytes, then 0, and answers 2.
    while (copied < length) {
        ssize_t count = ::pread(descriptor, buffer + copied, length - copied, static_cast<off_t>(offset + copied));
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            // Saved first, because close may overwrite errno.
            int number = errno;
            ::close(descriptor);
            // Bytes already copied are reported without an error.
            if (copied > 0) return copied;
            return fail(std::strerror(number));
        }
        if (count == 0) break;
        copied += static_cast<std::uint64_t>(count);
    }
    ::close(descriptor);
    return copied;
}
