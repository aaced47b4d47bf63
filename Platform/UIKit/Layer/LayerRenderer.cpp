#include "LayerRenderer.h"

#include <algorithm>
#include <cmath>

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

CGPath boundsShape(const CALayer& layer) {
    return CGPath::pathWithRoundedRect(layer.bounds(), layer.cornerRadius());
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

void renderSublayers(CALayer& layer, CGContext& context) {
    double scale = LayerRenderer::pixelScale(context);
    for (const auto& sublayer : LayerRenderer::sublayersInPaintingOrder(layer)) {
        // Where an animation runs, what is on screen is its presentation.
        auto shown = sublayer->presentationLayerAtScale(scale);
        context.saveGState();
        context.concatCTM(shown->transformToSuperlayer());
        LayerRenderer::renderLayer(*shown, context);
        context.restoreGState();
    }
}

// Background, contents and own drawing, sublayers, border.
void renderBody(CALayer& layer, CGContext& context) {
    cairo_t* cr = context.cairo();
    CGPath shape = boundsShape(layer);
    if (isVisibleColor(layer.backgroundColor())) fillShape(cr, shape, *layer.backgroundColor());

    context.saveGState();
    if (layer.masksToBounds()) {
        cairo_new_path(cr);
        appendPathToCairo(cr, shape);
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
        cairo_save(cr);
        cairo_new_path(cr);
        appendPathToCairo(cr, CGPath::pathWithRoundedRect(inner, std::max(0.0, layer.cornerRadius() - width / 2)));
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

// A layer beneath the one painting starts with: its own painting is
// hidden; its sublayers are looked through for that layer. (That layer is
// never inside a faded or masked one, whose painting would show.)
void passOver(CALayer& layer, CGContext& context) {
    if (layer.opacity() < 1 || layer.mask()) return;
    context.saveGState();
    if (layer.masksToBounds()) {
        cairo_new_path(context.cairo());
        appendPathToCairo(context.cairo(), boundsShape(layer));
        cairo_clip(context.cairo());
    }
    renderSublayers(layer, context);
    context.restoreGState();
}

}  // namespace

namespace LayerRenderer {

std::vector<CALayerPtr> sublayersInPaintingOrder(const CALayer& layer) {
    auto sublayers = layer.sublayers();
    auto below = [](const CALayerPtr& a, const CALayerPtr& b) { return a->zPosition() < b->zPosition(); };
    // Mostly they are in order already; sorting anyway would cost a buffer.
    if (!std::is_sorted(sublayers.begin(), sublayers.end(), below)) {
        std::stable_sort(sublayers.begin(), sublayers.end(), below);
    }
    return sublayers;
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
    return paintedWithSublayers_(layer.modelLayer()->layerId(), area) && !region_.intersects(area);
}

bool StartingWith::reached() const {
    return startingLayer == 0;
}

void renderLayer(CALayer& layer, CGContext& context) {
    if (layer.isHidden() || layer.opacity() <= 0) return;
    cairo_t* cr = context.cairo();
    if (outsideClip(layer, cr)) return;
    if (skipping && skipping->skips(layer)) return;
    if (startingLayer != 0) {
        if (layer.modelLayer()->layerId() != startingLayer) {
            passOver(layer, context);
            return;
        }
        startingLayer = 0;
    }
    double opacity = std::min<double>(layer.opacity(), 1);
    bool faded = opacity < 1;
    const CALayerPtr& mask = layer.mask();
    if (faded || mask) cairo_push_group(cr);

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
}

}  // namespace LayerRenderer
