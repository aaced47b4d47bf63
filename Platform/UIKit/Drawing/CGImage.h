#pragma once
// A bitmap: premultiplied 32-bit ARGB pixels in native byte order (Cairo's
// ARGB32). Immutable once made; shared by images, layers and video frames.
#include <cairo.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "Geometry.h"
#include "NSObject.h"
#include "PixelMemoryPool.h"

class CGImage;
using CGImagePtr = std::shared_ptr<CGImage>;

// One pixel with straight (not premultiplied) components.
struct CGPixel {
    std::uint8_t red = 0, green = 0, blue = 0, alpha = 0;
    bool operator==(const CGPixel&) const = default;
};

class CGImage : public NSObject {
public:
    ~CGImage() override;

    // A copy of an ARGB32 surface's pixels; null for a surface in error or
    // of no size.
    static CGImagePtr createWithSurface(cairo_surface_t* surface);
    // Premultiplied native-order ARGB rows (what Cairo and a BGRA video frame use).
    static CGImagePtr createWithARGB32(int width, int height, const std::uint8_t* pixels, int bytesPerRow);
    // Straight-alpha RGBA bytes (what decoders produce).
    static CGImagePtr createWithRGBA(int width, int height, const std::uint8_t* pixels, int bytesPerRow);
    // A bitmap whose premultiplied ARGB32 rows `write` fills in place, so a
    // video scaler writes straight into the image without a copy; null for
    // no size. With a pool, the rows' memory comes from it and goes back to
    // it with the image, and starts undefined (`write` sets every pixel).
    static CGImagePtr createByWriting(int width, int height,
                                      const std::function<void(std::uint8_t* pixels, int bytesPerRow)>& write,
                                      const std::shared_ptr<PixelMemoryPool>& pool = nullptr);

    // A bitmap of `width` x `height` whose pixels `decode` makes when they
    // are first needed (drawn, read or cut), once, on whichever thread asks
    // first: a screen names pictures by the dozen (every state of every
    // button, controls of views not shown yet) and many are never drawn.
    // Where `decode` gives nothing, or a bitmap of another size, the pixels
    // are clear, keeping the size the picture was laid out with.
    static CGImagePtr createDecodedWhenDrawn(int width, int height, std::function<CGImagePtr()> decode);

    // Unique for the process's life (addresses are reused, this is not).
    std::uint64_t imageId() const { return id_; }
    int width() const { return width_; }
    int height() const { return height_; }
    CGPixel pixelAt(int x, int y) const;

    // The part inside a pixel rectangle (clamped to the image); null when
    // nothing is left.
    CGImagePtr imageInRect(CGRect pixelRect) const;

    // For drawing; owned by this image, never written.
    cairo_surface_t* surface() const {
        if (auto* made = surface_.load(std::memory_order_acquire)) return made;
        return decodeNow();
    }

private:
    // Set when made, or once by decodeNow for a picture decoded when drawn.
    mutable std::atomic<cairo_surface_t*> surface_{nullptr};
    mutable std::once_flag decoded_;
    mutable std::function<CGImagePtr()> decode_;
    std::uint64_t id_ = 0;
    int width_ = 0;
    int height_ = 0;

    static CGImagePtr makeBlank(int width, int height);
    cairo_surface_t* decodeNow() const;
    // An image owning `surface` (destroyed if no image can be made).
    static CGImagePtr adoptSurface(cairo_surface_t* surface, int width, int height);
};
