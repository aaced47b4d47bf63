#include "UI/Home/Model/ZUVBarItem.h"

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
    auto item = itemVtid(kLiveVtid, "直播");
    item->isCannotSort = true;
    item->isLiveItem = true;
    return item;
}
