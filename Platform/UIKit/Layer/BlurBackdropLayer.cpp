#include "BlurBackdropLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "BackdropCache.h"
#include "BoxBlur.h"
#include "CairoColor.h"
#include "CairoPath.h"
#include "HalfScalePixels.h"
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

// The colour as compositing lays it: premultiplied ARGB32 bytes.
std::uint32_t premultipliedPixel(const UIColorPtr& color) {
    if (!color) return 0;
    auto c = color->components();
    auto byte = [](double value) {
        return static_cast<std::uint32_t>(std::clamp(value, 0.0, 1.0) * 65535 + 0.5) >> 8;
    };
    return byte(c.alpha) << 24 | byte(c.red * c.alpha) << 16 | byte(c.green * c.alpha) << 8 | byte(c.blue * c.alpha);
}

// The device rectangle of `rect` (user space) where the transform only
// scales and moves, with its edges on whole device pixels; nothing else.
std::optional<PixelRect> wholeDevicePixels(const cairo_matrix_t& toDevice, double x0, double y0, double x1, double y1) {
    if (toDevice.xy != 0 || toDevice.yx != 0 || !(toDevice.xx > 0) || !(toDevice.yy > 0)) return std::nullopt;
    CGRect device = CGRectMake(toDevice.xx * x0 + toDevice.x0, toDevice.yy * y0 + toDevice.y0, toDevice.xx * (x1 - x0),
                               toDevice.yy * (y1 - y0));
    PixelRect inside = PixelRect::inside(device);
    if (!(inside == PixelRect::enclosing(device))) return std::nullopt;
    return inside;
}

// The device pixels of the shape that the clip leaves, when the blur may
// be written straight into them: a rectangle on whole pixels, clipped to
// rectangles. False where Cairo must lay it (rounded corners, a clip of
// another shape, a turned transform).
bool rectanglesToWrite(cairo_t* cr, CGRect shapeRect, bool rounded, std::vector<PixelRect>& rects) {
    rects.clear();
    if (rounded) return false;
    cairo_matrix_t toDevice;
    cairo_get_matrix(cr, &toDevice);
    auto shape = wholeDevicePixels(toDevice, CGRectGetMinX(shapeRect), CGRectGetMinY(shapeRect),
                                   CGRectGetMaxX(shapeRect), CGRectGetMaxY(shapeRect));
    if (!shape) return false;
    cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(cr);
    bool representable = clip->status == CAIRO_STATUS_SUCCESS;
    for (int i = 0; representable && i < clip->num_rectangles; ++i) {
        const cairo_rectangle_t& r = clip->rectangles[i];
        auto pixels = wholeDevicePixels(toDevice, r.x, r.y, r.x + r.width, r.y + r.height);
        if (!pixels) representable = false;
        else if (PixelRect part = pixels->intersection(*shape); !part.isEmpty()) rects.push_back(part);
    }
    cairo_rectangle_list_destroy(clip);
    return representable;
}

// Whether a blur done at `scale` takes the tint on its half-resolution
// pixels, before they are scaled up (a pattern is filled over it instead;
// no tint, nothing to lay).
bool tintsTheHalf(int scale, const UIColorPtr& tint) {
    return scale == 2 && tint && tint->model() != UIColor::Model::Pattern;
}

// Lays a blur over the rectangle `rect` (user space) with rounded corners
// of `cornerRadius`: `pixels` with their corner at device pixel (box.x0,
// box.y0), each `scale` device pixels wide; device pixel (x, y) is the
// target's pixel (x + shiftX, y + shiftY). A blur at half resolution is
// scaled up straight into the target's pixels where it can be.
void layBlur(cairo_t* cr, cairo_surface_t* pixels, PixelRect box, int scale, int shiftX, int shiftY, CGRect rect,
             double cornerRadius) {
    thread_local std::vector<PixelRect> rects;
    if (scale != 2 || !rectanglesToWrite(cr, rect, cornerRadius > 0, rects)) {
        paintPixels(cr, pixels, box.x0, box.y0, scale, CGPath::pathWithRoundedRect(rect, cornerRadius));
        return;
    }
    cairo_surface_flush(pixels);
    const std::uint8_t* half = cairo_image_surface_get_data(pixels);
    int halfStride = cairo_image_surface_get_stride(pixels);
    int halfWidth = cairo_image_surface_get_width(pixels), halfHeight = cairo_image_surface_get_height(pixels);
    cairo_surface_t* target = cairo_get_group_target(cr);
    PixelRect surface{0, 0, cairo_image_surface_get_width(target), cairo_image_surface_get_height(target)};
    PixelRect laid = box.translated(shiftX, shiftY).intersection(surface);
    cairo_surface_flush(target);
    unsigned char* data = cairo_image_surface_get_data(target);
    int stride = cairo_image_surface_get_stride(target);
    for (const PixelRect& shown : rects) {
        PixelRect part = shown.translated(shiftX, shiftY).intersection(laid);
        if (part.isEmpty()) continue;
        HalfScalePixels::Window window{part.x0 - box.x0 - shiftX, part.y0 - box.y0 - shiftY, part.x1 - box.x0 - shiftX,
                                       part.y1 - box.y0 - shiftY};
        HalfScalePixels::doubleUp(half, halfStride, halfWidth, halfHeight, window,
                                  data + static_cast<std::ptrdiff_t>(part.y0) * stride + part.x0 * 4, stride);
        cairo_surface_mark_dirty_rectangle(target, part.x0, part.y0, part.x1 - part.x0, part.y1 - part.y0);
    }
}

