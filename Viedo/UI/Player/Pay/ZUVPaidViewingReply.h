#pragma once
// What the price check and the purchase answer besides their errcode: the
// user's coin balance ("biAmount", taken whenever a completed reply holds
// it) and, with a low balance, the money missing ("needMoney").
#include "Json.h"

class ZUVResult;

namespace ZUVPaidViewingReply {

// The errcode of a balance that does not cover the price, and the money
// assumed missing when the reply leaves it out.
inline constexpr int64_t kBalanceLessErrcode = -23;
inline constexpr double kDefaultNeedMoney = 0.1;

// Sets the signed-in user's balance from a completed reply's "biAmount";
// answers whether it did.
bool takeBalance(bool exchanged, const ZUVResult* result);
double needMoney(const ZUVResult& result);

}  // namespace ZUVPaidViewingReply
