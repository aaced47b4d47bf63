#pragma once
// The backdrop of a PanelHUD part: a solid colour, or a blur of what lies
// beneath with the colour over it.
#include <memory>

#include "UIView.h"
#include "UIVisualEffectView.h"

enum PanelHUDBackgroundStyle : int64_t {
    PanelHUDBackgroundStyleSolidColor = 0,
    PanelHUDBackgroundStyleBlur = 1,
};

class PanelHUDBackgroundView : public UIView {
public:
    static std::shared_ptr<PanelHUDBackgroundView> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    PanelHUDBackgroundStyle style() const { return style_; }
    void setStyle(PanelHUDBackgroundStyle style);
    // The solid colour, or the tint over the blur.
    const UIColorPtr& color() const { return color_; }
    void setColor(const UIColorPtr& color);

    void layoutSubviews() override;

private:
    void updateLooks();

    PanelHUDBackgroundStyle style_ = PanelHUDBackgroundStyleSolidColor;
    UIColorPtr color_;
    std::shared_ptr<UIVisualEffectView> blurView_;
};
