#include "BlurBackdropLayer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "BackdropCache.h"
#include "BoxBlur.h"
#include "CairoColor.h"
#include "CairoPath.h"
#include "LayerDigest.h"
#include "LayerRenderer.h"

namespace {

// Lays `pixels` (whose corner is at device pixel (x, y)) over the shape
// under it, replacing what is there.
void paintPixels(cairo_t* cr, cairo_surface_t* pixels, int x, int y, const CGPath& shape) {
    cairo_save(cr);
    cairo_new_path(cr);
    appendPathToCairo(cr, shape);
    cairo_clip(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, pixels, x, y);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_restore(cr);
}

bool contains(const BackdropCache::PixelBox& outer, const BackdropCache::PixelBox& inner) {
    return outer.x0 <= inner.x0 && outer.y0 <= inner.y0 && outer.x1 >= inner.x1 && outer.y1 >= inner.y1;
}

// Blurs the target's pixels under `rect` (user space) in place, or lays
// the blur kept from an earlier frame there when the backdrop is unchanged.
void blurBeneath(cairo_t* cr, CGRect rect, const CGPath& shape, double radiusInPixels, std::uint64_t layerId) {
    cairo_surface_t* target = cairo_get_group_target(cr);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32) {
        return;
    }
    double xs[4] = {CGRectGetMinX(rect), CGRectGetMaxX(rect), CGRectGetMaxX(rect), CGRectGetMinX(rect)};
    double ys[4] = {CGRectGetMinY(rect), CGRectGetMinY(rect), CGRectGetMaxY(rect), CGRectGetMaxY(rect)};
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (int i = 0; i < 4; ++i) {
        cairo_user_to_device(cr, &xs[i], &ys[i]);
        minX = std::min(minX, xs[i]), maxX = std::max(maxX, xs[i]);
        minY = std::min(minY, ys[i]), maxY = std::max(maxY, ys[i]);
    }
    double offsetX = 0, offsetY = 0;
    cairo_surface_get_device_offset(target, &offsetX, &offsetY);
    int width = cairo_image_surface_get_width(target), height = cairo_image_surface_get_height(target);
    int x0 = std::clamp(static_cast<int>(std::floor(minX + offsetX)), 0, width);
    int y0 = std::clamp(static_cast<int>(std::floor(minY + offsetY)), 0, height);
    int x1 = std::clamp(static_cast<int>(std::ceil(maxX + offsetX)), 0, width);
    int y1 = std::clamp(static_cast<int>(std::ceil(maxY + offsetY)), 0, height);
    if (x1 <= x0 || y1 <= y0) return;

    // The same pixels in the device space every group of the painting shares.
    int shiftX = static_cast<int>(std::lround(offsetX)), shiftY = static_cast<int>(std::lround(offsetY));
    BackdropCache::PixelBox box{x0 - shiftX, y0 - shiftY, x1 - shiftX, y1 - shiftY};
    BackdropCache* cache = BackdropCache::inUse();
    if (cache) {
        // A smaller box here only means a smaller group around this painting.
        if (auto* kept = cache->find(layerId); kept && contains(cache->boxOf(layerId), box)) {
            BackdropCache::PixelBox keptBox = cache->boxOf(layerId);
            paintPixels(cr, kept, keptBox.x0, keptBox.y0, shape);
            return;
        }
    }

    cairo_surface_flush(target);
    cairo_surface_t* region = cache ? cache->newSurface(x1 - x0, y1 - y0)
                                    : cairo_image_surface_create(CAIRO_FORMAT_ARGB32, x1 - x0, y1 - y0);
    int fromStride = cairo_image_surface_get_stride(target), toStride = cairo_image_surface_get_stride(region);
    const unsigned char* from = cairo_image_surface_get_data(target);
    unsigned char* to = cairo_image_surface_get_data(region);
    for (int y = y0; y < y1; ++y) std::memcpy(to + (y - y0) * toStride, from + y * fromStride + x0 * 4, (x1 - x0) * 4);
    cairo_surface_mark_dirty(region);
    BoxBlur::blurSurface(region, radiusInPixels);
    paintPixels(cr, region, box.x0, box.y0, shape);
    if (cache) cache->keep(layerId, box, region);
    cairo_surface_destroy(region);
}

}  // namespace

void BlurBackdropLayer::addAppearanceToDigest(LayerDigest& digest) const {
    CALayer::addAppearanceToDigest(digest);
    digest.addDouble(blurRadius);
    digest.addColor(tintColor);
}

BlurBackdropLayerPtr BlurBackdropLayer::layer() {
    return createObject<BlurBackdropLayer>();
}

CALayerPtr BlurBackdropLayer::makeCopy() const {
    auto copy = BlurBackdropLayer::layer();
    copyPropertiesTo(*copy);
    copy->blurRadius = blurRadius;
    copy->tintColor = tintColor;
    return copy;
}

void BlurBackdropLayer::renderContentInContext(CGContext& context) {
    cairo_t* cr = context.cairo();
    CGPath shape = CGPath::pathWithRoundedRect(bounds(), cornerRadius());
    blurBeneath(cr, bounds(), shape, blurRadius * LayerRenderer::pixelScale(context), modelLayer()->layerId());
    if (tintColor) {
        cairo_save(cr);
        cairo_new_path(cr);
        appendPathToCairo(cr, shape);
        setCairoSource(cr, *tintColor);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    CALayer::renderContentInContext(context);
}
