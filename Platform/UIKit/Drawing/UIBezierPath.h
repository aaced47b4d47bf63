/*
 * Couples a CGPath with the settings used to stroke it. The building methods forward to the path,
 * while the public fields are read when it is drawn or hit-tested, so a change to them affects the
 * next call without rebuilding the path.
 */
#pragma once
// A path with its own stroke settings, drawn into the current context.
#include <cstdint>
#include <memory>
#include <vector>

#include "CGContext.h"
#include "CGPath.h"
#include "NSObject.h"

// One bit per corner, combined with |: both top corners give 3. AllCorners sets every bit, so each
// corner test succeeds.
enum UIRectCorner : uint64_t {
    UIRectCornerTopLeft = 1 << 0,
    UIRectCornerTopRight = 1 << 1,
    UIRectCornerBottomLeft = 1 << 2,
    UIRectCornerBottomRight = 1 << 3,
    UIRectCornerAllCorners = ~0ull,
};

class UIBezierPath;
using UIBezierPathPtr = std::shared_ptr<UIBezierPath>;

class UIBezierPath : public NSObject {
public:
    static UIBezierPathPtr bezierPath();
    static UIBezierPathPtr bezierPathWithRect(CGRect rect);
    static UIBezierPathPtr bezierPathWithOvalInRect(CGRect rect);
    static UIBezierPathPtr bezierPathWithRoundedRect(CGRect rect, double cornerRadius);
    static UIBezierPathPtr bezierPathWithRoundedRectByRoundingCorners(CGRect rect, uint64_t corners, CGSize cornerRadii);
    static UIBezierPathPtr bezierPathWithArcCenter(CGPoint center, double radius, double startAngle, double endAngle,
                                                   bool clockwise);
    static UIBezierPathPtr bezierPathWithCGPath(const CGPath& path);

    void moveToPoint(CGPoint point) { path_.moveToPoint(point); }
    void addLineToPoint(CGPoint point) { path_.addLineToPoint(point); }
    // The end point comes first here but last in CGPath, so the arguments are reordered; the
    // quadratic version does the same.
    void addCurveToPoint(CGPoint end, CGPoint control1, CGPoint control2) { path_.addCurveToPoint(control1, control2, end); }
    void addQuadCurveToPoint(CGPoint end, CGPoint control) { path_.addQuadCurveToPoint(control, end); }
    void addArcWithCenter(CGPoint center, double radius, double startAngle, double endAngle, bool clockwise) {
        path_.addArc(center, radius, startAngle, endAngle, clockwise);
    }
    void closePath() { path_.closeSubpath(); }
    // Empties the outline but leaves line width, dash and the other settings as they are.
    void removeAllPoints() { path_ = CGPath(); }
    // Adds the other path's outline without its stroke settings.
    void appendPath(const UIBezierPath& other) { path_.addPath(other.path_); }
    // Transforms the outline alone: after scaling by 2, a lineWidth of 1 is still 1.
    void applyTransform(CGAffineTransform transform) { path_.applyTransform(transform); }

    const CGPath& cgPath() const { return path_; }
    void setCGPath(const CGPath& path) { path_ = path; }
    // Measured from the outline; lineWidth is not added, so a stroke can reach outside it.
    CGRect bounds() const { return path_.boundingBox(); }
    CGPoint currentPoint() const { return path_.currentPoint(); }
    bool isEmpty() const { return path_.isEmpty(); }
    // Uses the same fill rule as fill(), so a hole left by even-odd filling does not count as
    // inside.
    bool containsPoint(CGPoint point) const { return path_.containsPoint(point, usesEvenOddFillRule); }

    double lineWidth = 1;
    CGLineCap lineCapStyle = kCGLineCapButt;
    CGLineJoin lineJoinStyle = kCGLineJoinMiter;
    // A miter longer than this many line widths is drawn as a bevel: with lineWidth 2, the limit
    // is 20.
    double miterLimit = 10;
    bool usesEvenOddFillRule = false;
    // Lengths alternate between dash and gap, so {4, 2} draws 4 and skips 2; phase is how far into
    // the pattern the line starts.
    void setLineDash(const std::vector<double>& pattern, double phase);

    // With the current context's fill or stroke colour.
    void fill() const;
    void stroke() const;
    void fillWithBlendMode(CGBlendMode mode, double alpha) const;
    void strokeWithBlendMode(CGBlendMode mode, double alpha) const;
    // Intersects the current context's clip with this path.
    void addClip() const;

private:
    CGPath path_;
    std::vector<double> dash_;
    double dashPhase_ = 0;

    void applyStrokeSettings(CGContext& context) const;
};
