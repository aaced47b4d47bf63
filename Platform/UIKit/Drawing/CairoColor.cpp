/*
 * Sets a context's source from a colour, with a missing pattern picture becoming fully transparent
 * black so that stale paint is not reused.
 */
#include "CairoColor.h"

#include "UIImage.h"

void setCairoSource(cairo_t* cr, const UIColor& color, double alpha) {
    if (color.model() == UIColor::Model::Pattern) {
        const auto& image = color.patternImage();
        if (!image || !image->cgImage()) {
            cairo_set_source_rgba(cr, 0, 0, 0, 0);
            return;
        }
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(image->cgImage()->surface());
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
        cairo_matrix_t matrix;
        // The pattern matrix maps user space to image pixels: at scale 2, user x 10 reads pixel
        // 20.
        cairo_matrix_init_scale(&matrix, image->scale(), image->scale());
        cairo_pattern_set_matrix(pattern, &matrix);
        cairo_set_source(cr, pattern);
        // cairo_set_source holds its own reference, so this drops only ours.
        cairo_pattern_destroy(pattern);
        return;
    }
    auto c = color.components();
    cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha * alpha);
}

bool isVisibleColor(const UIColorPtr& color) {
    return color && (color->model() == UIColor::Model::Pattern || color->alpha() > 0);
}
