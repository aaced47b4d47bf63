#include "FrameCompositor.h"

#include "CALayer.h"
#include "CGContext.h"
#include "UIGraphics.h"

FrameCompositor::~FrameCompositor() {
    if (surface_) cairo_surface_destroy(surface_);
}

void FrameCompositor::replaceSurface(cairo_surface_t* surface) {
    if (surface_) cairo_surface_destroy(surface_);
    surface_ = nullptr;
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) surface_ = surface;
    else cairo_surface_destroy(surface);
    invalidate();
}

void FrameCompositor::setTarget(unsigned char* pixels, int width, int height, int stride) {
    replaceSurface(cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, width, height, stride));
}

void FrameCompositor::setSize(int width, int height) {
    replaceSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
}

void FrameCompositor::invalidate() {
    paintAll_ = true;
    tracker_.reset();
    backdrops_.clear();
}

FrameCompositor::Frame FrameCompositor::composite(const std::vector<Window>& windows, double scale) {
    Frame frame;
    if (!surface_ || !(scale > 0)) return frame;
    if (scale != scale_) {
        scale_ = scale;
        invalidate();
    }
    PixelRect screen{0, 0, cairo_image_surface_get_width(surface_), cairo_image_surface_get_height(surface_)};
    std::vector<LayerDamageTracker::Root> roots;
    for (const auto& window : windows) {
        if (!window.layer) continue;
        CGPoint corner = window.layer->bounds().origin;
        CGAffineTransform toDevice = CGAffineTransformConcat(
            CGAffineTransformMakeTranslation(window.origin.x - corner.x, window.origin.y - corner.y),
            CGAffineTransformMakeScale(scale, scale));
        roots.push_back({window.layer, toDevice});
    }
    auto changes = tracker_.update(roots, screen);
    for (std::uint64_t id : changes.staleBackdrops) backdrops_.forget(id);
    frame.animating = changes.animating;
    frame.painted = std::move(changes.damage);
    if (paintAll_) {
        frame.painted.clear();
        frame.painted.add(screen);
        paintAll_ = false;
    }
    std::uint64_t blurs = backdrops_.keptCount();
    if (!frame.painted.isEmpty()) paint(windows, scale, frame.painted);
    frame.blurredBackdrops = static_cast<int>(backdrops_.keptCount() - blurs);
    return frame;
}

void FrameCompositor::paint(const std::vector<Window>& windows, double scale, const PixelRegion& region) {
    cairo_t* cr = cairo_create(surface_);
    cairo_new_path(cr);
    for (const auto& rect : region.rects()) cairo_rectangle(cr, rect.x0, rect.y0, rect.x1 - rect.x0, rect.y1 - rect.y0);
    cairo_clip(cr);
    auto context = CGContext::createWithCairo(cr);
    cairo_destroy(cr);
    if (!context) return;
    context->scaleCTM(scale, scale);
    CGSize size{cairo_image_surface_get_width(surface_) / scale, cairo_image_surface_get_height(surface_) / scale};
    context->setFillColor(UIColor::blackColor());
    context->fillRect(CGRectMake(0, 0, size.width, size.height));

    BackdropCache::Use blurs(&backdrops_);
    UIGraphicsPushContext(context);
    for (const auto& window : windows) {
        if (!window.layer) continue;
        context->saveGState();
        context->translateCTM(window.origin.x, window.origin.y);
        window.layer->renderInContext(*context);
        context->restoreGState();
    }
    UIGraphicsPopContext();
    cairo_surface_flush(surface_);
}
