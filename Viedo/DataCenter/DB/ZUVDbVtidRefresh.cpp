/*
 * Keeps one request time per category and answers from it whether a list is still fresh. Both
 * freshness checks read through the same look-up, and a category without a stored time counts as
 * not fresh in either, as does an unavailable database.
 */
#include "DataCenter/DB/ZUVDbVtidRefresh.h"

#include "DataCenter/Helpers/NSDate+Utilities.h"
#include "SQLiteDatabase.h"
#include "SQLiteDatabaseQueue.h"
#include "SQLiteResultSet.h"
#include "UI/Home/Model/ZUVBarItem.h"

std::optional<NSDate> ZUVDbVtidRefresh::searchTimeFromVtid(uint64_t vtid) {
    std::optional<NSDate> time;
    auto queue = preparedQueue<ZUVDbVtidRefresh>();
    if (!queue) return time;
    queue->inDatabase([&](SQLiteDatabase& database) {
        auto rows = database.executeQuery("select time from ZUVDbVtidRefresh where vtid = ? ", {vtid});
        if (rows && rows->next()) {
            if (auto seconds = rows->doubleForColumn("time")) time = NSDate::dateWithTimeIntervalSince1970(*seconds);
        }
        // At most one row is fetched, so the result set is not run to its end and is closed
        // explicitly.
        if (rows) rows->close();
    });
    return time;
}

void ZUVDbVtidRefresh::updateVideoRequestTimeFromVtid(uint64_t vtid) {
    auto queue = preparedQueue<ZUVDbVtidRefresh>();
    if (!queue) return;
    auto now = SQLiteValue::date(NSDate::now().timeIntervalSince1970());
    queue->inTransaction([&](SQLiteDatabase& database, bool&) {
        // The count and the write share one transaction, so no other write can come between them
        // and leave a second row for the vtid.
        if (countIsAboveZero(database, "select count(*) from ZUVDbVtidRefresh where vtid = ? ", {vtid}))
            database.executeUpdate("update ZUVDbVtidRefresh SET time = ? WHERE vtid = ?", {now, vtid});
        else
            database.executeUpdate("INSERT INTO ZUVDbVtidRefresh (vtid,time) VALUES (?,?)", {vtid, now});
    });
}

bool ZUVDbVtidRefresh::isSameDayFromVtid(uint64_t vtid) {
    auto time = searchTimeFromVtid(vtid);
    return time && NSDate_Utilities::isToday(*time);
}

bool ZUVDbVtidRefresh::isNewInfoListForLive() {
    auto requested = searchTimeFromVtid(ZUVBarItem::kLiveVtid);
    if (!requested) return false;
    NSDate staleFrom = NSDate_Utilities::dateByAddingMinutes(*requested, kLiveListFreshMinutes);
    // The limit itself still counts as new: a list requested at 12:00:00 is new at 12:03:00 and no
    // longer at 12:03:01.
    return !NSDate_Utilities::isEarlierThanDate(staleFrom, NSDate::now());
}
