/*
 * Takes the launch from the login to the first real screen as a chain of callbacks. A usable reply
 * is applied, may wait for a skin download and then reaches the upgrade decision; from there the
 * app opens on the guide, the onboarding or the main screen, with a splash ad prepared for the
 * last two. When both logins fail, the chain is joined at gotoAPP without a configuration. The
 * limits on upgrade prompts live in the user defaults, the configuration in the shared data
 * manager.
 */
#include "App/Launch/ZUVLaunchController.h"

#include "App/Ads/ZUVLaunchAdInfo.h"
#include "App/Ads/ZUVLaunchAdvManager.h"
#include "App/Ads/ZUVTouTiaoManager.h"
#include "App/AppDelegate.h"
#include "App/Guide/ZUVGuidePage.h"
#include "App/Guide/ZUVGuidePagePlayController.h"
#include "App/Interest/ZUVCustomInterestController.h"
#include "App/Interest/ZUVCustomInterestModel.h"
#include "App/TabBar/ZUVMainTabBarController.h"
#include "App/Upgrade/ZUVAlertUpdate.h"
#include "App/ZUVBaseNavigationController.h"
#include <algorithm>

#include "Clock.h"
#include "Common/Alert/ZUVAlert.h"
#include "Common/Skin/ZUVSkinConfig.h"
#include "DataCenter/Helpers/NSNull+m.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVBaseClient.h"
#include "DataCenter/Network/ZUVCookiePostRequestBuilder.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticTime.h"
#include "DeviceFacts.h"
#include "DispatchQueue.h"
#include "ConstraintMaker.h"
#include "JsonValue.h"
#include "Log.h"
#include "NSDateFormatter.h"
#include "NSLocale.h"
#include "NSURL.h"
#include "NSUserDefaults.h"
#include "ProcessExit.h"
#include "Settings.h"
#include "UIApplication.h"
#include "UIImage.h"
#include "UIScreen.h"
#include "UIWindow.h"
#include "UI/Notify/ZUVNotifyTool.h"

namespace {

constexpr const char* kLaunchLoginPath = "/LoginByToken";
constexpr const char* kUpgradePosition = "A32";

double launchNow() { return Clock::wallTime(); }

// Text that doesn't parse as a URL counts as one that can't be opened, so callers needn't check it
// first.
bool launchCanOpen(const std::string& url) {
    auto parsed = NSURL::URLWithString(url);
    return parsed && UIApplication::sharedApplication()->canOpenURL(*parsed);
}

void launchOpen(const std::string& url) {
    if (auto parsed = NSURL::URLWithString(url)) UIApplication::sharedApplication()->openURL(*parsed);
}

void launchShowBlackUserAlert() {
    if (auto app = AppDelegate::shared()) app->showAlertViewBlackUser();
}

void launchSetRoot(const std::shared_ptr<UIViewController>& controller) {
    auto app = AppDelegate::shared();
    if (auto window = app ? app->window() : nullptr) window->setRootViewController(controller);
}

// Lets an own ad through and turns a partner ad into none, for the paths where the partner's ads
// are switched off or the bid has brought nothing.
std::shared_ptr<ZUVLaunchAdInfo> launchOwnAdOnly(const std::shared_ptr<ZUVLaunchAdInfo>& adInfo) {
    return adInfo && !adInfo->isTouTiaoAd ? adInfo : nullptr;
}

// The main screen, holding the splash ad to show over it.
std::shared_ptr<UIViewController> launchMainScreen(const std::shared_ptr<ZUVLaunchAdInfo>& adInfo) {
    auto tabBar = ZUVMainTabBarController::create();
    // The flag and the ad are set before configAdView runs. The ad may be null, when this launch
    // found none.
    tabBar->setShowAdView(true);
    tabBar->setAdInfo(adInfo);
    tabBar->configAdView();
    return ZUVBaseNavigationController::createWithRootViewController(tabBar);
}

}  // namespace

