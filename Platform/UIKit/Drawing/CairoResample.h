#pragma once
// A picture resampled onto new pixels: painted through the context's
// transform with Cairo's good filter, its edges padded (no dark fringe),
// replacing what the target held. What the resampled-copy cache and the
// decoder's scaling share, so both give the same pixels.
#include <cairo.h>

void paintResampled(cairo_t* cr, cairo_surface_t* picture);
