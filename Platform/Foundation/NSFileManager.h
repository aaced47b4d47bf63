#pragma once
// File and folder operations on paths. Failures answer false, an empty
// optional or an empty list; nothing throws. Static functions rather than a
// shared instance, so any object may call them under its own lock.
//
// Writes are atomic: the bytes go to a temporary file in the target's folder,
// which is flushed and then renamed over the target, so a reader (or the next
// launch after a crash) sees either the old file or the new one, whole.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>


struct FileAttributes {
    int64_t size = 0;
    double modificationDate = 0;  // seconds since 1970
    bool isDirectory = false;
};

class NSFileManager {
public:
    static bool fileExistsAtPath(const std::string& path, bool* isDirectory = nullptr);
    // Without intermediates the parent must exist and the folder must not;
    // with them an existing folder counts as success.
    static bool createDirectoryAtPath(const std::string& path, bool withIntermediateDirectories);
    static std::optional<FileAttributes> attributesOfItemAtPath(const std::string& path);

    // Bytes free for the app on the sandbox's disk (0 when unknown).
    static int64_t freeDiskSpace();
    // Tests pretend the disk is (nearly) full; nullopt goes back to the disk
    // (the test fixture does so before every test).
    static void setFreeDiskSpaceOverride(std::optional<int64_t> bytes);

    // Names in a folder, sorted; empty when the folder is missing.
    static std::vector<std::string> contentsOfDirectoryAtPath(const std::string& path);
    // Every file and folder below `path`, relative to it, in sorted order
    // (a folder comes right before its contents). Folder links are not
    // followed. Empty when the folder is missing.
    static std::vector<std::string> subpathsAtPath(const std::string& path);

    // A file or a whole tree; false when nothing was there.
    static bool removeItemAtPath(const std::string& path);
    // Both fail when the destination exists already.
    static bool moveItemAtPath(const std::string& from, const std::string& to);
    static bool copyItemAtPath(const std::string& from, const std::string& to);

    // Atomic writes; the new file gets `mode` (owner-only by default, as
    // every file of the sandbox). The folder must exist.
    static bool writeAtomically(const std::string& path, std::string_view bytes, mode_t mode = 0600);
    static bool writeAtomically(const std::string& path, const std::vector<uint8_t>& bytes, mode_t mode = 0600);

    // A new, empty, owner-only file ".<name>.tmp-XXXXXX" in `folder`: the
    // form of every temporary file of ours (atomic writes, downloads in
    // progress), so that those a killed run left behind can be found.
    // Empty when it cannot be made. With `descriptor` the file stays open
    // for the caller (who closes it).
    static std::string makeTemporaryFile(const std::string& folder, const std::string& name,
                                         int* descriptor = nullptr);
    static bool isTemporaryFileName(std::string_view fileName);
    // Removes every file of that form below `folder` (folder links are not
    // followed); for the start of a run, before anything writes. Answers
    // how many went.
    static std::size_t removeStaleTemporaryFiles(const std::string& folder);

    static std::optional<std::vector<uint8_t>> contentsAtPath(const std::string& path);
    // The file's bytes as text (UTF-8 is what every writer here produces).
    static std::optional<std::string> stringContentsAtPath(const std::string& path);
};
