#include "LayerRenderer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "BoxBlur.h"
#include "CALayer.h"
#include "CairoColor.h"
#include "CairoPath.h"

namespace {

// The layer painting starts with (LayerRenderer::StartingWith); 0 once
// reached or when none is set.
thread_local std::uint64_t startingLayer = 0;
// The layers painting skips (LayerRenderer::SkippingOutside); null: none.
thread_local const LayerRenderer::SkippingOutside* skipping = nullptr;

bool onWholePixels(double value) {
    return std::isfinite(value) && std::fabs(value - std::round(value)) < 1e-9;
}

// Whether Cairo puts a coordinate on a whole pixel: it keeps them in 24.8
// fixed point, so a place the scroll offsets' sums leave a hair off one
// lands on it exactly.
bool onWholeFixedPixels(double value) {
    return std::isfinite(value) && std::fabs(value - std::round(value)) < 1.0 / 1024;
}

// Whether `rect` may be drawn as a plain rectangle in place of one with
// corners of `radius`, the same pixels either way: its edges land on whole
// device pixels (each pixel along them is covered wholly or not at all,
// curve or no curve), and the clip lets nothing through within a device
// pixel of a corner, where alone the two shapes differ. Cairo clips, fills
// and strokes a rectangle on whole pixels in one step; a curved shape goes
// through coverage computed a row at a time. A list scrolling by paints a
// strip across each rounded item, which mostly misses the corners.
bool roundingOutsideClip(cairo_t* cr, CGRect rect, double radius) {
    if (radius <= 0) return true;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    if (m.xy != 0 || m.yx != 0 || m.xx == 0 || m.yy == 0) return false;
    const double minX = CGRectGetMinX(rect), maxX = CGRectGetMaxX(rect);
    const double minY = CGRectGetMinY(rect), maxY = CGRectGetMaxY(rect);
    for (double x : {minX, maxX})
        if (!onWholeFixedPixels(m.xx * x + m.x0)) return false;
    for (double y : {minY, maxY})
        if (!onWholeFixedPixels(m.yy * y + m.y0)) return false;
    const double reachX = radius + 1 / std::fabs(m.xx), reachY = radius + 1 / std::fabs(m.yy);
    double x0, y0, x1, y1;
    cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
    // The clip's extents lie between the corners, across or along.
    return (x0 >= minX + reachX && x1 <= maxX - reachX) || (y0 >= minY + reachY && y1 <= maxY - reachY);
}

// The layer's bounds with their rounded corners, or the plain rectangle
// where that paints the same within the clip.
CGPath boundsShape(const CALayer& layer, cairo_t* cr) {
    double radius = layer.cornerRadius();
    if (roundingOutsideClip(cr, layer.bounds(), radius)) radius = 0;
    return CGPath::pathWithRoundedRect(layer.bounds(), radius);
}

void fillShape(cairo_t* cr, const CGPath& shape, const UIColor& color) {
    cairo_new_path(cr);
    appendPathToCairo(cr, shape);
    setCairoSource(cr, color);
    cairo_fill(cr);
}

// Whether nothing the layer paints can land inside the clip (a frame that
// paints only what changed skips the rest of the tree this way).
bool outsideClip(const CALayer& layer, cairo_t* cr) {
    // Sublayers that are not clipped to the bounds may reach anywhere.
    if (!layer.masksToBounds() && !layer.sublayers().empty()) return false;
    double x0, y0, x1, y1;
    cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
    return !CGRectIntersectsRect(layer.paintedRect(), CGRectMake(x0, y0, x1 - x0, y1 - y0));
}

// Whether a layer with no sublayers paints nothing at all: no background,
// border, shadow or contents, and a drawing that painted nothing last time
// and is not asked to display since (an image view showing no image). Its
// clip to its rounded bounds would be set up for nothing.
bool emptyLeaf(CALayer& layer) {
    return layer.sublayers().empty() && !layer.needsDisplay() && !layer.modelLayer()->needsDisplay() &&
           layer.paintsNothingOfItsOwn();
}

// Whether a layer paints nothing, or nothing of the frame's damage, which
// needs no place set up to tell.
bool passedOverUnplaced(CALayer& layer) {
    return layer.isHidden() || layer.opacity() <= 0 || (skipping && skipping->skips(layer)) || emptyLeaf(layer);
}

void renderSublayers(CALayer& layer, CGContext& context) {
    double scale = LayerRenderer::pixelScale(context);
    for (const auto& sublayer : LayerRenderer::sublayersInPaintingOrder(layer)) {
        // Where an animation runs, what is on screen is its presentation.
        auto shown = sublayer->presentationLayerAtScale(scale);
        if (passedOverUnplaced(*shown)) continue;
        context.saveGState();
        context.concatCTM(shown->transformToSuperlayer());
        LayerRenderer::renderLayer(*shown, context);
        context.restoreGState();
    }
}

// Background, contents and own drawing, sublayers, border.
void renderBody(CALayer& layer, CGContext& context) {
    cairo_t* cr = context.cairo();
    // Only a layer that fills or clips to its bounds needs their shape.
    const bool filled = isVisibleColor(layer.backgroundColor());
    std::optional<CGPath> shape;
    if (filled || layer.masksToBounds()) shape = boundsShape(layer, cr);
    if (filled) fillShape(cr, *shape, *layer.backgroundColor());

    context.saveGState();
    if (layer.masksToBounds()) {
        cairo_new_path(cr);
        appendPathToCairo(cr, *shape);
        cairo_clip(cr);
    }
    {
        // Its own drawing may paint another tree into a context of its own,
        // which this frame's region says nothing about.
        const LayerRenderer::SkippingOutside* frameSkipping = skipping;
        skipping = nullptr;
        layer.renderContentInContext(context);
        skipping = frameSkipping;
    }
    renderSublayers(layer, context);
    context.restoreGState();

    double width = layer.borderWidth();
    if (width > 0 && isVisibleColor(layer.borderColor())) {
        // The border lies inside the bounds, following the rounded corners.
        CGRect inner = CGRectInset(layer.bounds(), width / 2, width / 2);
        double radius = std::max(0.0, layer.cornerRadius() - width / 2);
        // The stroke's own edges: the bounds, and the bounds inset by its width.
        if (roundingOutsideClip(cr, layer.bounds(), layer.cornerRadius()) &&
            roundingOutsideClip(cr, CGRectInset(layer.bounds(), width, width), radius))
            radius = 0;
        cairo_save(cr);
        cairo_new_path(cr);
        appendPathToCairo(cr, CGPath::pathWithRoundedRect(inner, radius));
        setCairoSource(cr, *layer.borderColor());
        cairo_set_line_width(cr, width);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
}

void renderShadow(CALayer& layer, CGContext& context) {
    cairo_t* cr = context.cairo();
    double scale = LayerRenderer::pixelScale(context);
    CGSize offset = layer.shadowOffset();
    CGRect area = layer.shadowArea();

    context.saveGState();
    context.clipToRect(area);  // keeps the scratch surfaces small
    cairo_push_group(cr);
    if (layer.shadowPath()) {
        cairo_new_path(cr);
        appendPathToCairo(cr, *layer.shadowPath());
        cairo_set_source_rgba(cr, 0, 0, 0, 1);
        cairo_fill(cr);
    } else {
        renderBody(layer, context);
    }
    cairo_pattern_t* shape = cairo_pop_group(cr);
    cairo_surface_t* shapeSurface = nullptr;
    if (cairo_pattern_get_surface(shape, &shapeSurface) == CAIRO_STATUS_SUCCESS &&
        cairo_surface_get_type(shapeSurface) == CAIRO_SURFACE_TYPE_IMAGE) {
        int width = cairo_image_surface_get_width(shapeSurface);
        int height = cairo_image_surface_get_height(shapeSurface);
        double deviceX = 0, deviceY = 0;
        cairo_surface_get_device_offset(shapeSurface, &deviceX, &deviceY);
        // Same size and device offset as the group: a pixel-for-pixel copy of its alpha.
        cairo_surface_t* alpha = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
        cairo_surface_set_device_offset(alpha, deviceX, deviceY);
        cairo_t* copy = cairo_create(alpha);
        cairo_set_source_surface(copy, shapeSurface, 0, 0);
        cairo_paint(copy);
        cairo_destroy(copy);
        BoxBlur::blurSurface(alpha, layer.shadowRadius() * scale);

        double dx = offset.width, dy = offset.height;
        cairo_user_to_device_distance(cr, &dx, &dy);
        auto c = layer.shadowColor()->components();
        cairo_save(cr);
        cairo_identity_matrix(cr);
        cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha * std::clamp<double>(layer.shadowOpacity(), 0, 1));
        cairo_mask_surface(cr, alpha, dx, dy);
        cairo_restore(cr);
        cairo_surface_destroy(alpha);
    }
    cairo_pattern_destroy(shape);
    context.restoreGState();
}

// Clips to the whole device pixels `layer` and its sublayers may paint,
// where they are known, so that a group for its opacity or mask covers
// those pixels rather than all the clip lets through (a pop-up's faded
// content would otherwise make a group of the whole screen). Outside them
// the group stays clear, and painting clear pixels changes nothing, so the
// picture is the same.
void clipToPaintedArea(CALayer& layer, cairo_t* cr) {
    PixelRect area;
    bool known = skipping && skipping->paintedArea(layer, area);
    if (!known) {
        // Its sublayers may reach anywhere unless they are clipped to it.
        if (!layer.masksToBounds() && !layer.sublayers().empty()) return;
        CGRect painted = layer.paintedRect();
        double xs[] = {CGRectGetMinX(painted), CGRectGetMaxX(painted)};
        double ys[] = {CGRectGetMinY(painted), CGRectGetMaxY(painted)};
        double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
        for (double x : xs) {
            for (double y : ys) {
                double dx = x, dy = y;
                cairo_user_to_device(cr, &dx, &dy);
                x0 = std::min(x0, dx);
                y0 = std::min(y0, dy);
                x1 = std::max(x1, dx);
                y1 = std::max(y1, dy);
            }
        }
        if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return;
        area = PixelRect::enclosing(CGRectMake(x0, y0, x1 - x0, y1 - y0));
    }
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    cairo_identity_matrix(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, area.x0, area.y0, area.x1 - area.x0, area.y1 - area.y0);
    cairo_clip(cr);
    cairo_set_matrix(cr, &matrix);
}

// Whether the context's clip is rectangles on whole device pixels (no
// edge of it blends): painting through it gives a pixel its full value or
// nothing.
bool clipsOnWholePixels(cairo_t* cr) {
    cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cr);
    bool whole = list->status == CAIRO_STATUS_SUCCESS;
    for (int i = 0; whole && i < list->num_rectangles; ++i) {
        const cairo_rectangle_t& r = list->rectangles[i];
        double x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
        cairo_user_to_device(cr, &x0, &y0);
        cairo_user_to_device(cr, &x1, &y1);
        whole = onWholePixels(x0) && onWholePixels(y0) && onWholePixels(x1) && onWholePixels(y1);
    }
    cairo_rectangle_list_destroy(list);
    return whole;
}

