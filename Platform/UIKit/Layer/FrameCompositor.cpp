/*
 * Keeps one Cairo surface up to date from frame to frame by moving scrolled pixels and painting
 * only damaged ones. composite asks the damage tracker what changed, drops stale blurs, moves
 * pixels, then paints the damage through paint and paintFrom. That order matters: the damage is
 * worked out for a surface whose pixels have already moved. The surface, the tracker's records and
 * the kept blurs describe the same last picture, so invalidate resets them together.
 */
#include "FrameCompositor.h"

#include <cstring>

#include "CALayer.h"
#include "CGContext.h"
#include "LayerRenderer.h"
#include "UIGraphics.h"

// For a surface made by setTarget this frees only Cairo's wrapper; the pixels stay the caller's.
FrameCompositor::~FrameCompositor() {
    if (surface_) cairo_surface_destroy(surface_);
}

// Takes ownership of the surface passed in. On failure surface_ stays null, and composite returns
// an empty frame until a later call succeeds.
void FrameCompositor::replaceSurface(cairo_surface_t* surface) {
    if (surface_) cairo_surface_destroy(surface_);
    surface_ = nullptr;
    // Cairo reports failure with an error surface instead of null, so the status has to be asked,
    // and the failed surface is destroyed like any other.
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) surface_ = surface;
    else cairo_surface_destroy(surface);
    invalidate();
}

// Cairo refuses a stride that is too small for the width or not suitably aligned; that leaves no
// target.
void FrameCompositor::setTarget(unsigned char* pixels, int width, int height, int stride) {
    replaceSurface(cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, width, height, stride));
}

void FrameCompositor::setSize(int width, int height) {
    replaceSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
}

// The tracker must forget its records along with the pixels: kept records would report moves and
// small damage against a picture that is gone.
void FrameCompositor::invalidate() {
    paintAll_ = true;
    tracker_.reset();
    backdrops_.clear();
}

FrameCompositor::Frame FrameCompositor::composite(const std::vector<Window>& windows, double scale) {
    Frame frame;
    // Written as a negation so that a NaN scale is turned away too.
    if (!surface_ || !(scale > 0)) return frame;
    // scale_ starts at 0, so the first frame with a valid scale always comes through here.
    if (scale != scale_) {
        scale_ = scale;
        invalidate();
    }
    PixelRect screen{0, 0, cairo_image_surface_get_width(surface_), cairo_image_surface_get_height(surface_)};
    std::vector<LayerDamageTracker::Root> roots;
    for (const auto& window : windows) {
        if (!window.layer) continue;
        auto shown = window.layer->presentationLayerAtScale(scale);
        CGPoint corner = shown->bounds().origin;
        // Puts the corner of the layer's bounds at the window's origin, then scales to pixels.
        // With origin (10, 20), corner (0, 5) and scale 2, the layer's point (0, 5) goes to (10,
        // 20) and then to pixel (20, 40).
        CGAffineTransform toDevice = CGAffineTransformConcat(
            CGAffineTransformMakeTranslation(window.origin.x - corner.x, window.origin.y - corner.y),
            CGAffineTransformMakeScale(scale, scale));
        roots.push_back({shown, toDevice});
    }
    // Runs even when the whole screen will be painted, since the next frame's changes are measured
    // against the records it leaves.
    auto changes = tracker_.update(roots, screen);
    // Done before painting, so that these blurs are made afresh from the new pixels beneath them.
    for (std::uint64_t id : changes.staleBackdrops) backdrops_.forget(id);
    frame.animating = changes.animating;
    frame.painted = std::move(changes.damage);
    if (paintAll_) {
        frame.painted.clear();
        frame.painted.add(screen);
        paintAll_ = false;
    } else {
        // Moves come before painting; the other way round, freshly painted pixels would be carried
        // off to the wrong place.
        for (const auto& move : changes.moves) {
            movePixels(move);
            frame.movedPixels += move.rect.area();
        }
    }
    frame.shown = frame.painted;
    if (frame.movedPixels > 0)
        for (const auto& move : changes.moves) frame.shown.add(move.rect);
    // The difference between this count before and after painting gives the blurs made in this
    // frame.
    std::uint64_t blurs = backdrops_.keptCount();
    if (!frame.painted.isEmpty()) paint(windows, scale, frame.painted);
    frame.blurredBackdrops = static_cast<int>(backdrops_.keptCount() - blurs);
    return frame;
}

