/*
 * Keeps one file per key straight under the folder, with no index in memory: sizes, counts and
 * ages are read back from the directory whenever they are asked for. Reads, writes and clean-ups
 * hold the one mutex for their whole run. totalSize, count and trim take it and then call
 * filesLocked, which must not lock again because std::mutex is not recursive.
 */
#include "DiskCache.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>

#include "Clock.h"
#include "Digest.h"
#include "NSFileManager.h"

namespace {
// Sets access and modification time alike. Floor splits the seconds so that the nanoseconds are
// never negative: 12.25 gives 12 s and 250000000 ns.
void stampWithAppClock(const std::string& path) {
    double now = Clock::wallTime();
    timespec times[2];
    times[0].tv_sec = times[1].tv_sec = static_cast<time_t>(std::floor(now));
    times[0].tv_nsec = times[1].tv_nsec = static_cast<long>((now - std::floor(now)) * 1e9);
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}
}  // namespace

DiskCache::DiskCache(std::string folder) : folder_(std::move(folder)) {}

bool DiskCache::isFolderName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

std::string DiskCache::pathForKey(const std::string& key) const {
    // Hashing turns a key of any length, even one holding "/", into a plain file name.
    return folder_ + "/" + Digest::md5Hex(key);
}

std::optional<std::vector<uint8_t>> DiskCache::dataForKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return NSFileManager::contentsAtPath(pathForKey(key));
}

bool DiskCache::containsDataForKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return NSFileManager::fileExistsAtPath(pathForKey(key));
}

bool DiskCache::setData(const std::vector<uint8_t>& data, const std::string& key) {
    std::lock_guard lock(mutex_);
    if (!NSFileManager::createDirectoryAtPath(folder_, true)) return false;
    std::string path = pathForKey(key);
    if (!NSFileManager::writeAtomically(path, data)) return false;
    // Must follow the write, which puts a new file in place; trim compares this date with the same
    // clock.
    stampWithAppClock(path);
    return true;
}

void DiskCache::removeDataForKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    NSFileManager::removeItemAtPath(pathForKey(key));
}

void DiskCache::removeAllData() {
    std::lock_guard lock(mutex_);
    // Goes by what the folder holds rather than by known keys; the folder itself stays.
    for (const auto& name : NSFileManager::contentsOfDirectoryAtPath(folder_)) {
        NSFileManager::removeItemAtPath(folder_ + "/" + name);
    }
}

std::vector<DiskCache::FileEntry> DiskCache::filesLocked() const {
    std::vector<FileEntry> files;
    for (const auto& name : NSFileManager::contentsOfDirectoryAtPath(folder_)) {
        std::string path = folder_ + "/" + name;
        auto attributes = NSFileManager::attributesOfItemAtPath(path);
        // Folders, and items whose attributes cannot be read, count neither towards the totals nor
        // for trim.
        if (!attributes || attributes->isDirectory) continue;
        files.push_back({path, attributes->size, attributes->modificationDate});
    }
    return files;
}

int64_t DiskCache::totalSize() const {
    std::lock_guard lock(mutex_);
    int64_t total = 0;
    for (const auto& file : filesLocked()) total += file.size;
    return total;
}

std::size_t DiskCache::count() const {
    std::lock_guard lock(mutex_);
    return filesLocked().size();
}

void DiskCache::trim(double maximumAge, int64_t maximumSize) {
    std::lock_guard lock(mutex_);
    double oldestKept = Clock::wallTime() - maximumAge;
    std::vector<FileEntry> kept;
    int64_t total = 0;
    for (auto& file : filesLocked()) {
        // A file exactly maximumAge seconds old is kept.
        if (file.date < oldestKept) {
            NSFileManager::removeItemAtPath(file.path);
            continue;
        }
        total += file.size;
        kept.push_back(std::move(file));
    }
    if (maximumSize <= 0 || total <= maximumSize) return;
    // Oldest first: with files of 40, 30 and 50 bytes and a limit of 100, the total of 120 drops
    // to 80 after the first, and the loop stops.
    std::stable_sort(kept.begin(), kept.end(), [](const FileEntry& a, const FileEntry& b) { return a.date < b.date; });
    for (const auto& file : kept) {
        if (total <= maximumSize) break;
        // Only a removal that worked lowers the total; otherwise the next oldest file has to go as
        // well.
        if (NSFileManager::removeItemAtPath(file.path)) total -= file.size;
    }
}