// One pixel, cleared, to compute a colour on as a group would.
cairo_surface_t* clearPixel() {
    return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
}

// A faded layer that paints only its background colour over a rectangle of
// whole device pixels (a pop-up's dimming), where the clip has no blended
// edges. Painted through a group, each of its pixels would be the colour as
// the group holds it, faded by the opacity, then laid over what lies
// beneath; here that faded pixel is computed once, on a pixel of its own,
// in the same steps, and laid over the rectangle. The same pixels, without
// filling a group the size of the layer first. False, with nothing
// painted, for any other layer.
bool paintFadedBackground(CALayer& layer, cairo_t* cr, double opacity) {
    const UIColorPtr& colour = layer.backgroundColor();
    // Its drawing is known to paint nothing only until it is asked to display.
    if (!layer.sublayers().empty() || layer.mask() || layer.cornerRadius() > 0 || layer.modelLayer()->needsDisplay() ||
        !layer.paintsOnlyItsBackground() || (colour && colour->model() == UIColor::Model::Pattern)) {
        return false;
    }
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    if (m.xy != 0 || m.yx != 0) return false;
    CGRect bounds = layer.bounds();
    double x0 = m.xx * CGRectGetMinX(bounds) + m.x0, x1 = m.xx * CGRectGetMaxX(bounds) + m.x0;
    double y0 = m.yy * CGRectGetMinY(bounds) + m.y0, y1 = m.yy * CGRectGetMaxY(bounds) + m.y0;
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    for (double edge : {x0, x1, y0, y1}) {
        if (!onWholePixels(edge)) return false;
    }
    if (!clipsOnWholePixels(cr)) return false;
    if (!isVisibleColor(colour)) return true;

    cairo_surface_t* held = clearPixel();  // the colour as the group holds it
    cairo_t* step = cairo_create(held);
    setCairoSource(step, *colour);
    cairo_paint(step);
    cairo_destroy(step);
    cairo_surface_t* faded = clearPixel();  // that pixel faded as the group is laid on
    step = cairo_create(faded);
    cairo_set_source_surface(step, held, 0, 0);
    cairo_paint_with_alpha(step, opacity);
    cairo_destroy(step);

    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(faded);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, std::round(x0), std::round(y0), std::round(x1) - std::round(x0), std::round(y1) - std::round(y0));
    cairo_clip(cr);
    cairo_set_source(cr, pattern);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(faded);
    cairo_surface_destroy(held);
    return true;
}

