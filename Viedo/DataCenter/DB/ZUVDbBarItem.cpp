#include "DataCenter/DB/ZUVDbBarItem.h"

#include "DataCenter/Helpers/NSNull+m.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "NSUserDefaults.h"
#include "SQLiteDatabase.h"
#include "SQLiteDatabaseQueue.h"
#include "SQLiteResultSet.h"
#include "UI/Home/Model/ZUVBarItem.h"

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
    if (!queue) return items;
    queue->inDatabase([&](SQLiteDatabase& database) {
        auto rows = database.executeQuery("select * from ZUVDbBarItem where vtid > 0 order by sortindex");
        while (rows && rows->next()) {
            auto item = ZUVBarItem::create();
            item->vtid = rows->int64ForColumn("vtid").value_or(0);
            item->name = rows->textForColumn("name").value_or("");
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
    if (stored.empty()) return false;

    auto queue = preparedQueue<ZUVDbBarItem>();
    if (!queue) return false;
    bool cleared = false;
    bool committed = queue->inTransaction([&](SQLiteDatabase& database, bool& rollback) {
        cleared = database.executeUpdate("delete from ZUVDbBarItem");
        rollback = !cleared;
        if (!cleared) return;
        // A single insert that fails (a repeated vtid) leaves that item out.
        for (size_t index = 0; index < stored.size(); ++index) {
            const auto& item = stored[index];
            if (!item || item->vtid <= 0) continue;
            database.executeUpdate("INSERT INTO ZUVDbBarItem (vtid,name,sortindex,imgIconUrl) VALUES (?,?,?,?)",
                                   {item->vtid, NSNull_m::replaceNull(item->name, ""), index,
                                    NSNull_m::replaceNull(item->imgIconUrl, "")});
        }
    });
    return cleared && committed;
}
