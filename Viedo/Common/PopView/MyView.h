#pragma once
// The frame around a view shown by ZUVPopTool: 17 points larger than the
// view on every side, with a rounded, white-edged style layer that reaches
// 5 points beyond the view, filled with the pop-up background colour.
#include <memory>

#include "CALayer.h"
#include "UIColor.h"
#include "UIView.h"

class MyView : public UIView {
public:
    static constexpr double kStyleInset = 12;

    static std::shared_ptr<MyView> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    CALayerPtr styleLayer() const { return styleLayer_.lock(); }
    const UIColorPtr& popBackgroundColor() const { return popBackgroundColor_; }
    // A colour that differs from the current one fills the style layer.
    void setPopBackgroundColor(const UIColorPtr& color);

private:
    std::weak_ptr<CALayer> styleLayer_;
    UIColorPtr popBackgroundColor_;
};
