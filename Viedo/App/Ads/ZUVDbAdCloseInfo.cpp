#include "App/Ads/ZUVDbAdCloseInfo.h"

#include "DataCenter/Network/ZUVDataManager.h"
#include "SQLiteDatabase.h"
#include "SQLiteDatabaseQueue.h"

void ZUVDbAdCloseInfo::insertOrUpdateCloseAdinfo(uint64_t adid) {
    if (adid == 0) return;
    executeInTransaction(preparedQueue<ZUVDbAdCloseInfo>(),
                         "insert or replace into ZUVDbAdCloseInfo (adid,uid) VALUES (?,?)",
                         {adid, ZUVDataManager::sharedDataManager()->userId()});
}

bool ZUVDbAdCloseInfo::isExistCloseAdinfoFromAdid(uint64_t adid) {
    return closedAmong({adid}).count(adid) > 0;
}

std::unordered_set<uint64_t> ZUVDbAdCloseInfo::closedAmong(const std::vector<uint64_t>& adids) {
    std::unordered_set<uint64_t> closed;
    auto queue = databaseQueue();
    if (!queue || adids.empty()) return closed;
    uint64_t uid = ZUVDataManager::sharedDataManager()->userId();
    queue->inTransaction([&](SQLiteDatabase& database, bool&) {
        for (uint64_t adid : adids)
            if (countIsAboveZero(database, "select count(*) from ZUVDbAdCloseInfo where adid = ? and uid = ?",
                                 {adid, uid}))
                closed.insert(adid);
    });
    return closed;
}
