/*
 * Keeps the app's state and announces each move, first to the transition handler and then to the
 * notification centre. The moves build on one another: becomeActive goes through enterForeground,
 * and enterBackground through resignActive, so no step of the sequence is skipped. A move that
 * does not apply to the current state returns without announcing anything.
 */
#include "ApplicationState.h"

#include "NSNotificationCenter.h"
#include "SingletonRegistry.h"

std::shared_ptr<ApplicationState> ApplicationState::shared() { return SingletonRegistry::shared<ApplicationState>(); }

const char* ApplicationState::notificationName(Transition transition) {
    switch (transition) {
        case DidBecomeActive: return UIApplicationDidBecomeActiveNotification;
        case WillResignActive: return UIApplicationWillResignActiveNotification;
        case DidEnterBackground: return UIApplicationDidEnterBackgroundNotification;
        case WillEnterForeground: return UIApplicationWillEnterForegroundNotification;
        case WillTerminate: return UIApplicationWillTerminateNotification;
    }
    return "";
}

void ApplicationState::becomeActive() {
    // From the background this leaves the state inactive, so the check below lets the move go on
    // to active.
    if (state() == UIApplicationStateBackground) enterForeground();
    if (state() == UIApplicationStateActive) return;
    state_ = UIApplicationStateActive;
    announce(DidBecomeActive);
}

void ApplicationState::resignActive() {
    if (state() != UIApplicationStateActive) return;
    // Announced first, so that observers of the "will" notification still read the state as
    // active.
    announce(WillResignActive);
    state_ = UIApplicationStateInactive;
}

void ApplicationState::enterBackground() {
    if (state() == UIApplicationStateBackground) return;
    // Does nothing when already inactive; then only the background notification goes out.
    resignActive();
    state_ = UIApplicationStateBackground;
    announce(DidEnterBackground);
}

void ApplicationState::enterForeground() {
    if (state() != UIApplicationStateBackground) return;
    announce(WillEnterForeground);
    state_ = UIApplicationStateInactive;
}

void ApplicationState::terminate() { announce(WillTerminate); }

void ApplicationState::setSender(const NSObjectPtr& sender) {
    std::lock_guard lock(mutex_);
    sender_ = sender;
}

void ApplicationState::setTransitionHandler(TransitionHandler handler) {
    std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
}

// Copies the sender and handler under the lock and calls out after releasing it, so a handler may
// call setSender or setTransitionHandler without deadlocking on the mutex. A sender that is gone
// becomes null, and a living one is held until the post returns.
void ApplicationState::announce(Transition transition) {
    NSObjectPtr sender;
    TransitionHandler handler;
    {
        std::lock_guard lock(mutex_);
        sender = sender_.lock();
        handler = handler_;
    }
    if (handler) handler(transition);
    NSNotificationCenter::defaultCenter()->postNotificationName(notificationName(transition), sender);
}