// A layer beneath the one painting starts with: its own painting is
// hidden; its sublayers are looked through for that layer. (That layer is
// never inside a faded or masked one, whose painting would show.)
void passOver(CALayer& layer, CGContext& context) {
    if (layer.opacity() < 1 || layer.mask()) return;
    context.saveGState();
    if (layer.masksToBounds()) {
        cairo_new_path(context.cairo());
        appendPathToCairo(context.cairo(), boundsShape(layer, context.cairo()));
        cairo_clip(context.cairo());
    }
    renderSublayers(layer, context);
    context.restoreGState();
}

}  // namespace

namespace LayerRenderer {

namespace {

bool paintedBelow(const CALayerPtr& a, const CALayerPtr& b) {
    return a->zPosition() < b->zPosition();
}

}  // namespace

std::vector<CALayerPtr> sublayersInPaintingOrder(const CALayer& layer) {
    std::vector<CALayerPtr> sorted;
    const auto& inOrder = sublayersInPaintingOrder(layer, sorted);
    return &inOrder == &sorted ? std::move(sorted) : inOrder;
}

const std::vector<CALayerPtr>& sublayersInPaintingOrder(const CALayer& layer, std::vector<CALayerPtr>& sorted) {
    const auto& sublayers = layer.sublayers();
    // Mostly they are in order already; sorting anyway would cost a buffer.
    if (std::is_sorted(sublayers.begin(), sublayers.end(), paintedBelow)) return sublayers;
    sorted = sublayers;
    std::stable_sort(sorted.begin(), sorted.end(), paintedBelow);
    return sorted;
}

double pixelScale(CGContext& context) {
    cairo_matrix_t m;
    cairo_get_matrix(context.cairo(), &m);
    return std::sqrt(std::fabs(m.xx * m.yy - m.xy * m.yx));
}

StartingWith::StartingWith(std::uint64_t layerId) : previous_(startingLayer) {
    startingLayer = layerId;
}

StartingWith::~StartingWith() {
    startingLayer = previous_;
}

SkippingOutside::SkippingOutside(const PixelRegion& region, Lookup paintedWithSublayers)
    : region_(region), paintedWithSublayers_(std::move(paintedWithSublayers)), previous_(skipping) {
    skipping = this;
}

SkippingOutside::~SkippingOutside() {
    skipping = previous_;
}

bool SkippingOutside::skips(CALayer& layer) const {
    PixelRect area;
    return paintedArea(layer, area) && !region_.intersects(area);
}

bool SkippingOutside::paintedArea(CALayer& layer, PixelRect& area) const {
    return paintedWithSublayers_(layer.modelLayerId(), area);
}

bool StartingWith::reached() const {
    return startingLayer == 0;
}

void renderLayer(CALayer& layer, CGContext& context) {
    if (passedOverUnplaced(layer)) return;
    cairo_t* cr = context.cairo();
    if (outsideClip(layer, cr)) return;
    if (startingLayer != 0) {
        if (layer.modelLayerId() != startingLayer) {
            passOver(layer, context);
            return;
        }
        startingLayer = 0;
    }
    double opacity = std::min<double>(layer.opacity(), 1);
    bool faded = opacity < 1;
    const CALayerPtr& mask = layer.mask();
    if (faded && paintFadedBackground(layer, cr, opacity)) return;
    if (faded || mask) {
        cairo_save(cr);
        clipToPaintedArea(layer, cr);
        cairo_push_group(cr);
    }

    if (layer.hasVisibleShadow()) renderShadow(layer, context);
    renderBody(layer, context);

    if (mask) {
        cairo_pattern_t* content = cairo_pop_group(cr);
        cairo_push_group(cr);
        auto shownMask = mask->presentationLayer();
        context.saveGState();
        context.concatCTM(shownMask->transformToSuperlayer());
        renderLayer(*shownMask, context);
        context.restoreGState();
        cairo_pattern_t* coverage = cairo_pop_group(cr);
        if (faded) cairo_push_group(cr);
        cairo_set_source(cr, content);
        cairo_mask(cr, coverage);
        cairo_pattern_destroy(content);
        cairo_pattern_destroy(coverage);
    }
    if (faded) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, opacity);
    }
    if (faded || mask) cairo_restore(cr);
}

}  // namespace LayerRenderer
