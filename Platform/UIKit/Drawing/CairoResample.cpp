/*
 * Extend and filter belong to the source pattern, so they are set after the picture becomes
 * source.
 */
#include "CairoResample.h"

void paintResampled(cairo_t* cr, cairo_surface_t* picture) {
    cairo_set_source_surface(cr, picture, 0, 0);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
}
