/*
 * Stores an order of categories as rows of one table, with a separate user-default flag beside it.
 * Reading returns the rows by sortindex, and writing replaces the whole table in one transaction.
 * Both get their queue from preparedQueue, which prepares the schema first and may give null.
 * Writing items leaves the flag alone; configIsSortByUser sets it.
 */
#include "DataCenter/DB/ZUVDbBarItem.h"

#include <set>

#include "DataCenter/Helpers/NSNull+m.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "NSUserDefaults.h"
#include "SQLiteDatabase.h"
#include "SQLiteDatabaseQueue.h"
#include "SQLiteResultSet.h"
#include "UI/Home/Model/ZUVBarItem.h"

// A key that was never written reads as false.
bool ZUVDbBarItem::hasSortByUser() { return NSUserDefaults::standardUserDefaults()->boolForKey(kSortByUserKey); }

void ZUVDbBarItem::configIsSortByUser(bool sortByUser) {
    if (sortByUser) ZUVDataManager::sharedDataManager()->resetForceToSeq();
    auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->setBool(sortByUser, kSortByUserKey);
    defaults->synchronize();
}

std::vector<std::shared_ptr<ZUVBarItem>> ZUVDbBarItem::allSortItemsFromDB() {
    std::vector<std::shared_ptr<ZUVBarItem>> items;
    auto queue = preparedQueue<ZUVDbBarItem>();
    // A missing database gives the same empty list as an empty table, so callers cannot tell them
    // apart.
    if (!queue) return items;
    queue->inDatabase([&](SQLiteDatabase& database) {
        auto rows = database.executeQuery("select * from ZUVDbBarItem where vtid > 0 order by sortindex");
        while (rows && rows->next()) {
            auto item = ZUVBarItem::create();
            item->vtid = rows->int64ForColumn("vtid").value_or(0);
            item->name = rows->textForColumn("name").value_or("");
            // This column comes with a schema upgrade, so rows older than it hold NULL, read here
            // as an empty string.
            item->imgIconUrl = rows->textForColumn("imgIconUrl").value_or("");
            item->sortindex = rows->int64ForColumn("sortindex").value_or(0);
            items.push_back(std::move(item));
        }
    });
    return items;
}

bool ZUVDbBarItem::insertBarItems(const std::vector<std::shared_ptr<ZUVBarItem>>& items) {
    std::vector<std::shared_ptr<ZUVBarItem>> stored = items;
    if (!stored.empty() && stored.front() && stored.front()->vtid == ZUVBarItem::kLiveVtid)
        stored.erase(stored.begin());
    // A list holding only the live item ends here, before the delete, so the stored order stays.
    if (stored.empty()) return false;

    auto queue = preparedQueue<ZUVDbBarItem>();
    if (!queue) return false;
    // The old order goes and the new one comes in one transaction: any
    // failure rolls both back, so the table never ends up empty or half
    // written while NO is reported.
    std::set<int64_t> written;
    return queue->inTransaction([&](SQLiteDatabase& database, bool& rollback) {
        rollback = !database.executeUpdate("delete from ZUVDbBarItem");
        for (size_t index = 0; index < stored.size() && !rollback; ++index) {
            const auto& item = stored[index];
            // The fixed first item is not stored; a repeated category keeps
            // its first place.
            if (!item || item->vtid <= 0 || !written.insert(item->vtid).second) continue;
            // The index counts skipped items too, so sortindex can have gaps: vtids 5, 5, 7 are
            // stored as 5 at 0 and 7 at 2, which still sort correctly.
            rollback = !database.executeUpdate(
                "INSERT INTO ZUVDbBarItem (vtid,name,sortindex,imgIconUrl) VALUES (?,?,?,?)",
                {item->vtid, NSNull_m::replaceNull(item->name, ""), index, NSNull_m::replaceNull(item->imgIconUrl, "")});
        }
    });
}
