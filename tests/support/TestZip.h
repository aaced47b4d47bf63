#pragma once
// Zip archives made by tests (minizip): entries with their bytes, folders
// (names ending in "/") and symbolic links, written to a real file.
#include <sys/stat.h>
#include <zip.h>

#include <ctime>
#include <string>
#include <vector>

struct TestZipEntry {
    std::string name;
    std::string content;  // a link's target for a link
    bool isSymbolicLink = false;
};

// Writes the archive; false when minizip refuses.
inline bool writeTestZip(const std::string& path, const std::vector<TestZipEntry>& entries) {
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!zip) return false;
    bool ok = true;
    for (const auto& entry : entries) {
        zip_fileinfo info{};
        bool folder = !entry.name.empty() && entry.name.back() == '/';
        mode_t mode = entry.isSymbolicLink ? (S_IFLNK | 0777) : folder ? (S_IFDIR | 0755) : (S_IFREG | 0644);
        info.external_fa = static_cast<uLong>(mode) << 16;
        // "Version made by": a Unix system (3) in the high byte, so the mode
        // above counts; format version 2.0 in the low byte.
        ok = ok && zipOpenNewFileInZip4_64(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                           Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY,
                                           nullptr, 0, (3 << 8) | 20, 0, 0) == ZIP_OK;
        if (ok && !entry.content.empty()) {
            ok = zipWriteInFileInZip(zip, entry.content.data(), static_cast<unsigned>(entry.content.size())) == ZIP_OK;
        }
        ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
    }
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}
