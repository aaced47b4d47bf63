/*
 * Keeps the orders and recharges of coin purchases and answers the four store requests. An order
 * is opened by signedOrderInfo and closed by verifyPayReceipt, which reads the receipt, picks one
 * purchase from it, credits the viewer in the catalogue and appends a recharge that
 * rechargeHistory later lists. The set of credited transactions and the flag on each order
 * together keep a purchase from being credited twice, so both are part of what saved() writes and
 * restore() reads.
 */
#include "StoreOrders.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "Base64.h"
#include "DevServerReplies.h"
#include "JsonParsing.h"
#include "JsonValue.h"

namespace {

// More orders than any development run makes; beyond them new orders are
// refused, so a runaway client cannot grow the state without end.
constexpr std::size_t kMostStoreOrders = 100000;

// Refusals carry an errcode and an empty "data"; the receipt verdicts such as 21002 travel instead
// as "result" inside a success reply.
Json storeRefusal(int64_t errcode, const char* message) {
    return {{"errcode", errcode}, {"errmsg", message}, {"data", Json::object()}};
}

// A text parameter; empty for anything else.
std::string storeTextParameter(const Json& parameters, const char* key) {
    const Json& value = JsonValue::member(parameters, key);
    return value.is_string() ? value.get<std::string>() : std::string();
}

// Whether "payTypes" ("[1,2,3]", a JSON array in a text, or an array) asks
// for the pay type.
bool storeAsksFor(const Json& payTypes, int64_t payType) {
    Json list = payTypes.is_string() ? JsonParsing::parse(payTypes.get<std::string>(), nullptr, 2) : payTypes;
    // A text that does not hold an array asks for no pay type at all.
    if (!list.is_array()) return false;
    return std::any_of(list.begin(), list.end(), [&](const Json& type) {
        return (type.is_number() || type.is_string()) && JsonValue::integerValue(type) == payType;
    });
}

}  // namespace

// Works on the receipt alone and touches no orders, hence static. `entries` may be null and is
// written only for a valid receipt.
int64_t StoreOrders::checkReceipt(const Json& receipt, const std::string& key, std::vector<StoreReceiptEntry>* entries) {
    // The length is checked before decoding, so an oversized text costs no decoding: the limit is
    // 6,291,456 characters, about 4.7 MB once decoded.
    if (!receipt.is_string() || receipt.get_ref<const std::string&>().size() > kLongestReceiptText)
        return StoreCodes::kUnreadableReceipt;
    auto bytes = Base64::decode(receipt.get_ref<const std::string&>());
    if (!bytes) return StoreCodes::kUnreadableReceipt;
    // The view points into `bytes`, which has to stay alive until the reading is done.
    auto reading = StoreReceipt::read(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), key);
    switch (reading.verdict) {
        case StoreReceipt::Verdict::Malformed: return StoreCodes::kUnreadableReceipt;
        case StoreReceipt::Verdict::BadSignature: return StoreCodes::kForgedReceipt;
        case StoreReceipt::Verdict::Valid: break;
    }
    if (entries) *entries = std::move(reading.entries);
    return 0;
}

// A product without a price counts as not sold and gives null, so callers may dereference `money`
// of what they get. The pointer goes into options_.products, which no method here changes.
const StoreCatalogueProduct* StoreOrders::product(const std::string& productIdentifier) const {
    for (const auto& product : options_.products)
        if (product.productIdentifier == productIdentifier && product.money) return &product;
    return nullptr;
}

Json StoreOrders::rechargeRankList(const ReplyContext& context) const {
    Json groups = Json::array();
    if (!storeAsksFor(JsonValue::member(context.parameters, "payTypes"), kAppStorePayType))
        return DevServerReplies::success(groups);
    std::vector<const StoreCatalogueProduct*> sold;
    for (const auto& product : options_.products)
        if (product.money) sold.push_back(&product);
    // Only priced products were collected, so both dereferences hold. The stable sort leaves
    // products of equal price in catalogue order.
    std::stable_sort(sold.begin(), sold.end(), [](auto* a, auto* b) { return *a->money < *b->money; });
    Json list = Json::array();
    for (const auto* product : sold)
        list.push_back({{"money", *product->money},
                        {"biAmount", product->coins},
                        {"productIdentifier", product->productIdentifier}});
    // With nothing to sell the reply has no group, rather than a group with an empty list.
    if (!list.empty()) groups.push_back({{"type", kAppStorePayType}, {"mcList", std::move(list)}});
    return DevServerReplies::success(groups);
}

