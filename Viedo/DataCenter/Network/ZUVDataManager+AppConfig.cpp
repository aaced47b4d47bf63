// The app configuration: the background loop, the two ways a reply is
// applied and what follows an applied configuration.
#include "App/Ads/ZUVLaunchAdvManager.h"
#include "App/AppDelegate.h"
#include "DataCenter/Helpers/Common.h"
#include "DataCenter/Helpers/NSNull+m.h"
#include "DataCenter/Helpers/NotificationWrappers.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticTime.h"
#include "DataCenter/ZUVStatisticData/ZUVUncaughtExceptionHandler.h"
#include "DispatchQueue.h"
#include "JsonValue.h"
#include "NSNotificationCenter.h"
#include "NSTimeZone.h"
#include "NSUserDefaults.h"
#include "Reachability.h"
#include "UI/Account/ZUVLoginService.h"
#include "UI/Notify/ZUVUnreadCounters.h"
#include "UsageAnalytics.h"

namespace {

// The background loop and the explicit token login both ask for this key and differ in how they
// apply the reply.
constexpr const char* kAppConfigKey = "LoginByToken";
constexpr double kAppConfigNetworkChangeDelay = 0.5;

// A configuration of the token login: its reply's data when the exchange
// and the server both succeeded and the data is an object.
const Json* appConfigReplyData(bool success, const std::shared_ptr<ZUVResult>& result) {
    // The exchange flag alone is not enough, since a reply may arrive with a non-zero errcode. The
    // returned pointer points into the result and is valid only while that result lives unchanged.
    if (!success || !result || !result->success || !result->dataOriginal().is_object()) return nullptr;
    return &result->dataOriginal();
}

}  // namespace

// From the next request on, loginByTokenParameters sends firstStartup 0 instead of 1. It is called
// only once a usable configuration has arrived, so failed attempts still count as the first start.
void ZUVDataManager::markFirstLoginByTokenDone() {
    auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->setBool(true, kFirstLoginByTokenKey);
    defaults->synchronize();
}

// The loop's delayed blocks hold this instead of a strong pointer, so a pending retry does not
// keep the manager alive.
std::weak_ptr<ZUVDataManager> ZUVDataManager::weakSelf() {
    return std::static_pointer_cast<ZUVDataManager>(shared_from_this());
}

Json ZUVDataManager::loginByTokenParameters() {
    auto defaults = NSUserDefaults::standardUserDefaults();
    return {
        {"token", NSNull_m::replaceNull(ZUVLoginToken::storedLoginToken(), "")},
        {"myuid", ZUVLoginToken::getAccountId()},
        {"version", ZUVStatisticData::getAppVersionCode()},
        {"platform", 0},
        {"firstStartup", defaults->boolForKey(kFirstLoginByTokenKey) ? 0 : 1},
    };
}

// One pass of the retry loop: check the flags, ask, apply the reply, then schedule an unforced
// pass. A forced pass skips the checks and leaves the counter alone.
void ZUVDataManager::getAppConfigInfoForever(bool force) {
    // Later, on the main queue: the reply handler writes the same flags and
    // counter there, so they are never touched from two threads.
    DispatchQueue::main()->async([weak = weakSelf(), force] {
        auto self = weak.lock();
        if (!self) return;
        if (!force) {
            // This is how the loop ends after a success: the pass scheduled behind the good reply
            // stops here and schedules nothing more.
            if (self->requestLoginByTokenSuccess) {
                self->countRequestLoginByToken = 0;
                return;
            }
            // An applied configuration clears this flag, so one that came through
            // loginByTokenCompletion also stops the loop.
            if (!self->isFailedForGetAppConfigInfo) return;
            // Gives up when a login state is set or the limit is reached. With a limit of 3, three
            // unforced requests go out and the fourth pass stops here.
            if (ZUVLoginToken::getLoginState() || self->countRequestLoginByToken >= kMaxLoginByTokenRequests) {
                self->countRequestLoginByToken = 0;
                // Set although no configuration arrived, so later unforced passes stop as well; a
                // forced one still asks.
                self->requestLoginByTokenSuccess = true;
                return;
            }
            ++self->countRequestLoginByToken;
        }
        self->getDataFromKey(kAppConfigKey, loginByTokenParameters(),
                             [weak](bool success, const std::shared_ptr<ZUVResult>& result,
                                    const std::shared_ptr<NSError>& error) {
                                 auto manager = weak.lock();
                                 if (!manager) return;
                                 // Has to run before the next pass is scheduled, as it sets the
                                 // flags which that pass checks.
                                 manager->getAppConfigInfoForeverSuccess(success, result);
                                 if (!success) Common::saveGetHomePageState(false, error ? error->code() : 0);
                                 // Scheduled after good and bad replies alike; the checks at the
                                 // top decide whether another request follows.
                                 manager->performSelectorAfterDelay(
                                     "getAppConfigInfoForever", nullptr, kLoginByTokenRetryDelay,
                                     [weak] {
                                         if (auto again = weak.lock()) again->getAppConfigInfoForever(false);
                                     });
                             });
    });
}

