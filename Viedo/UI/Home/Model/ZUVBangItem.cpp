/*
 * Makes ranking-list items in two ways: directly from an id and a name, or from a reply's array,
 * where jsonFields tells the mapper which key fills which member. Both ways give the same type, so
 * the bar can show either.
 */
#include "UI/Home/Model/ZUVBangItem.h"

#include "DataCenter/Helpers/ZUVReplyList.h"
#include "JsonFields.h"

std::shared_ptr<ZUVBangItem> ZUVBangItem::itemBid(int64_t bid, const std::string& name) {
    // This is ZUVBangItem's own create, which hides the base class's; the base one would make an
    // item without a bid.
    auto item = create();
    item->bid = bid;
    item->name = name;
    return item;
}

std::vector<std::shared_ptr<ZUVBangItem>> ZUVBangItem::allListItemsWithDefault(const std::string& name) {
    auto item = itemBid(0, name);
    // Marked because the fixed item has no place in a user's order.
    item->isCannotSort = true;
    return {item};
}

std::vector<std::shared_ptr<ZUVBangItem>> ZUVBangItem::itemsFromArray(const Json& array) {
    return ZUVReplyList::records<ZUVBangItem>(array, ZUVReplyList::kMostPerPage);
}

// The bar's own working state (its measured width, a drag under way) is
// not taken from a reply.
const JsonFieldList& ZUVBangItem::jsonFields() const {
    // Built on the first call and shared by later ones, so it must not depend on a single item's
    // values. Members inherited from ZUVBarItem are listed too; a new one is filled from a reply
    // only if it is added here.
    static const JsonFieldList fields = JsonFields<ZUVBangItem>()
                                            .field("bid", &ZUVBangItem::bid)
                                            .field("name", &ZUVBangItem::name)
                                            .field("vtid", &ZUVBangItem::vtid)
                                            .field("showIconNew", &ZUVBangItem::showIconNew)
                                            .field("newFlagTime", &ZUVBangItem::newFlagTime)
                                            .field("showIconHot", &ZUVBangItem::showIconHot)
                                            .field("hotFlagTime", &ZUVBangItem::hotFlagTime)
                                            .field("sortindex", &ZUVBangItem::sortindex)
                                            .field("imgIconUrl", &ZUVBangItem::imgIconUrl)
                                            .field("isCannotSort", &ZUVBangItem::isCannotSort)
                                            .field("isLiveItem", &ZUVBangItem::isLiveItem);
    return fields;
}
