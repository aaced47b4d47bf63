#pragma once
// The raw floor of a label in the drawing benchmarks: `text` laid out with
// Pango (nothing kept) and drawn straight onto the frame at `scale` pixels
// a point, with no view, cache or compositor in between.
#include <cairo.h>

#include <string>

#include "CGContext.h"
#include "Geometry.h"
#include "NSAttributedString.h"
#include "TextLayoutEngine.h"
#include "UIFont.h"

inline void drawTextRaw(cairo_t* onFrame, const std::string& text, double size, CGRect rect, double scale) {
    auto layout = TextLayoutEngine::pango()->layout(
        *NSAttributedString::create(text, {{NSFontAttributeName, UIFont::systemFontOfSize(size)}}), TextLayoutOptions{});
    cairo_save(onFrame);
    cairo_scale(onFrame, scale, scale);
    cairo_translate(onFrame, rect.origin.x, rect.origin.y);
    if (auto context = CGContext::createWithCairo(onFrame)) layout->draw(*context, CGPointZero);
    cairo_restore(onFrame);
}