Json StoreOrders::signedOrderInfo(const ReplyContext& context) {
    if (context.viewer == 0) return storeRefusal(StoreCodes::kNotSignedIn, "请先登录");
    if (JsonValue::integerValue(JsonValue::member(context.parameters, "payType")) != kAppStorePayType)
        return storeRefusal(StoreCodes::kBadRequest, "不支持的支付方式");
    // Orders are never removed, so the limit counts credited ones as well.
    if (orders_.size() >= kMostStoreOrders) return storeRefusal(StoreCodes::kBadRequest, "订单过多");
    // The counter rises before it is used, so the first order is "QV000000000001". It is saved
    // with the state; starting again from 0 would hand out ids that orders_ already holds and
    // overwrite those orders.
    std::string id = fmt::format("QV{:012d}", ++lastOrder_);
    // Subject and amount are only remembered; crediting takes coins and money from the catalogue's
    // product.
    orders_[id] = {context.viewer, storeTextParameter(context.parameters, "subject"),
                   storeTextParameter(context.parameters, "total_amount"), false};
    return DevServerReplies::success({{"out_trade_no", id}});
}

// Reads the coins and growth value as they stand now, so a credit has to be booked before this is
// called. A viewer without a catalogue entry gets growth 0.
Json StoreOrders::balanceOf(const ReplyContext& context, int64_t addCoins, double money) const {
    const CataloguePerson* account = context.catalogue.person(context.viewer);
    return DevServerReplies::success({{"result", 0},
                                      {"biAmount", context.catalogue.coins(context.viewer)},
                                      {"addCoins", addCoins},
                                      {"rechargeMoney", money},
                                      {"growValue", account ? account->growValue : 0},
                                      {"maxDownCount", options_.maxDownCount},
                                      {"MaxVideoUploadNumPerDay", options_.dailyUploads}});
}

// The steps run from the cheapest exit to the actual credit: sign-in, development switch, receipt,
// order, product, purchase. Nothing is changed until an uncredited purchase is found, so every
// earlier return leaves the state as it was.
Json StoreOrders::verifyPayReceipt(const ReplyContext& context) {
    if (context.viewer == 0) return storeRefusal(StoreCodes::kNotSignedIn, "请先登录");
    // The default null matches none of the three cases below and falls through to the real check.
    const Json& answer = options_.verifyAnswer;
    if (answer.is_number_integer()) return DevServerReplies::success({{"result", answer.get<int64_t>()}});
    if (answer == "refuse") return storeRefusal(StoreCodes::kRefused, "充值验证失败");
    if (answer == "none") return Json(Json::value_t::discarded);

    std::vector<StoreReceiptEntry> entries;
    int64_t verdict = checkReceipt(JsonValue::member(context.parameters, "receipt"), options_.receiptKey, &entries);
    if (verdict != 0) return DevServerReplies::success({{"result", verdict}});

    std::string productIdentifier = storeTextParameter(context.parameters, "product_id");
    // An unknown id or "" leaves `order` at end(), and the purchase is then credited without an
    // order.
    auto order = orders_.find(storeTextParameter(context.parameters, "out_trade_no"));
    // Another account's order is no order of this one.
    if (order != orders_.end() && order->second.account != context.viewer) order = orders_.end();
    // A closed order answers before the purchases are looked at, so sending it again can't use up
    // another purchase held by the same receipt.
    if (order != orders_.end() && order->second.credited) return balanceOf(context, 0, 0);

    const StoreCatalogueProduct* sold = product(productIdentifier);
    std::vector<const StoreReceiptEntry*> purchases;
    for (const auto& entry : entries)
        if (entry.productId == productIdentifier) purchases.push_back(&entry);
    if (!sold || purchases.empty()) return DevServerReplies::success({{"result", StoreCodes::kNoSuchPurchase}});
    // Oldest first, so that find_if stops at the oldest purchase still open. With A credited and B
    // and C newer, this call credits B and the next one C.
    std::stable_sort(purchases.begin(), purchases.end(),
                     [](auto* a, auto* b) { return a->purchaseDateMs < b->purchaseDateMs; });
    auto uncredited = std::find_if(purchases.begin(), purchases.end(),
                                   [&](auto* entry) { return !creditedTransactions_.count(entry->transactionId); });
    // Every purchase of the product was credited already.
    if (uncredited == purchases.end()) return balanceOf(context, 0, 0);

    // The order's flag alone would not be enough, since the same receipt can come again with
    // another order or none; the transaction id stops that.
    creditedTransactions_.insert((*uncredited)->transactionId);
    if (order != orders_.end()) order->second.credited = true;
    context.catalogue.setCoins(context.viewer, context.catalogue.coins(context.viewer) + sold->coins);
    // Rounded rather than cut off: 0.99 yuan gives 9.9 and so 10 growth, where a plain cast would
    // give 9.
    if (CataloguePerson* account = context.catalogue.person(context.viewer))
        account->growValue += static_cast<int64_t>(std::llround(*sold->money * kGrowthPerYuan));
    // The rcid is the new length of the list, starting at 1. It stays unique only as long as
    // recharges are never removed.
    recharges_.push_back({static_cast<int64_t>(recharges_.size()) + 1, context.viewer, sold->coins, *sold->money,
                          context.now, order != orders_.end() ? order->first : std::string(),
                          (*uncredited)->transactionId});
    return balanceOf(context, sold->coins, *sold->money);
}

