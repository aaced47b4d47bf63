/*
 * Wraps std::filesystem and POSIX calls so that failures come back as return values. An atomic
 * write chains makeTemporaryFile, writeAll, a flush and a rename. The name that makeTemporaryFile
 * builds is the one isTemporaryFileName recognises, which is how removeStaleTemporaryFiles finds
 * leftovers, so the two must change together. The one piece of shared state is the atomic
 * free-space override.
 */
#include "NSFileManager.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <fstream>

#include "Sandbox.h"

namespace fs = std::filesystem;

namespace {
constexpr int64_t kNoOverride = -1;
constexpr std::string_view kTemporaryMark = ".tmp-";
std::atomic<int64_t> freeDiskSpaceOverride{kNoOverride};

// write may take fewer bytes than offered: if 4 of 10 go out, the loop offers the other 6. A
// signal that interrupts the call before anything is written just means another try.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// Read in large blocks into room for the size the file had when opened
// (it may still grow or shrink while being read).
template <class Bytes>
std::optional<Bytes> readWholeFile(const std::string& path) {
    std::error_code error;
    if (!fs::is_regular_file(path, error)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    Bytes bytes;
    auto size = fs::file_size(path, error);
    // The size only saves reallocations; the loop below reads until the stream ends, whatever the
    // size said.
    if (!error) bytes.reserve(static_cast<std::size_t>(size));
    char block[1 << 16];
    do {
        // The last read usually falls short and sets the fail state, yet gcount still counts its
        // bytes, so they are added before the loop tests the stream. A file of 100000 bytes comes
        // as 65536 and then 34464.
        in.read(block, sizeof block);
        bytes.insert(bytes.end(), block, block + in.gcount());
    } while (in);
    // Reaching the end also sets fail, so only bad tells a real read error.
    if (in.bad()) return std::nullopt;
    return bytes;
}
}  // namespace

// Links are followed, so a link to nothing counts as missing. isDirectory, when given, is written
// in either case.
bool NSFileManager::fileExistsAtPath(const std::string& path, bool* isDirectory) {
    std::error_code error;
    auto status = fs::status(path, error);
    bool exists = !error && fs::exists(status);
    if (isDirectory) *isDirectory = exists && fs::is_directory(status);
    return exists;
}

bool NSFileManager::createDirectoryAtPath(const std::string& path, bool withIntermediateDirectories) {
    std::error_code error;
    if (withIntermediateDirectories) {
        fs::create_directories(path, error);
        // create_directories answers false for a folder that already exists, so success is judged
        // by what stands at the path afterwards.
        return fs::is_directory(path, error);
    }
    return fs::create_directory(path, error) && !error;
}

std::optional<FileAttributes> NSFileManager::attributesOfItemAtPath(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    FileAttributes attributes;
    attributes.size = static_cast<int64_t>(info.st_size);
    // The nanoseconds become the fraction: 5 s and 500000000 ns give 5.5.
    attributes.modificationDate = static_cast<double>(info.st_mtim.tv_sec) + info.st_mtim.tv_nsec / 1e9;
    attributes.isDirectory = S_ISDIR(info.st_mode);
    return attributes;
}

int64_t NSFileManager::freeDiskSpace() {
    int64_t override = freeDiskSpaceOverride.load();
    if (override != kNoOverride) return override;
    std::error_code error;
    auto space = fs::space(Sandbox::home(), error);
    // available is the space open to an unprivileged process, which can be less than the free
    // space.
    return error ? 0 : static_cast<int64_t>(space.available);
}

void NSFileManager::setFreeDiskSpaceOverride(std::optional<int64_t> bytes) {
    // Clamping keeps a negative amount from being taken for the no-override mark: -1 is stored as
    // 0, a full disk.
    freeDiskSpaceOverride = bytes ? std::max<int64_t>(*bytes, 0) : kNoOverride;
}

std::vector<std::string> NSFileManager::contentsOfDirectoryAtPath(const std::string& path) {
    std::vector<std::string> names;
    std::error_code error;
    // increment reports through the error code where ++ would throw. An error midway ends the
    // loop, and the names gathered so far are returned.
    for (fs::directory_iterator it(path, error), end; !error && it != end; it.increment(error))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> NSFileManager::subpathsAtPath(const std::string& path) {
    std::vector<std::string> paths;
    std::error_code error;
    fs::recursive_directory_iterator it(path, fs::directory_options::skip_permission_denied, error), end;
    for (; !error && it != end; it.increment(error))
        paths.push_back(it->path().lexically_relative(path).string());
    // Sorting by components keeps a folder right before its contents
    // ("a", "a/b", "a.txt"), whatever characters the names hold.
    std::sort(paths.begin(), paths.end(),
              [](const std::string& a, const std::string& b) { return fs::path(a) < fs::path(b); });
    return paths;
}

bool NSFileManager::removeItemAtPath(const std::string& path) {
    std::error_code error;
    // On an error remove_all returns the largest unsigned value, which is also above 0, so the
    // error must be tested too.
    return fs::remove_all(path, error) > 0 && !error;
}

bool NSFileManager::moveItemAtPath(const std::string& from, const std::string& to) {
    std::error_code error;
    // symlink_status looks at the link itself, so a dangling link can be moved, and one at the
    // destination still blocks the move. Without the second test rename would replace an existing
    // file.
    if (!fs::exists(fs::symlink_status(from, error)) || fs::exists(fs::symlink_status(to, error))) return false;
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    if (errno != EXDEV) return false;
    // Another disk: copy, then remove the original.
    return copyItemAtPath(from, to) && removeItemAtPath(from);
}

bool NSFileManager::copyItemAtPath(const std::string& from, const std::string& to) {
    std::error_code error;
    if (!fs::exists(fs::symlink_status(from, error)) || fs::exists(fs::symlink_status(to, error))) return false;
    // Looking up the absent destination can leave a not-found code behind, which must not count as
    // a failed copy.
    error.clear();
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
    return !error;
}

bool NSFileManager::writeAtomically(const std::string& path, std::string_view bytes, mode_t mode) {
    fs::path target(path);
    // A bare name such as "a.json" has no parent path, so the current folder is used. The
    // temporary file has to share the target's folder because rename cannot cross disks.
    fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    int fd = -1;
    std::string temporary = makeTemporaryFile(folder.string(), target.filename().string(), &fd);
    if (temporary.empty()) return false;
    // The steps stop at the first failure. fchmod sets the exact mode regardless of the umask, and
    // fsync comes before the rename so that the new name does not reach the disk ahead of its
    // bytes.
    bool written = writeAll(fd, bytes) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    // close stands first in the condition so that the descriptor is released even when writing
    // failed; an error from close fails the write as well.
    written = ::close(fd) == 0 && written;
    if (written && ::rename(temporary.c_str(), path.c_str()) == 0) return true;
    ::unlink(temporary.c_str());
    return false;
}

bool NSFileManager::writeAtomically(const std::string& path, const std::vector<uint8_t>& bytes, mode_t mode) {
    return writeAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), mode);
}

