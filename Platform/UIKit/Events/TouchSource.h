#pragma once
// Turns raw finger positions into touch events: a test's finger driver and
// the desktop window's mouse both speak through it. Points are in screen
// coordinates; a finger that comes down lands in the topmost visible window
// under it (or the window given). Each change goes out at once through
// UIApplication::sendEvent, stamped with the monotonic clock.
//
// Fingers are told apart by the caller's numbers. One event object lives
// from the first finger down to the last finger up, as on the phone; a tap
// that comes down soon after and near the previous one counts up tapCount.
#include <map>
#include <memory>
#include <vector>

#include "Geometry.h"
#include "UIEvent.h"

class UIWindow;

class TouchSource {
public:
    static constexpr double kMultiTapInterval = 0.35;
    static constexpr double kMultiTapDistance = 45;

    static std::shared_ptr<TouchSource> shared();
    static std::shared_ptr<TouchSource> create() { return std::make_shared<TouchSource>(); }

    struct Change {
        int finger = 0;
        UITouchPhase phase = UITouchPhaseBegan;  // Began, Moved, Ended or Cancelled
        CGPoint point;
    };
    // Several fingers changing in one event (a pinch moves both at once).
    // Changes for fingers not down (or, for Began, already down) are dropped.
    void send(const std::vector<Change>& changes, const std::shared_ptr<UIWindow>& window = nullptr);

    void touchDown(int finger, CGPoint point, const std::shared_ptr<UIWindow>& window = nullptr);
    void touchMove(int finger, CGPoint point);
    void touchUp(int finger, CGPoint point);
    // Every finger down is cancelled (the system took the screen).
    void cancelAll();

    bool isDown(int finger) const { return touches_.count(finger) != 0; }
    std::shared_ptr<UITouch> touchForFinger(int finger) const;

private:
    std::map<int, std::shared_ptr<UITouch>> touches_;
    std::shared_ptr<UIEvent> event_;
    double lastUpTime_ = -1;
    CGPoint lastUpPoint_;
    int64_t lastTapCount_ = 0;

    std::shared_ptr<UIWindow> windowAt(CGPoint point) const;
};
