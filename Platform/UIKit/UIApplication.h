#pragma once
// The application: the end of the responder chain (then its delegate), the
// list of windows and the key window, the sender of target-action
// messages, and the layout pass that follows setNeedsLayout.
//
// It launches the app (the delegate's launch calls, then active), drives
// the moves between active, inactive and background (the delegate hears
// each before the observers of its notification), and keeps what the app
// sets on the system: the icon badge, push registration, notification
// settings, the idle timer and the status bar. URLs it opens outside go
// through its URLOpener, which records them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ApplicationState.h"
#include "BackgroundTasks.h"
#include "NSURL.h"
#include "UIApplicationDelegate.h"
#include "UIEvent.h"
#include "UIResponder.h"
#include "UIUserNotificationSettings.h"
#include "UIViewController.h"
#include "URLOpener.h"

class NSError;
class UIWindow;

inline constexpr const char* UIApplicationDidFinishLaunchingNotification = "UIApplicationDidFinishLaunchingNotification";

enum UIStatusBarAnimation : int64_t {
    UIStatusBarAnimationNone = 0,
    UIStatusBarAnimationFade = 1,
    UIStatusBarAnimationSlide = 2,
};

inline constexpr double UIStatusBarHeight = 20;

class UIApplication : public UIResponder {
public:
    static std::shared_ptr<UIApplication> create();
    static std::shared_ptr<UIApplication> sharedApplication();

    // The delegate; the application keeps it alive.
    const std::shared_ptr<UIApplicationDelegate>& delegate() const { return delegate_; }
    void setDelegate(const std::shared_ptr<UIApplicationDelegate>& delegate);

    // Launches with `delegate`: its will- and did-finish-launching calls,
    // the did-finish-launching notification, a launch URL when the options
    // carry one, then active. Answers what the delegate answered.
    bool launch(const std::shared_ptr<UIApplicationDelegate>& delegate, const ValueMap& launchOptions = {});

    // The lifecycle (see ApplicationState, which these drive).
    UIApplicationState applicationState() const { return ApplicationState::shared()->state(); }
    void becomeActive() { ApplicationState::shared()->becomeActive(); }
    void resignActive() { ApplicationState::shared()->resignActive(); }
    void enterBackground() { ApplicationState::shared()->enterBackground(); }
    void enterForeground() { ApplicationState::shared()->enterForeground(); }
    void terminate() { ApplicationState::shared()->terminate(); }

    std::shared_ptr<UIWindow> keyWindow() const { return keyWindow_.lock(); }
    // Live windows, back to front (by level, then by creation).
    std::vector<std::shared_ptr<UIWindow>> windows() const;

    // Sends `action` to `target`; with no target, to the first responder
    // from the key window's first responder (else from the sender) up the
    // chain that takes it. Answers whether somebody took it.
    bool sendAction(const std::string& action, const NSObjectPtr& target, const NSObjectPtr& sender,
                    const std::shared_ptr<UIEvent>& event);

    // The entry of every touch (Events/): a finger of a test, the desktop
    // window's mouse. Each window gets the touches that lie in it.
    void sendEvent(const std::shared_ptr<UIEvent>& event);
    // A tap on the status bar: when exactly one scroll view on screen in
    // the key window scrolls to the top, it does so.
    void sendStatusBarTap();

    // Lays out every window soon, once, on the main queue.
    void scheduleLayoutPass();
    void layoutWindowsIfNeeded();

    // URLs out of the app, and into it from another app.
    bool canOpenURL(const NSURL& url) const { return urlOpener_.canOpenURL(url); }
    bool openURL(const NSURL& url) { return urlOpener_.openURL(url); }
    URLOpener& urlOpener() { return urlOpener_; }
    bool receiveURL(const NSURL& url, const ValueMap& options = {});

    int64_t applicationIconBadgeNumber() const { return badgeNumber_; }
    void setApplicationIconBadgeNumber(int64_t number) { badgeNumber_ = number; }

