/*
 * Keeps a stack of drawing contexts for each thread, the last entry being the current one. Pushed
 * contexts and image contexts share it, and a flag on each entry lets pop and end remove only
 * their own kind. Calls must therefore nest: a pop or end that meets the other kind on top does
 * nothing.
 */
#include "UIGraphics.h"

#include <cmath>
#include <vector>

#include "UIImage.h"
#include "UIScreen.h"

namespace {

struct Entry {
    CGContextPtr context;
    bool imageContext = false;
    double scale = 1;
};

// A new thread starts with an empty stack and does not see another thread's contexts.
std::vector<Entry>& stack() {
    thread_local std::vector<Entry> entries;
    return entries;
}

}  // namespace

CGContextPtr UIGraphicsGetCurrentContext() {
    auto& entries = stack();
    return entries.empty() ? nullptr : entries.back().context;
}

void UIGraphicsPushContext(const CGContextPtr& context) {
    stack().push_back({context, false, 1});
}

void UIGraphicsPopContext() {
    auto& entries = stack();
    if (!entries.empty() && !entries.back().imageContext) entries.pop_back();
}

void UIGraphicsBeginImageContext(CGSize size) {
    UIGraphicsBeginImageContextWithOptions(size, false, 1);
}

void UIGraphicsBeginImageContextWithOptions(CGSize size, bool opaque, double scale) {
    if (scale <= 0) scale = UIScreen::mainScreen()->scale();
    CGContextPtr context;
    if (size.width > 0 && size.height > 0) {
        // Partial pixels round up, so 100.5 gives 101; taking off 1e-9 first keeps a rounding
        // error such as 100.0000000001 at 100.
        context = CGContext::createBitmap(static_cast<int>(std::ceil(size.width * scale - 1e-9)),
                                          static_cast<int>(std::ceil(size.height * scale - 1e-9)));
    }
    if (context) {
        // Lets callers draw in points: at scale 2, a width of 10 covers 20 pixels.
        context->scaleCTM(scale, scale);
        if (opaque) {
            context->setFillColor(UIColor::blackColor());
            context->fillRect(CGRectMake(0, 0, size.width, size.height));
        }
    }
    // Pushed even when the context is null, so that the matching end removes this entry and not an
    // outer one.
    stack().push_back({context, true, scale});
}

std::shared_ptr<UIImage> UIGraphicsGetImageFromCurrentImageContext() {
    auto& entries = stack();
    if (entries.empty() || !entries.back().imageContext || !entries.back().context) return nullptr;
    auto bitmap = entries.back().context->makeImage();
    return bitmap ? UIImage::imageWithCGImage(bitmap, entries.back().scale) : nullptr;
}

void UIGraphicsEndImageContext() {
    auto& entries = stack();
    if (!entries.empty() && entries.back().imageContext) entries.pop_back();
}
