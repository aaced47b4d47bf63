#pragma once
// An animation of a layer, run on the monotonic clock (virtual in tests:
// NSRunLoop::advance moves it). The base class holds the timing shared by
// every kind: duration, begin time, repeats, reversing, the pace curve and
// what is shown before and after (fill mode).
//
// A layer keeps the animation it is given (layer->addAnimation); change an
// animation before adding it. While it runs, the layer's model values stay
// as they are and its presentation layer shows the animated ones. Like the
// views, animations belong to the main thread.
#include <functional>
#include <memory>
#include <string>

#include "CAAnimationDelegate.h"
#include "CAMediaTimingFunction.h"
#include "NSObject.h"

class CALayer;
class CAAnimation;
using CAAnimationPtr = std::shared_ptr<CAAnimation>;

inline constexpr const char* kCAFillModeRemoved = "removed";
inline constexpr const char* kCAFillModeForwards = "forwards";
inline constexpr const char* kCAFillModeBackwards = "backwards";
inline constexpr const char* kCAFillModeBoth = "both";

// Seconds on the clock animations run on (the monotonic clock).
double CACurrentMediaTime();

class CAAnimation : public NSObject {
public:
    static constexpr double kDefaultDuration = 0.25;

    static CAAnimationPtr animation();

    double duration = 0;  // seconds; 0 means kDefaultDuration
    // 0: when the animation is added. Otherwise a time on
    // CACurrentMediaTime()'s clock, or, inside a group, seconds after the
    // group begins.
    double beginTime = 0;
    float repeatCount = 0;      // HUGE_VALF (or any huge count): forever
    double repeatDuration = 0;  // seconds of repeating, in place of a count
    bool autoreverses = false;
    std::string fillMode = kCAFillModeRemoved;
    // False keeps the animation on the layer after it ends (with fill mode
    // forwards its end state stays on screen).
    bool removedOnCompletion = true;
    CAMediaTimingFunctionPtr timingFunction;  // null: linear
    std::weak_ptr<CAAnimationDelegate> delegate;
    // Runs once when the animation stops, with whether it ran to its end
    // (view animation blocks count their animations with it). The layer
    // takes it from the animation when the animation is added.
    std::function<void(bool finished)> completion;

    double effectiveDuration() const { return duration > 0 ? duration : kDefaultDuration; }
    // Seconds from the begin time to the end of the last repeat (infinite
    // for an endless animation).
    double activeDuration() const;

    // Shows the animation's state `localTime` seconds after its begin time
    // on `layer` (a presentation copy). Answers whether it shows anything
    // then (before and after the active time only as the fill mode says).
    bool applyAt(CALayer& layer, double localTime) const;

protected:
    // Where one repeat stands: the curve's value, the repeat's index and
    // the seconds into the repeat (after reversing).
    struct Moment {
        double progress = 0;
        double iteration = 0;
        double seconds = 0;
    };
    virtual void applyMoment(CALayer& layer, const Moment& moment) const {
        (void)layer;
        (void)moment;
    }
    // The shown fraction of the change at `fraction` of a repeat
    // (`seconds` into it); the timing function by default.
    virtual double curveValue(double fraction, double seconds) const;
};