Json StoreOrders::rechargeHistory(const ReplyContext& context) const {
    if (context.viewer == 0) return storeRefusal(StoreCodes::kNotSignedIn, "请先登录");
    // A negative "from" counts as 0, and "cnt" is held between 0 and 100.
    const int64_t from = std::max<int64_t>(0, JsonValue::integerValue(JsonValue::member(context.parameters, "from")));
    const int64_t count = std::clamp<int64_t>(JsonValue::integerValue(JsonValue::member(context.parameters, "cnt")), 0,
                                              kMostRecordsPerPage);
    Json records = Json::array();
    int64_t skipped = 0;
    for (auto recharge = recharges_.rbegin(); recharge != recharges_.rend(); ++recharge) {
        if (recharge->account != context.viewer) continue;
        // Counts only this account's recharges, as others were passed over above. With "from" 2
        // the tests are 0 < 2 and 1 < 2, then 2 < 2 fails and the third newest is the first one
        // listed.
        if (skipped++ < from) continue;
        // Tested before adding, so a count of 0 gives an empty list.
        if (static_cast<int64_t>(records.size()) >= count) break;
        records.push_back({{"rcid", recharge->rcid},
                           {"payType", kAppStorePayType},
                           {"addedCoins", recharge->coins},
                           {"money", recharge->money},
                           {"time", recharge->time}});
    }
    return DevServerReplies::success(records);
}

// The handlers hold `this`, so this object must outlive their use in the table.
void StoreOrders::registerReplies(ReplyTable& table) {
    table.add("GetRechargeRankList", [this](const ReplyContext& context) { return rechargeRankList(context); });
    table.add("GetSignedOrderInfo", [this](const ReplyContext& context) { return signedOrderInfo(context); });
    table.add("VerifyPayReceiptOfIAP", [this](const ReplyContext& context) { return verifyPayReceipt(context); });
    table.add("GetRechageHistroy", [this](const ReplyContext& context) { return rechargeHistory(context); });
}

// The keys are the ones restore() looks up, so a renamed key must change in both. The options are
// not saved, and the recharges go out oldest first.
Json StoreOrders::saved() const {
    Json orders = Json::object();
    for (const auto& [id, order] : orders_)
        orders[id] = {{"account", order.account}, {"subject", order.subject}, {"amount", order.amount},
                      {"credited", order.credited}};
    Json recharges = Json::array();
    for (const auto& recharge : recharges_)
        recharges.push_back({{"rcid", recharge.rcid}, {"account", recharge.account}, {"coins", recharge.coins},
                             {"money", recharge.money}, {"time", recharge.time}, {"order", recharge.order},
                             {"transaction", recharge.transaction}});
    return {{"lastOrder", lastOrder_},
            {"orders", std::move(orders)},
            {"credited", Json(creditedTransactions_)},
            {"recharges", std::move(recharges)}};
}

// Adds to the orders, transactions and recharges already held instead of replacing them, so it
// belongs on a fresh object; on a used one the recharges would be doubled.
void StoreOrders::restore(const Json& saved) {
    lastOrder_ = std::max<int64_t>(0, JsonValue::integerValue(JsonValue::member(saved, "lastOrder")));
    // Orders are taken as a whole or not at all: a set above the limit is not read.
    if (const Json& orders = JsonValue::member(saved, "orders"); orders.is_object() && orders.size() <= kMostStoreOrders)
        for (const auto& [id, order] : orders.items())
            orders_[id] = {JsonValue::integerValue(JsonValue::member(order, "account")),
                           JsonValue::stringValue(JsonValue::member(order, "subject")),
                           JsonValue::stringValue(JsonValue::member(order, "amount")),
                           JsonValue::boolValue(JsonValue::member(order, "credited"))};
    if (const Json& credited = JsonValue::member(saved, "credited"); credited.is_array())
        for (const Json& id : credited)
            if (id.is_string()) creditedTransactions_.insert(id.get<std::string>());
    // The saved order has to be kept, because rechargeHistory walks the list backwards to show the
    // newest first, and the next rcid follows from its length.
    if (const Json& recharges = JsonValue::member(saved, "recharges"); recharges.is_array())
        for (const Json& recharge : recharges)
            recharges_.push_back({JsonValue::integerValue(JsonValue::member(recharge, "rcid")),
                                  JsonValue::integerValue(JsonValue::member(recharge, "account")),
                                  JsonValue::integerValue(JsonValue::member(recharge, "coins")),
                                  JsonValue::doubleValue(JsonValue::member(recharge, "money")),
                                  JsonValue::doubleValue(JsonValue::member(recharge, "time")),
                                  JsonValue::stringValue(JsonValue::member(recharge, "order")),
                                  JsonValue::stringValue(JsonValue::member(recharge, "transaction"))});
}
