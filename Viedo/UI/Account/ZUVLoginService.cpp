/*
 * Runs phone and social sign-ins from the request to the applied result. A social sign-in first
 * gets the user from the platform's SDK, then joins the phone path at loginServeWithRequestKey;
 * handleReply sorts the server's answer into succeeded, refused or failed. Each of these three
 * ends clears isLogining and dismisses the HUD. The attempt counter lets only the reply to the
 * newest server request be applied, and a sign-in changes platform_ only once it has succeeded.
 */
#include "UI/Account/ZUVLoginService.h"

#include "App/AppDelegate.h"
#include "Common/Alert/ZUVAlert.h"
#include "Common/HUD/ZUVProgressHUD.h"
#include "DataCenter/Helpers/Common.h"
#include "DataCenter/Helpers/NSNull+m.h"
#include "DataCenter/Helpers/NotificationWrappers.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "JsonValue.h"
#include "Log.h"
#include "PushService.h"
#include "SingletonRegistry.h"
#include "SocialPlatform.h"
#include "UI/Account/ZUVLogin.h"
#include "UI/SnatchTreasure/ZUVCheckWinInfoTool.h"
#include "UsageAnalytics.h"

namespace {

// The SDK's gender codes as the server counts them: 1 male, 2 female,
// 0 neither.
int64_t serverGender(int64_t socialGender) {
    switch (socialGender) {
        case SocialGenderMale: return 1;
        case SocialGenderFemale: return 2;
        default: return 0;
    }
}

void setLogining(bool logining) { ZUVLogin::shareInstance()->isLogining = logining; }

}  // namespace

std::shared_ptr<ZUVLoginService> ZUVLoginService::shareInstance() {
    return SingletonRegistry::shared<ZUVLoginService>();
}

// Pending SDK and network callbacks take this weak pointer and lock it when they run, so they
// don't keep the service alive and do nothing once it is gone.
std::weak_ptr<ZUVLoginService> ZUVLoginService::weakSelf() {
    return std::static_pointer_cast<ZUVLoginService>(shared_from_this());
}

void ZUVLoginService::setLoginPlatform(int64_t platform) { shareInstance()->platform_ = platform; }

int64_t ZUVLoginService::getLoginPlatformType() { return shareInstance()->platform_; }

std::optional<std::string> ZUVLoginService::changeToStringByPlatFormType(int64_t platform) {
    switch (platform) {
        case ZUVLoginPlatformTypePhone: return "QV";
        case ZUVLoginPlatformTypeQQ: return "QQ";
        case ZUVLoginPlatformTypeWeChat: return "WX";
        case ZUVLoginPlatformTypeWeibo: return "WB";
        default: return std::nullopt;
    }
}

std::optional<int64_t> ZUVLoginService::socialPlatformType(int64_t platform) {
    switch (platform) {
        case ZUVLoginPlatformTypeQQ: return SocialPlatformTypeQQ;
        case ZUVLoginPlatformTypeWeChat: return SocialPlatformTypeWechat;
        case ZUVLoginPlatformTypeWeibo: return SocialPlatformTypeSinaWeibo;
        default: return std::nullopt;
    }
}

std::string ZUVLoginService::socialPlatformName(int64_t socialPlatformType) {
    switch (socialPlatformType) {
        case SocialPlatformTypeWechat: return "微信";
        case SocialPlatformTypeQQ: return "QQ";
        // Matches the fallback in loginBySocialPlatform, so the message names the SDK that was
        // used even for a platform without a mapping.
        default: return "微博";
    }
}

// --- Starting a sign-in.

void ZUVLoginService::loginWithPhone(const std::string& phone, const std::string& password) {
    loginServeWithRequestKey(kPhoneLoginKey, {{"phone", phone}, {"pwd", Common::md5(password)}},
                             ZUVLoginPlatformTypePhone);
}

void ZUVLoginService::loginByQQ() { loginBySocialPlatform(ZUVLoginPlatformTypeQQ); }

void ZUVLoginService::loginByWeChat() { loginBySocialPlatform(ZUVLoginPlatformTypeWeChat); }

void ZUVLoginService::loginByWeiBo() { loginBySocialPlatform(ZUVLoginPlatformTypeWeibo); }

