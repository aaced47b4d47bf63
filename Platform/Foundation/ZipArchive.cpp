/*
 * Lists the entries of a zip archive and unpacks them into a folder, reading through minizip's
 * cursor, which stands on one current entry at a time. unzipFileAtPath() goes over the archive
 * twice: the first pass checks the entries and writes nothing, the second checks each again and
 * writes the wanted ones. Failures come back as false or an empty list, with the reason in the
 * optional error argument.
 */
#include "ZipArchive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unzip.h>

#include <filesystem>
#include <system_error>

namespace {

namespace fs = std::filesystem;

constexpr uLong kZipMadeByUnix = 3;

std::shared_ptr<NSError> zipError(ZipArchiveError code, const std::string& description) {
    return NSError::create(ZipArchiveErrorDomain, code, {{NSLocalizedDescriptionKey, Value(description)}});
}

void setZipError(std::shared_ptr<NSError>* error, ZipArchiveError code, const std::string& description) {
    // Callers may pass null when they don't want the reason.
    if (error) *error = zipError(code, description);
}

// Closes the archive however the reading ends.
struct OpenZipArchive {
    unzFile file = nullptr;
    explicit OpenZipArchive(const std::string& path) : file(unzOpen64(path.c_str())) {}
    ~OpenZipArchive() {
        if (file) unzClose(file);
    }
    OpenZipArchive(const OpenZipArchive&) = delete;
    OpenZipArchive& operator=(const OpenZipArchive&) = delete;
};

bool readCurrentZipEntry(unzFile file, ZipArchive::Entry& entry) {
    unz_file_info64 info{};
    char name[4096];
    if (unzGetCurrentFileInfo64(file, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
    // size_filename is the name's full length even when the buffer held less, so a name of 4096
    // bytes or more is refused.
    if (info.size_filename >= sizeof name) return false;  // a name cut short would be a different name
    entry.name.assign(name, info.size_filename);
    // Zip has no separate folder record here: a trailing slash on the name marks one.
    entry.isDirectory = !entry.name.empty() && entry.name.back() == '/';
    // The high byte names the system that made the entry, and only for Unix are the upper 16 bits
    // of the attributes read as a file mode. A version of 0x031E gives 3, and attributes of
    // 0xA1FF0000 give the mode 0xA1FF, a symbolic link.
    uLong madeBy = info.version >> 8;
    auto mode = static_cast<mode_t>(info.external_fa >> 16);
    entry.isSymbolicLink = madeBy == kZipMadeByUnix && S_ISLNK(mode);
    return true;
}

// Writes the current entry to `path` through a new file: an existing file
// or link there is removed first, so a link is never followed.
bool writeCurrentZipEntry(unzFile file, const fs::path& path) {
    if (unzOpenCurrentFile(file) != UNZ_OK) return false;
    ::unlink(path.c_str());
    // O_EXCL makes the open fail if something appears at the path again after the unlink. The file
    // is readable and writable by its owner only, whatever mode the archive gives.
    int out = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    bool ok = out >= 0;
    char buffer[64 * 1024];
    while (ok) {
        int read = unzReadCurrentFile(file, buffer, sizeof buffer);
        if (read < 0) ok = false;
        // Zero is the end of the entry and leaves ok as it was; a negative count is an error.
        if (read <= 0) break;
        // write() may take less than it was offered: if 40000 of 65536 bytes go out, the next turn
        // offers the remaining 25536.
        for (int written = 0; ok && written < read;) {
            ssize_t step = ::write(out, buffer + written, static_cast<size_t>(read - written));
            if (step < 0) ok = false;
            else written += static_cast<int>(step);
        }
    }
    // Closing can report a write error that earlier calls did not, so its result counts as well.
    if (out >= 0 && ::close(out) != 0) ok = false;
    // A bad checksum shows at close.
    if (unzCloseCurrentFile(file) != UNZ_OK) ok = false;
    return ok;
}

}  // namespace

std::vector<ZipArchive::Entry> ZipArchive::entries(const std::string& archivePath, std::shared_ptr<NSError>* error) {
    std::vector<Entry> result;
    OpenZipArchive archive(archivePath);
    if (!archive.file) {
        // The returned list is also empty for an archive without entries, so a caller must look at
        // the error to tell the two apart.
        setZipError(error, ZipArchiveErrorOpen, "cannot open the archive");
        return {};
    }
    for (int status = unzGoToFirstFile(archive.file); status == UNZ_OK; status = unzGoToNextFile(archive.file)) {
        Entry entry;
        if (!readCurrentZipEntry(archive.file, entry)) {
            setZipError(error, ZipArchiveErrorRead, "cannot read an entry of the archive");
            return {};
        }
        result.push_back(std::move(entry));
    }
    return result;
}

bool ZipArchive::isSafeEntryName(const std::string& name) {
    // A leading slash would make the path absolute, and joining it to the destination would
    // discard the destination. A backslash is refused because the split below knows only '/'.
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
    if (name.find('\0') != std::string::npos) return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        // Compares whole components: "a/../b" is refused, while "a..b" passes.
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
}

bool ZipArchive::unzipFileAtPath(const std::string& archivePath, const std::string& destination,
                                 std::shared_ptr<NSError>* error, const EntryFilter& wanted) {
    // A local error, so a failed listing is noticed even when the caller passed null.
    std::shared_ptr<NSError> listError;
    auto listed = entries(archivePath, &listError);
    if (listError) {
        if (error) *error = listError;
        return false;
    }
    // The whole list is checked before the destination is created, so one refused entry leaves the
    // disk untouched. The filter is not asked here: a refused entry fails the archive even if it
    // was not wanted.
    for (const auto& entry : listed) {
        if (!isSafeEntryName(entry.name) || entry.isSymbolicLink) {
            setZipError(error, ZipArchiveErrorUnsafeEntry, "refused entry: " + entry.name);
            return false;
        }
    }

    std::error_code ec;
    fs::path root = fs::path(destination);
    fs::create_directories(root, ec);
    // Whether the folder exists decides, not the result of creating it, since a folder that was
    // already there is fine.
    if (!fs::is_directory(root)) {
        setZipError(error, ZipArchiveErrorWrite, "cannot create the destination folder");
        return false;
    }

    OpenZipArchive archive(archivePath);
    if (!archive.file) {
        setZipError(error, ZipArchiveErrorOpen, "cannot open the archive");
        return false;
    }
    for (int status = unzGoToFirstFile(archive.file); status == UNZ_OK; status = unzGoToNextFile(archive.file)) {
        Entry entry;
        // The archive is opened anew by its path, and the file may have been replaced since the
        // listing, so the checks are repeated on what is about to be written.
        if (!readCurrentZipEntry(archive.file, entry) || !isSafeEntryName(entry.name) || entry.isSymbolicLink) {
            setZipError(error, ZipArchiveErrorRead, "the archive changed while it was unpacked");
            return false;
        }
        // Skipped entries create nothing, not even their parent folders.
        if (wanted && !wanted(entry)) continue;
        fs::path target = root / entry.name;
        if (entry.isDirectory) {
            fs::create_directories(target, ec);
            if (!fs::is_directory(target)) {
                setZipError(error, ZipArchiveErrorWrite, "cannot create folder " + entry.name);
                return false;
            }
            continue;
        }
        // An archive need not list a file's folders, or may list them later. If this fails,
        // opening the file below fails and reports it.
        fs::create_directories(target.parent_path(), ec);
        if (!writeCurrentZipEntry(archive.file, target)) {
            setZipError(error, ZipArchiveErrorWrite, "cannot unpack " + entry.name);
            // Stops at the first failure; entries unpacked before it stay in the destination.
            return false;
        }
    }
    return true;
}
