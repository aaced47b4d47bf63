#pragma once
// The box passes of BoxBlurLanes sixteen 16-bit lanes at a time (AVX2),
// for processors that have them: the same arithmetic and the same bytes.
// Built for any x86 processor and chosen while running.
#include <cstdint>

namespace BoxBlurWideLanes {

// Whether this processor has the wide lanes.
bool available();

// Three passes along the rows and down the columns of an ARGB32 surface's
// pixels, in place, for boxes of 2 to 255 samples. Only where available().
void blurThreeTimes(std::uint8_t* data, int width, int height, int stride, int size);

}  // namespace BoxBlurWideLanes