void ZUVLoginService::loginBySocialPlatform(int64_t platform) {
    // Only QQ, WeChat and Weibo have an SDK number; another value would open Weibo, while platform
    // itself goes unchanged to the server step.
    int64_t sdkPlatform = socialPlatformType(platform).value_or(SocialPlatformTypeSinaWeibo);
    PostNotification(kIsLoginNotification);
    // Set before signIn, so that a callback coming back at once clears the flag afterwards instead
    // of being overwritten.
    setLogining(true);
    auto weak = weakSelf();
    SocialPlatform::shared()->signIn(
        sdkPlatform,
        [weak, platform](const SocialUser& user, const SocialPlatform::AssociateHandler& associate) {
            if (associate) associate(user.uid, user, user);
            if (auto self = weak.lock()) self->loginWithThirdPartyInfo(user, platform);
        },
        [weak, sdkPlatform](int64_t state, const std::optional<SocialUser>&, const std::string&) {
            if (auto self = weak.lock()) self->loginStateHandle(state, sdkPlatform);
        });
}

// nick and head are left out when the SDK gave none, not sent empty; gender is always sent, as 0
// when neither male nor female, and age is always 0.
void ZUVLoginService::loginWithThirdPartyInfo(const SocialUser& user, int64_t platform) {
    Json parameters = {{"type", platform}, {"tpuid", user.uid}};
    if (user.nickname) parameters["nick"] = *user.nickname;
    if (user.icon) parameters["head"] = *user.icon;
    parameters["gender"] = serverGender(user.gender);
    parameters["age"] = 0;
    loginServeWithRequestKey(kThirdPartyLoginKey, parameters, platform);
}

// Reports the SDK half of a social sign-in. Failure and the default case clear isLogining
// themselves, as they don't go on to the server step that would; the default takes every state not
// named here, cancelling included.
void ZUVLoginService::loginStateHandle(int64_t state, int64_t socialPlatformType) {
    std::string name = socialPlatformName(socialPlatformType);
    switch (state) {
        case SocialResponseStateBegin:
            ZUVProgressHUD::showSuccessMessageWithStatus(name + "开始登录");
            break;
        case SocialResponseStateSuccess:
            break;  // the server step runs already
        case SocialResponseStateFail:
            // The HUD is dismissed before the toast because both go through ZUVProgressHUD; the
            // other order could take the toast down.
            ZUVProgressHUD::dismissProgress();
            setLogining(false);
            ZUVProgressHUD::showErrorMessageWithStatus(name + "登录失败");
            PostNotification(kLoginFailNotification);
            break;
        default:
            ZUVProgressHUD::dismissProgress();
            setLogining(false);
            PostNotification(kLoginCancelNotification);
            ZUVProgressHUD::showErrorMessageWithStatus(kCancelledToast);
            break;
    }
}

// --- The server step.

void ZUVLoginService::loginServeWithRequestKey(const std::string& key, const Json& parameters, int64_t platform) {
    // The number is taken as the request leaves and compared when the reply lands: if QQ sent
    // request 1 and the phone form request 2, the reply to 1 finds 2 and is dropped without
    // touching the HUD or isLogining, which the newer attempt will settle.
    uint64_t attempt = ++newestAttempt_;
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        key, parameters,
        [weak = weakSelf(), key, platform, attempt](bool exchanged, const std::shared_ptr<ZUVResult>& result,
                                                    const std::shared_ptr<NSError>&) {
            auto self = weak.lock();
            if (!self) return;
            if (attempt != self->newestAttempt_) {
                Log::info("a sign-in reply of {} arrived after a newer sign-in began; it is not applied", key);
                return;
            }
            self->handleReply(key, platform, exchanged, result);
        });
}

void ZUVLoginService::handleReply(const std::string& key, int64_t platform, bool exchanged,
                                  const std::shared_ptr<ZUVResult>& result) {
    // No exchange or no result is a failed request; a result without success is the server's
    // refusal and carries an errcode that picks the message.
    if (!exchanged || !result) {
        signInFailed();
        return;
    }
    if (!result->success) {
        signInRefused(result->errcode);
        return;
    }
    const Json& data = result->dataOriginal();
    if (!data.is_object()) {
        signInFailed();
        return;
    }
    // A reply without a server time (or with one that reads as none) keeps
    // the offset, rather than setting the clock to 1970.
    double serverTime = JsonValue::doubleValue(JsonValue::member(data, "time"));
    if (serverTime > 0)
        ZUVLoginToken::setclientTimeAndServerTimeOffset(ZUVLoginToken::clockOffsetForServerTime(serverTime));
    // Done before the token check, like the clock offset, so a reply that lacks a token still
    // updates both.
    ZUVDataManager::sharedDataManager()->setVersionInfo(data);
    const Json& token = JsonValue::member(data, "token");
    if (NSNull_m::isNull(token)) {
        signInFailed();
        return;
    }
    signInSucceeded(key, platform, data, JsonValue::stringValue(token));
}

