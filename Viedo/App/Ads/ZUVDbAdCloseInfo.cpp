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
    auto queue = databaseQueue();
    if (!queue) return false;
    uint64_t uid = ZUVDataManager::sharedDataManager()->userId();
    bool closed = false;
    queue->inTransaction([&](SQLiteDatabase& database, bool&) {
        closed = countIsAboveZero(database, "select count(*) from ZUVDbAdCloseInfo where adid = ? and uid = ?",
                                  {adid, uid});
    });
    return closed;
}
