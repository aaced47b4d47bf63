#pragma once
// Reading zip archives (minizip), confined to the folder they are unpacked
// into. The whole archive is checked before anything is written: an entry
// whose name is absolute, has a ".." component or a backslash, or that is a
// symbolic link, refuses the archive, and nothing is unpacked. Existing
// files are overwritten; an existing link in the way is replaced, never
// followed.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "NSError.h"

inline constexpr const char* ZipArchiveErrorDomain = "ZipArchiveErrorDomain";
enum ZipArchiveError : int64_t {
    ZipArchiveErrorOpen = 1,  // missing or not a zip archive
    ZipArchiveErrorUnsafeEntry = 2,  // an entry would land outside the folder
    ZipArchiveErrorRead = 3,  // a damaged entry
    ZipArchiveErrorWrite = 4,  // the folder or a file could not be written
};

class ZipArchive {
public:
    struct Entry {
        std::string name;  // as stored: folders end with "/"
        bool isDirectory = false;
        bool isSymbolicLink = false;
    };

    // The entries in archive order; an error when the archive cannot be read.
    static std::vector<Entry> entries(const std::string& archivePath, std::shared_ptr<NSError>* error = nullptr);

    // Whether `name` stays inside the folder it is unpacked into.
    static bool isSafeEntryName(const std::string& name);

    // Answers whether an entry is unpacked.
    using EntryFilter = std::function<bool(const Entry& entry)>;

    // Unpacks every entry under `destination` (created when missing), or
    // with `wanted` only the entries it accepts: the others are skipped,
    // though an unsafe one still refuses the whole archive. False with
    // `error` set when the archive is refused or an entry fails; entries
    // written before a read or write failure stay.
    static bool unzipFileAtPath(const std::string& archivePath, const std::string& destination,
                                std::shared_ptr<NSError>* error = nullptr, const EntryFilter& wanted = nullptr);
};
