#pragma once
// What the application tells the app: launch, the moves between active,
// inactive and background (before any observer of the matching
// notification hears of them), URLs other apps open it with, and the
// outcome of push registration. Every method is optional; the bodies here
// do what the platform does without one.
#include <functional>
#include <memory>
#include <string>

#include "NSError.h"
#include "NSURL.h"
#include "UIUserNotificationSettings.h"
#include "Value.h"

class UIApplication;
class UIWindow;

// Keys of the launch options.
inline constexpr const char* UIApplicationLaunchOptionsURLKey = "UIApplicationLaunchOptionsURLKey";
inline constexpr const char* UIApplicationLaunchOptionsSourceApplicationKey =
    "UIApplicationLaunchOptionsSourceApplicationKey";
inline constexpr const char* UIApplicationLaunchOptionsRemoteNotificationKey =
    "UIApplicationLaunchOptionsRemoteNotificationKey";
// Keys of the options of an opened URL.
inline constexpr const char* UIApplicationOpenURLOptionsSourceApplicationKey =
    "UIApplicationOpenURLOptionsSourceApplicationKey";
inline constexpr const char* UIApplicationOpenURLOptionsAnnotationKey = "UIApplicationOpenURLOptionsAnnotationKey";

enum UIBackgroundFetchResult : int64_t {
    UIBackgroundFetchResultNewData = 0,
    UIBackgroundFetchResultNoData = 1,
    UIBackgroundFetchResultFailed = 2,
};

enum UIInterfaceOrientation : int64_t {
    UIInterfaceOrientationUnknown = 0,
    UIInterfaceOrientationPortrait = 1,
    UIInterfaceOrientationPortraitUpsideDown = 2,
    UIInterfaceOrientationLandscapeRight = 3,
    UIInterfaceOrientationLandscapeLeft = 4,
};

enum UIInterfaceOrientationMask : int64_t {
    UIInterfaceOrientationMaskPortrait = 1 << 1,
    UIInterfaceOrientationMaskPortraitUpsideDown = 1 << 2,
    UIInterfaceOrientationMaskLandscapeRight = 1 << 3,
    UIInterfaceOrientationMaskLandscapeLeft = 1 << 4,
    UIInterfaceOrientationMaskAll = UIInterfaceOrientationMaskPortrait | UIInterfaceOrientationMaskPortraitUpsideDown |
                                    UIInterfaceOrientationMaskLandscapeRight | UIInterfaceOrientationMaskLandscapeLeft,
};

class UIApplicationDelegate {
public:
    virtual ~UIApplicationDelegate() = default;

    // The app's window (the visible-controller walk starts at its root).
    virtual std::shared_ptr<UIWindow> window() const { return nullptr; }

    virtual bool willFinishLaunchingWithOptions(UIApplication& application, const ValueMap& launchOptions) {
        (void)application, (void)launchOptions;
        return true;
    }
    virtual bool didFinishLaunchingWithOptions(UIApplication& application, const ValueMap& launchOptions) {
        (void)application, (void)launchOptions;
        return true;
    }
    // The orientations the window may take.
    virtual int64_t supportedInterfaceOrientationsForWindow(UIApplication& application, UIWindow* window) {
        (void)application, (void)window;
        return UIInterfaceOrientationMaskAll;
    }
    virtual void applicationDidBecomeActive(UIApplication& application) { (void)application; }
    virtual void applicationWillResignActive(UIApplication& application) { (void)application; }
    virtual void applicationDidEnterBackground(UIApplication& application) { (void)application; }
    virtual void applicationWillEnterForeground(UIApplication& application) { (void)application; }
    virtual void applicationWillTerminate(UIApplication& application) { (void)application; }

    // Another app opened a URL of this app's. Without the options form, the
    // source-application form answers.
    virtual bool openURLOptions(UIApplication& application, const NSURL& url, const ValueMap& options) {
        auto source = options.find(UIApplicationOpenURLOptionsSourceApplicationKey);
        auto annotation = options.find(UIApplicationOpenURLOptionsAnnotationKey);
        bool hasSource = source != options.end() && source->second.json().is_string();
        return openURLSourceApplication(application, url,
                                        hasSource ? source->second.json().get<std::string>() : std::string(),
                                        annotation == options.end() ? Value() : annotation->second);
    }
    virtual bool openURLSourceApplication(UIApplication& application, const NSURL& url,
                                          const std::string& sourceApplication, const Value& annotation) {
        (void)application, (void)url, (void)sourceApplication, (void)annotation;
        return false;
    }

    // Push registration. The device token is raw bytes.
    virtual void didRegisterForRemoteNotificationsWithDeviceToken(UIApplication& application,
                                                                  const std::string& deviceToken) {
        (void)application, (void)deviceToken;
    }
    virtual void didFailToRegisterForRemoteNotificationsWithError(UIApplication& application,
                                                                  const std::shared_ptr<NSError>& error) {
        (void)application, (void)error;
    }
    virtual void didRegisterUserNotificationSettings(UIApplication& application,
                                                     const UIUserNotificationSettings& settings) {
        (void)application, (void)settings;
    }
    // A push message arrived. Without the completion form, the plain form
    // hears it and the platform completes with no data.
    virtual void didReceiveRemoteNotificationFetchCompletionHandler(
        UIApplication& application, const ValueMap& userInfo,
        std::function<void(UIBackgroundFetchResult)> completionHandler) {
        didReceiveRemoteNotification(application, userInfo);
        if (completionHandler) completionHandler(UIBackgroundFetchResultNoData);
    }
    virtual void didReceiveRemoteNotification(UIApplication& application, const ValueMap& userInfo) {
        (void)application, (void)userInfo;
    }
};
