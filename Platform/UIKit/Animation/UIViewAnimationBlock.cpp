/*
 * Runs view changes as a block and turns each change into a layer animation. run settles the
 * settings, pushes the block on a stack and calls the caller's code; code that changes a property
 * finds the block through current and calls its animate. Each animation made there counts as
 * pending in a shared Tracker, which outlives the block itself and calls the completion when the
 * last one stops. The tracker is sealed only after the caller's code has returned, so an early
 * stop cannot complete the block too soon.
 */
#include "UIViewAnimationBlock.h"

#include <cmath>

#include "CALayer.h"
#include "CASpringAnimation.h"
#include "NSRunLoop.h"

namespace {

// Blocks being run, innermost last; null stands for "without animation".
// Views live on the main thread, so one stack serves.
std::vector<UIViewAnimationBlock*>& openBlocks() {
    static std::vector<UIViewAnimationBlock*> blocks;
    return blocks;
}

// Push and pop are tied to scope, so the stack is restored even when the caller's code throws.
struct OpenBlock {
    explicit OpenBlock(UIViewAnimationBlock* block) { openBlocks().push_back(block); }
    ~OpenBlock() { openBlocks().pop_back(); }
    OpenBlock(const OpenBlock&) = delete;
    OpenBlock& operator=(const OpenBlock&) = delete;
};

const char* curveName(uint64_t options) {
    switch (options & UIViewAnimationOptionCurveMask) {
    case UIViewAnimationOptionCurveEaseIn: return kCAMediaTimingFunctionEaseIn;
    case UIViewAnimationOptionCurveEaseOut: return kCAMediaTimingFunctionEaseOut;
    case UIViewAnimationOptionCurveLinear: return kCAMediaTimingFunctionLinear;
    // Ease-in-ease-out has curve bits 0, so options that name no curve also land here.
    default: return kCAMediaTimingFunctionEaseInEaseOut;
    }
}

}  // namespace

struct UIViewAnimationBlock::Tracker {
    int pending = 0;
    bool finished = true;
    bool sealed = false;
    std::function<void(bool)> completion;

    void complete() {
        if (auto block = std::move(completion)) block(finished);
    }
    void animationStopped(bool didFinish) {
        // One interrupted animation is enough to make the result false: stops of true, false, true
        // report false after the third.
        finished = finished && didFinish;
        // Before sealing, the count may touch 0 between two animations of the same block; seal
        // then takes care of completing.
        if (--pending == 0 && sealed) complete();
    }
    // The block has run; with nothing to wait for, it completes soon.
    static void seal(const std::shared_ptr<Tracker>& tracker) {
        tracker->sealed = true;
        if (tracker->pending == 0 && tracker->completion) {
            NSRunLoop::mainRunLoop().enqueue([tracker] { tracker->complete(); });
        }
    }
};

UIViewAnimationBlock* UIViewAnimationBlock::current() {
    const auto& blocks = openBlocks();
    // Null means either no block at all or changes made without animation; callers need not tell
    // them apart.
    return blocks.empty() ? nullptr : blocks.back();
}

void UIViewAnimationBlock::runWithoutAnimation(const std::function<void()>& actions) {
    OpenBlock open(nullptr);
    if (actions) actions();
}

void UIViewAnimationBlock::run(const Settings& given, const std::function<void()>& animations,
                               std::function<void(bool finished)> completion) {
    Settings settings = given;
    if (UIViewAnimationBlock* outer = current()) {
        // An inner block of 0.2 s inside an outer one of 1 s runs for 1 s unless it overrides the
        // duration.
        if (!(given.options & UIViewAnimationOptionOverrideInheritedDuration)) settings.duration = outer->settings_.duration;
        if (!(given.options & UIViewAnimationOptionOverrideInheritedCurve)) {
            // Only the curve bits come from the outer block; repeat, autoreverse and the delay
            // stay the inner block's own.
            settings.options = (given.options & ~UIViewAnimationOptionCurveMask) |
                               (outer->settings_.options & UIViewAnimationOptionCurveMask);
            settings.spring = outer->settings_.spring;
            settings.dampingRatio = outer->settings_.dampingRatio;
            settings.velocity = outer->settings_.velocity;
        }
    }
    UIViewAnimationBlock block;
    block.settings_ = settings;
    block.tracker_ = std::make_shared<Tracker>();
    block.tracker_->completion = std::move(completion);
    // Null goes on the stack here, so no animation is made, not even by an enclosing block, and
    // sealing below queues the completion.
    if (settings.duration <= 0) {
        runWithoutAnimation(animations);
    } else {
        OpenBlock open(&block);
        if (animations) animations();
    }
    Tracker::seal(block.tracker_);
}

void UIViewAnimationBlock::animate(CALayer& layer, const std::string& keyPath, const CAAnimationValue& from,
                                   const CAAnimationValue& to) {
    // A second change of one property in the same block moves the target
    // of the animation the first change made.
    for (const auto& [madeFor, animation] : made_) {
        // The last test skips an animation that has since been removed or replaced under this key,
        // as a new target would no longer show.
        if (madeFor.lock().get() == &layer && animation->keyPath == keyPath &&
            layer.animationForKey(keyPath) == animation) {
            animation->toValue = to;
            return;
        }
    }
    CABasicAnimationPtr animation;
    if (settings_.spring) {
        // The spring's stiffness and damping are derived from the duration, so no timing function
        // is set.
        animation = CASpringAnimation::animationWithDampingRatio(keyPath, settings_.dampingRatio, settings_.velocity,
                                                                 settings_.duration);
    } else {
        animation = CABasicAnimation::animationWithKeyPath(keyPath);
        animation->duration = settings_.duration;
        animation->timingFunction = CAMediaTimingFunction::functionWithName(curveName(settings_.options));
    }
    animation->fromValue = from;
    animation->toValue = to;
    if (settings_.delay > 0) {
        // Until it begins, the old value stays on screen.
        animation->beginTime = CACurrentMediaTime() + settings_.delay;
        animation->fillMode = kCAFillModeBackwards;
    }
    if (settings_.options & UIViewAnimationOptionRepeat) animation->repeatCount = HUGE_VALF;
    if (settings_.options & UIViewAnimationOptionAutoreverse) animation->autoreverses = true;
    auto tracker = tracker_;
    // Counted before the animation is added, so that a stop has a matching count to take away.
    ++tracker->pending;
    // Captures the tracker and not the block, which is a local of run and gone when the animation
    // stops.
    animation->completion = [tracker](bool finished) { tracker->animationStopped(finished); };
    layer.addAnimation(animation, keyPath);
    // The layer is held weakly, so the record does not keep it alive.
    made_.emplace_back(std::static_pointer_cast<CALayer>(layer.shared_from_this()), animation);
}
