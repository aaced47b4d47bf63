/*
 * Holds the signed-in user, opens rooms and answers coin exchanges through a timer. A room takes
 * the sign-in state as it is when opened, so signing in has to come before openRoom.
 */
#include "LivePartnerKit.h"

#include <cstdio>
#include <random>

#include "LivePartnerRoomController.h"
#include "LivePartnerSettings.h"
#include "Log.h"
#include "NSTimer.h"
#include "SingletonRegistry.h"
#include "UINavigationController.h"

std::shared_ptr<LivePartnerKit> LivePartnerKit::shared() { return SingletonRegistry::shared<LivePartnerKit>(); }

bool LivePartnerKit::signIn(const LivePartnerUser& user) {
    if (!user.isSignedWith(Settings::sharedSettings()->secret(SettingsKey::livePartnerSignKey))) {
        if (!user.sign.empty()) Log::warning("live partner: the user's sign does not hold, rooms open as a guest");
        // A failed sign-in also drops a user kept from an earlier one.
        user_.reset();
        return false;
    }
    user_ = user;
    return true;
}

std::shared_ptr<LivePartnerRoomController> LivePartnerKit::openRoom(
    const Json& liveData, const std::shared_ptr<UINavigationController>& navigation) {
    if (!navigation) return nullptr;
    // The room gets a weak pointer, so an open room does not keep the kit alive.
    auto room = LivePartnerRoomController::create(LivePartnerRoom::fromJson(liveData), isSignedIn(), weak_from_this());
    navigation->pushViewController(room, true);
    return room;
}

std::optional<Json> LivePartnerKit::answerFor(const LivePartnerExchangeItem& item) {
    // A raw result is returned before an order number is used up.
    if (rawResult_) return rawResult_;
    LivePartnerExchangeResult result;
    if (orderRun_.empty()) {
        std::random_device random;
        const uint64_t mark = (uint64_t{random()} << 32) | random();
        char text[17];
        // Sixteen zero-padded hex digits and the terminator fill the 17 bytes exactly.
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(mark));
        orderRun_ = text;
    }
    // The mark is drawn once per kit, so ids in a run differ only in the last number: 1, then 2.
    result.orderid = "dev-order-" + orderRun_ + "-" + std::to_string(nextOrder_++);
    result.money = item.biAmount;
    result.goldCoin = item.yzbcoin;
    result.status = answer_ == ExchangeAnswer::Failure ? LivePartnerExchangeResult::kFailed
                                                       : LivePartnerExchangeResult::kSuccess;
    return result.toJson();
}

void LivePartnerKit::exchange(const LivePartnerExchangeItem& item, ExchangeCompletion completion) {
    // A partner that never answers keeps the host waiting, as a real one can.
    if (answer_ == ExchangeAnswer::Never || !completion) return;
    // The answer is settled now, so changing the script during the wait does not alter it. Cancel
    // wins over a raw result, since answerFor is not called.
    std::optional<Json> result = answer_ == ExchangeAnswer::Cancel ? std::nullopt : answerFor(item);
    NSTimer::scheduledTimerWithTimeInterval(
        kExchangeSeconds,
        [completion = std::move(completion), result = std::move(result)](const std::shared_ptr<NSTimer>&) {
            completion(result);
        },
        false);
}
