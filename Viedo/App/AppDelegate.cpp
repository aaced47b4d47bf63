/*
 * Takes the app from launch to termination: it sets up storage, the window and the outside
 * services, then passes system events such as pushes, links and state changes to the parts that
 * handle them. didFinishLaunchingWithOptions runs first and its steps depend on their order, with
 * the database opened before any screen exists. When a push started the app it sets isLaunch and
 * keeps the payload in pushDicData. The push handlers read isLaunch and open no page while it is
 * true. Each return to the foreground also brings in a new launch ad list.
 */
#include "App/AppDelegate.h"

#include "App/Ads/ZUVLaunchAdvManager.h"
#include "App/Launch/ZUVLaunchController.h"
#include "App/Push/ZUVPushMessage.h"
#include "App/Web/ZUVSiteLinks.h"
#include "Common/Alert/ZUVAlert.h"
#include "Common/HUD/ZUVProgressHUD.h"
#include "Common/Refresh/UIScrollView+ZUVRefresh.h"
#include "DataCenter/DB/ZUVBaseDAO.h"
#include "DataCenter/FileService/ZUVUserDataStores.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NSString+Extension.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/Network/ZUVNetUrlConfig.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticTime.h"
#include "DataCenter/ZUVStatisticData/ZUVUncaughtExceptionHandler.h"
#include "UI/Account/ZUVLogin.h"
#include "UI/Account/ZUVLoginService.h"
#include "UI/Recording/ZUVSelectMusicViewController.h"
#include "UI/SnatchTreasure/ZUVCheckWinInfoTool.h"
#include "UI/SnatchTreasure/ZUVTreasureModel.h"
#include "UI/Upload/ZUVUploadTask.h"

#include "Clock.h"
#include "Log.h"
#include "NSNotificationCenter.h"
#include "NSUserDefaults.h"
#include "PhotoLibraryDevelopmentContent.h"
#include "PhotoLibraryPickerSource.h"
#include "PushService.h"
#include "Reachability.h"
#include "Settings.h"
#include "SocialPlatform.h"
#include "TextAttributes.h"
#include "UIApplication.h"
#include "UIBarButtonItem.h"
#include "UIColor.h"
#include "UIControl.h"
#include "UIImage.h"
#include "UINavigationBar.h"
#include "UIScreen.h"
#include "UIWindow.h"
#include "URLCache.h"
#include "UsageAnalytics.h"

