#pragma once
// A path of lines and curves in points, kept as a value (shape layers,
// shadow shapes and Bezier paths hold their own copy). Arcs and quadratic
// curves become cubic segments as they are added.
#include <vector>

#include "Geometry.h"

struct CGPathElement {
    enum Type { MoveToPoint, AddLineToPoint, AddCurveToPoint, CloseSubpath };
    Type type = MoveToPoint;
    CGPoint points[3];  // a curve: control 1, control 2, end; otherwise points[0]
};

class CGPath {
public:
    void moveToPoint(CGPoint point);
    void addLineToPoint(CGPoint point);
    void addQuadCurveToPoint(CGPoint control, CGPoint end);
    void addCurveToPoint(CGPoint control1, CGPoint control2, CGPoint end);
    // Angles in radians; clockwise in screen terms (y grows downwards).
    void addArc(CGPoint center, double radius, double startAngle, double endAngle, bool clockwise);
    void addRect(CGRect rect);
    // Corner radii clamped to half the shorter side.
    void addRoundedRect(CGRect rect, double cornerWidth, double cornerHeight);
    void addEllipseInRect(CGRect rect);
    void addPath(const CGPath& other, CGAffineTransform transform = CGAffineTransformIdentity);
    void closeSubpath();

    bool isEmpty() const { return elements_.empty(); }
    CGPoint currentPoint() const { return current_; }
    const std::vector<CGPathElement>& elements() const { return elements_; }

    // The box around every point, control points included.
    CGRect boundingBox() const;
    bool containsPoint(CGPoint point, bool evenOdd = false) const;
    void applyTransform(CGAffineTransform transform);

    bool operator==(const CGPath& other) const;

    static CGPath pathWithRect(CGRect rect);
    static CGPath pathWithRoundedRect(CGRect rect, double cornerRadius);
    static CGPath pathWithEllipseInRect(CGRect rect);

private:
    std::vector<CGPathElement> elements_;
    CGPoint current_;
    CGPoint subpathStart_;
};
