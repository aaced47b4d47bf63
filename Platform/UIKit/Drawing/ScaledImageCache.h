#pragma once
// Pictures shown at a size other than their own are resampled once for the
// device pixels they cover and kept, so later frames copy pixels instead of
// filtering the whole picture again. Copies are found by picture, scale and
// sub-pixel place (a picture moved by whole pixels reuses its copy; the
// drawing context puts pictures on whole pixels, so one copy serves every
// place) and dropped, least recently used first, beyond a memory limit. A copy is
// kept the second time it is asked for at a place: a picture drawn only
// once (a video frame) is not worth the memory. Thread-safe.
#include <cairo.h>

#include <cstddef>

#include "CGImage.h"

namespace ScaledImageCache {

inline constexpr std::size_t kDefaultMemoryLimit = 48u << 20;

struct DevicePlace {
    cairo_matrix_t imageToDevice;  // image pixels to device pixels
    int x = 0, y = 0, width = 0, height = 0;  // the device pixels covered
};

// The picture resampled (Cairo's good filter, edges padded) onto the
// pixels of `place`, a reference the caller gives back with `release`;
// null where the picture is drawn as it is: it already lands pixel for
// pixel, the transform turns or mirrors it, or the copy would be too large.
cairo_surface_t* resampled(const CGImage& image, const DevicePlace& place);
// Gives back a copy from `resampled`; one that was not kept serves the next
// copy of its size, so a picture drawn once allocates nothing.
void release(cairo_surface_t* copy);

void setMemoryLimit(std::size_t bytes);
std::size_t memoryUsed();
void clear();

}  // namespace ScaledImageCache
