#include "App/Ads/ZUVDbAdCloseInfo.h"

#include <mutex>
#include <optional>

#include "DataCenter/Network/ZUVDataManager.h"
#include "SQLiteDatabase.h"
#include "SQLiteDatabaseQueue.h"
#include "SQLiteResultSet.h"

namespace {

// The ads one user closed, as the table of one connection holds them, read
// once: that connection is the table's only writer and every close it
// stores is added here too. Each read of the file takes and drops its lock
// (a few system calls, a good part of what mixing a feed reply's ads costs),
// so a reply's ads are looked up here instead. Another connection or user
// reads afresh.
struct ClosedAds {
    std::mutex mutex;
    std::weak_ptr<SQLiteDatabaseQueue> connection;
    uint64_t uid = 0;
    std::optional<std::unordered_set<uint64_t>> adids;  // none: not read

    bool holds(const std::shared_ptr<SQLiteDatabaseQueue>& queue, uint64_t user) const {
        return adids && user == uid && connection.lock() == queue;
    }
};

ClosedAds& closedAds() {
    static auto* memo = new ClosedAds;  // outlives every thread that asks
    return *memo;
}

}  // namespace

void ZUVDbAdCloseInfo::insertOrUpdateCloseAdinfo(uint64_t adid) {
    if (adid == 0) return;
    auto queue = preparedQueue<ZUVDbAdCloseInfo>();
    const uint64_t uid = ZUVDataManager::sharedDataManager()->userId();
    if (!executeInTransaction(queue, "insert or replace into ZUVDbAdCloseInfo (adid,uid) VALUES (?,?)", {adid, uid}))
        return;
    ClosedAds& memo = closedAds();
    std::lock_guard lock(memo.mutex);
    if (memo.holds(queue, uid)) memo.adids->insert(adid);
}

bool ZUVDbAdCloseInfo::isExistCloseAdinfoFromAdid(uint64_t adid) {
    return closedAmong({adid}).count(adid) > 0;
}

std::unordered_set<uint64_t> ZUVDbAdCloseInfo::closedAmong(const std::vector<uint64_t>& adids) {
    std::unordered_set<uint64_t> closed;
    auto queue = databaseQueue();
    if (!queue || adids.empty()) return closed;
    const uint64_t uid = ZUVDataManager::sharedDataManager()->userId();
    ClosedAds& memo = closedAds();
    std::lock_guard lock(memo.mutex);
    if (!memo.holds(queue, uid)) {
        std::optional<std::unordered_set<uint64_t>> read;
        queue->inDatabase([&](SQLiteDatabase& database) {
            auto rows = database.executeQuery("select adid from ZUVDbAdCloseInfo where uid = ?", {uid});
            if (!rows) return;
            read.emplace();
            while (rows->next())
                if (auto adid = rows->int64ForColumnIndex(0)) read->insert(static_cast<uint64_t>(*adid));
            rows->close();
        });
        // A failed read keeps nothing, and nothing counts as closed.
        if (!read) return closed;
        memo.connection = queue;
        memo.uid = uid;
        memo.adids = std::move(read);
    }
    for (uint64_t adid : adids)
        if (memo.adids->count(adid)) closed.insert(adid);
    return closed;
}