void ZUVLaunchController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    imageViewShow = UIImageView::create();
    // Read on a worker since the launch began (AppDelegate preloads it);
    // the launch goes on while the last of it is read.
    std::weak_ptr<UIImageView> shown = imageViewShow;
    UIImage::imageNamedWhenReady(launchImageName(), [shown](const UIImagePtr& image) {
        if (auto view = shown.lock()) view->setImage(image);
    });
    view()->addSubview(imageViewShow);
    imageViewShow->mas_makeConstraints([&](ConstraintMaker& make) { make.edges.equalTo(view()); });
}

// Heights are in points and compared exactly: 480, 568 and 667 pick their own image, and any other
// height, such as 736, gets the 1242x2208 one. A pad never reaches the height test.
std::string ZUVLaunchController::launchImageName() {
    if (DeviceFacts::shared()->idiom() == DeviceFacts::IdiomPad) return "launch_pad_768x1024";
    double height = UIScreen::mainScreen()->bounds().size.height;
    if (height == 480) return "launch_640x960";
    if (height == 568) return "launch_640x1136";
    if (height == 667) return "launch_750x1334";
    return "launch_1242x2208";
}

// Works only once a shared_ptr owns the controller, so it can't be called from a constructor. The
// callbacks below lock the result and do nothing if the controller has gone in the meantime.
std::weak_ptr<ZUVLaunchController> ZUVLaunchController::weakSelf() {
    return std::static_pointer_cast<ZUVLaunchController>(shared_from_this());
}

void ZUVLaunchController::getAppConfigInfoFromServer() {
    // The app counts as signed out while the stored token is being tried; the reply settles the
    // account.
    ZUVLoginToken::setLoginState(ZUVLoginStateSignedOut);
    loginWithToken(ZUVLoginToken::storedLoginToken(), false);
}

// A missing token is sent as empty text, so a launch without one still makes the request. isAgain
// tells the failure path whether a retry is left: false leads to one more login after the delay,
// true to opening the app without a configuration.
void ZUVLaunchController::loginWithToken(const std::optional<std::string>& token, bool isAgain) {
    ZUVStatisticTime::sharedStatisticTime()->tokenStartTs = launchNow();
    Json parameters = ZUVDataManager::loginByTokenParameters();
    parameters["token"] = token.value_or("");
    auto builder = ZUVCookiePostRequestBuilder::create();
    builder->timeoutInterval = kLoginTimeout;
    ZUVBaseClient::create()->requestPostDataFromUrl(
        BuildApiUrl(kLaunchLoginPath), parameters,
        [weak = weakSelf(), isAgain](bool success, const std::shared_ptr<ZUVResult>& result,
                                     const std::shared_ptr<NSError>&) {
            auto self = weak.lock();
            if (!self) return;
            // There are three outcomes. A success with an object is applied, and the blacklist
            // error with an object is applied too, but as a black user. Everything else counts as
            // a failure, even a success whose data isn't an object, because the later steps read
            // members from it.
            bool hasData = success && result && result->dataOriginal().is_object();
            if (hasData && result->success) {
                self->responseDataInfo(result->dataOriginal(), false);
                ZUVDataManager::markFirstLoginByTokenDone();
            } else if (hasData && result->errcode == ZUVDataManager::kErrcodeBlackListedAccount) {
                self->responseDataInfo(result->dataOriginal(), true);
            } else {
                self->responseFailedIsAgain(isAgain);
            }
        },
        builder);
}

void ZUVLaunchController::responseFailedIsAgain(bool isAgain) {
    if (isAgain) {
        getConfigInfoError();
        return;
    }
    // The token is read from the store again when the delay ends, so the second login sends
    // whatever is stored by then. Passing true makes this the last attempt.
    DispatchQueue::main()->after(kRetryDelay, [weak = weakSelf()] {
        if (auto self = weak.lock()) self->loginWithToken(ZUVLoginToken::storedLoginToken(), true);
    });
}

void ZUVLaunchController::getConfigInfoError() {
    // The flag has to be set before gotoAPP, which reads it to start the background requests. It
    // also keeps the interest onboarding from opening without a known gender.
    ZUVDataManager::sharedDataManager()->isFailedForGetAppConfigInfo = true;
    gotoAPP();
}

