/*
 * Draws a layer's content once into an image surface and lays that image over the frame on later
 * paints. paint rounds the layer's corner to a whole pixel, derives the matrix from layer points
 * to store pixels, and asks isCurrent whether the kept image still fits. If not, redrawPart
 * repairs the changed pixels or redraw makes the whole image; both draw through drawClipped, which
 * relies on matrix_ and bounds_ being set already. The image then goes onto the context one pixel
 * to one.
 */
#include "LayerBackingStore.h"

#include <cmath>
#include <cstring>

#include "PixelRegion.h"

LayerBackingStore::~LayerBackingStore() {
    if (surface_) cairo_surface_destroy(surface_);
}

std::size_t LayerBackingStore::byteSize() const {
    if (!surface_) return 0;
    // Uses the stride, not the width, so any padding at the end of the rows is counted.
    return static_cast<std::size_t>(cairo_image_surface_get_stride(surface_)) *
           static_cast<std::size_t>(cairo_image_surface_get_height(surface_));
}

namespace {

// Sub-pixel places count to a 1024th of a pixel: moved by whole pixels, a
// layer lands at a place that differs only in the last bits of the doubles.
bool samePlace(double a, double b) {
    // For example, 0.3 and 0.3000000001 both become 307 and count as the same place, while 0.3 and
    // 0.302 become 307 and 309.
    return std::lround(a * 1024) == std::lround(b * 1024);
}

}  // namespace

// Scales must match exactly, while offsets may differ in their last bits. The skew terms are not
// compared because paint turns away any matrix that has them.
bool LayerBackingStore::isCurrent(const cairo_matrix_t& matrix, CGRect bounds, std::uint64_t version, int width,
                                  int height) const {
    return surface_ && version == version_ && bounds == bounds_ && matrix.xx == matrix_.xx &&
           matrix.yy == matrix_.yy && samePlace(matrix.x0, matrix_.x0) && samePlace(matrix.y0, matrix_.y0) &&
           cairo_image_surface_get_width(surface_) == width && cairo_image_surface_get_height(surface_) == height;
}

void LayerBackingStore::redraw(const cairo_matrix_t& matrix, CGRect bounds, std::uint64_t version, int width,
                               int height, const Draw& draw) {
    // A surface of the same size is reused, but must be cleared to transparent first, or the old
    // drawing would show through the new. A new Cairo image surface starts out clear.
    if (surface_ && cairo_image_surface_get_width(surface_) == width &&
        cairo_image_surface_get_height(surface_) == height) {
        cairo_surface_flush(surface_);
        std::memset(cairo_image_surface_get_data(surface_), 0,
                    static_cast<std::size_t>(cairo_image_surface_get_stride(surface_)) * height);
        cairo_surface_mark_dirty(surface_);
    } else {
        if (surface_) cairo_surface_destroy(surface_);
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    }
    // Set before drawing, because drawClipped takes its matrix and its clip from these fields.
    matrix_ = matrix;
    bounds_ = bounds;
    drawClipped(draw, nullptr);
    version_ = version;
    ++draws_;
}

void LayerBackingStore::drawClipped(const Draw& draw, const PixelRect* within) {
    cairo_t* cr = cairo_create(surface_);
    if (within) {
        // This clip is in store pixels, so it is set while the matrix is still the identity. The
        // bounds clip below is in layer coordinates and needs matrix_.
        cairo_rectangle(cr, within->x0, within->y0, within->x1 - within->x0, within->y1 - within->y0);
        cairo_clip(cr);
    }
    cairo_set_matrix(cr, &matrix_);
    cairo_rectangle(cr, bounds_.origin.x, bounds_.origin.y, bounds_.size.width, bounds_.size.height);
    cairo_clip(cr);
    if (auto context = CGContext::createWithCairo(cr)) draw(*context);
    cairo_destroy(cr);
    cairo_surface_flush(surface_);
}

