#include "CGImage.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include "PixelMemoryPool.h"
#include "PremultipliedRow.h"

CGImage::~CGImage() {
    if (auto* surface = surface_.load()) cairo_surface_destroy(surface);
}

namespace {

const cairo_user_data_key_t kPixelsKey{};

// Pixel memory of an image made from a pool: back to the pool when its surface goes.
const cairo_user_data_key_t kPooledPixelsKey{};

struct PooledPixels {
    std::shared_ptr<PixelMemoryPool> pool;
    std::uint8_t* memory;
    std::size_t bytes;
};

void givePooledPixels(void* data) {
    std::unique_ptr<PooledPixels> pixels(static_cast<PooledPixels*>(data));
    pixels->pool->give(pixels->memory, pixels->bytes);
}

// The row stride and the bytes of a `width` x `height` bitmap with
// `slackBytes` more past its last row; nullopt when they cannot be had.
struct BitmapSize {
    int stride;
    std::size_t bytes;
};
std::optional<BitmapSize> bitmapSize(int width, int height, std::size_t slackBytes) {
    int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    if (stride <= 0 || static_cast<std::size_t>(height) > (SIZE_MAX - slackBytes) / static_cast<std::size_t>(stride))
        return std::nullopt;
    return BitmapSize{stride, static_cast<std::size_t>(stride) * static_cast<std::size_t>(height) + slackBytes};
}

// A surface of `width` x `height` over memory from `pool` (with
// `slackBytes` more past its last row), not cleared; null when there is no
// memory.
cairo_surface_t* pooledSurface(int width, int height, std::size_t slackBytes,
                               const std::shared_ptr<PixelMemoryPool>& pool) {
    auto size = bitmapSize(width, height, slackBytes);
    if (!size) return nullptr;
    auto* pixels = new PooledPixels{pool, pool->take(size->bytes), size->bytes};
    cairo_surface_t* surface = pixels->memory ? cairo_image_surface_create_for_data(pixels->memory, CAIRO_FORMAT_ARGB32,
                                                                                    width, height, size->stride)
                                              : nullptr;
    if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_user_data(surface, &kPooledPixelsKey, pixels, givePooledPixels) != CAIRO_STATUS_SUCCESS) {
        if (surface) cairo_surface_destroy(surface);
        givePooledPixels(pixels);
        return nullptr;
    }
    return surface;
}

// A surface of `width` x `height` over memory of its own (with `slackBytes`
// more past its last row), freed with it. Every maker writes every pixel, so
// the memory is not cleared first (a screen's worth of clearing is a good
// part of a decode).
cairo_surface_t* ownedSurface(int width, int height, std::size_t slackBytes) {
    auto size = bitmapSize(width, height, slackBytes);
    if (!size) return nullptr;
    auto* pixels = static_cast<unsigned char*>(std::malloc(size->bytes));
    if (!pixels) return nullptr;
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, width, height, size->stride);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_user_data(surface, &kPixelsKey, pixels, std::free) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        std::free(pixels);
        return nullptr;
    }
    return surface;
}

// Room past the last row of a bitmap that a writer fills in place: vector
// writers such as the video scaler store whole 64-byte blocks, so a row
// whose bytes are not a multiple of 64 is overrun at its end.
constexpr std::size_t kWriteSlackBytes = 64;

}  // namespace

CGImagePtr CGImage::makeBlank(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    cairo_surface_t* surface = ownedSurface(width, height, 0);
    return surface ? adoptSurface(surface, width, height) : nullptr;
}

namespace {

std::uint64_t nextImageId() {
    static std::atomic<std::uint64_t> lastId{0};
    return ++lastId;
}

}  // namespace

CGImagePtr CGImage::adoptSurface(cairo_surface_t* surface, int width, int height) {
    auto image = createObject<CGImage>();
    if (!image) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    image->id_ = nextImageId();
    image->surface_ = surface;
    image->width_ = width;
    image->height_ = height;
    return image;
}

CGImagePtr CGImage::createDecodedWhenDrawn(int width, int height, std::function<CGImagePtr()> decode) {
    if (width <= 0 || height <= 0 || !decode || !bitmapSize(width, height, 0)) return nullptr;
    auto image = createObject<CGImage>();
    if (!image) return nullptr;
    image->id_ = nextImageId();
    image->width_ = width;
    image->height_ = height;
    image->decode_ = std::move(decode);
    return image;
}

