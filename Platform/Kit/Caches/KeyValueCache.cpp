/*
 * Puts a memory level in front of a DiskCache and changes both under one mutex. Lookups try memory
 * first and copy what they find on disk into it. Names are turned into folder paths, so everything
 * ends in initWithPath; the cacheWith... functions go through a process-wide map and share one
 * object per folder, while the create... functions make a separate object that the map does not
 * know.
 */
#include "KeyValueCache.h"

#include <map>
#include <mutex>

#include "Log.h"
#include "NSKeyedArchiver.h"
#include "NSKeyedUnarchiver.h"
#include "Sandbox.h"
#include "SingletonRegistry.h"

namespace {

// The caches of the process by their folder (so a name and its folder give
// one memory level), dropped with the other singletons.
class NamedKeyValueCaches {
public:
    static std::shared_ptr<NamedKeyValueCaches> create() { return std::make_shared<NamedKeyValueCaches>(); }

    // Lookup and creation share one lock, so two threads asking for a folder at once get the same
    // cache. Folders are compared as text: "/a/b" and "/a//b" would be two caches.
    std::shared_ptr<KeyValueCache> cacheWithPath(const std::string& folder) {
        std::lock_guard lock(mutex_);
        auto& cache = caches_[folder];
        // Also true for an entry left null by a failed creation, which is then tried again.
        if (!cache) cache = KeyValueCache::createWithPath(folder);
        return cache;
    }

private:
    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<KeyValueCache>> caches_;
};

// "/data/Notes" gives "Notes"; "/data/Notes/" gives "", which isFolderName refuses.
std::string lastComponent(const std::string& folder) {
    const auto slash = folder.find_last_of('/');
    return slash == std::string::npos ? folder : folder.substr(slash + 1);
}

// An absolute path whose last component can name a cache.
bool isCacheFolder(const std::string& folder) {
    return !folder.empty() && folder.front() == '/' && DiskCache::isFolderName(lastComponent(folder));
}

}  // namespace

std::shared_ptr<KeyValueCache> KeyValueCache::cacheWithName(const std::string& name) {
    // The name is checked before it is joined to the path, since the path check sees only the last
    // component: "a/b" would pass there as "b".
    if (!DiskCache::isFolderName(name)) return nullptr;
    return cacheWithPath(folderForName(name));
}

std::shared_ptr<KeyValueCache> KeyValueCache::create(const std::string& name) {
    return createObject<KeyValueCache>([&](KeyValueCache& cache) { return cache.initWithName(name); });
}

std::shared_ptr<KeyValueCache> KeyValueCache::cacheWithPath(const std::string& folder) {
    if (!isCacheFolder(folder)) return nullptr;
    return SingletonRegistry::shared<NamedKeyValueCaches>()->cacheWithPath(folder);
}

std::shared_ptr<KeyValueCache> KeyValueCache::createWithPath(const std::string& folder) {
    return createObject<KeyValueCache>([&](KeyValueCache& cache) { return cache.initWithPath(folder); });
}

bool KeyValueCache::initWithName(const std::string& name) {
    return DiskCache::isFolderName(name) && initWithPath(folderForName(name));
}

bool KeyValueCache::initWithPath(const std::string& folder) {
    // The other methods use disk_ without a null check, so an object must not be used unless this
    // succeeded.
    if (!init() || !isCacheFolder(folder)) return false;
    name_ = lastComponent(folder);
    disk_ = std::make_unique<DiskCache>(folder);
    return true;
}

std::string KeyValueCache::folderForName(const std::string& name) {
    return Sandbox::cachesPath() + "/KeyValueCaches/" + name;
}

bool KeyValueCache::containsObjectForKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    // Tests only that the file exists, so the answer can be true for an archive objectForKey
    // cannot read.
    return memory_.containsObjectForKey(key) || disk_->containsDataForKey(key);
}

Value KeyValueCache::objectForKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    if (auto value = memory_.objectForKey(key)) return *value;
    auto data = disk_->dataForKey(key);
    if (!data) return Value();
    Value value = NSKeyedUnarchiver::unarchiveObjectWithData(*data);
    // Nothing goes into memory here and the file stays, so each later lookup reads it again until
    // the key is set or removed.
    if (value.isNull()) {
        Log::warning("cache \"{}\": the value of \"{}\" cannot be read", name_, key);
        return value;
    }
    memory_.setObject(key, value);
    return value;
}

bool KeyValueCache::setObject(const Value& value, const std::string& key) {
    std::lock_guard lock(mutex_);
    if (value.isNull()) {
        memory_.removeObjectForKey(key);
        disk_->removeDataForKey(key);
        return true;
    }
    memory_.setObject(key, value);
    auto data = NSKeyedArchiver::archivedDataWithRootObject(value);
    if (!data) {
        Log::error("cache \"{}\": the value of \"{}\" cannot be archived", name_, key);
        disk_->removeDataForKey(key);  // never leave an older value on disk behind
        return false;
    }
    return disk_->setData(*data, key);
}

void KeyValueCache::removeObjectForKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    // Both levels must go: with memory alone cleared, the next objectForKey would bring the value
    // back from disk.
    memory_.removeObjectForKey(key);
    disk_->removeDataForKey(key);
}

void KeyValueCache::removeAllObjects() {
    std::lock_guard lock(mutex_);
    memory_.removeAllObjects();
    disk_->removeAllData();
}
