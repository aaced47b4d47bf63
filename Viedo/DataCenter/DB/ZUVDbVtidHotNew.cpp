/*
 * Reads and writes one row of two times per category id. A look-up takes many ids in a single
 * query and answers them as a map; a write replaces the whole row, so both times must be passed on
 * each call.
 */
#include "DataCenter/DB/ZUVDbVtidHotNew.h"

#include "DataCenter/DB/ZUVSQLPlaceholders.h"
#include "SQLiteDatabase.h"
#include "SQLiteDatabaseQueue.h"
#include "SQLiteResultSet.h"

std::optional<std::map<int64_t, Json>> ZUVDbVtidHotNew::searchInfoForNewAndHot(const std::vector<int64_t>& vtids) {
    if (vtids.empty()) return std::nullopt;
    std::map<int64_t, Json> times;
    auto queue = preparedQueue<ZUVDbVtidHotNew>();
    if (!queue) return times;
    SQLiteValues values(vtids.begin(), vtids.end());
    // The list length must equal the number of bound values: three ids give "vtid in (?,?,?)" and
    // three entries in values.
    std::string query = "select * FROM ZUVDbVtidHotNew WHERE vtid in (" + ZUVSQLPlaceholders::list(vtids.size()) + ")";
    queue->inTransaction([&](SQLiteDatabase& database, bool&) {
        auto rows = database.executeQuery(query, values);
        while (rows && rows->next()) {
            int64_t vtid = rows->int64ForColumn("vtid").value_or(0);
            // A null vtid reads as 0 and is skipped here, while a null time is kept as 0.
            if (vtid <= 0) continue;
            times[vtid] = Json{{"timenew", static_cast<uint64_t>(rows->int64ForColumn("timenew").value_or(0))},
                               {"timehot", static_cast<uint64_t>(rows->int64ForColumn("timehot").value_or(0))}};
        }
    });
    return times;
}

void ZUVDbVtidHotNew::insertVtid(int64_t vtid, uint64_t hotTime, uint64_t newTime) {
    auto queue = preparedQueue<ZUVDbVtidHotNew>();
    if (!queue) return;
    queue->inTransaction([&](SQLiteDatabase& database, bool&) {
        // The columns are bound hot first, then new, matching the parameter order; both are plain
        // numbers, so a swap would go unnoticed.
        database.executeUpdate("insert or replace into ZUVDbVtidHotNew (vtid,timehot,timenew) VALUES (?,?,?)",
                               {vtid, hotTime, newTime});
    });
}