cairo_surface_t* CGImage::decodeNow() const {
    std::call_once(decoded_, [this] {
        auto decoded = decode_ ? decode_() : nullptr;
        decode_ = nullptr;  // what it held (the encoded bytes) goes now
        cairo_surface_t* surface = nullptr;
        if (decoded && decoded->width() == width_ && decoded->height() == height_) {
            surface = cairo_surface_reference(decoded->surface());
        } else {
            // Cleared by Cairo; where memory is short it is Cairo's error
            // surface, which draws nothing, rather than no surface at all.
            surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
        }
        surface_.store(surface, std::memory_order_release);
    });
    return surface_.load(std::memory_order_acquire);
}

CGImagePtr CGImage::createWithSurface(cairo_surface_t* source) {
    if (!source || cairo_surface_status(source) != CAIRO_STATUS_SUCCESS) return nullptr;
    cairo_surface_flush(source);
    auto image = makeBlank(cairo_image_surface_get_width(source), cairo_image_surface_get_height(source));
    if (!image) return nullptr;
    cairo_t* cr = cairo_create(image->surface_);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(image->surface_);
    return image;
}

CGImagePtr CGImage::createWithARGB32(int width, int height, const std::uint8_t* pixels, int bytesPerRow) {
    auto image = makeBlank(width, height);
    if (!image || !pixels) return nullptr;
    unsigned char* target = cairo_image_surface_get_data(image->surface_);
    int stride = cairo_image_surface_get_stride(image->surface_);
    for (int y = 0; y < height; ++y) std::memcpy(target + y * stride, pixels + y * bytesPerRow, width * 4);
    cairo_surface_mark_dirty(image->surface_);
    return image;
}

CGImagePtr CGImage::createWithRGBA(int width, int height, const std::uint8_t* pixels, int bytesPerRow) {
    auto image = makeBlank(width, height);
    if (!image || !pixels) return nullptr;
    unsigned char* target = cairo_image_surface_get_data(image->surface_);
    int stride = cairo_image_surface_get_stride(image->surface_);
    for (int y = 0; y < height; ++y) {
        premultiplyRGBARow(pixels + static_cast<std::ptrdiff_t>(y) * bytesPerRow,
                           reinterpret_cast<std::uint32_t*>(target + static_cast<std::ptrdiff_t>(y) * stride), width);
    }
    cairo_surface_mark_dirty(image->surface_);
    return image;
}

CGImagePtr CGImage::createByWriting(int width, int height,
                                   const std::function<void(std::uint8_t* pixels, int bytesPerRow)>& write,
                                   const std::shared_ptr<PixelMemoryPool>& pool) {
    CGImagePtr image;
    if (width > 0 && height > 0) {
        cairo_surface_t* surface = pool ? pooledSurface(width, height, kWriteSlackBytes, pool)
                                        : ownedSurface(width, height, kWriteSlackBytes);
        if (surface) image = adoptSurface(surface, width, height);
    }
    if (!image) return nullptr;
    write(cairo_image_surface_get_data(image->surface_), cairo_image_surface_get_stride(image->surface_));
    cairo_surface_mark_dirty(image->surface_);
    return image;
}

CGPixel CGImage::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    cairo_surface_t* pixels = surface();
    const unsigned char* data = cairo_image_surface_get_data(pixels);
    if (!data) return {};
    int stride = cairo_image_surface_get_stride(pixels);
    std::uint32_t value = reinterpret_cast<const std::uint32_t*>(data + y * stride)[x];
    CGPixel pixel;
    pixel.alpha = value >> 24;
    if (pixel.alpha == 0) return pixel;
    auto unpremultiply = [&](std::uint32_t c) {
        return static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (c * 255 + pixel.alpha / 2) / pixel.alpha));
    };
    pixel.red = unpremultiply((value >> 16) & 0xFF);
    pixel.green = unpremultiply((value >> 8) & 0xFF);
    pixel.blue = unpremultiply(value & 0xFF);
    return pixel;
}

CGImagePtr CGImage::imageInRect(CGRect pixelRect) const {
    CGRect whole = CGRectMake(0, 0, width_, height_);
    CGRect part = CGRectIntegral(CGRectIntersection(CGRectStandardize(pixelRect), whole));
    if (CGRectIsNull(part) || CGRectIsEmpty(part)) return nullptr;
    int x = static_cast<int>(part.origin.x), y = static_cast<int>(part.origin.y);
    int width = static_cast<int>(part.size.width), height = static_cast<int>(part.size.height);
    cairo_surface_t* pixels = surface();
    const unsigned char* data = cairo_image_surface_get_data(pixels);
    if (!data) return nullptr;
    int stride = cairo_image_surface_get_stride(pixels);
    return createWithARGB32(width, height, data + y * stride + x * 4, stride);
}