// Needs an existing store whose matrix and bounds still hold; paint checks both before calling.
void LayerBackingStore::redrawPart(CGRect changed, std::uint64_t version, const Draw& draw) {
    // The pixels the change may touch, a pixel wider all round for the
    // edges antialiasing blends.
    CGRect device = CGRectApplyAffineTransform(
        changed, CGAffineTransformMake(matrix_.xx, matrix_.yx, matrix_.xy, matrix_.yy, matrix_.x0, matrix_.y0));
    PixelRect pixels;
    // A null or empty change leaves the pixels alone, yet the version below still moves on, so the
    // next paint finds the store current.
    if (!CGRectIsNull(changed) && !CGRectIsEmpty(changed)) pixels = PixelRect::enclosing(device);
    // Pixels 10 to 21 become 9 to 22, then are cut to the store so that the clearing below stays
    // within its memory.
    if (!pixels.isEmpty()) pixels = PixelRect{pixels.x0 - 1, pixels.y0 - 1, pixels.x1 + 1, pixels.y1 + 1}.intersection(
        PixelRect{0, 0, cairo_image_surface_get_width(surface_), cairo_image_surface_get_height(surface_)});
    if (!pixels.isEmpty()) {
        cairo_surface_flush(surface_);
        unsigned char* data = cairo_image_surface_get_data(surface_);
        const int stride = cairo_image_surface_get_stride(surface_);
        // Clears just these pixels; the clip passed to drawClipped then keeps the new drawing from
        // blending a second time onto those around them.
        for (int y = pixels.y0; y < pixels.y1; ++y) {
            std::memset(data + static_cast<std::ptrdiff_t>(y) * stride + static_cast<std::ptrdiff_t>(pixels.x0) * 4, 0,
                        static_cast<std::size_t>(pixels.x1 - pixels.x0) * 4);
        }
        cairo_surface_mark_dirty(surface_);
        drawClipped(draw, &pixels);
    }
    version_ = version;
    ++draws_;
}

bool LayerBackingStore::paint(CGContext& context, CGRect bounds, std::uint64_t version, const Draw& draw,
                              const ChangedSince& changedSince) {
    cairo_t* cr = context.cairo();
    cairo_matrix_t toDevice;
    cairo_get_matrix(cr, &toDevice);
    // The comparisons are negated so that a NaN scale is refused as well.
    if (toDevice.xy != 0 || toDevice.yx != 0 || !(toDevice.xx > 0) || !(toDevice.yy > 0)) return false;
    CGRect device = CGRectMake(toDevice.xx * bounds.origin.x + toDevice.x0, toDevice.yy * bounds.origin.y + toDevice.y0,
                               toDevice.xx * bounds.size.width, toDevice.yy * bounds.size.height);
    // Must come before the rounding to integer pixels, which infinity and NaN do not survive.
    if (!std::isfinite(device.origin.x) || !std::isfinite(device.origin.y) || !std::isfinite(device.size.width) ||
        !std::isfinite(device.size.height)) {
        return false;
    }
    // The drawing lands with its corner on the nearest pixel corner, so one
    // drawing serves every place.
    device.origin.x = std::round(device.origin.x);
    device.origin.y = std::round(device.origin.y);
    PixelRect pixels = PixelRect::enclosing(device);
    // Returns true because false would tell the caller to draw in place.
    if (pixels.isEmpty()) return true;  // nothing to paint
    // The limit is on area, not on either side: 4096 by 1024 pixels just fits.
    if (pixels.area() > kLargestStorePixels) return false;

    // The store's pixels are the device's, shifted to the store's corner.
    cairo_matrix_t toStore = toDevice;
    // Maps the corner of the bounds to the store's own corner. At scale 2 with bounds starting at
    // 5 and an offset of 0.3, the corner lies at 10.3 and rounds to 10; the store offset is 10 -
    // 10 - 10 = -10, and 2 * 5 - 10 = 0. The 0.3 has dropped out, so a moved layer gets the same
    // matrix.
    toStore.x0 = device.origin.x - pixels.x0 - toDevice.xx * bounds.origin.x;
    toStore.y0 = device.origin.y - pixels.y0 - toDevice.yy * bounds.origin.y;
    int w = pixels.x1 - pixels.x0, h = pixels.y1 - pixels.y0;
    if (!isCurrent(toStore, bounds, version, w, h)) {
        CGRect changed;
        // Asking again with the store's own version shows whether the version is all that differs.
        // It also ensures that a surface exists for redrawPart.
        if (changedSince && isCurrent(toStore, bounds, version_, w, h) && changedSince(version_, changed)) {
            redrawPart(changed, version, draw);
        } else {
            redraw(toStore, bounds, version, w, h, draw);
        }
    }

    cairo_save(cr);
    // The store already holds device pixels, so the context's scale must not apply a second time.
    // The context's clip still holds, and the restore brings its matrix back.
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, surface_, pixels.x0, pixels.y0);
    cairo_paint(cr);
    cairo_restore(cr);
    return true;
}
