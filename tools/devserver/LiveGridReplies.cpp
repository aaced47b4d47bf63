#include "LiveGridReplies.h"

#include <algorithm>

#include "DevServerReplies.h"
#include "JsonValue.h"
#include "HomeReplies.h"
#include "LiveAnchorReplies.h"
#include "LiveAnchors.h"
#include "ReplyParameters.h"

namespace LiveGridReplies {

namespace {

// Gold coins and the coins they cost, cheapest first.
struct ExchangeItem {
    int64_t yzbcoin;
    int64_t biAmount;
};
constexpr ExchangeItem kExchangeItems[] = {{60, 6}, {300, 30}, {980, 98}, {1980, 198}, {3280, 328}, {6480, 648}};

bool isExchangeItem(int64_t biAmount, int64_t yzbcoin) {
    return std::any_of(std::begin(kExchangeItems), std::end(kExchangeItems), [&](const ExchangeItem& item) {
        return item.biAmount == biAmount && item.yzbcoin == yzbcoin;
    });
}

// The partner's verdict as the relay passes it on: JSON text.
Json orderVerdict(const CatalogueGoldExchange* booked) {
    Json verdict = booked ? Json{{"status", "success"}, {"goldcoin", booked->goldAfter}} : Json{{"status", "failed"}};
    return DevServerReplies::success({{"response", verdict.dump()}});
}

bool followed(const ReplyContext& context, const LiveAnchor& anchor) {
    return context.catalogue.followsAnchor(context.viewer, anchor.memberid);
}

}  // namespace

Json hotLiveVideo(const ReplyContext& context) {
    const int64_t page = std::max<int64_t>(1, ReplyParameters::integer(context.parameters, "page", 1));
    const auto& anchors = LiveAnchors::all();
    Json list = Json::array();
    const auto first = static_cast<std::size_t>(std::min<int64_t>((page - 1) * kRoomsPerPage, anchors.size()));
    const std::size_t last = std::min(anchors.size(), first + static_cast<std::size_t>(kRoomsPerPage));
    for (std::size_t index = first; index < last; ++index) {
        Json room = LiveAnchors::room(anchors[index], context.links);
        room["isfocus"] = followed(context, anchors[index]) ? 1 : 0;
        list.push_back(std::move(room));
    }
    // The partner's reply goes through as the text it came in.
    Json response = {{"result", 1}, {"data", {{"list", std::move(list)}}}};
    return DevServerReplies::success({{"response", response.dump()}});
}

Json liveRollList(const ReplyContext& context) {
    const Catalogue& catalogue = context.catalogue;
    CatalogueJson json = context.json();
    Json roll = Json::array();
    if (!catalogue.topics().empty()) roll.push_back(json.rollItem(catalogue.topics().front()));
    auto newest = catalogue.newestVideos();
    if (!newest.empty()) roll.push_back(json.rollItem(*newest.front()));
    roll.push_back({{"type", 3},
                    {"adid", 1},
                    {"adurl", HomeReplies::startPage(context)},
                    {"imgUrl", HomeReplies::adPicture(context)},
                    {"bangFlag", 0}});
    roll.push_back(LiveAnchorReplies::rollItem(context));
    return DevServerReplies::success(std::move(roll));
}

Json followList(const ReplyContext& context) {
    if (context.viewer == 0) return {{"errcode", LiveAnchorReplies::kNotSignedIn}, {"errmsg", "请先登录"}};
    std::vector<const LiveAnchor*> mine;
    for (const LiveAnchor& anchor : LiveAnchors::all())
        if (followed(context, anchor)) mine.push_back(&anchor);
    Json list = Json::array();
    for (const LiveAnchor* anchor : ReplyParameters::slice(mine, ReplyParameters::page(context.parameters, 100))) {
        Json room = LiveAnchors::room(*anchor, context.links);
        room["isfocus"] = 1;  // the partner's room as this account sees it
        list.push_back({{"memberid", std::to_string(anchor->memberid)},
                        {"nickname", anchor->nickname},
                        {"avatar", room["avatar"]},
                        {"desc", anchor->title},
                        {"isfocus", 1},
                        {"time", anchor->memberid},
                        {"liveData", room.dump()}});
    }
    return DevServerReplies::success({{"list", std::move(list)}});
}

Json exchangeCoinList(const ReplyContext&) {
    Json list = Json::array();
    for (const ExchangeItem& item : kExchangeItems)
        list.push_back({{"yzbcoin", item.yzbcoin}, {"biAmount", item.biAmount}});
    return DevServerReplies::success({{"list", std::move(list)}});
}

Json exchangeCoinOrder(const ReplyContext& context) {
    if (context.viewer == 0) return {{"errcode", LiveAnchorReplies::kNotSignedIn}, {"errmsg", "请先登录"}};
    const std::string orderid = JsonValue::stringValue(JsonValue::member(context.parameters, "yzborderid"));
    // An order already booked answers as it did, whatever else is sent.
    if (const CatalogueGoldExchange* booked = context.catalogue.goldExchange(orderid))
        return orderVerdict(booked->viewer == context.viewer ? booked : nullptr);
    const int64_t coins = ReplyParameters::integer(context.parameters, "virtualcoin", -1);
    const int64_t gold = ReplyParameters::integer(context.parameters, "goldcoin", -1);
    const bool partnerDone = JsonValue::stringValue(JsonValue::member(context.parameters, "status")) == "success";
    if (!partnerDone || !isExchangeItem(coins, gold)) return orderVerdict(nullptr);
    return orderVerdict(context.catalogue.bookGoldExchange(context.viewer, orderid, coins, gold));
}

void registerReplies(ReplyTable& table) {
    table.add("GetHotLiveVideo", hotLiveVideo);
    table.add("GetLiveRollList", liveRollList);
    table.add("YzbFollowList", followList);
    table.add("YzbExchangeCoinList", exchangeCoinList);
    table.add("YzbExchangeCoinOrder", exchangeCoinOrder);
}

}  // namespace LiveGridReplies
