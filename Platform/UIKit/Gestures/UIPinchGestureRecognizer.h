#pragma once
// Two fingers moving apart or together: begins once their distance has
// changed noticeably; the scale is the distance now over the distance at
// touch-down, the velocity its change per second.
#include "UIGestureRecognizer.h"

class UIPinchGestureRecognizer : public UIGestureRecognizer {
public:
    static constexpr double kHysteresis = 8;

    static std::shared_ptr<UIPinchGestureRecognizer> create(const NSObjectPtr& target = nullptr,
                                                            const std::string& action = {});

    double scale() const { return scale_; }
    void setScale(double scale);
    double velocity() const { return velocity_; }

    void touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    void touchesMoved(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    void touchesEnded(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    void touchesCancelled(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    void reset() override;

private:
    double startDistance_ = 0;
    double scaleBase_ = 1;  // setScale rebases the scale on the distance then
    double scale_ = 1;
    double velocity_ = 0;
    double lastTime_ = 0;

    double fingerDistance() const;
};
