#pragma once
// One picture moving through the frame graph: a bitmap and the moment it
// was taken, in seconds of its source's clock (the camera's monotonic
// clock, a movie's own timeline).
//
// The bitmap is a CGImage: premultiplied ARGB32 in native byte order, which
// on the little-endian machines we run on is B, G, R, A in memory (BGRA).
// A frame is never written once it has been delivered, so one picture can
// go to several targets and queues at once.
#include <bit>

#include "CGImage.h"

static_assert(std::endian::native == std::endian::little, "frames are BGRA in memory");

struct VideoFrame {
    CGImagePtr image;
    double time = 0;
};
