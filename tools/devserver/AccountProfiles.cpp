#include "AccountProfiles.h"

#include "CatalogueJson.h"
#include "DeliveryAddressReplies.h"
#include "JsonValue.h"
#include "LotteryJson.h"
#include "RewardHistoryReplies.h"

namespace AccountProfiles {

std::string ownName(const char* word, const std::string& digits) {
    return word + (digits.size() > 4 ? digits.substr(digits.size() - 4) : digits);
}

CataloguePerson opened(int64_t uid, const Json& data, const MediaLinks& links) {
    CataloguePerson account;
    account.uid = uid;
    const Json& type = JsonValue::member(data, "type");
    account.type = type.is_null() ? kVisitorType : JsonValue::integerValue(type);
    account.nick = JsonValue::stringValue(JsonValue::member(data, "nick"));
    account.phone = JsonValue::stringValue(JsonValue::member(data, "phone"));
    // Visitors are told apart by their id, as the service names them.
    if (account.type == kVisitorType) account.nick = ownName(kVisitorNick, std::to_string(uid));
    else if (account.nick.empty()) account.nick = ownName(kPhoneAccountNick, account.phone.empty() ? std::to_string(uid) : account.phone);
    account.gender = JsonValue::integerValue(JsonValue::member(data, "gender"));
    account.sign = JsonValue::stringValue(JsonValue::member(data, "sign"));
    // A picture of this server's (a fixture's stand-in) names this run's
    // port and is the server's to draw; only an outside one (a partner's)
    // is the account's own.
    std::string head = JsonValue::stringValue(JsonValue::member(data, "head"));
    if (head.rfind(links.base(), 0) != 0) account.head = std::move(head);
    return account;
}

Json answered(Json data, Catalogue& catalogue, const MediaLinks& links) {
    if (!data.is_object()) return data;
    const int64_t uid = JsonValue::integerValue(JsonValue::member(data, "uid"));
    if (uid == 0) return data;
    const CataloguePerson* account = catalogue.person(uid);
    if (!account) account = &catalogue.addAccount(opened(uid, data, links));
    Json profile = CatalogueJson(catalogue, links, uid).person(*account);
    // What concerns the account itself, not how somebody else sees it.
    profile.erase("userRelation");
    // The type is the sign-in's that issued the token (a partner user bound
    // to a phone account signs in as that partner).
    const Json& signedInBy = JsonValue::member(data, "type");
    profile["type"] = signedInBy.is_null() ? account->type : JsonValue::integerValue(signedInBy);
    profile["phone"] = account->phone;
    profile["biAmount"] = catalogue.coins(uid);
    profile["rewardPrice"] = RewardHistoryReplies::coinsTippedBy(catalogue, uid);
    profile["winMoney"] = LotteryJson::prizeMoneyWonBy(catalogue, uid);
    DeliveryAddressReplies::addTo(profile, catalogue, uid);
    data.update(profile);
    return data;
}

}  // namespace AccountProfiles