void ZUVLaunchController::responseDataInfo(const Json& data, bool isBlackUser) {
    ZUVStatisticTime::sharedStatisticTime()->tokenEndTs = launchNow();
    // The sign-out and the black-user flag come before the data manager applies the reply, so
    // whatever that sets off already finds them in place.
    if (isBlackUser) {
        ZUVLoginToken::signOut();
    }
    if (auto app = AppDelegate::shared()) app->setIsBlackUser(isBlackUser);
    // The data centre applies the clock, the switches, the account and the
    // reports that follow a configuration.
    ZUVDataManager::sharedDataManager()->responseDataInfoKeepingAdList(data);

    auto skin = ZUVSkinConfig::shareInstance();
    // The skin name is read from the data manager, so this has to follow the call that applies the
    // reply. If a download is needed, the launch waits for its callback and goes on from there;
    // the return below keeps finishReply from running a second time.
    auto skinName = ZUVDataManager::sharedDataManager()->skin();
    if (skin && skinName && skin->isNeedDownload()) {
        skin->downloadSkinFromServeByName(*skinName, [weak = weakSelf(), data] {
            if (auto self = weak.lock()) self->finishReply(data);
        });
        return;
    }
    finishReply(data);
}

void ZUVLaunchController::finishReply(const Json& data) {
    // The splash ad of this launch comes from the list stored before; the
    // reply's list counts from the next one.
    getVersionInfo(data);
    ZUVLaunchAdvManager::sharedAdManager()->changeUpdateAdInfoList(data);
}

// Without an upgrade type, or with a store URL that can't be opened, the app just opens. Type 2 is
// forced and returns without calling gotoAPP, so the launch screen stays under the alert. Any
// other type is optional: gotoAPP is called first and the prompt shown after it, unless the limits
// below hold the prompt back.
void ZUVLaunchController::getVersionInfo(const Json& data) {
    int64_t upType = JsonValue::integerValue(JsonValue::member(data, "UpType"));
    std::string storeUrl = NSNull_m::replaceNullText(JsonValue::member(data, "IosNearestVerUrl"));
    if (upType == 0 || storeUrl.empty() || !launchCanOpen(storeUrl)) {
        gotoAPP();
        launchShowBlackUserAlert();
        return;
    }
    std::string message = NSNull_m::replaceNullText(JsonValue::member(data, "UpTips"));
    std::string storeTitle = NSNull_m::replaceNullText(JsonValue::member(data, "UpWord"));
    std::optional<std::string> market = marketUrl();
    std::optional<std::string> marketTitle;
    // The title stays unset unless the market's app can be opened. From here on its presence alone
    // tells the forced alert whether to offer a market button.
    if (market && launchCanOpen(*market)) marketTitle = NSNull_m::replaceNullText(JsonValue::member(data, "UpWordMKQT"));

    if (upType == 2) {
        showForcedUpgrade(message, storeTitle, marketTitle, storeUrl);
        return;
    }

    auto defaults = NSUserDefaults::standardUserDefaults();
    std::string today = keyUpdate();
    std::optional<std::string> newest;
    if (!NSNull_m::isNull(JsonValue::member(data, "IosNewestVer"))) newest = NSNull_m::replaceNullText(JsonValue::member(data, "IosNewestVer"));
    // With no newest version named, or the one already recorded, prompts are limited to one a day
    // and to TipUpCount in all, which counts as at least 1. With TipUpCount 3 and 2 prompts
    // counted, a launch on another day shows one more and stores 3; after that 3 >= 3 holds and
    // the app just opens.
    if (!newest || newest == currentSaveVersion()) {
        int64_t allowed = std::max<int64_t>(JsonValue::integerValue(JsonValue::member(data, "TipUpCount")), 1);
        if (currentUpdateVersionKeyDate() == today || currentUpdateTipCountNow() >= allowed) {
            gotoAPP();
            launchShowBlackUserAlert();
            return;
        }
        defaults->setInteger(currentUpdateTipCountNow() + 1, kUpdateTipCountKey);
    } else {
        // A version not yet recorded starts its own count at 1, this prompt included. Today's date
        // isn't checked here, so it can be offered on the same day as a prompt for the version
        // before.
        defaults->setInteger(1, kUpdateTipCountKey);
        defaults->setObject(*newest, kUpdateVersionKey);
    }
    // The day and the count are saved before the prompt appears, so it counts even if the user
    // never answers it.
    defaults->setObject(today, kUpdateVersionDayKey);
    defaults->synchronize();
    gotoAPP();
    showOptionalUpgrade(message, storeTitle, marketTitle, storeUrl);
}

