#pragma once
// A progress bar: a track with a fill growing from its left edge to the
// share `progress` (0...1, single precision as on the phone) of its width.
// It fills its bounds; by itself it is 2 points high.
#include <memory>

#include "UIView.h"

enum UIProgressViewStyle : int64_t {
    UIProgressViewStyleDefault = 0,
    UIProgressViewStyleBar = 1,
};

class UIProgressView : public UIView {
public:
    static constexpr double kHeight = 2;
    static constexpr double kAnimationDuration = 0.25;

    static std::shared_ptr<UIProgressView> create(CGRect frame = CGRectZero);
    static std::shared_ptr<UIProgressView> createWithProgressViewStyle(UIProgressViewStyle style);
    bool initWithFrame(CGRect frame) override;

    UIProgressViewStyle progressViewStyle() const { return style_; }
    void setProgressViewStyle(UIProgressViewStyle style);

    float progress() const { return progress_; }
    // Clamped to 0...1.
    void setProgress(float progress) { setProgressAnimated(progress, false); }
    void setProgressAnimated(float progress, bool animated);

    // Null colours fall back to the defaults: the tint colour for the fill,
    // light grey for the track (clear in the bar style).
    UIColorPtr progressTintColor() const { return progressTintColor_; }
    void setProgressTintColor(const UIColorPtr& color);
    UIColorPtr trackTintColor() const { return trackTintColor_; }
    void setTrackTintColor(const UIColorPtr& color);

    CGSize sizeThatFits(CGSize size) const override;
    CGSize intrinsicContentSize() const override;
    void layoutSubviews() override;
    void tintColorDidChange() override;

    // The parts, for drawing and tests.
    const UIViewPtr& trackView() const { return track_; }
    const UIViewPtr& fillView() const { return fill_; }

private:
    UIProgressViewStyle style_ = UIProgressViewStyleDefault;
    float progress_ = 0;
    UIColorPtr progressTintColor_;
    UIColorPtr trackTintColor_;
    UIViewPtr track_;
    UIViewPtr fill_;

    void placeFill();
    void updateColors();
};