namespace {

// How long the process ran before the delegate hears of it.
constexpr double kLaunchStartLead = 0.6;
constexpr uint32_t kNavigationBarColor = 0x272729;
constexpr double kNavigationTitleFontSize = 17;
// The analytics service's policy code for how often it sends.
constexpr int64_t kAnalyticsReportPolicy = 6;

// Checks the network now and every 30 s against the configured ping host;
// without one the status stays undetermined.
void appDelegateStartReachability() {
    std::string host = Settings::sharedSettings()->stringForKey(SettingsKey::reachabilityPingHost);
    if (host.empty()) return;
    Reachability::sharedReachability()->startNotifier(host, AppDelegate::kReachabilityCheckInterval);
}

// Before any screen reads them: the stores of the user's own data leave
// Library/Caches, where earlier versions kept them, and the takes of a
// recording the process was killed in leave tmpVideo.
void appDelegateTidyUserFiles() {
    // iOS may empty Library/Caches when space runs short, which would lose the user's drafts.
    ZUVUserDataStores::moveOutOfCaches(ZUVUploadTask::kDraftCacheName);
    ZUVUserDataStores::moveOutOfCaches(ZUVSelectMusicViewController::kCacheName);
    // No recording of this process can have begun this early, so the takes removed here are
    // leftovers.
    ZUVUploadTask::clearVideos();
}

void appDelegateStartLogOutputs() {
    Log::addConsoleOutput();
    Log::addRollingFileOutput();
}

// Dark bars with white titles and no hairline, for every navigation bar.
void appDelegateStyleNavigationBars() {
    // The appearance proxy styles bars that enter a window after this call; a bar already on
    // screen keeps its look. That is why it runs during launch.
    auto bar = UINavigationBar::appearance();
    bar->setBackgroundImage(UIImage::imageFilledWithColor(UIColor::colorWithRGBValue(kNavigationBarColor),
                                                          CGSizeMake(1, 1)));
    bar->setTintColor(UIColor::whiteColor());
    // UIKit uses a custom shadow image only together with a custom background image, so the
    // hairline would come back if the background set above were removed.
    bar->setShadowImage(UIImage::imageFilledWithColor(UIColor::clearColor(), CGSizeMake(1, 1)));
    bar->setBarStyle(UIBarStyleBlack);
    bar->setTranslucent(false);
    NSAttributes whiteTitles = {{NSForegroundColorAttributeName, Value(UIColor::whiteColor())},
                                {NSFontAttributeName, Value(MakeSystemFont(kNavigationTitleFontSize))}};
    bar->setTitleTextAttributes(whiteTitles);
    // Only the normal state gets these attributes; other button states keep what UIKit gives them.
    UIBarButtonItem::appearance()->setTitleTextAttributes(whiteTitles, UIControlStateNormal);
}

// The share and sign-in library with the three platforms' credentials
// from the settings; without a share key it stays unregistered.
void appDelegateRegisterSocialPlatforms() {
    auto settings = Settings::sharedSettings();
    SocialPlatform::Registration registration;
    registration.shareAppKey = settings->secret(SettingsKey::shareAppKey);
    // The share key alone decides. The platforms below are added without testing their own keys,
    // so a platform that is not configured is still registered, with empty credentials.
    if (registration.shareAppKey.empty()) return;
    // The fields are filled by position: id, secret, redirect address, mode. Only this platform is
    // given a redirect address.
    registration.platforms["SinaWeibo"] = {settings->secret(SettingsKey::weiboAppKey),
                                           settings->secret(SettingsKey::weiboAppSecret),
                                           settings->stringForKey(SettingsKey::weiboRedirectUrl),
                                           SocialPlatform::AuthMode::Both};
    registration.platforms["WeChat"] = {settings->secret(SettingsKey::wechatAppId),
                                        settings->secret(SettingsKey::wechatAppSecret), "",
                                        SocialPlatform::AuthMode::Both};
    registration.platforms["QQ"] = {settings->secret(SettingsKey::qqAppId), settings->secret(SettingsKey::qqAppKey),
                                    "", SocialPlatform::AuthMode::Both};
    SocialPlatform::shared()->registerApp(std::move(registration));
}

// The usage-analytics SDK, when its key is configured.
void appDelegateStartAnalytics() {
    std::string appKey = Settings::sharedSettings()->secret(SettingsKey::analyticsAppKey);
    if (appKey.empty()) return;
    auto analytics = UsageAnalytics::shared();
    // Crashes are reported by the app's own handler.
    analytics->setCrashReportEnabled(false);
    // Policy, version and the crash switch are all set before startWithAppKey, so that the SDK
    // starts with them.
    analytics->setReportPolicy(kAnalyticsReportPolicy);
    analytics->setAppVersion(NSString_Extension::appVersion());
    // The channel name is shared with the push set-up in configJPush; changing it changes both.
    analytics->startWithAppKey(appKey, AppDelegate::kPushChannel);
}

}  // namespace

// Gives null when the application has no delegate or one of another class, so callers have to
// check it.
std::shared_ptr<AppDelegate> AppDelegate::shared() {
    return std::dynamic_pointer_cast<AppDelegate>(UIApplication::sharedApplication()->delegate());
}