void ZUVLaunchController::showForcedUpgrade(const std::string& message, const std::string& storeTitle,
                                            const std::optional<std::string>& marketTitle,
                                            const std::string& storeUrl) {
    std::vector<std::string> titles;
    if (marketTitle) titles = {*marketTitle, storeTitle};
    else titles = {storeTitle};
    auto alert = ZUVAlert::createWithDirection(std::nullopt, message, marketTitle ? 2 : 1, {}, titles);
    bool hasMarket = marketTitle.has_value();
    alert->show([hasMarket, storeUrl](int64_t index) {
        // Index 0 is the market only when its button exists, as the titles then run market, store.
        // With the store alone, index 0 is the store.
        bool market = hasMarket && index == 0;
        // The click is recorded first, since nothing can be recorded once the process has ended
        // below.
        clickedUpgradeSource(market ? ZUVAlertUpdateChoiceMarket : ZUVAlertUpdateChoiceStore);
        if (market) {
            if (auto url = marketUrl()) launchOpen(*url);
        } else {
            launchOpen(storeUrl);
        }
        // The installed version may not be used any more.
        ProcessExit::exit(0);
    });
    upgradeWarnShow();
}

void ZUVLaunchController::showOptionalUpgrade(const std::string& message, const std::string& storeTitle,
                                              const std::optional<std::string>& marketTitle,
                                              const std::string& storeUrl) {
    auto prompt = ZUVAlertUpdate::create(message, storeTitle, marketTitle);
    // The launch controller may be gone when the user answers, so the callback holds a copy of the
    // store URL and calls nothing that needs the object. Closing the prompt without a choice asks
    // for the black-user alert, which the paths without a prompt ask for right after gotoAPP.
    prompt->show([storeUrl](int64_t choice) {
        clickedUpgradeSource(choice);
        if (choice == ZUVAlertUpdateChoiceStore) {
            launchOpen(storeUrl);
        } else if (choice == ZUVAlertUpdateChoiceMarket) {
            if (auto url = marketUrl()) launchOpen(*url);
        } else {
            launchShowBlackUserAlert();
        }
    });
    upgradeWarnShow();
}

// When the guide is due, the launch ends here and neither a splash ad nor the onboarding is
// considered. Otherwise gotoAPPWithPrepareAd ends it, perhaps only after a bid. The steps after
// the branch run at once in both cases and don't wait for that bid.
void ZUVLaunchController::gotoAPP() {
    if (ZUVGuidePage::showAppGuidePage()) {
        ZUVStatisticTime::sharedStatisticTime()->launchEndTs = launchNow();
        ZUVStatisticData::defaltStat()->trackAppLaunchDurationWithGuide(true);
        didOpenApp_ = true;
        launchSetRoot(ZUVGuidePagePlayController::create());
    } else {
        gotoAPPWithPrepareAd();
    }
    ZUVNotifyTool::defaultNotifyTool()->configNotifyTool();
    auto manager = ZUVDataManager::sharedDataManager();
    if (manager->isFailedForGetAppConfigInfo) manager->getAppConfigInfoForever(false);
}

// An own ad, or none, opens the app at once. A partner ad needs its switch on and a bid that
// brings an ad; if either is lacking, the manager is asked again and the answer is used only if it
// is an own ad, so a second partner ad can't start another bid.
void ZUVLaunchController::gotoAPPWithPrepareAd() {
    auto manager = ZUVLaunchAdvManager::sharedAdManager();
    auto adInfo = manager->showLaunchAdInfoSourceFromEnterForeground(false);
    if (!adInfo || !adInfo->isTouTiaoAd) {
        gotoAppIndiseAdinfo(adInfo);
        return;
    }
    if (!ZUVDataManager::sharedDataManager()->showToutiaoAd()) {
        gotoAppIndiseAdinfo(launchOwnAdOnly(manager->showLaunchAdInfoSourceFromEnterForeground(false)));
        return;
    }
    ZUVStatisticTime::sharedStatisticTime()->advStartTs = launchNow();
    manager->configUserDefaultLaunchAdinfo(adInfo);
    // The launch screen stays up while the bid runs (at most its 5 s).
    ZUVTouTiaoManager::getTouTiaoAdCompletion([weak = weakSelf()](const std::shared_ptr<ZUVLaunchAdInfo>& wonAd,
                                                                  const std::shared_ptr<NSError>&) {
        auto self = weak.lock();
        if (!self) return;
        if (wonAd) {
            // Stamped only when the bid brought an ad; otherwise the end time is left as it was.
            ZUVStatisticTime::sharedStatisticTime()->advEndTs = launchNow();
            self->gotoAppIndiseAdinfo(wonAd);
            return;
        }
        // No partner ad: the next own ad, if there is one.
        auto next = ZUVLaunchAdvManager::sharedAdManager()->showLaunchAdInfoSourceFromEnterForeground(false);
        self->gotoAppIndiseAdinfo(launchOwnAdOnly(next));
    });
}

