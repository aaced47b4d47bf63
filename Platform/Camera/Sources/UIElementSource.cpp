/*
 * Renders a view's layer tree with cairo into a new picture and delivers it to the targets. Each
 * update does both on the processing queue and returns when they are done.
 */
#include "UIElementSource.h"

#include <cmath>

#include "CGContext.h"
#include "Clock.h"
#include "FramePixels.h"
#include "FrameProcessing.h"

std::shared_ptr<UIElementSource> UIElementSource::createWithView(const UIViewPtr& view) {
    // Refusing a null view here lets the other methods use view_ unchecked.
    if (!view) return nullptr;
    auto source = createObject<UIElementSource>();
    if (source) source->view_ = view;
    return source;
}

void UIElementSource::update() {
    updateWithTimestamp(Clock::monotonicTime());
}

void UIElementSource::updateWithTimestamp(double time) {
    FrameProcessing::runSynchronously([&] {
        if (auto picture = render()) deliverFrame({std::move(picture), time});
    });
}

CGSize UIElementSource::layerSizeInPixels() const {
    CGRect bounds = view_->bounds();
    // Rounding up keeps a partly covered last column or row: 100.2 points become 101 pixels.
    return CGSizeMake(std::ceil(std::max(0.0, bounds.size.width)), std::ceil(std::max(0.0, bounds.size.height)));
}

CGImagePtr UIElementSource::render() const {
    CGSize size = layerSizeInPixels();
    int width = static_cast<int>(size.width), height = static_cast<int>(size.height);
    // An empty or oversized view gives no picture, and the update then delivers nothing.
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return nullptr;
    return makeFrameImage(width, height, [&](std::uint8_t* pixels, int bytesPerRow) {
        cairo_surface_t* surface =
            cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, width, height, bytesPerRow);
        cairo_t* cr = cairo_create(surface);
        // Clearing makes undrawn pixels transparent; the operator must go back to OVER before the
        // layers draw.
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        if (auto context = CGContext::createWithCairo(cr)) view_->layer()->renderInContext(*context);
        cairo_destroy(cr);
        // Cairo may hold back drawing, so the flush must come before the pixels are used.
        cairo_surface_flush(surface);
        cairo_surface_destroy(surface);
    });
}
