// UIView: animation blocks.
#include "UIView.h"
#include "UIViewAnimationBlock.h"

namespace {

// The spring fields keep their defaults (no spring, ratio 1, velocity 0), so a plain block is
// paced by the curve in its options.
UIViewAnimationBlock::Settings settingsFor(double duration, double delay, uint64_t options) {
    UIViewAnimationBlock::Settings settings;
    settings.duration = duration;
    settings.delay = delay;
    settings.options = options;
    return settings;
}

}  // namespace

void UIView::animateWithDuration(double duration, const std::function<void()>& animations,
                                 std::function<void(bool finished)> completion) {
    // Options of 0 mean the ease-in-ease-out curve, no repeat and no autoreverse.
    UIViewAnimationBlock::run(settingsFor(duration, 0, 0), animations, std::move(completion));
}

void UIView::animateWithDuration(double duration, double delay, uint64_t options,
                                 const std::function<void()>& animations,
                                 std::function<void(bool finished)> completion) {
    UIViewAnimationBlock::run(settingsFor(duration, delay, options), animations, std::move(completion));
}

void UIView::animateWithDurationUsingSpringWithDamping(double duration, double delay, double dampingRatio,
                                                       double velocity, uint64_t options,
                                                       const std::function<void()>& animations,
                                                       std::function<void(bool finished)> completion) {
    auto settings = settingsFor(duration, delay, options);
    // With this set, the block makes spring animations and the curve bits in the options no longer
    // choose their pace. Blocks nested inside inherit the spring along with the curve.
    settings.spring = true;
    settings.dampingRatio = dampingRatio;
    settings.velocity = velocity;
    UIViewAnimationBlock::run(settings, animations, std::move(completion));
}

void UIView::performWithoutAnimation(const std::function<void()>& actions) {
    // Hides any enclosing block until the actions return; after that the enclosing block is
    // current again.
    UIViewAnimationBlock::runWithoutAnimation(actions);
}
