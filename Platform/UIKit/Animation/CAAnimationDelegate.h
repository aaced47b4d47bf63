#pragma once
// What an animation tells the object watching it. The delegate is weak.
class CAAnimation;

class CAAnimationDelegate {
public:
    virtual ~CAAnimationDelegate() = default;
    // The animation's begin time came (after its delay).
    virtual void animationDidStart(CAAnimation& animation) { (void)animation; }
    // Once per added animation: finished when it ran to its end, not when it
    // was removed or replaced first.
    virtual void animationDidStop(CAAnimation& animation, bool finished) {
        (void)animation;
        (void)finished;
    }
};
