#include "BlurBackdropLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "BackdropCache.h"
#include "BoxBlur.h"
#include "CairoColor.h"
#include "CairoPath.h"
#include "LayerDigest.h"
#include "LayerRenderer.h"

namespace {

// Blurs wider than this many pixels are done at half resolution: a quarter
// of the work, and no difference that shows after blurring that far.
constexpr double kHalvedFromRadius = 6;

// Lays `pixels` over the shape, replacing what is there: their corner at
// device pixel (x, y), each of them `scale` device pixels wide.
void paintPixels(cairo_t* cr, cairo_surface_t* pixels, int x, int y, int scale, const CGPath& shape) {
    cairo_save(cr);
    cairo_new_path(cr);
    appendPathToCairo(cr, shape);
    cairo_clip(cr);
    cairo_identity_matrix(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, pixels, 0, 0);
    if (scale != 1) {
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    }
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_restore(cr);
}

// The average of four 32-bit pixels, each of their bytes rounded, two
// bytes at a time in 16-bit lanes.
inline std::uint32_t averageOfFour(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    constexpr std::uint32_t kLanes = 0x00FF00FF;
    std::uint32_t low = (a & kLanes) + (b & kLanes) + (c & kLanes) + (d & kLanes) + 0x00020002;
    std::uint32_t high = ((a >> 8) & kLanes) + ((b >> 8) & kLanes) + ((c >> 8) & kLanes) + ((d >> 8) & kLanes) + 0x00020002;
    return ((low >> 2) & kLanes) | (((high >> 2) & kLanes) << 8);
}

// Copies `width` x `height` pixels from `from` into `to`, each 2 x 2 block
// averaged into one pixel when `scale` is 2 (an odd last row or column
// counts twice).
void copyPixels(const unsigned char* from, int fromStride, int width, int height, int scale, cairo_surface_t* to) {
    unsigned char* target = cairo_image_surface_get_data(to);
    int toStride = cairo_image_surface_get_stride(to);
    if (scale == 1) {
        for (int y = 0; y < height; ++y) std::memcpy(target + y * toStride, from + y * fromStride, width * 4);
    } else {
        int halfWidth = cairo_image_surface_get_width(to), halfHeight = cairo_image_surface_get_height(to);
        int pairs = width / 2;
        for (int y = 0; y < halfHeight; ++y) {
            const auto* top = reinterpret_cast<const std::uint32_t*>(from + 2 * y * fromStride);
            const auto* bottom = reinterpret_cast<const std::uint32_t*>(from + std::min(2 * y + 1, height - 1) * fromStride);
            auto* out = reinterpret_cast<std::uint32_t*>(target + y * toStride);
            for (int x = 0; x < pairs; ++x) out[x] = averageOfFour(top[2 * x], top[2 * x + 1], bottom[2 * x], bottom[2 * x + 1]);
            if (pairs < halfWidth) out[pairs] = averageOfFour(top[width - 1], top[width - 1], bottom[width - 1], bottom[width - 1]);
        }
    }
    cairo_surface_mark_dirty(to);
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
    // Painting that shows none of it blurs nothing: what it would read
    // there may not be painted yet.
    double clipX0, clipY0, clipX1, clipY1;
    cairo_clip_extents(cr, &clipX0, &clipY0, &clipX1, &clipY1);
    if (!CGRectIntersectsRect(rect, CGRectMake(clipX0, clipY0, clipX1 - clipX0, clipY1 - clipY0))) return;

    // The same pixels in the device space every group of the painting shares.
    int shiftX = static_cast<int>(std::lround(offsetX)), shiftY = static_cast<int>(std::lround(offsetY));
    PixelRect box{x0 - shiftX, y0 - shiftY, x1 - shiftX, y1 - shiftY};
    int scale = radiusInPixels >= kHalvedFromRadius ? 2 : 1;
    BackdropCache* cache = BackdropCache::inUse();
    // A smaller box here only means a smaller group around this painting.
    if (const auto* kept = cache ? cache->find(layerId) : nullptr; kept && kept->box.contains(box)) {
        paintPixels(cr, kept->pixels, kept->box.x0, kept->box.y0, kept->scale, shape);
        return;
    }

    cairo_surface_flush(target);
    int blurWidth = (x1 - x0 + scale - 1) / scale, blurHeight = (y1 - y0 + scale - 1) / scale;
    cairo_surface_t* region = cache ? cache->newSurface(blurWidth, blurHeight)
                                    : cairo_image_surface_create(CAIRO_FORMAT_ARGB32, blurWidth, blurHeight);
    int fromStride = cairo_image_surface_get_stride(target);
    const unsigned char* from = cairo_image_surface_get_data(target) + y0 * fromStride + x0 * 4;
    copyPixels(from, fromStride, x1 - x0, y1 - y0, scale, region);
    BoxBlur::blurSurface(region, radiusInPixels / scale);
    paintPixels(cr, region, box.x0, box.y0, scale, shape);
    if (cache) cache->keep(layerId, box, region, scale);
    cairo_surface_destroy(region);
}

}  // namespace

void BlurBackdropLayer::addAppearanceToDigest(LayerDigest& digest) const {
    CALayer::addAppearanceToDigest(digest);
    digest.addDouble(blurRadius_);
    digest.addColor(tintColor_);
}

BlurBackdropLayerPtr BlurBackdropLayer::layer() {
    return createObject<BlurBackdropLayer>();
}

CALayerPtr BlurBackdropLayer::makeCopy() const {
    auto copy = BlurBackdropLayer::layer();
    copyPropertiesTo(*copy);
    copy->blurRadius_ = blurRadius_;
    copy->tintColor_ = tintColor_;
    return copy;
}

void BlurBackdropLayer::renderContentInContext(CGContext& context) {
    cairo_t* cr = context.cairo();
    CGPath shape = CGPath::pathWithRoundedRect(bounds(), cornerRadius());
    blurBeneath(cr, bounds(), shape, blurRadius_ * LayerRenderer::pixelScale(context), modelLayer()->layerId());
    if (tintColor_) {
        cairo_save(cr);
        cairo_new_path(cr);
        appendPathToCairo(cr, shape);
        setCairoSource(cr, *tintColor_);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    CALayer::renderContentInContext(context);
}