// Copies `width` x `height` pixels from `from` into `to`, halved when
// `scale` is 2.
void copyPixels(const unsigned char* from, int fromStride, int width, int height, int scale, cairo_surface_t* to) {
    unsigned char* target = cairo_image_surface_get_data(to);
    int toStride = cairo_image_surface_get_stride(to);
    if (scale == 1) {
        for (int y = 0; y < height; ++y) std::memcpy(target + y * toStride, from + y * fromStride, width * 4);
    } else {
        HalfScalePixels::halve(from, fromStride, width, height, target, toStride);
    }
    cairo_surface_mark_dirty(to);
}

// Blurs the target's pixels under `rect` (user space) in place, or lays
// the blur kept from an earlier frame there when the backdrop is unchanged.
// A blur at half resolution takes the tint before it is scaled up (and is
// kept with it); true when the tint was laid so.
bool blurBeneath(cairo_t* cr, CGRect rect, double cornerRadius, double radiusInPixels, std::uint64_t layerId,
                 const UIColorPtr& tint) {
    cairo_surface_t* target = cairo_get_group_target(cr);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32) {
        return false;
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
    if (x1 <= x0 || y1 <= y0) return false;
    // Painting that shows none of it blurs nothing: what it would read
    // there may not be painted yet.
    double clipX0, clipY0, clipX1, clipY1;
    cairo_clip_extents(cr, &clipX0, &clipY0, &clipX1, &clipY1);
    if (!CGRectIntersectsRect(rect, CGRectMake(clipX0, clipY0, clipX1 - clipX0, clipY1 - clipY0))) return false;

    // The same pixels in the device space every group of the painting shares.
    int shiftX = static_cast<int>(std::lround(offsetX)), shiftY = static_cast<int>(std::lround(offsetY));
    PixelRect box{x0 - shiftX, y0 - shiftY, x1 - shiftX, y1 - shiftY};
    int scale = radiusInPixels >= kHalvedFromRadius ? 2 : 1;
    BackdropCache* cache = BackdropCache::inUse();
    // A smaller box here only means a smaller group around this painting.
    if (const auto* kept = cache ? cache->find(layerId) : nullptr; kept && kept->box.contains(box)) {
        layBlur(cr, kept->pixels, kept->box, kept->scale, shiftX, shiftY, rect, cornerRadius);
        return tintsTheHalf(kept->scale, tint);
    }

    cairo_surface_flush(target);
    int blurWidth = (x1 - x0 + scale - 1) / scale, blurHeight = (y1 - y0 + scale - 1) / scale;
    cairo_surface_t* region = cache ? cache->newSurface(blurWidth, blurHeight)
                                    : cairo_image_surface_create(CAIRO_FORMAT_ARGB32, blurWidth, blurHeight);
    int fromStride = cairo_image_surface_get_stride(target);
    const unsigned char* from = cairo_image_surface_get_data(target) + y0 * fromStride + x0 * 4;
    copyPixels(from, fromStride, x1 - x0, y1 - y0, scale, region);
    BoxBlur::blurSurface(region, radiusInPixels / scale);
    bool tinted = tintsTheHalf(scale, tint);
    if (tinted) {
        HalfScalePixels::layTint(cairo_image_surface_get_data(region), cairo_image_surface_get_stride(region), blurWidth,
                                 blurHeight, premultipliedPixel(tint));
        cairo_surface_mark_dirty(region);
    }
    layBlur(cr, region, box, scale, shiftX, shiftY, rect, cornerRadius);
    if (cache) cache->keep(layerId, box, region, scale);
    cairo_surface_destroy(region);
    return tinted;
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
    bool tinted = blurBeneath(cr, bounds(), cornerRadius(), blurRadius_ * LayerRenderer::pixelScale(context),
                              modelLayer()->layerId(), tintColor_);
    if (tintColor_ && !tinted) {
        cairo_save(cr);
        cairo_new_path(cr);
        appendPathToCairo(cr, CGPath::pathWithRoundedRect(bounds(), cornerRadius()));
        setCairoSource(cr, *tintColor_);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    CALayer::renderContentInContext(context);
}
