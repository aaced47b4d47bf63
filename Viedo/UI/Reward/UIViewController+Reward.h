#pragma once
// The tipping flow every screen opens the same way: rewrdObject with the
// person or video to tip and a completion told whether the server took the
// tip. It dims the window, slides up the gift panel, and from there checks
// sign-in, the chosen gift and the held balance, sends "RewardUser" or
// "RewardVideo" once under the loading HUD, takes the new balance, reports
// the tip to analytics and shows the success pop-up; short of coins it
// hands over to the recharge page with the coins missing.
//
// Coins are never spent twice: one tip is in flight per screen at a time
// (the HUD takes every touch, and a second rewrdObject meanwhile does
// nothing), and a tip request is never sent again. Whenever the reply
// leaves the balance in doubt (a refusal, a lost reply, a success without
// a readable "biAmount") the balance is read again with "GetUserCoins".
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Json.h"
#include "NSObject.h"
#include "UIView.h"
#include "UIViewController.h"

class ZUVGiftView;

namespace UIViewController_Reward {

using Completion = std::function<void(bool rewarded)>;

inline constexpr double kGiftViewHeight = 236;
inline constexpr double kSlideDuration = 0.3;
inline constexpr double kShadeAlpha = 0.4;
inline constexpr const char* kRewardingStatus = "正在打赏";
inline constexpr const char* kNoGiftMessage = "你还没有选中任何礼物！";
inline constexpr const char* kRefusedMessage = "打赏失败";
inline constexpr const char* kNetworkMessage = "网络失败";
inline constexpr const char* kShortAlertTitle = "提示";
inline constexpr const char* kShortAlertMessage = "您的Pivra币不足，请前往充值";
inline constexpr const char* kShortAlertCancel = "取消";
inline constexpr const char* kShortAlertRecharge = "我要充值";
// The recharge page's route from the panel's button and from the alert.
inline constexpr const char* kRechargeFromPanel = "A33:103";
inline constexpr const char* kRechargeFromAlert = "A33:104";

// `object` is a ZUVPersonInfo (tipped as a person) or anything else with a
// vid (a ZUVViedoInfo); the completion may be empty. Does nothing while a
// tip of this screen is waiting for its reply.
void rewrdObject(UIViewController& controller, const NSObjectPtr& object, Completion completion);

// Builds the shade and the panel on the key window; slides them in when
// `animation` is true.
void configRewardGiftViewWithObject(UIViewController& controller, const NSObjectPtr& object, bool animation);
void showGiftView(UIViewController& controller);
// Slides the panel out and then takes shade and panel off the window.
void dismissRewardGiftLists(UIViewController& controller);
// The panel's event: 0 the give button, anything else the recharge button.
void handleGiftViewEvent(UIViewController& controller, int64_t type);
void giveGift(UIViewController& controller);
void chargePivrabi(UIViewController& controller);
// Pushes the recharge page asking for `missing` coins, then closes the panel.
void chargePivrabiWithMinMargin(UIViewController& controller, int64_t missing, bool isPlus);
// The gift and balance checks, then the request.
void rewardVideoOperation(UIViewController& controller);
void rewardObjectWithParameters(UIViewController& controller, const Json& parameters, const std::string& api);
void rewardSuccessHandle(UIViewController& controller);
void rewardSuccessReportToServe(UIViewController& controller);
void rewWardFailReportToServe(UIViewController& controller, int64_t errcode);

// What the last tipping on `controller` left: its shade, its panel (the
// gift just given stays its selectedGift), its completion. Null or empty
// before the first.
UIViewPtr shadeView(const UIViewController& controller);
std::shared_ptr<ZUVGiftView> giftView(const UIViewController& controller);
Completion rewardCompletion(const UIViewController& controller);
// True from the request until its reply.
bool rewardInFlight(const UIViewController& controller);

// The balance a reward reply's "data" gives: a whole number from 0 to the
// 64-bit limit; nothing for anything else (missing, text, negative, too
// large, a fraction, a "data" that is no object).
std::optional<int64_t> replyBalance(const Json& data);
// After an outcome that may have moved the coins (or a reply that did not
// say where they stand): reads the balance from the server again
// ("GetUserCoins") into myself.
void rereadBalance();

}  // namespace UIViewController_Reward
