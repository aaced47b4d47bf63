/*
 * Collects a file under a temporary name and publishes it in one step. The constructor opens it,
 * write() appends, and keepAs() closes and names it; once failed_ is set, it stays set and the
 * later calls refuse.
 */
#include "IncomingFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <vector>

IncomingFile::IncomingFile(const std::string& folder) {
    std::error_code error;
    // The error can be ignored, because mkstemp fails when the folder is not there.
    std::filesystem::create_directories(folder, error);
    // mkstemp writes the chosen name back into its argument, so it needs a writable buffer ending
    // in a null.
    std::vector<char> pattern(folder.begin(), folder.end());
    const std::string suffix = "/.incoming-XXXXXX";
    pattern.insert(pattern.end(), suffix.begin(), suffix.end());
    pattern.push_back('\0');
    descriptor_ = mkstemp(pattern.data());  // 0600
    failed_ = descriptor_ < 0;
    if (!failed_) temporaryPath_ = pattern.data();
}

IncomingFile::~IncomingFile() {
    if (descriptor_ >= 0) close(descriptor_);
    if (!kept_ && !temporaryPath_.empty()) unlink(temporaryPath_.c_str());
}

bool IncomingFile::write(std::string_view bytes) {
    while (!failed_ && !bytes.empty()) {
        const ssize_t written = ::write(descriptor_, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            failed_ = true;
            break;
        }
        size_ += static_cast<std::uint64_t>(written);
        // A write may take only part of the bytes: if 6 of 10 went out, the next round offers the
        // last 4.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return !failed_;
}

IncomingFile::Kept IncomingFile::keepAs(const std::string& path, bool keepExisting) {
    if (failed_ || kept_) return Kept::Failed;
    // Closed before naming, so an error reported only at close still keeps the file from getting
    // its name.
    if (close(descriptor_) != 0) failed_ = true;
    descriptor_ = -1;
    if (failed_) return Kept::Failed;
    if (keepExisting) {
        // link() refuses an existing name, where rename() would replace it.
        if (link(temporaryPath_.c_str(), path.c_str()) != 0)
            return errno == EEXIST ? Kept::NameTaken : Kept::Failed;
        unlink(temporaryPath_.c_str());
    } else if (std::rename(temporaryPath_.c_str(), path.c_str()) != 0) {
        return Kept::Failed;
    }
    kept_ = true;
    return Kept::Kept;
}
