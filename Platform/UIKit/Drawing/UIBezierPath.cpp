/*
 * Builds bezier paths from shapes and draws them into the thread's current context. Most factories
 * make a CGPath and wrap it through bezierPathWithCGPath. Filling, stroking and clipping do
 * nothing when there is no current context. Filling and stroking bracket their changes with a
 * saved graphics state, while clipping leaves its change in place for the drawing that follows.
 */
#include "UIBezierPath.h"

#include <algorithm>
#include <cmath>

#include "UIGraphics.h"

UIBezierPathPtr UIBezierPath::bezierPath() {
    return createObject<UIBezierPath>();
}

UIBezierPathPtr UIBezierPath::bezierPathWithRect(CGRect rect) {
    return bezierPathWithCGPath(CGPath::pathWithRect(rect));
}

UIBezierPathPtr UIBezierPath::bezierPathWithOvalInRect(CGRect rect) {
    return bezierPathWithCGPath(CGPath::pathWithEllipseInRect(rect));
}

UIBezierPathPtr UIBezierPath::bezierPathWithRoundedRect(CGRect rect, double cornerRadius) {
    return bezierPathWithCGPath(CGPath::pathWithRoundedRect(rect, cornerRadius));
}

UIBezierPathPtr UIBezierPath::bezierPathWithRoundedRectByRoundingCorners(CGRect rect, uint64_t corners,
                                                                          CGSize cornerRadii) {
    // Standardizing makes width and height non-negative, which std::clamp needs so that its upper
    // bound is not below 0.
    rect = CGRectStandardize(rect);
    // Half a side is the most a radius can take: on a width of 100, a radius of 80 becomes 50, so
    // neighbouring curves meet in the middle instead of overlapping.
    double rx = std::clamp(cornerRadii.width, 0.0, rect.size.width / 2);
    double ry = std::clamp(cornerRadii.height, 0.0, rect.size.height / 2);
    auto radius = [&](uint64_t corner) { return (corners & corner) ? CGSize{rx, ry} : CGSize{0, 0}; };
    CGSize tl = radius(UIRectCornerTopLeft), tr = radius(UIRectCornerTopRight);
    CGSize br = radius(UIRectCornerBottomRight), bl = radius(UIRectCornerBottomLeft);
    double minX = rect.origin.x, minY = rect.origin.y, maxX = CGRectGetMaxX(rect), maxY = CGRectGetMaxY(rect);
    // Handle length as a fraction of the radius with which one cubic curve closely follows a
    // quarter ellipse. For a radius of 10 and maxX = 100, the first top right control point lies
    // at x = 100 - 10 * 0.4477, about 95.52.
    constexpr double k = 0.5522847498307936;
    CGPath path;
    // Starts after the top left corner and runs along the top edge, right, bottom and left. A
    // corner not chosen has radius 0, so its two lines meet in the corner point and no curve is
    // added.
    path.moveToPoint({minX + tl.width, minY});
    path.addLineToPoint({maxX - tr.width, minY});
    if (tr.width > 0)
        path.addCurveToPoint({maxX - tr.width * (1 - k), minY}, {maxX, minY + tr.height * (1 - k)}, {maxX, minY + tr.height});
    path.addLineToPoint({maxX, maxY - br.height});
    if (br.width > 0)
        path.addCurveToPoint({maxX, maxY - br.height * (1 - k)}, {maxX - br.width * (1 - k), maxY}, {maxX - br.width, maxY});
    path.addLineToPoint({minX + bl.width, maxY});
    if (bl.width > 0)
        path.addCurveToPoint({minX + bl.width * (1 - k), maxY}, {minX, maxY - bl.height * (1 - k)}, {minX, maxY - bl.height});
    path.addLineToPoint({minX, minY + tl.height});
    if (tl.width > 0)
        path.addCurveToPoint({minX, minY + tl.height * (1 - k)}, {minX + tl.width * (1 - k), minY}, {minX + tl.width, minY});
    // Closing gives the start point a line join instead of two line ends when the path is stroked.
    path.closeSubpath();
    return bezierPathWithCGPath(path);
}

UIBezierPathPtr UIBezierPath::bezierPathWithArcCenter(CGPoint center, double radius, double startAngle,
                                                      double endAngle, bool clockwise) {
    auto path = bezierPath();
    path->addArcWithCenter(center, radius, startAngle, endAngle, clockwise);
    return path;
}

// Takes over the outline alone; line width, cap, join and dash keep the class defaults.
UIBezierPathPtr UIBezierPath::bezierPathWithCGPath(const CGPath& cgPath) {
    auto path = bezierPath();
    path->path_ = cgPath;
    return path;
}

void UIBezierPath::setLineDash(const std::vector<double>& pattern, double phase) {
    dash_ = pattern;
    dashPhase_ = phase;
}

// Alters the context without saving it, so the caller must do so, as strokeWithBlendMode does.
void UIBezierPath::applyStrokeSettings(CGContext& context) const {
    context.setLineWidth(lineWidth);
    context.setLineCap(lineCapStyle);
    context.setLineJoin(lineJoinStyle);
    context.setMiterLimit(miterLimit);
    context.setLineDash(dashPhase_, dash_);
}

void UIBezierPath::fill() const {
    fillWithBlendMode(kCGBlendModeNormal, 1);
}

void UIBezierPath::stroke() const {
    strokeWithBlendMode(kCGBlendModeNormal, 1);
}

void UIBezierPath::fillWithBlendMode(CGBlendMode mode, double alpha) const {
    auto context = UIGraphicsGetCurrentContext();
    if (!context) return;
    context->saveGState();
    context->setBlendMode(mode);
    context->setAlpha(alpha);
    // Drops any path still being built in the context, which would otherwise be filled along with
    // this one.
    context->beginPath();
    context->addPath(path_);
    // With two nested circles drawn in the same direction, even-odd leaves a hole in the middle
    // and the winding rule fills it.
    if (usesEvenOddFillRule) context->eoFillPath();
    else context->fillPath();
    context->restoreGState();
}

void UIBezierPath::strokeWithBlendMode(CGBlendMode mode, double alpha) const {
    auto context = UIGraphicsGetCurrentContext();
    if (!context) return;
    context->saveGState();
    context->setBlendMode(mode);
    context->setAlpha(alpha);
    applyStrokeSettings(*context);
    context->beginPath();
    context->addPath(path_);
    context->strokePath();
    context->restoreGState();
}

// Saves no state, since restoring it would undo the clip; a caller who wants the old clip back
// must save and restore around this call.
void UIBezierPath::addClip() const {
    auto context = UIGraphicsGetCurrentContext();
    if (!context) return;
    context->beginPath();
    context->addPath(path_);
    if (usesEvenOddFillRule) context->eoClip();
    else context->clip();
}
