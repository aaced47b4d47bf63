/*
 * Sorts a verification reply by its shape, then its result code, then its amounts, so that a
 * doubtful reply ends as Open and not as a credit.
 */
#include "UI/Wallet/ZUVPayVerdict.h"

#include <cmath>

#include "JsonValue.h"

namespace ZUVPayVerdict {

namespace {

// A missing amount is no amount; one that is there must be a number a
// purchase can add.
bool plausible(const Json& value, double most) {
    if (value.is_null()) return true;
    if (!value.is_number()) return false;
    double amount = value.get<double>();
    // Both bounds are included; NaN and infinity fail.
    return std::isfinite(amount) && amount >= 0 && amount <= most;
}

}  // namespace

Kind of(const Json& data) {
    if (!data.is_object()) return Kind::Open;
    const Json& result = JsonValue::member(data, "result");
    if (!result.is_null() && !result.is_number_integer()) return Kind::Open;
    int64_t verdict = result.is_null() ? 0 : result.get<int64_t>();
    if (verdict == 21000 || verdict == 21002 || verdict == 21003) return Kind::Refused;
    if (verdict != 0) return Kind::Open;
    // Amounts are checked only for result 0, so an addCoins of -5 turns a credit into Open. The
    // biAmount limit is 100,000,000 * 100 = 10,000,000,000.
    if (!plausible(JsonValue::member(data, "addCoins"), static_cast<double>(kMostCoins)) ||
        !plausible(JsonValue::member(data, "rechargeMoney"), kMostMoney) ||
        !plausible(JsonValue::member(data, "biAmount"), static_cast<double>(kMostCoins) * 100))
        return Kind::Open;
    return Kind::Credited;
}

}  // namespace ZUVPayVerdict