// Asks the system for notifications first, key or no key; only the push service's own set-up
// depends on the key. Without one the user may still be asked for permission, but setupWithOption
// is not called.
void AppDelegate::configJPush(const ValueMap& launchOptions) {
    auto push = PushService::shared();
    // shared_from_this requires that a shared_ptr already owns the delegate, and throws otherwise.
    // The push service gets only a weak reference, so it does not keep the delegate alive.
    std::weak_ptr<PushNotificationCenterDelegate> delegate = std::static_pointer_cast<AppDelegate>(shared_from_this());
    push->registerForRemoteNotificationTypes(PushService::Alert | PushService::Badge | PushService::Sound, delegate);
    // What the push service's registration asks of the system.
    auto application = UIApplication::sharedApplication();
    UIUserNotificationSettings settings;
    // The same three kinds as in the push service's registration above, written with the system's
    // own flags; keep the two sets alike.
    settings.types = UIUserNotificationTypeAlert | UIUserNotificationTypeBadge | UIUserNotificationTypeSound;
    application->registerUserNotificationSettings(settings);
    application->registerForRemoteNotifications();
    std::string appKey = Settings::sharedSettings()->secret(SettingsKey::pushAppKey);
    if (appKey.empty()) return;
    PushService::SetupOptions options;
    // Only the names of the launch options are handed on, not their values.
    for (const auto& [key, value] : launchOptions) options.launchOptionKeys.push_back(key);
    options.appKey = appKey;
    options.channel = kPushChannel;
    options.apsForProduction = true;
    options.advertisingIdentifier = ZUVStatisticData::getIDFA();
    push->setupWithOption(options);
}

void AppDelegate::showAlertViewBlackUser() {
    // Does nothing unless the user is marked as blocked, so callers need not test that themselves.
    if (!isBlackUser_) return;
    ZUVAlert::create(std::nullopt, kBlackUserMessage, {}, {kBlackUserButton})->show();
}

// The order carries meaning: the database opens before the file tidying and before any screen, and
// the launch options are stored before the launch controller exists. The window is shown before
// logging, bar styles, sharing and analytics are set up.
bool AppDelegate::didFinishLaunchingWithOptions(UIApplication& application, const ValueMap& launchOptions) {
    (void)application;
    // Backdated to cover the time before this call: at wall time 1000.0 the stored start is 999.4.
    ZUVStatisticTime::sharedStatisticTime()->launchStartTs = Clock::wallTime() - kLaunchStartLead;
    // The launch screen's picture and the API table are read while the rest
    // of the launch runs.
    UIImage::preloadImageNamed(ZUVLaunchController::launchImageName());
    ZUVDataManager::readRequestConfigAhead();
    UIScrollView_ZUVRefresh::preloadRefreshGifFrames();
    appDelegateStartReachability();
    // Opens the database and brings its tables up to date before anything
    // else touches them.
    ZUVBaseDAO::create();
    appDelegateTidyUserFiles();
    // Only a payload that is a JSON object counts as a launch by push; with anything else the
    // launch goes on as an ordinary one.
    if (auto payload = launchOptions.find(UIApplicationLaunchOptionsRemoteNotificationKey);
        payload != launchOptions.end() && payload->second.toJson().is_object()) {
        // While this is true, jumpToSomePageWithUserInfo and jpushForegroundReceiveMessage return
        // at once, so no page opens over the launch screen. The payload is kept in pushDicData
        // instead.
        isLaunch = true;
        pushDicData = payload->second.toJson();
    }
    window_ = UIWindow::create(UIScreen::mainScreen()->bounds());
    auto manager = ZUVDataManager::sharedDataManager();
    // Stored before the launch controller is made and asks for the configuration, so both values
    // are in place by then.
    manager->launchOptions = launchOptions;
    manager->wifiName = ZUVNetUrlConfig::getWifiName();

    auto launch = ZUVLaunchController::create();
    // The configuration is asked for before the window is shown, so the wait for the server
    // overlaps with the rest of the launch.
    launch->getAppConfigInfoFromServer();
    window_->setRootViewController(launch);
    window_->makeKeyAndVisible();

    URLCache::setSharedURLCache(URLCache::create(URLCache::kDefaultMemoryCapacity, URLCache::kDefaultDiskCapacity));
    appDelegateStartLogOutputs();
    appDelegateStyleNavigationBars();
    appDelegateRegisterSocialPlatforms();
    appDelegateStartAnalytics();
    InstallUncaughtExceptionHandler();
    // The photo library gives the image picker its pictures; in development
    // an empty one gets sample clips and stills.
    PhotoLibraryPickerSource::install();
    PhotoLibraryDevelopmentContent::fillIfEmpty();
    // The observer captures a weak pointer, so the notification centre does not keep the delegate
    // alive and a call after its end does nothing.
    std::weak_ptr<AppDelegate> weak = std::static_pointer_cast<AppDelegate>(shared_from_this());
    NSNotificationCenter::defaultCenter()->addObserver(this, PushService::kNetworkDidLoginNotification,
                                                       [weak](const auto&) {
                                                           if (auto self = weak.lock()) self->jpushNetworkDidLogin();
                                                       });
    return true;
}

