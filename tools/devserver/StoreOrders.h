#pragma once
// The service's side of coin purchases through the store:
//
// "GetRechargeRankList": for pay type 3 (App Store), when "payTypes" asks
// for it, one group listing the store catalogue's products the service
// sells ("money", "biAmount", "productIdentifier"), cheapest first.
// "GetSignedOrderInfo": a new order ("out_trade_no") for a signed-in
// account, remembered with its subject and amount.
// "VerifyPayReceiptOfIAP": checks the application receipt (StoreReceipt,
// Base64, signed with the same key as the store's) and credits the
// account: "result" 21002 for a receipt that does not read, 21003 for a bad
// signature, 21000 for one holding no purchase of the product named, else
// 0 with the account's balance and what was added. The order's product is
// credited with the oldest transaction of that product in the receipt not
// credited yet; an order given as "" does the same on its own. Each store
// transaction and each order is credited at most once, ever: a receipt
// sent again answers 0 with the balance as it is and adds nothing. The
// growth value rises with the money, so the VIP level can rise.
// "GetRechageHistroy": the account's credited recharges, newest first,
// paged by "from" and "cnt".
//
// A development switch (StoreOptions::verifyAnswer) makes the verification
// answer a fixed verdict ("result" N), a refusal ("refuse": an errcode) or
// nothing at all ("none": the exchange fails), so each of the app's alerts
// can be seen.
//
// All state here is kept under the server's catalogue lock: every call
// comes with a ReplyContext. saved() and restore() carry it over restarts.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Json.h"
#include "ReplyTable.h"
#include "StoreCatalogue.h"
#include "StoreReceipt.h"

struct StoreOptions {
    std::vector<StoreCatalogueProduct> products = {};
    // Signs the application's receipts; empty: every receipt fails with 21003.
    std::string receiptKey = {};
    // null: verify for real; a number, "refuse" or "none" (see above).
    Json verifyAnswer = nullptr;
    // Told with every verification, as the sign-in replies tell them.
    int64_t maxDownCount = 10;
    int64_t dailyUploads = 5;
};

namespace StoreCodes {
inline constexpr int64_t kRefused = -1;  // the development switch's refusal
inline constexpr int64_t kBadRequest = -2;
inline constexpr int64_t kNotSignedIn = -7;
inline constexpr int64_t kUnreadableReceipt = 21002;
inline constexpr int64_t kForgedReceipt = 21003;
inline constexpr int64_t kNoSuchPurchase = 21000;
}  // namespace StoreCodes

class StoreOrders {
public:
    // The development switch in the settings.
    static constexpr const char* kVerifyAnswerSettingsKey = "storeVerifyAnswer";
    static constexpr int64_t kAppStorePayType = 3;
    // Growth value per yuan paid.
    static constexpr int64_t kGrowthPerYuan = 10;
    static constexpr int64_t kMostRecordsPerPage = 100;
    // A Base64 receipt longer than this is not read.
    static constexpr std::size_t kLongestReceiptText = 6u << 20;

    explicit StoreOrders(StoreOptions options) : options_(std::move(options)) {}

    // The verdict on a Base64 receipt alone: 0 when it reads and is signed
    // with the key (`entries` then holds its purchases), else 21002 or 21003.
    static int64_t checkReceipt(const Json& receipt, const std::string& key, std::vector<StoreReceiptEntry>* entries);

    Json rechargeRankList(const ReplyContext& context) const;
    Json signedOrderInfo(const ReplyContext& context);
    // A discarded value for "none": the server then answers no reply.
    Json verifyPayReceipt(const ReplyContext& context);
    Json rechargeHistory(const ReplyContext& context) const;

    void registerReplies(ReplyTable& table);

    Json saved() const;
    void restore(const Json& saved);

private:
    struct Order {
        int64_t account = 0;
        std::string subject;
        std::string amount;
        bool credited = false;
    };
    struct Recharge {
        int64_t rcid = 0;
        int64_t account = 0;
        int64_t coins = 0;
        double money = 0;
        double time = 0;
        std::string order;
        std::string transaction;
    };

    const StoreCatalogueProduct* product(const std::string& productIdentifier) const;
    Json balanceOf(const ReplyContext& context, int64_t addCoins, double money) const;

    StoreOptions options_;
    std::map<std::string, Order> orders_;
    std::set<std::string> creditedTransactions_;
    std::vector<Recharge> recharges_;  // oldest first
    int64_t lastOrder_ = 0;
};
