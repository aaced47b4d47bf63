/*
 * Builds the reasons for a report. Each call of allReportItems makes new objects, so a choice made
 * in one list doesn't show in another.
 */
#include "UI/PersonalCenter/Model/ZUVReportItem.h"

std::shared_ptr<ZUVReportItem> ZUVReportItem::itemName(const std::string& name, int64_t type) {
    auto item = createObject<ZUVReportItem>();
    item->name = name;
    item->type = type;
    return item;
}

std::vector<std::shared_ptr<ZUVReportItem>> ZUVReportItem::allReportItems() {
    return {itemName("色情低俗", 1), itemName("欺诈骗钱", 2), itemName("广告骚扰", 3),
            itemName("违法", 4),     itemName("政治敏感", 5), itemName("侵权", 6)};
}
