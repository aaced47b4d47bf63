#pragma once
// The view animation block being run (UIView::animateWithDuration and its
// kin). While a block runs, a view that changes an animatable property
// (frame, bounds, centre, transform, alpha, background colour) asks the
// block to animate its layer from what was on screen to the new value;
// the model value changes at once. A constraint layout done inside the
// block sets frames, so it animates too.
//
// The block's completion runs once, after every animation it made has
// stopped: finished when all ran to their ends, not when one was replaced
// or removed first. A block that changed nothing completes on the main
// queue straight away.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CAAnimationValue.h"
#include "CABasicAnimation.h"
#include "UIViewAnimationOptions.h"

class CALayer;

class UIViewAnimationBlock {
public:
    struct Settings {
        double duration = 0;
        double delay = 0;
        uint64_t options = 0;
        bool spring = false;
        double dampingRatio = 1;
        double velocity = 0;
    };

    // Runs `animations` as a block. A block inside another takes the outer
    // duration and curve unless its options override them. A duration of 0
    // makes the changes without animation.
    static void run(const Settings& settings, const std::function<void()>& animations,
                    std::function<void(bool finished)> completion);
    // Changes made in `actions` do not animate, even inside a block.
    static void runWithoutAnimation(const std::function<void()>& actions);
    // The innermost block running now, or null.
    static UIViewAnimationBlock* current();

    // Animates `keyPath` of `layer` from `from` to `to` (its model value).
    void animate(CALayer& layer, const std::string& keyPath, const CAAnimationValue& from, const CAAnimationValue& to);

private:
    struct Tracker;

    Settings settings_;
    std::shared_ptr<Tracker> tracker_;
    std::vector<std::pair<std::weak_ptr<CALayer>, CABasicAnimationPtr>> made_;
};
