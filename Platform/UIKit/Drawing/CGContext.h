#pragma once
// A drawing context over Cairo, with the phone's drawing calls: a current
// path consumed by fill and stroke, separate fill and stroke colours, a
// graphics-state stack, clipping, transforms, gradients and images. Origin
// top-left, y downwards, as in UIKit; images draw upright.
#include <cairo.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "CGImage.h"
#include "CGPath.h"
#include "Geometry.h"
#include "NSObject.h"
#include "UIColor.h"

enum CGLineCap : int64_t { kCGLineCapButt = 0, kCGLineCapRound = 1, kCGLineCapSquare = 2 };
enum CGLineJoin : int64_t { kCGLineJoinMiter = 0, kCGLineJoinRound = 1, kCGLineJoinBevel = 2 };
enum CGPathDrawingMode : int64_t {
    kCGPathFill = 0, kCGPathEOFill = 1, kCGPathStroke = 2, kCGPathFillStroke = 3, kCGPathEOFillStroke = 4
};
enum CGBlendMode : int64_t {
    kCGBlendModeNormal, kCGBlendModeMultiply, kCGBlendModeScreen, kCGBlendModeOverlay, kCGBlendModeDarken,
    kCGBlendModeLighten, kCGBlendModeColorDodge, kCGBlendModeColorBurn, kCGBlendModeSoftLight,
    kCGBlendModeHardLight, kCGBlendModeDifference, kCGBlendModeExclusion, kCGBlendModeHue,
    kCGBlendModeSaturation, kCGBlendModeColor, kCGBlendModeLuminosity, kCGBlendModeClear, kCGBlendModeCopy,
    kCGBlendModeSourceIn, kCGBlendModeSourceOut, kCGBlendModeSourceAtop, kCGBlendModeDestinationOver,
    kCGBlendModeDestinationIn, kCGBlendModeDestinationOut, kCGBlendModeDestinationAtop, kCGBlendModeXOR,
    kCGBlendModePlusDarker, kCGBlendModePlusLighter
};
enum CGGradientDrawingOptions : uint64_t {
    kCGGradientDrawsBeforeStartLocation = 1 << 0,
    kCGGradientDrawsAfterEndLocation = 1 << 1,
};

// Colours at locations 0...1 (spread evenly when no locations are given).
struct CGGradient {
    std::vector<UIColorPtr> colors;
    std::vector<double> locations;
};

class CGContext;
using CGContextPtr = std::shared_ptr<CGContext>;

class CGContext : public NSObject {
public:
    ~CGContext() override;

    // Draws through an existing Cairo context (referenced, not taken).
    static CGContextPtr createWithCairo(cairo_t* cr);
    // A transparent bitmap of this many pixels; null when it cannot be made.
    static CGContextPtr createBitmap(int pixelWidth, int pixelHeight);

    cairo_t* cairo() const { return cr_; }

    // Graphics state.
    void saveGState();
    void restoreGState();
    void translateCTM(double tx, double ty);
    void scaleCTM(double sx, double sy);
    void rotateCTM(double angle);
    void concatCTM(CGAffineTransform transform);
    CGAffineTransform getCTM() const;
    void setFillColor(const UIColorPtr& color);
    void setStrokeColor(const UIColorPtr& color);
    void setLineWidth(double width);
    void setLineCap(CGLineCap cap);
    void setLineJoin(CGLineJoin join);
    void setMiterLimit(double limit);
    void setLineDash(double phase, const std::vector<double>& lengths);
    void setAlpha(double alpha);
    void setBlendMode(CGBlendMode mode);
    void setShouldAntialias(bool antialias);

    // The current path.
    void beginPath();
    void moveToPoint(double x, double y);
    void addLineToPoint(double x, double y);
    void addCurveToPoint(double cp1x, double cp1y, double cp2x, double cp2y, double x, double y);
    void addQuadCurveToPoint(double cpx, double cpy, double x, double y);
    void addArc(double x, double y, double radius, double startAngle, double endAngle, bool clockwise);
    void addRect(CGRect rect);
    void addEllipseInRect(CGRect rect);
    void addPath(const CGPath& path);
    void closePath();
    bool isPathEmpty() const;

    // Painting; each consumes the current path.
    void fillPath();
    void eoFillPath();
    void strokePath();
    void drawPath(CGPathDrawingMode mode);
    void clip();
    void eoClip();
    void clipToRect(CGRect rect);

    void fillRect(CGRect rect);
    void strokeRect(CGRect rect);
    void strokeRectWithWidth(CGRect rect, double width);
    void clearRect(CGRect rect);
    void fillEllipseInRect(CGRect rect);
    void strokeEllipseInRect(CGRect rect);
    void strokeLineSegments(const std::vector<CGPoint>& points);

    void drawLinearGradient(const CGGradient& gradient, CGPoint start, CGPoint end, uint64_t options);
    void drawRadialGradient(const CGGradient& gradient, CGPoint startCenter, double startRadius, CGPoint endCenter,
                            double endRadius, uint64_t options);
    // The whole image scaled into `rect`, upright.
    void drawImage(CGRect rect, const CGImage& image);
    // drawImage for pictures shown frame after frame: the picture lands on
    // whole device pixels (moved by less than half a pixel where `rect`
    // does not) and is resampled once for its size, that copy kept
    // (ScaledImageCache.h), so drawing it again at that size anywhere costs
    // a copy.
    void drawImageResampledOnce(CGRect rect, const CGImage& image);

    // Bitmap contexts: a copy of what was drawn so far (null otherwise).
    CGImagePtr makeImage() const;

private:
    struct State {
        UIColorPtr fill;
        UIColorPtr stroke;
        double alpha = 1;
        CGBlendMode blend = kCGBlendModeNormal;
    };

    cairo_t* cr_ = nullptr;
    std::vector<State> states_{State{}};

    State& state() { return states_.back(); }
    // Runs `paint` with `color` as the source, honouring alpha and blend mode.
    void paintWith(const UIColorPtr& color, void (*paint)(cairo_t*));
    void applyOperator();
    // Draws `path` leaving the current path as it was.
    void drawPathAside(const CGPath& path, CGPathDrawingMode mode);
};
