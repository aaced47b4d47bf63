#pragma once
// The partner's coin exchange: the host's item (the partner's gold coins
// bought with the host's coins) and the partner's result of it, the
// dictionary {"data": {"orderid", "money"}, "goldCoin", "status"} the host
// reports to its own server.
#include <cstdint>
#include <optional>
#include <string>

#include "Json.h"

struct LivePartnerExchangeItem {
    int64_t yzbcoin = 0;   // gold coins the user receives
    int64_t biAmount = 0;  // host coins the user pays
};

struct LivePartnerExchangeResult {
    static constexpr const char* kSuccess = "success";
    static constexpr const char* kFailed = "failed";
    static constexpr std::size_t kLongestText = 128;

    std::string orderid;
    int64_t money = 0;
    int64_t goldCoin = 0;
    std::string status;

    // Null unless every field is there ("data" an object with "orderid" and
    // "money", "goldCoin", "status"); texts longer than the bound are refused.
    static std::optional<LivePartnerExchangeResult> read(const Json& result);
    Json toJson() const;
    bool succeeded() const { return status == kSuccess; }
};
