/*
 * Borrows the bytes of a picture's cairo surface without copying them, and has new pictures filled
 * in place by a callback, on memory from the graph's pool.
 */
#include "FramePixels.h"

#include "FrameProcessing.h"

FramePixels pixelsOf(const CGImage& image) {
    cairo_surface_t* surface = image.surface();
    return FramePixels{cairo_image_surface_get_data(surface), image.width(), image.height(),
                       cairo_image_surface_get_stride(surface)};
}

CGImagePtr makeFrameImage(int width, int height,
                          const std::function<void(std::uint8_t* pixels, int bytesPerRow)>& write) {
    return CGImage::createByWriting(width, height, write, FrameProcessing::framePool());
}
