#pragma once
// Stored replies of GET requests, in memory and in a SQLite file of its own
// (own connection, under Library/Caches). Both levels drop the least
// recently used replies when they outgrow their capacity, and a reply larger
// than a twentieth of a level's capacity is not kept at that level.
//
// Only replies that may be read back are stored: those of GET requests
// whose caller allowed it (URLRequest::allowsCacheStorage), with status 200
// and without "Cache-Control: no-store"; those the caller marked
// cacheStorageInMemoryOnly never reach the file. The cache never answers
// any other method. URL loading stores successful replies here and answers
// requests whose cache policy asks for stored data (URLRequest.h); callers
// may also look a request up themselves, for instance after a failure.
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "NSObject.h"
#include "URLRequest.h"
#include "URLResponse.h"

class SQLiteDatabaseQueue;

struct CachedURLResponse {
    URLResponse response;
    std::string data;
    double storedAt = 0;  // wall time
};

class URLCache : public NSObject {
public:
    static constexpr int64_t kDefaultMemoryCapacity = 2 * 1024 * 1024;  // 2 MiB
    static constexpr int64_t kDefaultDiskCapacity = 100 * 1024 * 1024;  // 100 MiB
    static constexpr const char* kDefaultFileName = "URLCache.sqlite";
    // The file's format (SQLite's user_version); a file of an older one is
    // emptied when opened.
    static constexpr int64_t kFileFormat = 1;

    // The cache URL loading uses. Until the app sets one at launch, a cache
    // with the default capacities at the default place.
    static std::shared_ptr<URLCache> sharedURLCache();
    static void setSharedURLCache(std::shared_ptr<URLCache> cache);

    // `path` is the database file; empty means Library/Caches/URLCache.sqlite.
    // A disk capacity of 0 keeps no file.
    static std::shared_ptr<URLCache> create(int64_t memoryCapacity, int64_t diskCapacity, std::string path = {});
    ~URLCache() override;

    std::optional<CachedURLResponse> cachedResponseForRequest(const URLRequest& request);
    // Stores the reply when the rules above allow; answers whether it did.
    bool storeCachedResponse(const CachedURLResponse& cached, const URLRequest& request);
    void removeCachedResponseForRequest(const URLRequest& request);
    void removeAllCachedResponses();

    // Whether a reply to this request may be stored at all.
    static bool mayStore(const URLResponse& response, const URLRequest& request);

    int64_t memoryCapacity() const { return memoryCapacity_; }
    int64_t diskCapacity() const { return diskCapacity_; }
    int64_t currentMemoryUsage() const;
    int64_t currentDiskUsage() const;

private:
    struct MemoryEntry {
        CachedURLResponse cached;
        std::list<std::string>::iterator recency;
    };

    bool initWithCapacities(int64_t memoryCapacity, int64_t diskCapacity, std::string path);
    void keepInMemory(const std::string& key, const CachedURLResponse& cached);
    void forgetInMemory(const std::string& key);
    void storeOnDisk(const std::string& key, const CachedURLResponse& cached);
    std::optional<CachedURLResponse> readFromDisk(const std::string& key);

    int64_t memoryCapacity_ = 0;
    int64_t diskCapacity_ = 0;
    std::shared_ptr<SQLiteDatabaseQueue> disk_;

    mutable std::mutex memoryMutex_;
    std::map<std::string, MemoryEntry> memory_;
    std::list<std::string> recency_;  // most recently used first
    int64_t memoryUsage_ = 0;
};
