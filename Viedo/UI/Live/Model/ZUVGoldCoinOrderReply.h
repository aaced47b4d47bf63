#pragma once
// The own server's answer to a gold-coin order report ("YzbExchangeCoinOrder"):
// its data object carries "response", the partner's verdict as JSON text
// (or, from some servers, an object) {"status": "success", "goldcoin": N}
// with the account's new gold-coin balance.
#include <cstddef>
#include <cstdint>

#include "Json.h"

struct ZUVGoldCoinOrderReply {
    enum class Verdict {
        // No object, a "response" that is no JSON or nests too deep, or a
        // success without a readable, non-negative "goldcoin".
        Unreadable,
        Refused,     // a status other than "success"
        Booked,      // success, with the new gold-coin balance
    };
    static constexpr std::size_t kLongestResponse = 64 * 1024;
    static constexpr const char* kSuccess = "success";

    Verdict verdict = Verdict::Unreadable;
    int64_t goldcoin = 0;

    static ZUVGoldCoinOrderReply read(const Json& data);
};