void FrameCompositor::movePixels(const LayerDamageTracker::Move& move) {
    // Where the pixels land within the rectangle, and where they come from.
    PixelRect to = move.rect.intersection(move.rect.translated(move.dx, move.dy));
    if (to.isEmpty()) return;
    // Cairo must finish pending drawing before the pixels are touched directly; marking them dirty
    // afterwards tells it that they changed.
    cairo_surface_flush(surface_);
    unsigned char* data = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    std::size_t rowBytes = static_cast<std::size_t>(to.x1 - to.x0) * 4;
    auto row = [&](int y, int x) { return data + static_cast<std::ptrdiff_t>(y) * stride + static_cast<std::ptrdiff_t>(x) * 4; };
    // Rows in the order that never reads a row already written. A move a
    // row even where the rows lie one after the other: one block move of a
    // whole list is fewer instructions but measured slower on the clock.
    if (move.dy > 0) {
        // Content moving down is copied from the bottom row up. With rows 0 to 200 and dy 10, row
        // 199 takes row 189 first, and row 10 takes row 0 last.
        for (int y = to.y1 - 1; y >= to.y0; --y) std::memmove(row(y, to.x0), row(y - move.dy, to.x0 - move.dx), rowBytes);
    } else {
        // Also serves dy 0, where source and destination share a row and may overlap, which
        // memmove allows and memcpy would not.
        for (int y = to.y0; y < to.y1; ++y) std::memmove(row(y, to.x0), row(y - move.dy, to.x0 - move.dx), rowBytes);
    }
    cairo_surface_mark_dirty_rectangle(surface_, to.x0, to.y0, to.x1 - to.x0, to.y1 - to.y0);
}

void FrameCompositor::paint(const std::vector<Window>& windows, double scale, const PixelRegion& region) {
    // A rectangle that one opaque layer covers is painted from that layer
    // up (what lies beneath it does not show); the others together.
    PixelRegion rest;
    for (const auto& rect : region.rects()) {
        std::uint64_t hiding = tracker_.topmostLayerHiding(rect);
        if (hiding == 0) {
            rest.add(rect);
            continue;
        }
        PixelRegion alone;
        alone.add(rect);
        // If the hiding layer was never reached, the rectangle may still hold old pixels, so it is
        // painted again from the black background up.
        if (!paintFrom(windows, scale, alone, hiding)) paintFrom(windows, scale, alone, 0);
    }
    if (!rest.isEmpty()) paintFrom(windows, scale, rest, 0);
    cairo_surface_flush(surface_);
}

bool FrameCompositor::paintFrom(const std::vector<Window>& windows, double scale, const PixelRegion& region,
                                std::uint64_t firstLayer) {
    cairo_t* cr = cairo_create(surface_);
    cairo_new_path(cr);
    // The rectangles are device pixels, so the clip is set before the context is scaled to points.
    for (const auto& rect : region.rects()) cairo_rectangle(cr, rect.x0, rect.y0, rect.x1 - rect.x0, rect.y1 - rect.y0);
    cairo_clip(cr);
    auto context = CGContext::createWithCairo(cr);
    cairo_destroy(cr);
    if (!context) return true;
    context->scaleCTM(scale, scale);
    // The windows lie over black, which shows nowhere under a layer that
    // paints every pixel of the region opaquely.
    if (firstLayer == 0) {
        // The context now works in points, so the pixel size is divided by the scale: 800 pixels
        // at scale 2 are 400 points.
        CGSize size{cairo_image_surface_get_width(surface_) / scale, cairo_image_surface_get_height(surface_) / scale};
        context->setFillColor(UIColor::blackColor());
        context->fillRect(CGRectMake(0, 0, size.width, size.height));
    }

    BackdropCache::Use blurs(&backdrops_);
    LayerRenderer::StartingWith start(firstLayer);
    // Answers from the tracker's last update, so painting has to follow update on the same layer
    // trees.
    LayerRenderer::SkippingOutside skip(region, [this](std::uint64_t layerId, PixelRect& area) {
        return tracker_.paintedWithSublayers(layerId, area);
    });
    UIGraphicsPushContext(context);
    for (const auto& window : windows) {
        if (!window.layer) continue;
        // Saved and restored around each window, or the translations would add up from one window
        // to the next.
        context->saveGState();
        context->translateCTM(window.origin.x, window.origin.y);
        window.layer->renderInContext(*context);
        context->restoreGState();
    }
    UIGraphicsPopContext();
    return start.reached();
}
