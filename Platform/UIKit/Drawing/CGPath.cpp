/*
 * Builds vector outlines as a list of move, line, cubic curve and close elements, and answers
 * questions about them. Richer shapes are reduced to those four kinds: quadratic curves and arcs
 * become cubics, and an ellipse is a rounded rectangle whose corners meet. The adding calls share
 * the current point, where the next segment starts, and the start of the open subpath, where
 * closing returns to; both must stay in step with the list. Bounds and equality are worked out
 * from the list itself, while the hit test replays it into Cairo.
 */
#include "CGPath.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "CairoPath.h"

void CGPath::moveToPoint(CGPoint point) {
    CGPathElement element;
    element.type = CGPathElement::MoveToPoint;
    element.points[0] = point;
    elements_.push_back(element);
    current_ = subpathStart_ = point;
}

// On an empty path there is nothing to draw from, so the line becomes a move and only sets the
// start.
void CGPath::addLineToPoint(CGPoint point) {
    if (elements_.empty()) return moveToPoint(point);
    CGPathElement element;
    element.type = CGPathElement::AddLineToPoint;
    element.points[0] = point;
    elements_.push_back(element);
    current_ = point;
}

// A quadratic equals the cubic whose control points lie two thirds of the way from each end to the
// single control. From (0,0) with control (3,3) to (6,0), they are (2,2) and (4,2).
void CGPath::addQuadCurveToPoint(CGPoint control, CGPoint end) {
    CGPoint start = current_;
    addCurveToPoint({start.x + 2.0 / 3 * (control.x - start.x), start.y + 2.0 / 3 * (control.y - start.y)},
                    {end.x + 2.0 / 3 * (control.x - end.x), end.y + 2.0 / 3 * (control.y - end.y)}, end);
}

void CGPath::addCurveToPoint(CGPoint control1, CGPoint control2, CGPoint end) {
    // An empty path starts at the first control point, so the curve has a start.
    if (elements_.empty()) moveToPoint(control1);
    CGPathElement element;
    element.type = CGPathElement::AddCurveToPoint;
    element.points[0] = control1;
    element.points[1] = control2;
    element.points[2] = end;
    elements_.push_back(element);
    current_ = end;
}

void CGPath::addArc(CGPoint center, double radius, double startAngle, double endAngle, bool clockwise) {
    // y grows downwards, so "clockwise" on screen is the direction of growing angles.
    double sweep = endAngle - startAngle;
    if (clockwise) {
        while (sweep < 0) sweep += 2 * M_PI;
        // Tests the original difference, because the loop may already have reduced a whole turn to
        // nothing: from 2π to 0 the sweep is 0 by now, yet a full circle is drawn. Larger
        // differences are cut to one turn.
        if (std::fabs(endAngle - startAngle) >= 2 * M_PI) sweep = 2 * M_PI;
    } else {
        while (sweep > 0) sweep -= 2 * M_PI;
        if (std::fabs(endAngle - startAngle) >= 2 * M_PI) sweep = -2 * M_PI;
    }
    CGPoint start{center.x + radius * std::cos(startAngle), center.y + radius * std::sin(startAngle)};
    // An arc added to an existing path is joined to it by a straight line.
    if (elements_.empty()) moveToPoint(start);
    else addLineToPoint(start);
    // One cubic spans at most a quarter turn, which keeps the error small. A sweep of 3π/2 gives 3
    // pieces; the 1e-9 stops rounding noise from making it 4. A zero sweep still gets one piece,
    // so the division below is defined.
    int segments = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / (M_PI / 2) - 1e-9)));
    double step = sweep / segments;
    // Control arm length as a fraction of the radius, about 0.5523 for a quarter turn. It takes
    // the sign of the step, so the same formulas serve both directions.
    double k = 4.0 / 3 * std::tan(step / 4);
    double angle = startAngle;
    for (int i = 0; i < segments; ++i) {
        double next = angle + step;
        double c0 = std::cos(angle), s0 = std::sin(angle), c1 = std::cos(next), s1 = std::sin(next);
        addCurveToPoint({center.x + radius * (c0 - k * s0), center.y + radius * (s0 + k * c0)},
                        {center.x + radius * (c1 + k * s1), center.y + radius * (s1 - k * c1)},
                        {center.x + radius * c1, center.y + radius * s1});
        angle = next;
    }
}

void CGPath::addRect(CGRect rect) {
    rect = CGRectStandardize(rect);
    moveToPoint(rect.origin);
    addLineToPoint({CGRectGetMaxX(rect), rect.origin.y});
    addLineToPoint({CGRectGetMaxX(rect), CGRectGetMaxY(rect)});
    addLineToPoint({rect.origin.x, CGRectGetMaxY(rect)});
    closeSubpath();
}

