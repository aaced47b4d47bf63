#pragma once
// A disc that swells from nothing to 40 points and fades, again and again
// with a pause between, over the avatar of an anchor on air. The view
// itself is clear and takes no touches; the disc sits at its centre.
#include <memory>

#include "UIColor.h"
#include "UIView.h"

class UIPulseView : public UIView {
public:
    static constexpr double kDiscSide = 40;
    static constexpr const char* kPulseSelector = "pulseAnimateSignalBegin";

    static std::shared_ptr<UIPulseView> create(CGRect frame = CGRectZero) {
        return createObject<UIPulseView>([&](UIPulseView& view) { return view.initWithFrame(frame); });
    }

    bool initWithFrame(CGRect frame) override;
    void layoutSubviews() override;

    // Gray until set.
    std::shared_ptr<UIColor> color() const { return color_; }
    void setColor(std::shared_ptr<UIColor> color) { color_ = std::move(color); }
    // One pulse's seconds; a value of 0 or less reads (and is kept) as 1.
    double duration();
    void setDuration(double seconds) { duration_ = seconds; }
    // Seconds between pulses; a negative value reads (and is kept) as 0.
    double intervalTime();
    void setIntervalTime(double seconds) { intervalTime_ = seconds; }

    void startPulse();
    void stopPulse();
    bool isAnimating() const { return animating_; }

    // One pulse, and its end that schedules the next.
    void pulseAnimateSignalBegin();
    void pulseAnimateSignalEnd();

    const std::shared_ptr<UIView>& viewAnimate() const { return viewAnimate_; }

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::shared_ptr<UIColor> color_;
    double duration_ = 1;
    double intervalTime_ = 0;
    bool animating_ = false;
    std::shared_ptr<UIView> viewAnimate_;
};
