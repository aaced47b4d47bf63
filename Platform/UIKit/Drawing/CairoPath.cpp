/*
 * Replays path elements in order as the matching Cairo calls, each transformed by the context's
 * matrix at that moment; the skip counts elements, not points, and one past the end adds nothing.
 */
#include "CairoPath.h"

void appendPathToCairo(cairo_t* cr, const CGPath& path, std::size_t skip) {
    const auto& elements = path.elements();
    for (std::size_t i = skip; i < elements.size(); ++i) {
        const auto& element = elements[i];
        const CGPoint* p = element.points;
        switch (element.type) {
        case CGPathElement::MoveToPoint: cairo_move_to(cr, p[0].x, p[0].y); break;
        case CGPathElement::AddLineToPoint: cairo_line_to(cr, p[0].x, p[0].y); break;
        case CGPathElement::AddCurveToPoint: cairo_curve_to(cr, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y); break;
        case CGPathElement::CloseSubpath: cairo_close_path(cr); break;
        }
    }
}