void ZUVLaunchController::gotoAppIndiseAdinfo(const std::shared_ptr<ZUVLaunchAdInfo>& adInfo) {
    // The end time has to be set before the launch duration is reported at the end of this method.
    ZUVStatisticTime::sharedStatisticTime()->launchEndTs = launchNow();
    // Set before the root changes, so code that runs during the change already sees the app as
    // opened.
    didOpenApp_ = true;
    // Ask only once per launch. On a version's first launch this call records the version and
    // answers false; a second call would find it recorded and could open the onboarding after all.
    // When the onboarding opens, it is given the splash ad in the main screen's place.
    if (ZUVCustomInterestModel::showCustomInterest()) {
        auto interest = ZUVCustomInterestController::create();
        interest->setAdInfo(adInfo);
        launchSetRoot(interest);
    } else {
        launchSetRoot(launchMainScreen(adInfo));
    }
    ZUVStatisticData::defaltStat()->trackAppLaunchDurationWithGuide(false);
}

std::optional<std::string> ZUVLaunchController::currentSaveVersion() {
    return NSUserDefaults::standardUserDefaults()->stringForKey(kUpdateVersionKey);
}

std::optional<std::string> ZUVLaunchController::currentUpdateVersionKeyDate() {
    return NSUserDefaults::standardUserDefaults()->stringForKey(kUpdateVersionDayKey);
}

std::string ZUVLaunchController::keyUpdate() {
    auto formatter = NSDateFormatter::create();
    // The fixed POSIX locale keeps the user's language and region from changing the digits or the
    // calendar. The result is compared as text with the stored day, so it must be written the same
    // way each time.
    formatter->setLocale(NSLocale::localeWithLocaleIdentifier("en_US_POSIX"));
    formatter->setDateFormat("yyyyMMdd");
    return formatter->stringFromDate(NSDate::now());
}

int64_t ZUVLaunchController::currentUpdateTipCountNow() {
    // A missing count reads as 0 and a negative one is raised to 0, so adding one for a prompt
    // gives at least 1.
    return std::max<int64_t>(NSUserDefaults::standardUserDefaults()->integerForKey(kUpdateTipCountKey), 0);
}

void ZUVLaunchController::upgradeWarnShow() {
    ZUVStatisticData::defaltStat()->trackEvent("e3002", std::nullopt, kUpgradePosition, std::nullopt, nullptr);
}

void ZUVLaunchController::clickedUpgradeSource(int64_t source) {
    // The choice is sent as a code behind the position: the store gives "A32:102", the market
    // "A32:103" and closing the prompt "A32:104".
    int code = source == ZUVAlertUpdateChoiceStore ? 102 : source == ZUVAlertUpdateChoiceMarket ? 103 : 104;
    ZUVStatisticData::defaltStat()->trackEvent("e3001", std::nullopt, std::string(kUpgradePosition) + ":" + std::to_string(code),
                                               std::nullopt, nullptr);
}

std::optional<std::string> ZUVLaunchController::marketUrl() {
    std::string storeId = Settings::sharedSettings()->secret(SettingsKey::appStoreId);
    // Without a store id there is no market URL, and getVersionInfo then leaves the market title
    // unset.
    if (storeId.empty()) return std::nullopt;
    return "mkqtapp://itunuesId=" + storeId;
}