    // Push registration answers the delegate on the main queue: a device
    // token (32 bytes, the same for one installation), or the error a test
    // set with failRemoteNotificationRegistration.
    void registerForRemoteNotifications();
    void unregisterForRemoteNotifications() { registeredForRemoteNotifications_ = false; }
    bool isRegisteredForRemoteNotifications() const { return registeredForRemoteNotifications_; }
    void failRemoteNotificationRegistration(const std::shared_ptr<NSError>& error) { registrationError_ = error; }
    // The settings granted are the types asked for that the person allows
    // (all of them unless a test says otherwise); the delegate hears them
    // on the main queue.
    void registerUserNotificationSettings(const UIUserNotificationSettings& settings);
    UIUserNotificationSettings currentUserNotificationSettings() const { return notificationSettings_; }
    void setNotificationTypesAllowedByUser(uint64_t types) { allowedNotificationTypes_ = types; }
    // A push message arriving (the push service's stand-in calls this).
    void receiveRemoteNotification(const ValueMap& userInfo,
                                   std::function<void(UIBackgroundFetchResult)> completionHandler = nullptr);

    // Background execution time (BackgroundTasks): recorded, and expired
    // only when a test asks.
    UIBackgroundTaskIdentifier beginBackgroundTaskWithExpirationHandler(std::function<void()> handler) {
        return backgroundTasks_.begin(std::move(handler));
    }
    void endBackgroundTask(UIBackgroundTaskIdentifier identifier) { backgroundTasks_.end(identifier); }
    BackgroundTasks& backgroundTasks() { return backgroundTasks_; }

    // Whether the screen stays awake.
    bool isIdleTimerDisabled() const { return idleTimerDisabled_; }
    void setIdleTimerDisabled(bool disabled) { idleTimerDisabled_ = disabled; }

    // The status bar. With controller-based appearance the visible
    // controller decides and the setters below change nothing, as on the
    // phone; without it (the default) the setters decide.
    UIStatusBarStyle statusBarStyle() const { return statusBarStyle_; }
    void setStatusBarStyle(UIStatusBarStyle style, bool animated);
    bool isStatusBarHidden() const { return statusBarHidden_; }
    void setStatusBarHidden(bool hidden, UIStatusBarAnimation animation);
    // Zero while hidden.
    CGRect statusBarFrame() const;
    bool viewControllerBasedStatusBarAppearance() const { return controllerBasedStatusBar_; }
    void setViewControllerBasedStatusBarAppearance(bool controllerBased);
    // Takes the status bar from the visible controller (controllers call
    // this after their changes; nothing happens without controller-based
    // appearance).
    void updateStatusBarAppearance();

    // The controller on show: from the key window's root (else the
    // delegate's window's), through what is presented, the top of
    // navigation stacks and the selected tab.
    UIViewControllerPtr visibleViewController() const;
    static UIViewControllerPtr visibleViewControllerFrom(const UIViewControllerPtr& controller);

    // What the key window shows (ViewTreeDescription), after a line on the
    // status bar; "no key window" without one.
    std::string describeKeyWindow() const;

    // The delegate, when it is a responder.
    std::shared_ptr<UIResponder> nextResponder() const override;

private:
    friend class UIWindow;
    void addWindow(const std::shared_ptr<UIWindow>& window);
    void setKeyWindow(const std::shared_ptr<UIWindow>& window);
    void tellDelegate(ApplicationState::Transition transition);

    std::vector<std::weak_ptr<UIWindow>> windows_;
    std::weak_ptr<UIWindow> keyWindow_;
    bool layoutScheduled_ = false;

    std::shared_ptr<UIApplicationDelegate> delegate_;
    URLOpener urlOpener_;
    int64_t badgeNumber_ = 0;
    bool registeredForRemoteNotifications_ = false;
    std::shared_ptr<NSError> registrationError_;
    UIUserNotificationSettings notificationSettings_;
    uint64_t allowedNotificationTypes_ =
        UIUserNotificationTypeBadge | UIUserNotificationTypeSound | UIUserNotificationTypeAlert;
    bool idleTimerDisabled_ = false;
    BackgroundTasks backgroundTasks_;
    UIStatusBarStyle statusBarStyle_ = UIStatusBarStyleDefault;
    bool statusBarHidden_ = false;
    bool controllerBasedStatusBar_ = false;
};
