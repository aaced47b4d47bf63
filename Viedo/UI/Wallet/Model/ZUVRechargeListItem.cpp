/*
 * Parses a group in two steps: the field table fills only `type`, and itemFromJson then reads the
 * nested "mcList" itself.
 */
#include "UI/Wallet/Model/ZUVRechargeListItem.h"

#include "DataCenter/Helpers/ZUVReplyList.h"
#include "JsonFields.h"
#include "JsonValue.h"

const JsonFieldList& ZUVRechargeListItem::jsonFields() const {
    static const JsonFieldList fields = JsonFields<ZUVRechargeListItem>().field("type", &ZUVRechargeListItem::type);
    return fields;
}

std::shared_ptr<ZUVRechargeListItem> ZUVRechargeListItem::itemFromJson(const Json& json) {
    auto item = JsonRecord::recordFromJson<ZUVRechargeListItem>(json);
    if (!item) return nullptr;
    // Comes after the null check because the products are stored into the record just made.
    item->mcList =
        ZUVReplyList::records<ZUVRechargeListInfo>(JsonValue::member(json, "mcList"), ZUVReplyList::kMostPerPage);
    return item;
}
