/*
 * Turns a blur style into the radius and tint a blur is drawn with, both worked out from the
 * stored style on each call.
 */
#include "UIBlurEffect.h"

std::shared_ptr<UIBlurEffect> UIBlurEffect::effectWithStyle(UIBlurEffectStyle style) {
    auto effect = createObject<UIBlurEffect>();
    effect->style_ = style;
    return effect;
}

double UIBlurEffect::blurRadius() const {
    return style_ == UIBlurEffectStyleLight ? 30 : 20;
}

UIColorPtr UIBlurEffect::tintColor() const {
    switch (style_) {
    case UIBlurEffectStyleExtraLight: return UIColor::colorWithWhite(0.97, 0.82);
    case UIBlurEffectStyleDark: return UIColor::colorWithWhite(0.11, 0.73);
    // Light leaves the switch here and shares the final return with any value outside the enum.
    case UIBlurEffectStyleLight: break;
    }
    return UIColor::colorWithWhite(1.0, 0.3);
}