void ZUVDataManager::getAppConfigInfoForeverSuccess(bool success, const std::shared_ptr<ZUVResult>& result) {
    if (const Json* data = appConfigReplyData(success, result)) {
        markFirstLoginByTokenDone();
        // Both flags are settled before the data is applied, so code reached from the steps below
        // already sees the loop as done.
        requestLoginByTokenSuccess = true;
        isFailedForGetAppConfigInfo = false;
        applyConfiguration(*data);
        // With a login state already set, applyAccount is not even called, so a background reply
        // does not replace the account in use.
        if (!ZUVLoginToken::getLoginState() && applyAccount(*data)) getThroughYiLiveUserSignInfoIsAgain(false);
        reportAfterConfiguration();
        PostNotification(KeyNotification_LoginByTokenSuccess);
        ZUVLaunchAdvManager::sharedAdManager()->changeUpdateAdInfoList(*data);
        return;
    }
    // A black-listed account is signed out quietly; the launch flow tells
    // the user.
    if (result && !ZUVLoginToken::getLoginState() && result->errcode == kErrcodeBlackListedAccount) {
        ZUVLoginToken::signOut();
    }
}

// The explicit login: one request without retries, applied through responseDataInfo whatever the
// login state is by then.
void ZUVDataManager::loginByTokenCompletion(ZUVRequestCompletion completion) {
    // Of the steps here, only applyAccount sets the signed-in state again, so a failed exchange or
    // a reply without a token leaves the user signed out.
    ZUVLoginToken::setLoginState(ZUVLoginStateSignedOut);
    getDataFromKey(kAppConfigKey, loginByTokenParameters(),
                   [weak = weakSelf(), completion = std::move(completion)](
                       bool success, const std::shared_ptr<ZUVResult>& result, const std::shared_ptr<NSError>& error) {
                       auto self = weak.lock();
                       const Json* data = appConfigReplyData(success, result);
                       // If the manager is gone nothing is applied, but the completion below still
                       // runs.
                       if (self && data) {
                           self->responseDataInfo(*data);
                           markFirstLoginByTokenDone();
                       }
                       // Checked apart from the data, because a refusal normally carries a
                       // non-zero errcode and so yields no configuration.
                       if (result && result->errcode == kErrcodeBlackListedAccount) {
                           ZUVLoginToken::signOut();
                           if (auto app = AppDelegate::shared()) {
                               app->setIsBlackUser(true);
                               app->showAlertViewBlackUser();
                           }
                       }
                       // True means that a usable configuration arrived, which is stricter than
                       // the exchange's own flag.
                       if (completion) completion(data != nullptr, result, error);
                   });
}

void ZUVDataManager::responseDataInfo(const Json& data) {
    responseDataInfoKeepingAdList(data);
    ZUVLaunchAdvManager::sharedAdManager()->changeUpdateAdInfoList(data);
}

// Unlike the background path, this applies the account unconditionally and also sends the usage
// times and failed-call counts. The notification is posted last, so observers find configuration
// and account in place.
void ZUVDataManager::responseDataInfoKeepingAdList(const Json& data) {
    isFailedForGetAppConfigInfo = false;
    applyConfiguration(data);
    if (applyAccount(data)) getThroughYiLiveUserSignInfoIsAgain(false);

    // Taken before the push set-up, which may change the notification state.
    ZUVStatisticData::defaltStat()->trackEvent("e1001", std::nullopt, appStateDimensions());
    reportAfterConfiguration();
    ZUVStatisticTime::sharedStatisticTime()->reportTimeDataToServe();
    reportFailAPIINfoToServe();
    PostNotification(KeyNotification_LoginByTokenSuccess);
}

Json ZUVDataManager::appStateDimensions() const {
    Json dimensions = {
        {"notification_open", Common::isAllowedNotification()},
        {"wifi_name", NSNull_m::replaceNull(wifiName, "")},
    };
    // The three home page fields are added together, and only when a state was saved.
    if (auto state = Common::getHomePageState()) {
        dimensions["fist_page_state"] = JsonValue::integerFromText(*state);
        dimensions["fail_reason"] = NSNull_m::replaceNull(Common::getHomePageStateCode(), "");
        dimensions["fail_net"] = NSNull_m::replaceNull(Common::getHomePageStateNet(), "");
    }
    return dimensions;
}

