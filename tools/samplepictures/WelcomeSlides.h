#pragma once
// The stand-in of the app's guide video, the first thing a new user sees:
// a few captioned slides in the app's colours, each moving in after the
// one before, as an app's welcome reads. Drawn with Cairo, the same on
// every run; the real video comes with deployment.
#include <cairo.h>

#include <cstdint>

namespace SamplePictures {

inline constexpr int kWelcomeSlides = 3;
// The ground's colours from top to bottom, around the app's accent.
inline constexpr std::uint32_t kWelcomeTop = 0xEE5A48;
inline constexpr std::uint32_t kWelcomeBottom = 0xC4352D;

// The welcome at `seconds` into a video of `duration` seconds, on a
// `width` x `height` picture: the slides take turns, each the same time.
void drawWelcome(cairo_t* cr, double width, double height, double seconds, double duration);

// The same on `width` x `height` pixels as 0xAARRGGBB words, rows
// `stride` bytes apart (Cairo's ARGB32), as a video's pictures are painted.
void paintWelcome(std::uint32_t* pixels, int width, int height, int stride, double seconds, double duration);

}  // namespace SamplePictures
