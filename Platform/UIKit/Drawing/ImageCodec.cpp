#include "ImageCodec.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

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

bool fitsInInt(const std::vector<std::uint8_t>& data) {
    return !data.empty() && data.size() <= static_cast<std::size_t>(INT_MAX);
}

}  // namespace

namespace ImageCodec {

CGImagePtr decode(const std::vector<std::uint8_t>& data) {
    // A header may promise far more pixels than any picture here has;
    // such a file is refused before anything is allocated.
    auto size = pixelSize(data);
    if (!size || size->width * size->height > kMaximumPixels) return nullptr;
    int width = 0, height = 0, channels = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(data.data(), static_cast<int>(data.size()), &width, &height, &channels, 4),
        stbi_image_free);
    if (!pixels) return nullptr;
    return CGImage::createWithRGBA(width, height, pixels.get(), width * 4);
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