void ZUVDataManager::applyConfiguration(const Json& data) {
    // A reply without a server time leaves the clock as it was, rather
    // than setting it to 1970.
    double serverTime = JsonValue::doubleValue(JsonValue::member(data, "time"));
    if (serverTime > 0) {
        // The raw server time is recorded before the offset and the shifted date are derived from
        // it.
        RecordFirstServerTime(serverTime);
        ZUVLoginToken::setclientTimeAndServerTimeOffset(ZUVLoginToken::clockOffsetForServerTime(serverTime));
        NSDate serverNow = NSDate::dateWithTimeIntervalSince1970(serverTime);
        // Shifted by the zone's offset, so this date shows local wall time when read as UTC and is
        // not the true instant. For 1700000000 in a zone eight hours ahead, 28800 is added, giving
        // 1700028800.
        serverDate = NSDate::dateWithTimeIntervalSince1970(
            serverTime + static_cast<double>(NSTimeZone::systemTimeZone().secondsFromGMTForDate(serverNow)));
    }
    ZUVLoginToken::setShowCheckFlag(JsonValue::boolValue(JsonValue::member(data, "ShowCheck")));
    setCosUpload(JsonValue::boolValue(JsonValue::member(data, "cosUpload")));
    setVersionInfo(data);
    const Json& stamp = JsonValue::member(data, "ForceVtSeqTs");
    // A zero, negative or missing stamp clears the one held before instead of keeping it.
    setCurrentForceVtSeqString(JsonValue::integerValue(stamp) > 0 ? std::optional(JsonValue::stringValue(stamp))
                                                                   : std::nullopt);
}

bool ZUVDataManager::applyAccount(const Json& data) {
    const Json& type = JsonValue::member(data, "type");
    // A reply without a type counts as a visitor rather than as whatever platform the number 0
    // means.
    int64_t platform = data.contains("type") ? JsonValue::integerValue(type) : ZUVLoginPlatformTypeVisitor;
    ZUVLoginService::setLoginPlatform(platform);
    int64_t uid = JsonValue::integerValue(JsonValue::member(data, "uid"));
    // An empty token signs nobody in.
    std::optional<std::string> token;
    if (const Json& sent = JsonValue::member(data, "token"); !NSNull_m::isNull(sent)) {
        token = JsonValue::stringValue(sent);
    }
    // Token and person record are replaced even when the reply has no token; only the sign-in
    // steps below are skipped.
    ZUVLoginToken::setLoginToken(token, uid);
    ZUVPersonInfo::setMyself(ZUVPersonInfo::recordFromDictionary(data));
    if (!token) return false;
    // Set after the token and the person record, so code that sees the signed-in state finds both
    // already updated.
    ZUVLoginToken::setLoginState(ZUVLoginStateSignedIn);
    UsageAnalytics::shared()->profileSignIn(
        std::to_string(uid), ZUVLoginService::changeToStringByPlatFormType(JsonValue::integerValue(type)).value_or(""));
    // Tells the caller that somebody was signed in, which is its condition for fetching the sign
    // info.
    return true;
}

// The tail shared by both ways of applying a reply; it runs after applyConfiguration, so the clock
// offset and version info are already updated.
void ZUVDataManager::reportAfterConfiguration() {
    if (auto app = AppDelegate::shared()) app->configJPush(launchOptions);
    ReportSavedCrashReason();
    ReportSavedCrashLog();
    ZUVStatisticData::defaltStat()->trackEvent("e1002", "1");
}

void ZUVDataManager::netWorkChanged(const std::shared_ptr<NSNotification>& notification) {
    auto monitor = notification ? std::dynamic_pointer_cast<Reachability>(notification->object()) : nullptr;
    // The status is read after the delay, not when the notification arrives, so a connection that
    // drops again in between causes no request. The block holds the monitor to be able to ask it
    // then.
    DispatchQueue::main()->after(kAppConfigNetworkChangeDelay, [weak = weakSelf(), monitor] {
        auto self = weak.lock();
        if (self && monitor && monitor->currentStatus() != ReachabilityStatusNotReachable) {
            // Forced, so a new connection asks again even after the loop succeeded or gave up.
            self->getAppConfigInfoForever(true);
        }
    });
}
