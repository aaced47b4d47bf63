/*
 * Runs the application object: launch, the relay of lifecycle changes to the delegate, windows,
 * actions, push answers, the status bar and the search for the controller on show. Lifecycle
 * changes happen in the shared ApplicationState and come back through a handler that setDelegate
 * installs, so launch sets the delegate before anything else. Windows are held weakly and the
 * delegate strongly. Layout passes and registration answers are queued on the main queue with weak
 * references to the application, and they read its state when they run, not when they were asked
 * for.
 */
#include "UIApplication.h"

#include <algorithm>

#include "DeviceFacts.h"
#include "Digest.h"
#include "DispatchQueue.h"
#include "NSNotificationCenter.h"
#include "SingletonRegistry.h"
#include "UINavigationController.h"
#include "UITabBarController.h"
#include "UIWindow.h"
#include "ViewTreeDescription.h"

namespace {

// 32 bytes that stay the same for one installation.
std::string deviceTokenBytes() {
    // Each MD5 digest is 32 hex digits, so the two together give 64 digits, which decode in pairs
    // to 32 bytes. The differing prefixes make the halves differ, and the token changes only when
    // the vendor identifier does.
    std::string vendor = DeviceFacts::shared()->vendorIdentifier();
    std::string hex = Digest::md5Hex("push-token-1:" + vendor) + Digest::md5Hex("push-token-2:" + vendor);
    std::string bytes;
    // Each step takes two digits, so "1f" becomes the byte 31; the bound i + 1 keeps substr on
    // whole pairs. The result is raw bytes, which may include zero, so it must be handled by
    // length and not as a C string.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

}  // namespace

std::shared_ptr<UIApplication> UIApplication::create() {
    return createObject<UIApplication>();
}

std::shared_ptr<UIApplication> UIApplication::sharedApplication() {
    return SingletonRegistry::shared<UIApplication>();
}

// Launch and lifecycle ---------------------------------------------------------------

void UIApplication::setDelegate(const std::shared_ptr<UIApplicationDelegate>& delegate) {
    delegate_ = delegate;
    auto state = ApplicationState::shared();
    auto self = std::static_pointer_cast<UIApplication>(sharedResponder());
    state->setSender(self);
    // The handler is stored in the shared ApplicationState, so it captures a weak pointer and does
    // not itself keep the application alive. It looks up delegate_ at each transition through
    // tellDelegate, so a null delegate is fine here.
    std::weak_ptr<UIApplication> weakSelf = self;
    state->setTransitionHandler([weakSelf](ApplicationState::Transition transition) {
        if (auto application = weakSelf.lock()) application->tellDelegate(transition);
    });
}

bool UIApplication::launch(const std::shared_ptr<UIApplicationDelegate>& delegate, const ValueMap& launchOptions) {
    setDelegate(delegate);
    auto self = std::static_pointer_cast<UIApplication>(sharedResponder());
    bool launched = true;
    if (delegate_) {
        launched = delegate_->willFinishLaunchingWithOptions(*this, launchOptions);
        // The call stands to the left of && so that it runs even when the will-finish call
        // answered false. False followed by true still gives false; without a delegate the answer
        // stays true.
        launched = delegate_->didFinishLaunchingWithOptions(*this, launchOptions) && launched;
    }
    NSNotificationCenter::defaultCenter()->postNotificationName(UIApplicationDidFinishLaunchingNotification, self,
                                                                launchOptions);
    auto url = launchOptions.find(UIApplicationLaunchOptionsURLKey);
    // The URL is delivered only after a successful launch, and only when the option holds a string
    // that parses. What the delegate answers to it does not change the result of launch.
    if (launched && url != launchOptions.end() && url->second.json().is_string()) {
        if (auto parsed = NSURL::URLWithString(url->second.json().get<std::string>())) {
            ValueMap options;
            auto source = launchOptions.find(UIApplicationLaunchOptionsSourceApplicationKey);
            // The source application arrives under the launch key but openURLOptions expects its
            // own key, so it is copied across; when absent, the options stay empty.
            if (source != launchOptions.end()) options[UIApplicationOpenURLOptionsSourceApplicationKey] = source->second;
            receiveURL(*parsed, options);
        }
    }
    // Runs last, so the delegate has finished launching and seen the URL before it hears that the
    // app is active. It also runs when the delegate refused the launch.
    becomeActive();
    return launched;
}

void UIApplication::tellDelegate(ApplicationState::Transition transition) {
    if (!delegate_) return;
    auto delegate = delegate_;  // the delegate may replace itself
    switch (transition) {
        case ApplicationState::DidBecomeActive: delegate->applicationDidBecomeActive(*this); break;
        case ApplicationState::WillResignActive: delegate->applicationWillResignActive(*this); break;
        case ApplicationState::DidEnterBackground: delegate->applicationDidEnterBackground(*this); break;
        case ApplicationState::WillEnterForeground: delegate->applicationWillEnterForeground(*this); break;
        case ApplicationState::WillTerminate: delegate->applicationWillTerminate(*this); break;
    }
}

bool UIApplication::receiveURL(const NSURL& url, const ValueMap& options) {
    // Without a delegate nobody can take the URL, and the answer is false.
    return delegate_ && delegate_->openURLOptions(*this, url, options);
}

std::shared_ptr<UIResponder> UIApplication::nextResponder() const {
    return std::dynamic_pointer_cast<UIResponder>(delegate_);
}

// Windows and actions ------------------------------------------------------------------

std::vector<std::shared_ptr<UIWindow>> UIApplication::windows() const {
    // The result holds strong pointers, so a window cannot go away while a caller such as
    // layoutWindowsIfNeeded is still looping over the list.
    std::vector<std::shared_ptr<UIWindow>> live;
    for (const auto& weak : windows_) {
        if (auto window = weak.lock()) live.push_back(window);
    }
    // The sort must be stable to keep the order of adding within one level: A, B and C added with
    // levels 0, 1 and 0 come out as A, C, B.
    std::stable_sort(live.begin(), live.end(),
                     [](const auto& a, const auto& b) { return a->windowLevel() < b->windowLevel(); });
    return live;
}

void UIApplication::addWindow(const std::shared_ptr<UIWindow>& window) {
    // Expired entries are dropped only here; windows() merely skips them. Duplicates are not
    // filtered, so a window must be added once.
    std::erase_if(windows_, [](const std::weak_ptr<UIWindow>& weak) { return weak.expired(); });
    windows_.push_back(window);
}

void UIApplication::setKeyWindow(const std::shared_ptr<UIWindow>& window) {
    auto previous = keyWindow_.lock();
    if (previous == window) return;
    // The old window resigns while keyWindow() still answers it, and the new one is told only once
    // keyWindow() answers the new one. Code run from either call can rely on that. A null window
    // just clears the key window.
    if (previous) previous->resignKeyWindow();
    keyWindow_ = window;
    if (window) window->becomeKeyWindow();
}

bool UIApplication::sendAction(const std::string& action, const NSObjectPtr& target, const NSObjectPtr& sender,
                               const std::shared_ptr<UIEvent>&) {
    // A given target is asked directly: the chain is not searched, and a refusal is final.
    if (target) return target->performAction(action, sender);
    std::shared_ptr<UIResponder> start;
    if (auto window = keyWindow()) start = window->firstResponder();
    // The sender is the starting point when there is no key window or it has no first responder. A
    // sender that is no responder leaves nowhere to start, and the answer is false.
    if (!start) start = std::dynamic_pointer_cast<UIResponder>(sender);
    if (!start) return false;
    auto receiver = start->targetForAction(action, sender);
    return receiver && receiver->performAction(action, sender);
}

void UIApplication::scheduleLayoutPass() {
    // Joins requests: three calls before the queued block runs lead to one pass.
    if (layoutScheduled_) return;
    layoutScheduled_ = true;
    std::weak_ptr<UIApplication> weakSelf = std::static_pointer_cast<UIApplication>(sharedResponder());
    DispatchQueue::main()->async([weakSelf] {
        if (auto self = weakSelf.lock()) self->layoutWindowsIfNeeded();
    });
}

void UIApplication::layoutWindowsIfNeeded() {
    // Cleared before the layout, so that a request made while windows lay themselves out queues
    // another pass instead of being lost.
    layoutScheduled_ = false;
    for (const auto& window : windows()) window->layoutIfNeeded();
}

// Notifications -------------------------------------------------------------------------

void UIApplication::registerForRemoteNotifications() {
    std::weak_ptr<UIApplication> weakSelf = std::static_pointer_cast<UIApplication>(sharedResponder());
    DispatchQueue::main()->async([weakSelf] {
        auto self = weakSelf.lock();
        if (!self) return;
        auto delegate = self->delegate_;
        // The error is read when the block runs, so one set right after the registration call
        // still counts. The flag is updated before the delegate is told, so the delegate sees the
        // new state.
        if (self->registrationError_) {
            self->registeredForRemoteNotifications_ = false;
            if (delegate) delegate->didFailToRegisterForRemoteNotificationsWithError(*self, self->registrationError_);
            return;
        }
        self->registeredForRemoteNotifications_ = true;
        if (delegate) delegate->didRegisterForRemoteNotificationsWithDeviceToken(*self, deviceTokenBytes());
    });
}

void UIApplication::registerUserNotificationSettings(const UIUserNotificationSettings& settings) {
    // Only types both asked for and allowed survive: asking for bits 101 with 110 allowed grants
    // 100. The result is stored at once, before the delegate hears of it.
    notificationSettings_ = {settings.types & allowedNotificationTypes_};
    std::weak_ptr<UIApplication> weakSelf = std::static_pointer_cast<UIApplication>(sharedResponder());
    DispatchQueue::main()->async([weakSelf] {
        auto self = weakSelf.lock();
        if (!self || !self->delegate_) return;
        auto delegate = self->delegate_;
        // Passes the settings in force when the block runs, so after two quick calls both answers
        // carry the second result.
        delegate->didRegisterUserNotificationSettings(*self, self->notificationSettings_);
    });
}

void UIApplication::receiveRemoteNotification(const ValueMap& userInfo,
                                              std::function<void(UIBackgroundFetchResult)> completionHandler) {
    // With no delegate to finish the work, the completion handler is called here, so that a caller
    // waiting for it still gets its result.
    if (!delegate_) {
        if (completionHandler) completionHandler(UIBackgroundFetchResultNoData);
        return;
    }
    auto delegate = delegate_;
    delegate->didReceiveRemoteNotificationFetchCompletionHandler(*this, userInfo, std::move(completionHandler));
}

// Status bar -----------------------------------------------------------------------------

void UIApplication::setStatusBarStyle(UIStatusBarStyle style, bool) {
    if (!controllerBasedStatusBar_) statusBarStyle_ = style;
}

void UIApplication::setStatusBarHidden(bool hidden, UIStatusBarAnimation) {
    if (!controllerBasedStatusBar_) statusBarHidden_ = hidden;
}

CGRect UIApplication::statusBarFrame() const {
    if (statusBarHidden_) return CGRectZero;
    auto window = keyWindow();
    // Without a key window the width is 0, but the height stays that of the bar.
    double width = window ? window->bounds().size.width : 0;
    return CGRectMake(0, 0, width, UIStatusBarHeight);
}

void UIApplication::setViewControllerBasedStatusBarAppearance(bool controllerBased) {
    controllerBasedStatusBar_ = controllerBased;
    // Switching on applies the controllers' choice at once. Switching off leaves the last style
    // and visibility in place until a setter changes them.
    updateStatusBarAppearance();
}

void UIApplication::updateStatusBarAppearance() {
    if (!controllerBasedStatusBar_) return;
    auto window = keyWindow();
    auto root = window ? window->rootViewController() : nullptr;
    if (!root) return;
    // The topmost presented controller that covers the screen decides,
    // through the children it names.
    auto top = root;
    // Goes through the whole chain of presentations, because a full-screen controller may lie
    // above one that is not. Root, sheet, full screen gives the last; root, full screen, sheet
    // gives the middle one.
    for (auto presented = root->presentedViewController(); presented; presented = presented->presentedViewController()) {
        if (presented->modalPresentationStyle() == UIModalPresentationFullScreen) top = presented;
    }
    auto styleSource = top;
    while (auto child = styleSource->childViewControllerForStatusBarStyle()) styleSource = child;
    // Style and visibility follow separate chains, so two different controllers may decide them.
    // Each chain must end in a null child, or its loop does not end.
    auto hiddenSource = top;
    while (auto child = hiddenSource->childViewControllerForStatusBarHidden()) hiddenSource = child;
    statusBarStyle_ = styleSource->preferredStatusBarStyle();
    statusBarHidden_ = hiddenSource->prefersStatusBarHidden();
}

// Controllers ------------------------------------------------------------------------------

UIViewControllerPtr UIApplication::visibleViewControllerFrom(const UIViewControllerPtr& controller) {
    if (!controller) return nullptr;
    // Containers are tested before the plain case, since they are controllers too and would
    // otherwise be answered themselves. A tab controller whose selected tab is a navigation
    // controller leads on to what that one shows.
    if (auto navigation = std::dynamic_pointer_cast<UINavigationController>(controller)) {
        return visibleViewControllerFrom(navigation->visibleViewController());
    }
    if (auto tabs = std::dynamic_pointer_cast<UITabBarController>(controller)) {
        // Something presented over the tabs hides them, so it goes before the selected tab.
        if (auto presented = tabs->presentedViewController()) return visibleViewControllerFrom(presented);
        return visibleViewControllerFrom(tabs->selectedViewController());
    }
    if (auto presented = controller->presentedViewController()) return visibleViewControllerFrom(presented);
    return controller;
}

UIViewControllerPtr UIApplication::visibleViewController() const {
    auto window = keyWindow();
    // Covers the time when no window is key but the delegate already has one.
    if (!window && delegate_) window = delegate_->window();
    return window ? visibleViewControllerFrom(window->rootViewController()) : nullptr;
}

std::string UIApplication::describeKeyWindow() const {
    auto window = keyWindow();
    if (!window) return "no key window\n";
    // Hidden wins over the style, and a style other than light content is reported as default.
    std::string statusBar = statusBarHidden_ ? "hidden"
                            : statusBarStyle_ == UIStatusBarStyleLightContent ? "light content"
                                                                               : "default";
    return "status bar: " + statusBar + "\n" + ViewTreeDescription::describe(*window);
}
