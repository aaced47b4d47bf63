/*
 * Keeps replies under their URL at two levels, a map in memory and a table in SQLite. A store
 * passes mayStore, then goes to memory and, unless the request is marked memory only, to the file;
 * a lookup tries memory first and copies what it finds in the file back into memory. Both levels
 * weigh replies with costOf and evict by recency, memory through a list and the file through the
 * rising numbers in used_order. memoryMutex_ guards the memory level; file work goes through
 * disk_, which stays null when there is no file.
 */
#include "URLCache.h"

#include <filesystem>

#include "Clock.h"
#include "Json.h"
#include "JsonParsing.h"
#include "SQLiteDatabase.h"
#include "SQLiteDatabaseQueue.h"
#include "SQLiteResultSet.h"
#include "Sandbox.h"
#include "SingletonRegistry.h"

namespace {

// The slot the app's launch fills; tests start with an empty one.
struct SharedCacheSlot {
    // SingletonRegistry::shared calls T::create(), so the slot needs a function of this name.
    static std::shared_ptr<SharedCacheSlot> create() { return std::make_shared<SharedCacheSlot>(); }
    std::mutex mutex;
    std::shared_ptr<URLCache> cache;
};

// Recency survives restarts as a sequence kept in the file itself.
constexpr const char* kNextUse = "(SELECT COALESCE(MAX(used_order), 0) + 1 FROM replies)";

// The URL alone tells replies apart; request headers play no part. readFromDisk also rebuilds the
// reply's URL from this key.
std::string keyFor(const URLRequest& request) {
    return request.url.absoluteString();
}

// A reply's cost: its body and a rough allowance for its head.
int64_t costOf(const CachedURLResponse& cached) {
    // A 1000-byte body with the one header Content-Type: text/html costs 1000 + 256 + 12 + 9 =
    // 1277. Removal computes the cost again from the stored reply, so this must give the same
    // number each time or memoryUsage_ would drift.
    int64_t cost = int64_t(cached.data.size()) + 256;
    for (const auto& [name, value] : cached.response.headers.fields()) cost += int64_t(name.size() + value.size());
    return cost;
}

std::string headersText(const HTTPHeaders& headers) {
    // Pairs in an array, unlike an object's members, keep their order and allow a name to occur
    // twice.
    Json fields = Json::array();
    for (const auto& [name, value] : headers.fields()) fields.push_back({name, value});
    // Header bytes need not be valid UTF-8; with replace, dump substitutes the bad ones instead of
    // throwing.
    return fields.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Reads what headersText wrote. Text that is no array gives no headers, and a malformed pair is
// skipped, so the reply itself stays usable.
HTTPHeaders headersFromText(const std::string& text) {
    HTTPHeaders headers;
    Json fields = JsonParsing::parse(text);
    if (!fields.is_array()) return headers;
    for (const auto& field : fields)
        if (field.is_array() && field.size() == 2 && field[0].is_string() && field[1].is_string())
            headers.add(field[0].get<std::string>(), field[1].get<std::string>());
    return headers;
}

}  // namespace

std::shared_ptr<URLCache> URLCache::sharedURLCache() {
    auto slot = SingletonRegistry::shared<SharedCacheSlot>();
    std::lock_guard lock(slot->mutex);
    // Created under the slot's lock, so two first callers cannot open two caches on the same file.
    // Setting a null cache brings the default back at the next call.
    if (!slot->cache) slot->cache = create(kDefaultMemoryCapacity, kDefaultDiskCapacity);
    return slot->cache;
}

void URLCache::setSharedURLCache(std::shared_ptr<URLCache> cache) {
    auto slot = SingletonRegistry::shared<SharedCacheSlot>();
    std::lock_guard lock(slot->mutex);
    slot->cache = std::move(cache);
}

std::shared_ptr<URLCache> URLCache::create(int64_t memoryCapacity, int64_t diskCapacity, std::string path) {
    return createObject<URLCache>([&](URLCache& cache) {
        return cache.initWithCapacities(memoryCapacity, diskCapacity, std::move(path));
    });
}

bool URLCache::initWithCapacities(int64_t memoryCapacity, int64_t diskCapacity, std::string path) {
    if (!init()) return false;
    memoryCapacity_ = std::max<int64_t>(0, memoryCapacity);
    diskCapacity_ = std::max<int64_t>(0, diskCapacity);
    if (diskCapacity_ == 0) return true;
    if (path.empty()) path = Sandbox::cachesPath() + "/" + kDefaultFileName;
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    disk_ = SQLiteDatabaseQueue::create(path);
    if (!disk_) return true;  // memory only: a cache that cannot keep a file still works
    disk_->inDatabase([](SQLiteDatabase& database) {
        database.executeUpdate(
            "CREATE TABLE IF NOT EXISTS replies (key TEXT PRIMARY KEY, status INTEGER, headers TEXT, "
            "body BLOB, cost INTEGER, stored_at REAL, used_order INTEGER)");
        database.executeUpdate("CREATE INDEX IF NOT EXISTS replies_used ON replies (used_order)");
        // Files of format 0 stored every allowed reply, those of signed-in
        // requests too (the sign-in token in their keys); format 1 keeps
        // those in memory only. An older file is emptied once.
        auto version = database.executeQuery("PRAGMA user_version");
        // A new SQLite file has user_version 0, so it passes through here too and gets its number;
        // emptying it changes nothing.
        if (version && version->next() && version->int64ForColumnIndex(0).value_or(0) < kFileFormat) {
            // Lets go of the open query before the table and the version are written.
            version.reset();
            database.executeUpdate("DELETE FROM replies");
            database.executeUpdate("PRAGMA user_version = " + std::to_string(kFileFormat));
        }
    });
    return true;
}

URLCache::~URLCache() = default;

bool URLCache::mayStore(const URLResponse& response, const URLRequest& request) {
    if (request.httpMethod != "GET" || !request.allowsCacheStorage || response.statusCode != 200) return false;
    std::string control = response.headers.value("Cache-Control").value_or("");
    // Searched within the whole value, so "private, no-store" refuses the reply as well.
    return control.find("no-store") == std::string::npos;
}

// True means the rules allowed the reply; the size limits are applied later, at each level, and do
// not change the answer.
bool URLCache::storeCachedResponse(const CachedURLResponse& cached, const URLRequest& request) {
    if (!mayStore(cached.response, request)) return false;
    CachedURLResponse entry = cached;
    // Zero means not stamped yet; a time the caller set is kept.
    if (entry.storedAt == 0) entry.storedAt = Clock::wallTime();
    std::string key = keyFor(request);
    keepInMemory(key, entry);
    if (!request.cacheStorageInMemoryOnly) storeOnDisk(key, entry);
    return true;
}

std::optional<CachedURLResponse> URLCache::cachedResponseForRequest(const URLRequest& request) {
    if (request.httpMethod != "GET") return std::nullopt;
    std::string key = keyFor(request);
    {
        std::lock_guard lock(memoryMutex_);
        if (auto it = memory_.find(key); it != memory_.end()) {
            // Splicing moves the list node without invalidating the iterator kept in the entry. A
            // hit here leaves used_order in the file alone, so the file's recency counts only its
            // own stores and reads.
            recency_.splice(recency_.begin(), recency_, it->second.recency);
            return it->second.cached;
        }
    }
    // Reached with memoryMutex_ released: other threads can use the memory level during the file
    // read, and keepInMemory can take the lock itself.
    auto cached = readFromDisk(key);
    if (cached) keepInMemory(key, *cached);
    return cached;
}

void URLCache::removeCachedResponseForRequest(const URLRequest& request) {
    std::string key = keyFor(request);
    forgetInMemory(key);
    if (disk_)
        disk_->inDatabase([&](SQLiteDatabase& database) { database.executeUpdate("DELETE FROM replies WHERE key = ?", {key}); });
}

void URLCache::removeAllCachedResponses() {
    {
        // Map, list and total change under one lock, since eviction relies on every listed key
        // being in the map.
        std::lock_guard lock(memoryMutex_);
        memory_.clear();
        recency_.clear();
        memoryUsage_ = 0;
    }
    if (disk_) disk_->inDatabase([](SQLiteDatabase& database) { database.executeUpdate("DELETE FROM replies"); });
}

int64_t URLCache::currentMemoryUsage() const {
    std::lock_guard lock(memoryMutex_);
    return memoryUsage_;
}

int64_t URLCache::currentDiskUsage() const {
    int64_t usage = 0;
    if (!disk_) return usage;
    disk_->inDatabase([&](SQLiteDatabase& database) {
        // This is the sum of the replies' costs, not the size of the SQLite file.
        auto rows = database.executeQuery("SELECT COALESCE(SUM(cost), 0) FROM replies");
        if (rows && rows->next()) usage = rows->int64ForColumnIndex(0).value_or(0);
    });
    return usage;
}

void URLCache::keepInMemory(const std::string& key, const CachedURLResponse& cached) {
    int64_t cost = costOf(cached);
    std::lock_guard lock(memoryMutex_);
    // The old reply goes before the size check, so a new one that is too large leaves nothing in
    // memory rather than an outdated reply.
    if (auto it = memory_.find(key); it != memory_.end()) {
        memoryUsage_ -= costOf(it->second.cached);
        recency_.erase(it->second.recency);
        memory_.erase(it);
    }
    // With the default 2 MiB the limit is 2097152 / 20 = 104857, rounded down.
    if (cost > memoryCapacity_ / 20) return;
    recency_.push_front(key);
    memory_[key] = {cached, recency_.begin()};
    memoryUsage_ += cost;
    // At the default capacity, a usage of 2090000 plus a reply of 50000 makes 2140000, which is
    // over 2097152, so replies leave from the back until the rest fits. The new one is at the
    // front and costs at most a twentieth, so it survives.
    while (memoryUsage_ > memoryCapacity_ && !recency_.empty()) {
        auto oldest = memory_.find(recency_.back());
        memoryUsage_ -= costOf(oldest->second.cached);
        memory_.erase(oldest);
        recency_.pop_back();
    }
}

void URLCache::forgetInMemory(const std::string& key) {
    std::lock_guard lock(memoryMutex_);
    auto it = memory_.find(key);
    if (it == memory_.end()) return;
    memoryUsage_ -= costOf(it->second.cached);
    recency_.erase(it->second.recency);
    memory_.erase(it);
}

void URLCache::storeOnDisk(const std::string& key, const CachedURLResponse& cached) {
    if (!disk_) return;
    int64_t cost = costOf(cached);
    // One transaction covers replacing the row and evicting others, so they take effect together.
    disk_->inTransaction([&](SQLiteDatabase& database, bool&) {
        database.executeUpdate("DELETE FROM replies WHERE key = ?", {key});
        // Leaves only the lambda, with the old row already deleted. At the default 100 MiB the
        // limit is 5 MiB.
        if (cost > diskCapacity_ / 20) return;
        database.executeUpdate(
            "INSERT INTO replies (key, status, headers, body, cost, stored_at, used_order) VALUES (?, ?, ?, ?, ?, ?, " +
                std::string(kNextUse) + ")",
            {key, cached.response.statusCode, headersText(cached.response.headers),
             SQLiteValue::blob(std::vector<uint8_t>(cached.data.begin(), cached.data.end())), cost, cached.storedAt});
        // Least recently used first, until the rest fits.
        int64_t total = 0;
        if (auto rows = database.executeQuery("SELECT COALESCE(SUM(cost), 0) FROM replies"); rows && rows->next())
            total = rows->int64ForColumnIndex(0).value_or(0);
        // The total includes the new row, which has the highest used_order and so would be the
        // last to go.
        while (total > diskCapacity_) {
            auto oldest = database.executeQuery("SELECT key, cost FROM replies ORDER BY used_order LIMIT 1");
            // Without a row to delete the total could not fall, and the loop would not end.
            if (!oldest || !oldest->next()) break;
            std::string oldestKey = oldest->textForColumnIndex(0).value_or("");
            total -= oldest->int64ForColumnIndex(1).value_or(0);
            // The key and cost are already copied out, so the query can be closed before its row
            // is deleted.
            oldest->close();
            database.executeUpdate("DELETE FROM replies WHERE key = ?", {oldestKey});
        }
    });
}

std::optional<CachedURLResponse> URLCache::readFromDisk(const std::string& key) {
    if (!disk_) return std::nullopt;
    std::optional<CachedURLResponse> cached;
    disk_->inDatabase([&](SQLiteDatabase& database) {
        auto rows = database.executeQuery("SELECT status, headers, body, stored_at FROM replies WHERE key = ?", {key});
        if (!rows || !rows->next()) return;
        // A key that does not parse as a URL counts as a miss.
        auto url = NSURL::URLWithString(key);
        if (!url) return;
        CachedURLResponse entry;
        entry.response.url = *url;
        entry.response.statusCode = rows->int64ForColumnIndex(0).value_or(0);
        entry.response.headers = headersFromText(rows->textForColumnIndex(1).value_or(""));
        auto body = rows->bytesForColumnIndex(2).value_or(std::vector<uint8_t>());
        entry.data.assign(body.begin(), body.end());
        // Taken from the stored body, not from a Content-Length header.
        entry.response.expectedContentLength = int64_t(entry.data.size());
        entry.storedAt = rows->doubleForColumnIndex(3).value_or(0);
        rows->close();
        // Moves the row to the newest place: if the highest used_order is 9, a row with 4 becomes
        // 10 and is evicted after the others.
        database.executeUpdate("UPDATE replies SET used_order = " + std::string(kNextUse) + " WHERE key = ?", {key});
        cached = std::move(entry);
    });
    return cached;
}
