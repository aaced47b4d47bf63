#pragma once
// The "liked" pop: a copy of an image flies out of a view on the key window,
// growing four times larger and fading away in half a second, then leaves.
#include "Geometry.h"
#include "UIImage.h"
#include "UIView.h"

namespace ZUVImagePopAnimation {

inline constexpr double kDuration = 0.5;
inline constexpr double kScale = 4;

// `rect` is in `view`'s coordinates. Nothing without a key window or image.
void popImage(const UIImagePtr& image, const UIView& view, CGRect rect);

}  // namespace ZUVImagePopAnimation
