#pragma once
// Whether the app is active, inactive or in the background, and the moves
// between those states. Each move posts the application notification that
// code observes on the default notification centre, in the phone's order:
// going to the background resigns active first, coming back enters the
// foreground and then becomes active. The application object drives the
// moves; tests drive them directly. A fresh state is inactive, as an app is
// while it launches.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "NSObject.h"

inline constexpr const char* UIApplicationDidBecomeActiveNotification = "UIApplicationDidBecomeActiveNotification";
inline constexpr const char* UIApplicationWillResignActiveNotification = "UIApplicationWillResignActiveNotification";
inline constexpr const char* UIApplicationDidEnterBackgroundNotification =
    "UIApplicationDidEnterBackgroundNotification";
inline constexpr const char* UIApplicationWillEnterForegroundNotification =
    "UIApplicationWillEnterForegroundNotification";
inline constexpr const char* UIApplicationWillTerminateNotification = "UIApplicationWillTerminateNotification";

enum UIApplicationState : int64_t {
    UIApplicationStateActive = 0,
    UIApplicationStateInactive = 1,
    UIApplicationStateBackground = 2,
};

class ApplicationState {
public:
    enum Transition { DidBecomeActive, WillResignActive, DidEnterBackground, WillEnterForeground, WillTerminate };
    // Runs just before a transition's notification is posted, so that the
    // application can tell its delegate before any observer hears of it.
    using TransitionHandler = std::function<void(Transition transition)>;

    static std::shared_ptr<ApplicationState> shared();
    static std::shared_ptr<ApplicationState> create() { return std::make_shared<ApplicationState>(); }
    static const char* notificationName(Transition transition);

    // Readable from any thread; the moves happen on the main thread.
    UIApplicationState state() const { return state_.load(); }

    // From the background this enters the foreground first.
    void becomeActive();
    void resignActive();
    // When active this resigns active first.
    void enterBackground();
    // Background only; the state is inactive afterwards.
    void enterForeground();
    // Posts the will-terminate notification; the state stays as it is.
    void terminate();

    // The object the notifications name as their sender (held weakly).
    void setSender(const NSObjectPtr& sender);
    void setTransitionHandler(TransitionHandler handler);

private:
    // The state changes before a "did" notification and after a "will" one.
    void announce(Transition transition);

    std::atomic<UIApplicationState> state_{UIApplicationStateInactive};
    std::mutex mutex_;
    NSObjectWeak sender_;
    TransitionHandler handler_;
};
