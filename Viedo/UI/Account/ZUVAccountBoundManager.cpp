/*
 * Carries a binding from the user's request to the server's reply. Both entry points store the
 * callbacks and the account type in members, and both end in sendBind, whose reply handleBindReply
 * sorts into success, refusal or no answer. A third-party binding has one step more: the social
 * platform signs the user in first, and the user id it returns is what gets bound. The closures
 * hold the manager weakly, so an answer that comes after it is gone is dropped.
 */
#include "UI/Account/ZUVAccountBoundManager.h"

#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/Network/ZUVResult.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "Common/HUD/ZUVProgressHUD.h"
#include "NSError.h"
#include "SingletonRegistry.h"
#include "SocialPlatform.h"
#include "UI/Account/ZUVBindAccountKind.h"
#include "UI/Account/ZUVLoginService.h"

std::shared_ptr<ZUVAccountBoundManager> ZUVAccountBoundManager::defaultManager() {
    return SingletonRegistry::shared<ZUVAccountBoundManager>();
}

void ZUVAccountBoundManager::bindThirdPartyAccountType(int64_t type, Success success, Failure failure) {
    success_ = std::move(success);
    failure_ = std::move(failure);
    // Raised before the platform's app can open, so ZUVBoundAccountController finds it set when
    // the user comes back.
    isBinding = true;
    currentBindAccountType_ = type;
    const ZUVBindAccountKind* kind = ZUVBindAccountKinds::kindOf(type);
    // The phone has no social platform; it is bound through bindPhoneNumber.
    if (!kind || !kind->socialPlatform) return;
    // Two numberings meet here: for QQ the server is told type 1, while the platform is asked for
    // code 998.
    int64_t platform = *kind->socialPlatform;
    std::weak_ptr<ZUVAccountBoundManager> weak = std::static_pointer_cast<ZUVAccountBoundManager>(shared_from_this());
    SocialPlatform::shared()->signIn(
        platform,
        [weak, type](const SocialUser& user, const SocialPlatform::AssociateHandler& associate) {
            if (associate) associate(user.uid, user, user);
            if (auto manager = weak.lock()) manager->sendBind({{"type", type}, {"bindId", user.uid}});
        },
        [weak, platform](int64_t state, const std::optional<SocialUser>&, const std::string&) {
            if (auto manager = weak.lock()) manager->loginStateHandle(state, platform);
        });
}

void ZUVAccountBoundManager::loginStateHandle(int64_t state, int64_t socialPlatformType) {
    std::string name = ZUVLoginService::socialPlatformName(socialPlatformType);
    switch (state) {
        case SocialResponseStateBegin:
            isBinding = true;
            ZUVProgressHUD::showSuccessMessageWithStatus(name + "正在绑定");
            break;
        case SocialResponseStateSuccess:
            break;  // the server step runs already
        case SocialResponseStateFail:
            isBinding = false;
            ZUVProgressHUD::dismissProgress();
            ZUVProgressHUD::showErrorMessageWithStatus(name + "绑定失败");
            break;
        // States other than the three above count as a cancel, and the toast names no platform.
        default:
            isBinding = false;
            ZUVProgressHUD::dismissProgress();
            ZUVProgressHUD::showErrorMessageWithStatus("取消绑定");
            break;
    }
}

// Leaves isBinding alone, since no other app opens for a phone number.
void ZUVAccountBoundManager::bindPhoneNumber(const std::string& phone, const std::string& verifyCode,
                                             const std::string& password, Success success, Failure failure) {
    success_ = std::move(success);
    failure_ = std::move(failure);
    currentBindAccountType_ = ZUVBindAccountTypePhone;
    sendBind({{"type", ZUVBindAccountTypePhone}, {"bindId", phone}, {"yzm", verifyCode}, {"pwd", password}});
}

void ZUVAccountBoundManager::sendBind(Json parameters) {
    // The data manager adds "myuid", the account bound to.
    AddLoginToken(parameters);
    std::weak_ptr<ZUVAccountBoundManager> weak = std::static_pointer_cast<ZUVAccountBoundManager>(shared_from_this());
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        kBindKey, parameters,
        [weak](bool exchanged, const std::shared_ptr<ZUVResult>& result, const std::shared_ptr<NSError>& error) {
            if (auto manager = weak.lock()) manager->handleBindReply(exchanged, result, error);
        });
}

void ZUVAccountBoundManager::handleBindReply(bool exchanged, const std::shared_ptr<ZUVResult>& result,
                                             const std::shared_ptr<NSError>& error) {
    // The callbacks may start another binding, which replaces them.
    Success success = success_;
    Failure failure = failure_;
    // Copied like the callbacks: the event tracked after success() must name this binding's type
    // even if the callback has started another.
    int64_t type = currentBindAccountType_;
    if (!exchanged || !result) {
        // Without an error object the code is 0; the last argument, true, tells the caller that
        // the server gave no verdict. No event is tracked for this case.
        if (failure) failure(error ? error->code() : 0, type, true);
        return;
    }
    // A success whose data is not an object has no bound list to store and is handled as a refusal
    // below.
    if (result->success && result->dataOriginal().is_object()) {
        // Stored before the callback runs, because the page's refresh reads the list from the
        // current user.
        if (auto myself = ZUVPersonInfo::getMyself()) myself->boundList = result->dataOriginal();
        if (success) success();
        ZUVStatisticData::defaltStat()->trackEvent(kBindEvent, "1", Json{{"s0007", type}});
        return;
    }
    if (failure) failure(result->errcode, type, false);
    ZUVStatisticData::defaltStat()->trackEvent(kBindEvent, "0", Json{{"s0009", result->errcode}});
}
