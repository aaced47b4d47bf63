#pragma once
// An event delivered through the responder chain: for touches, every finger
// down now (allTouches); each finger's phase says whether it changed.
#include <cstdint>
#include <memory>

#include "NSObject.h"
#include "UITouch.h"

enum UIEventType : int64_t {
    UIEventTypeTouches = 0,
    UIEventTypeMotion = 1,
    UIEventTypeRemoteControl = 2,
};

class UIEvent : public NSObject {
public:
    static std::shared_ptr<UIEvent> create();

    UIEventType type = UIEventTypeTouches;
    double timestamp = 0;  // monotonic seconds
    UITouchSet allTouches;

    // The touches whose view is `view`.
    UITouchSet touchesForView(const std::shared_ptr<UIView>& view) const;
    UITouchSet touchesForWindow(const std::shared_ptr<UIWindow>& window) const;
    UITouchSet touchesForGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer) const;
};
