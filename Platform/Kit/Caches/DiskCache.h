#pragma once
// A thread-safe folder of cached files, one per key, named by the MD5 of
// the key. The folder is made on the first write. Each file is dated with
// the app's wall clock when written, so ages follow the clock tests move.
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class DiskCache {
public:
    explicit DiskCache(std::string folder);
    DiskCache(const DiskCache&) = delete;
    DiskCache& operator=(const DiskCache&) = delete;

    // Whether a cache name can be a folder of its own ("", ".", "..", and
    // names holding "/" cannot).
    static bool isFolderName(const std::string& name);

    const std::string& folder() const { return folder_; }
    // Where the file of `key` lives (whether or not it exists).
    std::string pathForKey(const std::string& key) const;

    std::optional<std::vector<uint8_t>> dataForKey(const std::string& key) const;
    bool containsDataForKey(const std::string& key) const;
    // Replaces the key's file in one step; false when it could not be written.
    bool setData(const std::vector<uint8_t>& data, const std::string& key);
    void removeDataForKey(const std::string& key);
    // Empties the folder.
    void removeAllData();

    // Bytes and number of files in the folder.
    int64_t totalSize() const;
    std::size_t count() const;

    // Removes files written more than `maximumAge` seconds ago, then the
    // oldest files until the rest take at most `maximumSize` bytes (0: no
    // size limit).
    void trim(double maximumAge, int64_t maximumSize);

private:
    struct FileEntry {
        std::string path;
        int64_t size = 0;
        double date = 0;
    };
    std::vector<FileEntry> filesLocked() const;

    std::string folder_;
    mutable std::mutex mutex_;
};
