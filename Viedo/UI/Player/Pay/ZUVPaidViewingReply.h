#pragma once
// What the price check and the purchase answer besides their errcode: the
// user's coin balance ("biAmount", taken whenever a completed reply holds
// it) and, with a low balance, the money missing ("needMoney"); and the
// purchase itself, which settles the record and the balance whatever became
// of the screen that asked.
#include <functional>
#include <memory>

#include "Json.h"

class NSError;
class ZUVResult;
class ZUVViedoInfo;

namespace ZUVPaidViewingReply {

// The errcode of a balance that does not cover the price, and the money
// assumed missing when the reply leaves it out.
inline constexpr int64_t kBalanceLessErrcode = -23;
inline constexpr double kDefaultNeedMoney = 0.1;
// The purchase's other happy endings: bought already, or free now.
inline constexpr int64_t kAlreadyBoughtErrcode = -24;
inline constexpr int64_t kBecameFreeErrcode = -26;

// Sends "BuyVideo" {vid, token}. The reply's balance is taken; a success
// without one takes the price off (not below 0). A success or "bought
// already" marks the video bought (price below 0), "free now" makes it
// free. Then `finished` hears the exchange, for the screen's own steps; it
// should hold its screen weakly.
using BuyFinished = std::function<void(bool exchanged, const std::shared_ptr<ZUVResult>& result)>;
void sendBuyVideo(const std::shared_ptr<ZUVViedoInfo>& video, BuyFinished finished);

// Sets the signed-in user's balance from a completed reply's "biAmount";
// answers whether it did.
bool takeBalance(bool exchanged, const ZUVResult* result);
double needMoney(const ZUVResult& result);

}  // namespace ZUVPaidViewingReply