void CGPath::addRoundedRect(CGRect rect, double cornerWidth, double cornerHeight) {
    rect = CGRectStandardize(rect);
    // Each radius is limited on its own axis: a 100 by 20 rectangle with radii of 30 gets corners
    // 30 wide and 10 high.
    double rx = std::clamp(cornerWidth, 0.0, rect.size.width / 2);
    double ry = std::clamp(cornerHeight, 0.0, rect.size.height / 2);
    if (rx <= 0 || ry <= 0) return addRect(rect);
    double minX = rect.origin.x, minY = rect.origin.y, maxX = CGRectGetMaxX(rect), maxY = CGRectGetMaxY(rect);
    constexpr double k = 0.5522847498307936;  // cubic approximation of a quarter circle
    moveToPoint({minX + rx, minY});
    addLineToPoint({maxX - rx, minY});
    addCurveToPoint({maxX - rx + k * rx, minY}, {maxX, minY + ry - k * ry}, {maxX, minY + ry});
    addLineToPoint({maxX, maxY - ry});
    addCurveToPoint({maxX, maxY - ry + k * ry}, {maxX - rx + k * rx, maxY}, {maxX - rx, maxY});
    addLineToPoint({minX + rx, maxY});
    addCurveToPoint({minX + rx - k * rx, maxY}, {minX, maxY - ry + k * ry}, {minX, maxY - ry});
    addLineToPoint({minX, minY + ry});
    addCurveToPoint({minX, minY + ry - k * ry}, {minX + rx - k * rx, minY}, {minX + rx, minY});
    closeSubpath();
}

void CGPath::addEllipseInRect(CGRect rect) {
    rect = CGRectStandardize(rect);
    // Without this, zero radii would make addRoundedRect fall back to a plain rectangle.
    if (rect.size.width <= 0 || rect.size.height <= 0) return;
    addRoundedRect(rect, rect.size.width / 2, rect.size.height / 2);
}

void CGPath::addPath(const CGPath& other, CGAffineTransform transform) {
    for (auto element : other.elements_) {
        for (auto& point : element.points) point = CGPointApplyAffineTransform(point, transform);
        elements_.push_back(element);
    }
    // Drawing continues from where the added path ended; an empty one leaves the current point
    // alone.
    if (!other.elements_.empty()) {
        current_ = CGPointApplyAffineTransform(other.current_, transform);
        subpathStart_ = CGPointApplyAffineTransform(other.subpathStart_, transform);
    }
}

void CGPath::closeSubpath() {
    if (elements_.empty()) return;
    CGPathElement element;
    element.type = CGPathElement::CloseSubpath;
    elements_.push_back(element);
    // A segment added after closing starts from the subpath's first point.
    current_ = subpathStart_;
}

// Covers control points too, so the box can be larger than the curve: for control points (2,2) and
// (4,2) between (0,0) and (6,0) it is 2 high, though the curve reaches only 1.5.
CGRect CGPath::boundingBox() const {
    if (elements_.empty()) return CGRectNull;
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (const auto& element : elements_) {
        int count = element.type == CGPathElement::AddCurveToPoint ? 3
                    : element.type == CGPathElement::CloseSubpath   ? 0
                                                                     : 1;
        for (int i = 0; i < count; ++i) {
            minX = std::min(minX, element.points[i].x);
            minY = std::min(minY, element.points[i].y);
            maxX = std::max(maxX, element.points[i].x);
            maxY = std::max(maxY, element.points[i].y);
        }
    }
    return CGRectMake(minX, minY, maxX - minX, maxY - minY);
}

bool CGPath::containsPoint(CGPoint point, bool evenOdd) const {
    // The surface only gives Cairo a context to work in; cairo_in_fill ignores its size, so points
    // outside the single pixel are tested correctly.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(surface);
    appendPathToCairo(cr, *this);
    cairo_set_fill_rule(cr, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    bool inside = cairo_in_fill(cr, point.x, point.y);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return inside;
}

void CGPath::applyTransform(CGAffineTransform transform) {
    for (auto& element : elements_) {
        for (auto& point : element.points) point = CGPointApplyAffineTransform(point, transform);
    }
    // The tracked points move with the elements, so later segments join the transformed outline.
    current_ = CGPointApplyAffineTransform(current_, transform);
    subpathStart_ = CGPointApplyAffineTransform(subpathStart_, transform);
}

// Compares element by element with exact coordinates, so the same shape begun at another corner is
// not equal.
bool CGPath::operator==(const CGPath& other) const {
    if (elements_.size() != other.elements_.size()) return false;
    for (std::size_t i = 0; i < elements_.size(); ++i) {
        const auto& a = elements_[i];
        const auto& b = other.elements_[i];
        if (a.type != b.type) return false;
        for (int p = 0; p < 3; ++p) {
            if (!(a.points[p] == b.points[p])) return false;
        }
    }
    return true;
}

CGPath CGPath::pathWithRect(CGRect rect) {
    CGPath path;
    path.addRect(rect);
    return path;
}

CGPath CGPath::pathWithRoundedRect(CGRect rect, double cornerRadius) {
    CGPath path;
    path.addRoundedRect(rect, cornerRadius, cornerRadius);
    return path;
}

CGPath CGPath::pathWithEllipseInRect(CGRect rect) {
    CGPath path;
    path.addEllipseInRect(rect);
    return path;
}
