#pragma once
// Images made from a colour, a view, a layer or the whole screen, and images
// cut or fitted from other images. Sizes are in points; each function draws
// into a bitmap context of its own, closed before it returns.
#include "CALayer.h"
#include "Geometry.h"
#include "UIColor.h"
#include "UIImage.h"
#include "UIView.h"

namespace UIImage_m {

// A 1 x 1 point image of the colour, at scale 1.
UIImagePtr imageWithColor(const UIColorPtr& color);
// An image of `size` points at scale 1, filled entirely with the colour;
// null for a size with no area.
UIImagePtr imageWithSize(CGSize size, const UIColorPtr& color);

// The view's layer as shown now, the size of its bounds, at scale 1.
UIImagePtr imageFromView(const UIViewPtr& view);
// The layer as shown now, the size of its frame, at scale 1.
UIImagePtr imageFromLayer(const CALayerPtr& layer);
// Every window of the application in window order, each placed where the
// screen shows it, at the screen's size and scale.
UIImagePtr imageFromScreenShot();
// The view's layer clipped to `frame` (view coordinates): the image keeps
// the size of the view's frame, with only that rectangle drawn.
UIImagePtr imageFromViewAtFrame(const UIViewPtr& view, CGRect frame);

// The part of the image's bitmap inside `rect` (in bitmap pixels), at
// scale 1; null when the rectangle misses the bitmap.
UIImagePtr imageFromOtherImage(const UIImagePtr& image, CGRect rect);
UIImagePtr imageCropped(const UIImagePtr& image, CGRect rect);
// The image scaled to cover `size` (aspect fill, centred, the overflow cut
// equally on both sides), at scale 1; the image itself when nothing can be
// drawn.
UIImagePtr fitImageToSize(const UIImagePtr& image, CGSize size);

}  // namespace UIImage_m
