#pragma once
// The application delegate: the app's one window, its start-up and
// termination work and the flags other parts of the app set or read. Reach
// it with AppDelegate::shared().
#include <atomic>
#include <memory>

#include "PushNotificationCenterDelegate.h"
#include "UIApplicationDelegate.h"
#include "UIResponder.h"
#include "Value.h"

class UINavigationController;
class UIWindow;
class ZUVTreasureModel;

class AppDelegate : public UIResponder, public UIApplicationDelegate, public PushNotificationCenterDelegate {
public:
    static constexpr const char* kBlackUserMessage = "你的账号被拉黑,请联系管理员进行处理";
    static constexpr const char* kBlackUserButton = "朕知道了";
    static constexpr const char* kPushChannel = "App Store";
    static constexpr const char* kPushRegistrationIdKey = "jPushRegistId";
    static constexpr const char* kSigningInStatus = "正在登录";
    // The reachability monitor's check interval at start-up.
    static constexpr double kReachabilityCheckInterval = 30;
    ~AppDelegate() override;

    static std::shared_ptr<AppDelegate> create() { return createObject<AppDelegate>(); }
    // The shared application's delegate; null when it is not this class.
    static std::shared_ptr<AppDelegate> shared();

    // Start-up: usage timing, the database, the user's files (their stores
    // out of the caches, a killed recording's takes gone), a push payload
    // that launched the app, the window with the launch screen, the URL
    // cache, the partner SDKs and the crash handler.
    bool didFinishLaunchingWithOptions(UIApplication& application, const ValueMap& launchOptions) override;
    int64_t supportedInterfaceOrientationsForWindow(UIApplication& application, UIWindow* window) override;
    // The social platforms' call-back URLs reach their SDK directly; the
    // app only says it handled them.
    bool openURLOptions(UIApplication& application, const NSURL& url, const ValueMap& options) override;
    bool openURLSourceApplication(UIApplication& application, const NSURL& url, const std::string& sourceApplication,
                                  const Value& annotation) override;
    void applicationWillResignActive(UIApplication& application) override;
    void applicationDidEnterBackground(UIApplication& application) override;
    void applicationWillEnterForeground(UIApplication& application) override;
    // Saves the video blacklist ("blist") and the failed-call counters.
    void applicationWillTerminate(UIApplication& application) override;

    void didRegisterForRemoteNotificationsWithDeviceToken(UIApplication& application,
                                                          const std::string& deviceToken) override;
    void didFailToRegisterForRemoteNotificationsWithError(UIApplication& application,
                                                          const std::shared_ptr<NSError>& error) override;
    // A message arrived; opened by the user when the app was not active.
    void didReceiveRemoteNotificationFetchCompletionHandler(
        UIApplication& application, const ValueMap& userInfo,
        std::function<void(UIBackgroundFetchResult)> completionHandler) override;
    // Newer systems: a message shown while the app is in the foreground
    // (banner only) and a message the user opened.
    void willPresentNotification(const PushNotification& notification,
                                 std::function<void(int64_t options)> completion) override;
    void didReceiveNotificationResponse(const PushNotification& notification,
                                        std::function<void()> completion) override;

    // Reports an opened message and opens its page, unless a message that
    // launched the app still waits for the main screen.
    void jumpToSomePageWithUserInfo(const Json& userInfo);
    // A win message in the foreground: the winning notice when the
    // signed-in user has a win not yet announced.
    void jpushForegroundReceiveMessage(const Json& userInfo);
    void promptUserWinPrizeWithInfo(const std::shared_ptr<ZUVTreasureModel>& prize);

    // The push service's connection logged in: the alias is the signed-in
    // uid, and the registration id is stored ("jPushRegistId"; none removes
    // it, an empty one is stored as "") and, when not empty, sent to the
    // server.
    void jpushNetworkDidLogin();

    std::shared_ptr<UIWindow> window() const override { return window_; }
    void setWindow(std::shared_ptr<UIWindow> window) { window_ = std::move(window); }

    // The push payload that launched the process, waiting to be routed;
    // null when there is none.
    Json pushDicData;
    bool isLaunch = false;

    // Registers for alert, badge and sound push messages and sets the push
    // service up with the launch options. Without a push app key in the
    // settings the service is not set up (the app works without pushes).
    void configJPush(const ValueMap& launchOptions);

    // The navigation controller presented for recording, while it lives.
    std::shared_ptr<UINavigationController> tmpNavi() const { return tmpNavi_.lock(); }
    void setTmpNavi(const std::shared_ptr<UINavigationController>& navigation) { tmpNavi_ = navigation; }

    // The last token login answered that the account is black-listed.
    bool isBlackUser() const { return isBlackUser_; }
    void setIsBlackUser(bool isBlackUser) { isBlackUser_ = isBlackUser; }
    // While black-listed: the alert that says so, over the key window.
    void showAlertViewBlackUser();

private:
    std::atomic<bool> isBlackUser_{false};
    std::shared_ptr<UIWindow> window_;
    std::weak_ptr<UINavigationController> tmpNavi_;
};
