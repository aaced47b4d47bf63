#pragma once
// A drag: begins once the fingers have moved far enough, then reports the
// translation since touch-down and the velocity of the last moments.
#include <deque>

#include "UIGestureRecognizer.h"

class UIPanGestureRecognizer : public UIGestureRecognizer {
public:
    // How far the fingers move before a pan begins.
    static constexpr double kHysteresis = 10;
    // The stretch of the latest movement the velocity is measured over.
    static constexpr double kVelocityWindow = 0.1;

    static std::shared_ptr<UIPanGestureRecognizer> create(const NSObjectPtr& target = nullptr,
                                                          const std::string& action = {});

    int64_t minimumNumberOfTouches = 1;
    int64_t maximumNumberOfTouches = INT64_MAX;

    // In `view`'s coordinate space (its rotation and scale; null: the window's).
    CGPoint translationInView(const std::shared_ptr<UIView>& view) const;
    void setTranslation(CGPoint translation, const std::shared_ptr<UIView>& view);
    // Points per second; zero once the fingers have rested a moment.
    CGPoint velocityInView(const std::shared_ptr<UIView>& view) const;

    void touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    void touchesMoved(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    void touchesEnded(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    void touchesCancelled(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    void reset() override;

private:
    struct Sample {
        double time;
        CGPoint location;  // the accumulated translation, window space
    };

    CGPoint translation_;  // window space
    CGPoint lastCentroid_;
    std::deque<Sample> samples_;
    double lastTime_ = 0;

    void follow(double timestamp);
    void restartCentroid();
    CGPoint windowVectorToView(CGPoint vector, const std::shared_ptr<UIView>& view) const;
};