// Token and signed-in state come first, so that what follows, the success notification included,
// finds the account in place. The platform is set before the analytics call because its name is
// read back through getLoginPlatformType().
void ZUVLoginService::signInSucceeded(const std::string& key, int64_t platform, const Json& data,
                                      const std::string& token) {
    int64_t uid = JsonValue::integerValue(JsonValue::member(data, "uid"));
    ZUVLoginToken::setLoginToken(token, uid);
    ZUVLoginToken::setLoginState(ZUVLoginStateSignedIn);
    setLoginPlatform(platform);
    auto user = ZUVPersonInfo::recordFromDictionary(data);
    ZUVPersonInfo::setMyself(user);
    PushService::shared()->setAlias(std::to_string(user ? user->uid : 0));
    UsageAnalytics::shared()->profileSignIn(std::to_string(uid),
                                            changeToStringByPlatFormType(getLoginPlatformType()).value_or(""));
    postLoginSuccessNotificationWithData(user);
    auto manager = ZUVDataManager::sharedDataManager();
    manager->getThroughYiLiveUserSignInfoIsAgain(false);
    auto statistics = ZUVStatisticData::defaltStat();
    // e1003 needs both a third-party request and new equal to 1; a phone sign-in doesn't send it,
    // whatever the reply holds.
    if (key == kThirdPartyLoginKey && JsonValue::integerValue(JsonValue::member(data, "new")) == 1) {
        statistics->trackEvent("e1003", std::to_string(uid), Json{{"s0007", std::to_string(platform)}});
    }
    setLogining(false);
    ZUVProgressHUD::dismissProgress();
    ZUVProgressHUD::showSuccessMessageWithStatus(kSuccessToast);
    statistics->trackEvent("e1002", "1");
    checkUserIfHasWinPrize();
}

void ZUVLoginService::signInRefused(int64_t errcode) {
    ZUVProgressHUD::dismissProgress();
    if (errcode == kErrcodeWrongPassword) ZUVProgressHUD::showErrorMessageWithStatus(kWrongPasswordToast);
    else if (errcode == kErrcodeBlackListed) promptBlackListUser();
    setLogining(false);
    PostNotification(kLoginFailNotification);
    ZUVStatisticData::defaltStat()->trackEvent("e1002", "0");
}

// Ends an attempt without a usable answer, so e1002, sent as 1 on success and 0 on refusal, isn't
// tracked here.
void ZUVLoginService::signInFailed() {
    setLogining(false);
    ZUVProgressHUD::dismissProgress();
    PostNotification(kLoginFailNotification);
    ZUVProgressHUD::showErrorMessageWithStatus(kRequestFailedToast);
}

void ZUVLoginService::postLoginSuccessNotificationWithData(const std::shared_ptr<ZUVPersonInfo>& user) {
    // Observers can count on a record under kUserInfoUserKey, because without one nothing is
    // posted.
    if (!user) return;
    PostNotification(kLoginSuccessNotification, {{kUserInfoUserKey, Value(user)}});
}

void ZUVLoginService::promptBlackListUser() {
    ZUVAlert::create(std::nullopt, AppDelegate::kBlackUserMessage, {}, {AppDelegate::kBlackUserButton})->show();
    ZUVLoginToken::signOut();
    // The platform of the last account signed in (or of the launch), not
    // of the refused attempt.
    if (getLoginPlatformType() != ZUVLoginPlatformTypePhone) SocialPlatform::shared()->logout();
}

// --- The snatch-treasure win.

void ZUVLoginService::checkUserIfHasWinPrize() { ZUVCheckWinInfoTool::checkAndPromptNewestWin(); }

// Hands the prize on and leaves the sign-in state untouched, so it doesn't depend on a sign-in
// having just run.
void ZUVLoginService::promptUserWinPrizeWithInfo(const std::shared_ptr<ZUVTreasureModel>& prize) {
    ZUVCheckWinInfoTool::promptUserWinPrizeWithInfo(prize);
}
