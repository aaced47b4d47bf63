/*
 * Builds the home bar's items. The fixed ones are marked isCannotSort, and allSortItemsWithDefault
 * puts one of them ahead of the stored categories.
 */
#include "UI/Home/Model/ZUVBarItem.h"

#include "DataCenter/DB/ZUVDbBarItem.h"
#include "DataCenter/Network/ZUVDataManager.h"

std::shared_ptr<ZUVBarItem> ZUVBarItem::itemVtid(int64_t vtid, const std::string& name) {
    auto item = create();
    item->vtid = vtid;
    item->name = name;
    return item;
}

std::shared_ptr<ZUVBarItem> ZUVBarItem::itemJingXuan() {
    auto item = itemVtid(0, "精选");
    item->isCannotSort = true;
    return item;
}

std::shared_ptr<ZUVBarItem> ZUVBarItem::itemLive() {
    // Uses kLiveVtid because 0 already belongs to the fixed first item.
    auto item = itemVtid(kLiveVtid, "直播");
    item->isCannotSort = true;
    item->isLiveItem = true;
    return item;
}

std::vector<std::shared_ptr<ZUVBarItem>> ZUVBarItem::allSortItemsWithDefault(const std::string& name) {
    auto first = itemVtid(0, name);
    first->isCannotSort = true;
    std::vector<std::shared_ptr<ZUVBarItem>> items{first};
    // Checked after the first item is made, so the bar has one item even then.
    if (ZUVDataManager::sharedDataManager()->isFailedForGetAppConfigInfo) return items;
    auto stored = ZUVDbBarItem::allSortItemsFromDB();
    items.insert(items.end(), stored.begin(), stored.end());
    return items;
}
