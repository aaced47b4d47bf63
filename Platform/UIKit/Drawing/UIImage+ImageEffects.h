#pragma once
// Frosted-glass effects on images: a Gaussian-like blur, a saturation
// change and a tint laid over the result, with the usual presets.
#include "UIColor.h"
#include "UIImage.h"

namespace UIImage_ImageEffects {

// Radius in points; saturation 1 leaves colours alone, 0 makes grey, above
// 1 strengthens them. Where `maskImage` is given, only its opaque parts are
// blurred. The tint (if any) covers the whole image. Null for a null image.
UIImagePtr applyBlurWithRadius(const UIImagePtr& image, double blurRadius, const UIColorPtr& tintColor,
                               double saturationDeltaFactor, const UIImagePtr& maskImage = nullptr);

UIImagePtr applyLightEffect(const UIImagePtr& image);
UIImagePtr applyExtraLightEffect(const UIImagePtr& image);
UIImagePtr applyDarkEffect(const UIImagePtr& image);
// A light blur washed with `tintColor` at 60% strength.
UIImagePtr applyTintEffectWithColor(const UIImagePtr& image, const UIColorPtr& tintColor);

}  // namespace UIImage_ImageEffects
