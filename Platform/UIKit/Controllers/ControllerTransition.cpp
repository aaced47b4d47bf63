/*
 * Carries a change of screens to a single run of its end. animate reaches runEnd through the
 * animation's completion, or directly when there is no duration, and completeNow reaches it at
 * once; over_ turns away whatever comes later.
 */
#include "ControllerTransition.h"

#include "UIViewAnimationOptions.h"

std::shared_ptr<ControllerTransition> ControllerTransition::create(std::vector<UIViewPtr> views,
                                                                   std::function<void()> end) {
    auto transition = std::make_shared<ControllerTransition>();
    for (const auto& view : views) {
        if (view) transition->views_.push_back(view);
    }
    transition->end_ = std::move(end);
    return transition;
}

void ControllerTransition::animate(double duration, const std::function<void()>& animations,
                                   std::function<void()> end) {
    if (over_) return;
    if (end) end_ = std::move(end);
    // A completion counts only while its number is current: once a second animate has made it 2,
    // the completion of animation 1 does nothing.
    unsigned generation = ++generation_;
    if (duration <= 0) {
        UIView::performWithoutAnimation(animations);
        runEnd();
        return;
    }
    std::weak_ptr<ControllerTransition> weakSelf = shared_from_this();
    UIView::animateWithDuration(duration, 0, UIViewAnimationOptionCurveEaseInOut, animations,
                                [weakSelf, generation](bool) {
                                    auto self = weakSelf.lock();
                                    if (self && self->generation_ == generation) self->runEnd();
                                });
}

void ControllerTransition::completeNow() {
    if (over_) return;
    ++generation_;  // a completion still on its way no longer counts
    for (const auto& weak : views_) {
        if (auto view = weak.lock()) view->layer()->removeAllAnimations();
    }
    runEnd();
}

void ControllerTransition::runEnd() {
    if (over_) return;
    over_ = true;
    // The end may drop the last outside reference to this change, so it is held until the call
    // returns.
    auto keepAlive = shared_from_this();
    auto end = std::move(end_);
    end_ = nullptr;
    if (end) end();
}
