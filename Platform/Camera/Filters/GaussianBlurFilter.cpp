/*
 * Blurs a frame by copying it into the output and running the box blur there in place. The radius
 * is an atomic, so it can be set while frames are rendered. The same test, blurs, decides both
 * whether renderFrame does any work and which input size is asked for, so the two agree for a
 * given radius.
 */
#include "GaussianBlurFilter.h"

#include <cmath>
#include <cstring>

#include "BoxBlur.h"
#include "FramePixels.h"

void GaussianBlurFilter::setBlurRadiusInPixels(double radius) {
    radius_ = std::isfinite(radius) && radius > 0 ? radius : 0;
}

namespace {

// Whether a blur of `radius` changes a picture: a box of one pixel does not.
bool blurs(double radius) {
    return radius > 0 && BoxBlur::boxSizeForRadius(radius) > 1;
}

}  // namespace

CGSize GaussianBlurFilter::usefulInputSize(CGSize offered, int) const {
    return blurs(radius_.load()) ? offered : usefulSizeForTargets(offered);
}

CGImagePtr GaussianBlurFilter::renderFrame(const std::vector<CGImagePtr>& inputs) {
    const CGImagePtr& input = inputs.front();
    // Read once, so the test and the blur below use the same value even if the setter runs in
    // between.
    double radius = radius_.load();
    if (!blurs(radius)) return input;
    FramePixels source = pixelsOf(*input);
    return makeFrameImage(source.width, source.height, [&](std::uint8_t* pixels, int bytesPerRow) {
        for (int y = 0; y < source.height; ++y) {
            std::memcpy(pixels + static_cast<std::ptrdiff_t>(y) * bytesPerRow, source.row(y),
                        static_cast<std::size_t>(source.width) * 4);
        }
        // The surface only borrows the output's memory; destroying it leaves the pixels in place.
        cairo_surface_t* surface =
            cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, source.width, source.height, bytesPerRow);
        BoxBlur::blurSurface(surface, radius);
        cairo_surface_destroy(surface);
    });
}
