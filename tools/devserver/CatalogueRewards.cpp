// The tips the server booked: each takes its price from the giver's coins
// once, as it arrives, and is kept over restarts with the rest of the
// catalogue's changes.
#include "Catalogue.h"
#include "JsonValue.h"

namespace {

// A saved list longer than this is not read.
constexpr std::size_t kMostSavedRewards = 100000;

}  // namespace

bool Catalogue::bookReward(const CatalogueReward& reward) {
    if (reward.giver == 0 || reward.price < 0) return false;
    const int64_t balance = coins(reward.giver);
    if (balance < reward.price) return false;
    setCoins(reward.giver, balance - reward.price);
    rewards_.push_back(reward);
    return true;
}

Json Catalogue::savedRewards() const {
    Json list = Json::array();
    for (const auto& reward : rewards_)
        list.push_back({{"giver", reward.giver},
                        {"vid", reward.vid},
                        {"uid", reward.uid},
                        {"giftid", reward.giftid},
                        {"price", reward.price},
                        {"time", reward.time}});
    return list;
}

void Catalogue::restoreRewards(const Json& saved) {
    if (!saved.is_array() || saved.size() > kMostSavedRewards) return;
    // The coins they took are restored with the balances.
    for (const Json& entry : saved) {
        CatalogueReward reward;
        reward.giver = JsonValue::integerValue(JsonValue::member(entry, "giver"));
        reward.vid = JsonValue::integerValue(JsonValue::member(entry, "vid"));
        reward.uid = JsonValue::integerValue(JsonValue::member(entry, "uid"));
        reward.giftid = JsonValue::integerValue(JsonValue::member(entry, "giftid"));
        reward.price = JsonValue::integerValue(JsonValue::member(entry, "price"));
        reward.time = JsonValue::integerValue(JsonValue::member(entry, "time"));
        if (reward.giver != 0 && reward.price >= 0) rewards_.push_back(reward);
    }
}
