#pragma once
// The look of a blur view: how strongly it blurs and the tint over it.
#include <cstdint>
#include <memory>

#include "NSObject.h"
#include "UIColor.h"

enum UIBlurEffectStyle : int64_t {
    UIBlurEffectStyleExtraLight = 0,
    UIBlurEffectStyleLight = 1,
    UIBlurEffectStyleDark = 2,
};

class UIBlurEffect : public NSObject {
public:
    static std::shared_ptr<UIBlurEffect> effectWithStyle(UIBlurEffectStyle style);

    UIBlurEffectStyle style() const { return style_; }
    double blurRadius() const;  // points
    UIColorPtr tintColor() const;

private:
    UIBlurEffectStyle style_ = UIBlurEffectStyleLight;
};
