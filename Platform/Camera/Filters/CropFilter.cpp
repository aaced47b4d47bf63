/*
 * Copies a rectangle of the input into a smaller frame. The region is stored in fractions and
 * turned into whole pixels for each frame by pixelRect, so one setting serves pictures of any
 * size. The mutex covers only the stored region; renderFrame takes a copy and works without the
 * lock.
 */
#include "CropFilter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "FramePixels.h"

std::shared_ptr<CropFilter> CropFilter::createWithCropRegion(CGRect region) {
    auto filter = create();
    if (filter) filter->setCropRegion(region);
    return filter;
}

CGRect CropFilter::cropRegion() const {
    std::lock_guard lock(mutex_);
    return region_;
}

void CropFilter::setCropRegion(CGRect region) {
    double x0 = std::clamp(region.origin.x, 0.0, 1.0), y0 = std::clamp(region.origin.y, 0.0, 1.0);
    // The far edge is clamped by itself, not the width: x = -0.25 with width 0.5 becomes 0 to
    // 0.25.
    double x1 = std::clamp(region.origin.x + region.size.width, 0.0, 1.0);
    double y1 = std::clamp(region.origin.y + region.size.height, 0.0, 1.0);
    if (!(x1 > x0 && y1 > y0)) return;  // also NaN
    std::lock_guard lock(mutex_);
    region_ = CGRectMake(x0, y0, x1 - x0, y1 - y0);
}

CGRect CropFilter::pixelRect(CGRect region, int width, int height) {
    // Edges are rounded, not sizes: 0.25 to 0.75 of 5 pixels gives edges 1 and 4, so 3 pixels.
    auto edge = [](double fraction, int side) {
        return std::clamp(static_cast<int>(std::lround(fraction * side)), 0, side);
    };
    // Keeps at least one pixel inside the picture, provided its sides are at least 1: a left edge
    // at 0.999 of 100 rounds to 100, is pulled back to 99, and the right edge becomes 100.
    int x0 = std::min(edge(region.origin.x, width), width - 1);
    int y0 = std::min(edge(region.origin.y, height), height - 1);
    int x1 = std::max(edge(region.origin.x + region.size.width, width), x0 + 1);
    int y1 = std::max(edge(region.origin.y + region.size.height, height), y0 + 1);
    return CGRectMake(x0, y0, x1 - x0, y1 - y0);
}

CGImagePtr CropFilter::renderFrame(const std::vector<CGImagePtr>& inputs) {
    const CGImagePtr& input = inputs.front();
    CGRect rect = pixelRect(cropRegion(), input->width(), input->height());
    int x = static_cast<int>(rect.origin.x), y = static_cast<int>(rect.origin.y);
    int width = static_cast<int>(rect.size.width), height = static_cast<int>(rect.size.height);
    // Full size in both directions implies an origin of 0, 0, so the input can stand in for the
    // result.
    if (width == input->width() && height == input->height()) return input;
    FramePixels source = pixelsOf(*input);
    return makeFrameImage(width, height, [&](std::uint8_t* pixels, int bytesPerRow) {
        for (int row = 0; row < height; ++row) {
            std::memcpy(pixels + static_cast<std::ptrdiff_t>(row) * bytesPerRow, source.row(y + row) + x * 4,
                        static_cast<std::size_t>(width) * 4);
        }
    });
}
