/*
 * Keeps one UITouch for each finger that is down and turns a batch of changes into a single event
 * for the application. The touchDown, touchMove, touchUp and cancelAll calls just build changes;
 * send updates the touches, dispatches the event and then drops the touches that finished. What
 * the latest lift leaves behind (time, point and tap count) decides the tapCount of the next touch
 * to land.
 */
#include "TouchSource.h"

#include <algorithm>
#include <cmath>

#include "Clock.h"
#include "SingletonRegistry.h"
#include "UIApplication.h"
#include "UIWindow.h"

std::shared_ptr<TouchSource> TouchSource::shared() {
    return SingletonRegistry::shared<TouchSource>();
}

std::shared_ptr<UITouch> TouchSource::touchForFinger(int finger) const {
    auto it = touches_.find(finger);
    return it == touches_.end() ? nullptr : it->second;
}

std::shared_ptr<UIWindow> TouchSource::windowAt(CGPoint point) const {
    auto windows = UIApplication::sharedApplication()->windows();
    // Walks from the back of the list, so a later window wins. A window whose hitTest finds
    // nothing lets the point fall through to the one before it.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        const auto& window = *it;
        if (window->isHidden()) continue;
        CGPoint local = window->convertPointFromWindow(point, nullptr);
        if (window->hitTest(local, nullptr)) return window;
    }
    return nullptr;
}

void TouchSource::send(const std::vector<Change>& changes, const std::shared_ptr<UIWindow>& window) {
    double now = Clock::monotonicTime();
    if (!event_) event_ = UIEvent::create();
    event_->timestamp = now;
    // Windows pick out what changed by phase, so the phases left from the last event must be
    // cleared first.
    for (const auto& [finger, touch] : touches_) touch->phase = UITouchPhaseStationary;

    bool anything = false;
    for (const auto& change : changes) {
        auto touch = touchForFinger(change.finger);
        if (change.phase == UITouchPhaseBegan) {
            if (touch) continue;
            auto target = window ? window : windowAt(change.point);
            if (!target) continue;
            touch = UITouch::create();
            touch->setWindow(target);
            touch->windowLocation = target->convertPointFromWindow(change.point, nullptr);
            touch->previousWindowLocation = touch->windowLocation;
            // A negative lastUpTime_ means no finger has lifted yet. After a first tap lifts at
            // (100, 100), a touch 0.2 s later at (124, 132) is 40 points away and gets tapCount 2;
            // at (130, 140) it is 50 away and starts again at 1.
            bool repeat = lastUpTime_ >= 0 && now - lastUpTime_ <= kMultiTapInterval &&
                          std::hypot(change.point.x - lastUpPoint_.x, change.point.y - lastUpPoint_.y) <= kMultiTapDistance;
            touch->tapCount = repeat ? lastTapCount_ + 1 : 1;
            touches_[change.finger] = touch;
            event_->allTouches.push_back(touch);
        } else {
            // One change per finger and batch: after the first, the phase is no longer stationary
            // and a second is dropped.
            if (!touch || touch->phase != UITouchPhaseStationary) continue;
            touch->previousWindowLocation = touch->windowLocation;
            if (auto home = touch->window()) touch->windowLocation = home->convertPointFromWindow(change.point, nullptr);
            if (change.phase == UITouchPhaseEnded) {
                lastUpTime_ = now;
                lastUpPoint_ = change.point;
                lastTapCount_ = touch->tapCount;
            }
        }
        touch->phase = change.phase;
        touch->timestamp = now;
        anything = true;
    }
    if (!anything) return;

    // Holds the event through the dispatch, even if a handler calls back into send and event_ is
    // reset there.
    auto event = event_;
    UIApplication::sharedApplication()->sendEvent(event);

    // Lifted fingers leave the event; the last one ends it.
    for (auto it = touches_.begin(); it != touches_.end();) {
        if (it->second->isFinished()) {
            std::erase(event->allTouches, it->second);
            it = touches_.erase(it);
        } else {
            ++it;
        }
    }
    if (touches_.empty()) event_.reset();
}

void TouchSource::touchDown(int finger, CGPoint point, const std::shared_ptr<UIWindow>& window) {
    send({{finger, UITouchPhaseBegan, point}}, window);
}

void TouchSource::touchMove(int finger, CGPoint point) {
    send({{finger, UITouchPhaseMoved, point}});
}

void TouchSource::touchUp(int finger, CGPoint point) {
    send({{finger, UITouchPhaseEnded, point}});
}

void TouchSource::cancelAll() {
    std::vector<Change> changes;
    for (const auto& [finger, touch] : touches_) {
        // send expects screen points, so the window location is converted back first.
        CGPoint point = touch->windowLocation;
        if (auto window = touch->window()) point = window->convertPointToWindow(point, nullptr);
        changes.push_back({finger, UITouchPhaseCancelled, point});
    }
    send(changes);
}
