#include "ImageCodec.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>

#include "CairoResample.h"
#include "JpegScaledDecoder.h"
#include "PngRowDecoder.h"

namespace {

void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// Straight-alpha RGBA rows of an image (components unpremultiplied).
std::vector<std::uint8_t> straightRGBA(const CGImage& image) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(image.width()) * image.height() * 4);
    std::size_t i = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            CGPixel pixel = image.pixelAt(x, y);
            pixels[i++] = pixel.red;
            pixels[i++] = pixel.green;
            pixels[i++] = pixel.blue;
            pixels[i++] = pixel.alpha;
        }
    }
    return pixels;
}

// stb grows its buffer for a PNG's compressed data to the length each of
// its chunks claims before reading it, so a few dozen bytes that claim a
// chunk of a gigabyte make it ask for that much. A chunk running past the
// end of the file could not be read anyway: such a file is refused first.
bool pngChunksInside(const std::vector<std::uint8_t>& data) {
    constexpr std::size_t kSignature = 8, kHead = 8, kCrc = 4;
    std::size_t at = kSignature;
    while (at + kHead <= data.size()) {
        const std::size_t length = (std::size_t{data[at]} << 24) | (std::size_t{data[at + 1]} << 16) |
                                   (std::size_t{data[at + 2]} << 8) | std::size_t{data[at + 3]};
        if (length > data.size() - at - kHead) return false;
        if (std::memcmp(&data[at + 4], "IEND", 4) == 0) return true;
        at += kHead + length + kCrc;
    }
    return true;  // cut at a chunk's edge: stb finds nothing to read
}

bool fitsInInt(const std::vector<std::uint8_t>& data) {
    return !data.empty() && data.size() <= static_cast<std::size_t>(INT_MAX);
}

// `image` resampled to exactly `width` x `height` pixels.
CGImagePtr resampled(const CGImage& image, int width, int height) {
    if (image.width() == width && image.height() == height) return nullptr;
    return CGImage::createByWriting(width, height, [&](std::uint8_t* pixels, int bytesPerRow) {
        cairo_surface_t* target =
            cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, width, height, bytesPerRow);
        cairo_t* cr = cairo_create(target);
        cairo_scale(cr, static_cast<double>(width) / image.width(), static_cast<double>(height) / image.height());
        paintResampled(cr, image.surface());
        cairo_destroy(cr);
        cairo_surface_flush(target);
        cairo_surface_destroy(target);
    });
}

}  // namespace

namespace ImageCodec {

CGImagePtr decode(const std::vector<std::uint8_t>& data) {
    // A header may promise far more pixels than any picture here has;
    // such a file is refused before anything is allocated.
    auto size = pixelSize(data);
    if (!size || size->width * size->height > kMaximumPixels) return nullptr;
    if (size->width * size->height >= PngRowDecoder::kSmallestPixels) {
        if (auto image = PngRowDecoder::decode(data.data(), data.size())) return image;
    }
    if (PngRowDecoder::isPng(data.data(), data.size()) && !pngChunksInside(data)) return nullptr;
    int width = 0, height = 0, channels = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(data.data(), static_cast<int>(data.size()), &width, &height, &channels, 4),
        stbi_image_free);
    if (!pixels) return nullptr;
    return CGImage::createWithRGBA(width, height, pixels.get(), width * 4);
}

CGImagePtr decodeWhenDrawn(std::vector<std::uint8_t> data) {
    auto size = pixelSize(data);
    if (!size || size->width * size->height > kMaximumPixels) return nullptr;
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(data));
    return CGImage::createDecodedWhenDrawn(static_cast<int>(size->width), static_cast<int>(size->height),
                                           [bytes] { return decode(*bytes); });
}

CGSize coveringSize(CGSize source, int width, int height) {
    if (source.width <= 0 || source.height <= 0 || width <= 0 || height <= 0) return source;
    double scale = std::max(width / source.width, height / source.height);
    if (scale >= 1) return source;
    // Rounding keeps the covered side exact; the other side, scaled by at
    // least its own ratio, rounds to no less than the place.
    return {std::clamp(std::round(source.width * scale), 1.0, source.width),
            std::clamp(std::round(source.height * scale), 1.0, source.height)};
}

CGImagePtr decodeToCover(const std::vector<std::uint8_t>& data, int width, int height) {
    auto size = pixelSize(data);
    if (!size || size->width * size->height > kMaximumPixels) return nullptr;
    CGSize wanted = coveringSize(*size, width, height);
    const int wantedWidth = static_cast<int>(wanted.width), wantedHeight = static_cast<int>(wanted.height);
    CGImagePtr image;
    const bool smaller = wanted.width < size->width || wanted.height < size->height;
    if (smaller && JpegScaledDecoder::isJpeg(data.data(), data.size())) {
        image = JpegScaledDecoder::decode(data.data(), data.size(), wantedWidth, wantedHeight, kMaximumPixels);
    }
    if (!image) image = decode(data);  // other kinds, and what libjpeg cannot read as colour
    if (!image) return nullptr;
    auto exact = resampled(*image, wantedWidth, wantedHeight);
    return exact ? exact : image;
}

std::optional<CGSize> pixelSize(const std::vector<std::uint8_t>& data) {
    if (!fitsInInt(data)) return std::nullopt;
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(data.data(), static_cast<int>(data.size()), &width, &height, &channels)) {
        return std::nullopt;
    }
    if (width <= 0 || height <= 0) return std::nullopt;
    return CGSize{static_cast<double>(width), static_cast<double>(height)};
}

std::vector<std::uint8_t> encodePNG(const CGImage& image) {
    std::vector<std::uint8_t> out;
    auto pixels = straightRGBA(image);
    stbi_write_png_to_func(appendBytes, &out, image.width(), image.height(), 4, pixels.data(), image.width() * 4);
    return out;
}

std::vector<std::uint8_t> encodeJPEG(const CGImage& image, double quality) {
    std::vector<std::uint8_t> out;
    // Premultiplied components: what shows over black.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(image.width()) * image.height() * 3);
    std::size_t i = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            CGPixel pixel = image.pixelAt(x, y);
            pixels[i++] = static_cast<std::uint8_t>((pixel.red * pixel.alpha + 127) / 255);
            pixels[i++] = static_cast<std::uint8_t>((pixel.green * pixel.alpha + 127) / 255);
            pixels[i++] = static_cast<std::uint8_t>((pixel.blue * pixel.alpha + 127) / 255);
        }
    }
    int stbQuality = std::clamp(static_cast<int>(std::lround(quality * 100)), 1, 100);
    stbi_write_jpg_to_func(appendBytes, &out, image.width(), image.height(), 3, pixels.data(), stbQuality);
    return out;
}

}  // namespace ImageCodec