std::string NSFileManager::makeTemporaryFile(const std::string& folder, const std::string& name, int* descriptor) {
    // mkostemp overwrites the six X in place, so path then holds the real name: "a.json" may
    // become ".a.json.tmp-Ab12Cd".
    std::string path = (fs::path(folder) / ("." + name + std::string(kTemporaryMark) + "XXXXXX")).string();
    int fd = ::mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0) return {};
    if (descriptor) *descriptor = fd;
    else ::close(fd);
    return path;
}

bool NSFileManager::isTemporaryFileName(std::string_view fileName) {
    constexpr std::size_t kUniqueLength = 6;  // mkostemp's XXXXXX
    // The min keeps the unsigned subtraction from wrapping on short names. In ".a.tmp-Ab12Cd", 13
    // characters long, the mark starts at 13 - 11 = 2. That is also the shortest name accepted: a
    // dot, one character, the mark and six letters or digits.
    const std::size_t markAt = fileName.size() - std::min(fileName.size(), kTemporaryMark.size() + kUniqueLength);
    if (fileName.size() < 2 + kTemporaryMark.size() + kUniqueLength || fileName[0] != '.' ||
        fileName.substr(markAt, kTemporaryMark.size()) != kTemporaryMark)
        return false;
    return std::all_of(fileName.end() - kUniqueLength, fileName.end(),
                       [](unsigned char c) { return std::isalnum(c) != 0; });
}

std::size_t NSFileManager::removeStaleTemporaryFiles(const std::string& folder) {
    std::size_t removed = 0;
    std::error_code error;
    fs::recursive_directory_iterator walk(folder, fs::directory_options::skip_permission_denied, error);
    for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
        // Kept apart from the walk's own error, so a file that cannot be examined or removed does
        // not end the walk.
        std::error_code ignored;
        if (walk->is_regular_file(ignored) && !walk->is_symlink(ignored) &&
            isTemporaryFileName(walk->path().filename().string()) && fs::remove(walk->path(), ignored))
            ++removed;
    }
    return removed;
}

std::optional<std::vector<uint8_t>> NSFileManager::contentsAtPath(const std::string& path) {
    return readWholeFile<std::vector<uint8_t>>(path);
}

std::optional<std::string> NSFileManager::stringContentsAtPath(const std::string& path) {
    return readWholeFile<std::string>(path);
}
