#pragma once
// Images made from a colour.
#include "Geometry.h"
#include "UIColor.h"
#include "UIImage.h"

namespace UIImage_m {

// A 1 x 1 point image of the colour, at scale 1.
UIImagePtr imageWithColor(const UIColorPtr& color);
// An image of `size` points at scale 1, filled entirely with the colour;
// null for a size with no area.
UIImagePtr imageWithSize(CGSize size, const UIColorPtr& color);

}  // namespace UIImage_m