// Removes the observer under the same raw pointer that the launch registered it with.
AppDelegate::~AppDelegate() { NSNotificationCenter::defaultCenter()->removeObserver(this); }

// The system calls this after registerForRemoteNotifications in configJPush has succeeded; the
// push service needs the token to reach this device.
void AppDelegate::didRegisterForRemoteNotificationsWithDeviceToken(UIApplication& application,
                                                                   const std::string& deviceToken) {
    (void)application;
    PushService::shared()->registerDeviceToken(deviceToken);
}

// A failed registration is passed over: the push service gets no token from it, and the app runs
// on without remote pushes.
void AppDelegate::didFailToRegisterForRemoteNotificationsWithError(UIApplication&, const std::shared_ptr<NSError>&) {}

int64_t AppDelegate::supportedInterfaceOrientationsForWindow(UIApplication&, UIWindow*) {
    return UIInterfaceOrientationMaskPortrait;
}

// The social platforms' call-backs go to their own library; a link to the
// app's own web site opens in the in-app web page.
bool AppDelegate::openURLOptions(UIApplication&, const NSURL& url, const ValueMap&) {
    // The answer to the system is true whether or not the link leads anywhere, so it says nothing
    // about the outcome of openLink.
    ZUVSiteLinks::shared()->openLink(url);
    return true;
}

// The older form of the same call, which systems before iOS 9 use. Keep it in step with
// openURLOptions, or links behave differently by system version.
bool AppDelegate::openURLSourceApplication(UIApplication&, const NSURL& url, const std::string&, const Value&) {
    ZUVSiteLinks::shared()->openLink(url);
    return true;
}

// The push service hears of every message first, whatever the app's state. The completion handler
// comes last and has to be called, since the system waits for it before it counts the background
// work as done.
void AppDelegate::didReceiveRemoteNotificationFetchCompletionHandler(
    UIApplication& application, const ValueMap& userInfo,
    std::function<void(UIBackgroundFetchResult)> completionHandler) {
    Json payload = Value(userInfo).toJson();
    PushService::shared()->handleRemoteNotification(payload);
    // Not active: the user opened the message to get here.
    if (application.applicationState() != UIApplicationStateActive) jumpToSomePageWithUserInfo(payload);
    if (completionHandler) completionHandler(UIBackgroundFetchResultNewData);
}

// Runs when a notification arrives with the app in front. Local ones are shown but neither passed
// to the push service nor checked for a win. Only the alert is asked for, so there is no sound and
// no badge change.
void AppDelegate::willPresentNotification(const PushNotification& notification,
                                          std::function<void(int64_t options)> completion) {
    if (notification.isRemote) {
        PushService::shared()->handleRemoteNotification(notification.userInfo);
        jpushForegroundReceiveMessage(notification.userInfo);
    }
    if (completion) completion(PushPresentationOptionAlert);
}

// Both local and remote notifications can open a page when tapped; only remote ones are passed to
// the push service.
void AppDelegate::didReceiveNotificationResponse(const PushNotification& notification,
                                                 std::function<void()> completion) {
    if (notification.isRemote) PushService::shared()->handleRemoteNotification(notification.userInfo);
    jumpToSomePageWithUserInfo(notification.userInfo);
    if (completion) completion();
}

// Reports the opening before the page changes. A payload that is no object, or one that comes
// while isLaunch is set, is neither reported nor opened here.
void AppDelegate::jumpToSomePageWithUserInfo(const Json& userInfo) {
    if (!userInfo.is_object() || isLaunch) return;
    ZUVPushMessage::reportOpening(userInfo);
    ZUVPushMessage::openPage(userInfo);
}

