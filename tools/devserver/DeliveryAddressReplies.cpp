/*
 * Stores an account's delivery address in the catalogue and copies it into replies that carry the
 * account's data. A change replaces all three texts at once, and only after each has passed the
 * length check.
 */
#include "DeliveryAddressReplies.h"

#include "DevServerReplies.h"
#include "JsonValue.h"
#include "UTF16.h"

namespace {

Json changeUserAddress(const ReplyContext& context) {
    if (context.viewer == 0) return DevServerReplies::refusal(DeliveryAddressReplies::kNotSignedIn, "请先登录");
    CatalogueDeliveryAddress address{JsonValue::stringValue(JsonValue::member(context.parameters, "address")),
                                     JsonValue::stringValue(JsonValue::member(context.parameters, "linkPhone")),
                                     JsonValue::stringValue(JsonValue::member(context.parameters, "linkMan"))};
    // One overlong text refuses the whole change, so the earlier address stays complete. Exactly
    // 1000 units still pass.
    for (const std::string* text : {&address.address, &address.linkPhone, &address.linkMan})
        if (UTF16::length(*text) > DeliveryAddressReplies::kLongestText)
            return DevServerReplies::refusal(DeliveryAddressReplies::kRefused, "地址信息太长");
    context.catalogue.setDeliveryAddress(context.viewer, std::move(address));
    return DevServerReplies::success(Json::object());
}

}  // namespace

namespace DeliveryAddressReplies {

void registerReplies(ReplyTable& table) { table.add("ChangeUserAddress", changeUserAddress); }

// The three keys are set even without a saved address, so a reader of the reply finds them in
// either case. `data` must be an object or null, since keys are added to it.
void addTo(Json& data, const Catalogue& catalogue, int64_t uid) {
    const CatalogueDeliveryAddress* saved = catalogue.deliveryAddress(uid);
    data["address"] = saved ? saved->address : "";
    data["linkMan"] = saved ? saved->linkMan : "";
    data["linkPhone"] = saved ? saved->linkPhone : "";
}

}  // namespace DeliveryAddressReplies
