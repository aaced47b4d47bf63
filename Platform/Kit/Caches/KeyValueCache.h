#pragma once
// A named cache of values with a memory level and a disk level. The disk
// level lives in Library/Caches/KeyValueCaches/<name>, or in a folder the
// caller names (for values that are no cache to the user and must survive
// the clearing of Library/Caches), and keeps each value as a keyed archive,
// so objects in it adopt NSCoding and are registered with ClassRegistry;
// the memory level keeps the very value that was set. Safe to use from any
// thread.
#include <memory>
#include <mutex>
#include <string>

#include "DiskCache.h"
#include "MemoryCache.h"
#include "NSObject.h"
#include "Value.h"

class KeyValueCache : public NSObject {
public:
    // The process's one cache of that name, made on first use.
    static std::shared_ptr<KeyValueCache> cacheWithName(const std::string& name);
    // A new cache object over the same disk level, with an empty memory
    // level. Null for a name that cannot be a folder name ("", ".", "..",
    // or one holding "/").
    static std::shared_ptr<KeyValueCache> create(const std::string& name);
    // The same two over a disk level in `folder` (an absolute path, whose
    // last component names the cache). Null when the folder is not
    // absolute or its last component cannot be a name.
    static std::shared_ptr<KeyValueCache> cacheWithPath(const std::string& folder);
    static std::shared_ptr<KeyValueCache> createWithPath(const std::string& folder);
    bool initWithName(const std::string& name);
    bool initWithPath(const std::string& folder);

    const std::string& name() const { return name_; }

    bool containsObjectForKey(const std::string& key) const;
    // From memory, else from disk (then kept in memory); null when missing
    // or when the stored archive cannot be read.
    Value objectForKey(const std::string& key);
    // Keeps the value in both levels; a null value removes the key. False
    // when the value cannot be archived or written (the memory level keeps
    // it for this run all the same).
    bool setObject(const Value& value, const std::string& key);
    void removeObjectForKey(const std::string& key);
    void removeAllObjects();

    MemoryCache<Value>& memoryCache() { return memory_; }
    DiskCache& diskCache() { return *disk_; }

    // Library/Caches/KeyValueCaches/<name>.
    static std::string folderForName(const std::string& name);

private:
    // Keeps the two levels in step: a disk read cannot put an older value
    // into memory while a write of the same key runs.
    mutable std::mutex mutex_;
    std::string name_;
    MemoryCache<Value> memory_;
    std::unique_ptr<DiskCache> disk_;
};
