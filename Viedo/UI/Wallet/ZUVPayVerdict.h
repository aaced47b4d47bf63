#pragma once
// How the purchase and the receipt re-sender read the data of a
// "VerifyPayReceiptOfIAP" reply: "result" 0 (or none) credited, 21000,
// 21002 and 21003 refused for good, anything else (and data that is no
// object, a "result" that is no integer, or amounts no purchase gives)
// still open, to be sent again later.
#include <cstdint>

#include "Json.h"

namespace ZUVPayVerdict {

enum class Kind { Credited, Refused, Open };

// The largest coins or money a reply can credit in one go.
inline constexpr int64_t kMostCoins = 100'000'000;
inline constexpr double kMostMoney = 1'000'000;

Kind of(const Json& data);

}  // namespace ZUVPayVerdict
