/*
 * Paints two-colour pictures straight into pixel memory, and lets a camera installed for the image
 * picker return a new one for each shot while counting them.
 */
#include "TestPictures.h"

#include <algorithm>
#include <cstdint>

namespace TestPictures {

CGImagePtr centreSquarePicture(int width, int height, CGPixel centre, CGPixel ends) {
    int side = std::min(width, height);
    // For 480 x 640 the side is 480, left 0 and top 80, so rows 80 to 559 hold the centre colour.
    int left = (width - side) / 2;
    int top = (height - side) / 2;
    return CGImage::createByWriting(width, height, [&](std::uint8_t* pixels, int bytesPerRow) {
        for (int y = 0; y < height; ++y) {
            // Rows are found by bytesPerRow, since a row may be longer than its pixels.
            auto* row = reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * bytesPerRow);
            for (int x = 0; x < width; ++x) {
                bool inside = x >= left && x < left + side && y >= top && y < top + side;
                const CGPixel& colour = inside ? centre : ends;
                // Alpha is always opaque; the colours' own alpha is ignored.
                row[x] = 0xFF000000u | (std::uint32_t(colour.red) << 16) | (std::uint32_t(colour.green) << 8) |
                         colour.blue;
            }
        }
    });
}

}  // namespace TestPictures

std::shared_ptr<TestCamera> TestCamera::install(int width, int height) {
    auto camera = std::make_shared<TestCamera>(width, height);
    ImagePickerCamera::install(camera);
    return camera;
}

CGImagePtr TestCamera::takePicture() {
    ++picturesTaken_;
    return TestPictures::centreSquarePicture(width_, height_, kCentre, kEnds);
}
