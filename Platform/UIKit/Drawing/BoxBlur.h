#pragma once
// A Gaussian-looking blur made of three box blurs, in place, on Cairo image
// surfaces (ARGB32 premultiplied, or A8). Shared by image effects, layer
// shadows and the blur view.
#include <cairo.h>

namespace BoxBlur {

// The side of the box that, three times over, approximates a Gaussian of
// this radius in pixels.
int boxSizeForRadius(double radiusInPixels);

// Blurs the whole surface; edges repeat their outermost pixels.
void blurSurface(cairo_surface_t* surface, double radiusInPixels);

}  // namespace BoxBlur
