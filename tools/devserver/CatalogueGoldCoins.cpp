// The exchanges of coins for the live partner's gold coins the server
// booked: each takes its coins once, under the partner's order id, and is
// kept over restarts with the rest of the catalogue's changes (the coins it
// took come back with the balances, the gold balances from the bookings).
#include "Catalogue.h"
#include "JsonValue.h"

namespace {

// A saved list longer than this is not read.
constexpr std::size_t kMostSavedGoldExchanges = 100000;
// The partner's order ids are short texts.
constexpr std::size_t kLongestOrderId = 128;

}  // namespace

int64_t Catalogue::goldCoins(int64_t viewer) const {
    auto found = goldCoins_.find(viewer);
    return found == goldCoins_.end() ? 0 : found->second;
}

const CatalogueGoldExchange* Catalogue::goldExchange(const std::string& orderid) const {
    auto found = goldExchanges_.find(orderid);
    return found == goldExchanges_.end() ? nullptr : &found->second;
}

const CatalogueGoldExchange* Catalogue::bookGoldExchange(int64_t viewer, const std::string& orderid, int64_t price,
                                                         int64_t gold) {
    if (viewer == 0 || orderid.empty() || orderid.size() > kLongestOrderId || price < 0 || gold < 0) return nullptr;
    if (const CatalogueGoldExchange* booked = goldExchange(orderid))
        return booked->viewer == viewer ? booked : nullptr;
    const int64_t balance = coins(viewer);
    if (balance < price) return nullptr;
    setCoins(viewer, balance - price);
    const int64_t goldAfter = goldCoins(viewer) + gold;
    goldCoins_[viewer] = goldAfter;
    return &(goldExchanges_[orderid] = {viewer, price, gold, goldAfter});
}

Json Catalogue::savedGoldExchanges() const {
    Json list = Json::array();
    for (const auto& [orderid, exchange] : goldExchanges_)
        list.push_back({{"orderid", orderid},
                        {"viewer", exchange.viewer},
                        {"coins", exchange.coins},
                        {"gold", exchange.gold},
                        {"goldAfter", exchange.goldAfter}});
    return list;
}

void Catalogue::restoreGoldExchanges(const Json& saved) {
    if (!saved.is_array() || saved.size() > kMostSavedGoldExchanges) return;
    for (const Json& entry : saved) {
        const std::string orderid = JsonValue::stringValue(JsonValue::member(entry, "orderid"));
        CatalogueGoldExchange exchange;
        exchange.viewer = JsonValue::integerValue(JsonValue::member(entry, "viewer"));
        exchange.coins = JsonValue::integerValue(JsonValue::member(entry, "coins"));
        exchange.gold = JsonValue::integerValue(JsonValue::member(entry, "gold"));
        exchange.goldAfter = JsonValue::integerValue(JsonValue::member(entry, "goldAfter"));
        if (exchange.viewer == 0 || orderid.empty() || orderid.size() > kLongestOrderId || exchange.gold < 0) continue;
        if (!goldExchanges_.emplace(orderid, exchange).second) continue;
        // The coins they took are restored with the balances.
        goldCoins_[exchange.viewer] += exchange.gold;
    }
}
