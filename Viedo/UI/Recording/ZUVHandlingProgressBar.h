#pragma once
// The flat bar shown while a video is processed: a background strip with
// a fill from its left edge, a whole number of points wide. The fill is
// computed from the bar's width at the time of the call, so a progress
// given before the bar is laid out shows no fill.
#include <memory>

#include "UIColor.h"
#include "UIView.h"

class ZUVHandlingProgressBar : public UIView {
public:
    static std::shared_ptr<ZUVHandlingProgressBar> create(CGRect frame = CGRectZero) {
        return createObject<ZUVHandlingProgressBar>(
            [&](ZUVHandlingProgressBar& bar) { return bar.initWithFrame(frame); });
    }
    bool initWithFrame(CGRect frame) override;

    std::shared_ptr<UIView> proView() const { return proView_.lock(); }
    void setHightlightColor(const UIColorPtr& color);
    void setBgColor(const UIColorPtr& color);
    // 0 to 1; above 1 is ignored.
    void updateProgress(double progress);

    void layoutSubviews() override;

private:
    std::weak_ptr<UIView> proView_;
};