void AppDelegate::jpushForegroundReceiveMessage(const Json& userInfo) {
    if (!userInfo.is_object() || isLaunch) return;
    // Only messages for this one page start the check for a new win; for the others the alert
    // asked for in willPresentNotification is all that happens.
    if (ZUVPushMessage::pageKey(userInfo) != ZUVPushPageKeyMyDuobao) return;
    ZUVCheckWinInfoTool::checkAndPromptNewestWin();
}

void AppDelegate::promptUserWinPrizeWithInfo(const std::shared_ptr<ZUVTreasureModel>& prize) {
    ZUVCheckWinInfoTool::promptUserWinPrizeWithInfo(prize);
}

// Runs each time the push service reports a login, so it must bear repeating: the alias and the
// stored id are simply overwritten, and the id is sent to the server again.
void AppDelegate::jpushNetworkDidLogin() {
    auto push = PushService::shared();
    auto myself = ZUVPersonInfo::getMyself();
    // Without a user record the alias is "0", which every signed-out device therefore shares.
    push->setAlias(std::to_string(myself ? myself->uid : 0));
    auto registrationId = push->registrationID();
    auto defaults = NSUserDefaults::standardUserDefaults();
    // None removes the stored id; an empty one is stored as it is.
    if (!registrationId) {
        defaults->removeObjectForKey(kPushRegistrationIdKey);
        return;
    }
    defaults->setObject(*registrationId, kPushRegistrationIdKey);
    // An empty id has been stored by now but is not sent to the server.
    if (registrationId->empty()) return;
    Json parameters = {{"rid", *registrationId}};
    // The login token is added only for a signed-in user; a signed-out device still registers its
    // id, without one. The null callback means that nobody waits for the result.
    if (ZUVDataManager::hasLogined()) AddLoginToken(parameters);
    ZUVDataManager::sharedDataManager()->getDataFromKey("JPushRegister", parameters, nullptr);
}

void AppDelegate::applicationWillResignActive(UIApplication& application) {
    // The push service is told as well as the icon, so that the two badge counts do not drift
    // apart.
    PushService::shared()->setBadge(0);
    application.setApplicationIconBadgeNumber(0);
}

void AppDelegate::applicationDidEnterBackground(UIApplication& application) {
    (void)application;
    // Sent on the way out with no extra data; its counterpart is the e1001 in
    // applicationWillEnterForeground.
    ZUVStatisticData::defaltStat()->trackEvent("e1004", std::nullopt);
}

void AppDelegate::applicationWillEnterForeground(UIApplication& application) {
    (void)application;
    // Puts the progress display back when the user left in the middle of signing in. Once the
    // login state is set there is nothing left to wait for, even if isLogining is still true.
    if (ZUVLogin::shareInstance()->isLogining && !ZUVLoginToken::getLoginState())
        ZUVProgressHUD::showProgressWithStatus(kSigningInStatus);
    // Comes before e1001 is sent, so this return to the foreground works with the ad list already
    // held; the list in the reply to e1001 serves later ones.
    ZUVLaunchAdvManager::sharedAdManager()->configLaunchAdEvent_WillEnterForeground();
    Json dimensions = ZUVDataManager::sharedDataManager()->appStateDimensions();
    ZUVStatisticData::defaltStat()->trackEventCompletion(
        "e1001", std::nullopt, dimensions,
        [](bool success, const std::shared_ptr<ZUVResult>& result, const std::shared_ptr<NSError>&) {
            // Needs both success and a result. After a failed request the ad list stays as it was.
            if (success && result) ZUVLaunchAdvManager::sharedAdManager()->changeUpdateAdInfoList(result->dataOriginal());
        });
}

// Last chance to save what the data manager holds in memory. iOS does not call this for an app it
// kills while suspended, so nothing should rely on it as the only save.
void AppDelegate::applicationWillTerminate(UIApplication& application) {
    (void)application;
    auto manager = ZUVDataManager::sharedDataManager();
    manager->saveVideoBlackList();
    // The manager hands out its own record of failed requests and is given it back to store.
    manager->saveNetFailedAPIInfo(manager->apiFailedInfo());
}
