#pragma once
// What a gesture recognizer asks its delegate. Every method is optional:
// the default bodies answer what the platform does without a delegate.
#include <memory>

class UIGestureRecognizer;
class UITouch;

class UIGestureRecognizerDelegate {
public:
    virtual ~UIGestureRecognizerDelegate() = default;

    // Whether the recognizer may leave the possible state now.
    virtual bool gestureRecognizerShouldBegin(const std::shared_ptr<UIGestureRecognizer>& gestureRecognizer) {
        (void)gestureRecognizer;
        return true;
    }
    // Whether the recognizer sees a touch at all (asked at touch-down).
    virtual bool shouldReceiveTouch(const std::shared_ptr<UIGestureRecognizer>& gestureRecognizer,
                                    const std::shared_ptr<UITouch>& touch) {
        (void)gestureRecognizer;
        (void)touch;
        return true;
    }
    // Whether the two may run together; either delegate saying yes is enough.
    virtual bool shouldRecognizeSimultaneouslyWithGestureRecognizer(
        const std::shared_ptr<UIGestureRecognizer>& gestureRecognizer,
        const std::shared_ptr<UIGestureRecognizer>& otherGestureRecognizer) {
        (void)gestureRecognizer;
        (void)otherGestureRecognizer;
        return false;
    }
    // Failure requirements decided at run time, beside requireGestureRecognizerToFail.
    virtual bool shouldRequireFailureOfGestureRecognizer(
        const std::shared_ptr<UIGestureRecognizer>& gestureRecognizer,
        const std::shared_ptr<UIGestureRecognizer>& otherGestureRecognizer) {
        (void)gestureRecognizer;
        (void)otherGestureRecognizer;
        return false;
    }
    virtual bool shouldBeRequiredToFailByGestureRecognizer(
        const std::shared_ptr<UIGestureRecognizer>& gestureRecognizer,
        const std::shared_ptr<UIGestureRecognizer>& otherGestureRecognizer) {
        (void)gestureRecognizer;
        (void)otherGestureRecognizer;
        return false;
    }
};
