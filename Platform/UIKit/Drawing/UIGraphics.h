#pragma once
// The current drawing context of this thread (what drawRect: and the text
// and image drawing calls draw into) and bitmap image contexts.
#include <memory>

#include "CGContext.h"
#include "Geometry.h"

class UIImage;

CGContextPtr UIGraphicsGetCurrentContext();
void UIGraphicsPushContext(const CGContextPtr& context);
void UIGraphicsPopContext();

// A transparent bitmap context of `size` points, made current. A scale of 0
// means the main screen's scale. A size with no area makes no context (the
// current context is then null until the matching end).
void UIGraphicsBeginImageContext(CGSize size);
void UIGraphicsBeginImageContextWithOptions(CGSize size, bool opaque, double scale);
// What the current image context holds, at its scale; null when the current
// context is no image context.
std::shared_ptr<UIImage> UIGraphicsGetImageFromCurrentImageContext();
void UIGraphicsEndImageContext();
