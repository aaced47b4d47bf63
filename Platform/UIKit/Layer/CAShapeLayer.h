/*
 * Holds a vector path with its fill and stroke settings as the content of a CALayer. Most setters
 * hand the new value to assign, while the path's setter stores it and calls markChanged itself.
 * The settings then reach the screen through three overrides that must agree with one another:
 * renderContentInContext draws, addAppearanceToDigest feeds the digest that LayerDamageTracker
 * compares between updates, and paintedRect gives the area it damages when that digest differs.
 */
#pragma once
// A layer that fills and strokes a path (in its own coordinates), over its
// background and below its sublayers.
#include <optional>
#include <string>
#include <vector>

#include "CALayer.h"

inline constexpr const char* kCAFillRuleNonZero = "non-zero";
inline constexpr const char* kCAFillRuleEvenOdd = "even-odd";
inline constexpr const char* kCALineCapButt = "butt";
// The same text as kCALineJoinRound. The two stay apart because caps and joins are separate
// properties, each held as a std::string and so compared by its characters, not by the constant's
// address.
inline constexpr const char* kCALineCapRound = "round";
inline constexpr const char* kCALineCapSquare = "square";
inline constexpr const char* kCALineJoinMiter = "miter";
inline constexpr const char* kCALineJoinRound = "round";
inline constexpr const char* kCALineJoinBevel = "bevel";

class CAShapeLayer;
using CAShapeLayerPtr = std::shared_ptr<CAShapeLayer>;

class CAShapeLayer : public CALayer {
public:
    static CAShapeLayerPtr layer();

    const CGPath& path() const { return path_; }
    // Marks the layer changed on every call, even when the new path equals the old one.
    void setPath(const CGPath& path) {
        path_ = path;
        markChanged();
    }

    const UIColorPtr& fillColor() const { return fillColor_; }
    void setFillColor(const UIColorPtr& fillColor) { assign(fillColor_, fillColor); }
    const UIColorPtr& strokeColor() const { return strokeColor_; }
    void setStrokeColor(const UIColorPtr& strokeColor) { assign(strokeColor_, strokeColor); }
    double lineWidth() const { return lineWidth_; }
    void setLineWidth(double lineWidth) { assign(lineWidth_, lineWidth); }
    const std::string& lineCap() const { return lineCap_; }
    void setLineCap(const std::string& lineCap) { assign(lineCap_, lineCap); }
    const std::string& lineJoin() const { return lineJoin_; }
    void setLineJoin(const std::string& lineJoin) { assign(lineJoin_, lineJoin); }
    double miterLimit() const { return miterLimit_; }
    void setMiterLimit(double miterLimit) { assign(miterLimit_, miterLimit); }
    const std::vector<double>& lineDashPattern() const { return lineDashPattern_; }
    void setLineDashPattern(const std::vector<double>& lineDashPattern) { assign(lineDashPattern_, lineDashPattern); }
    double lineDashPhase() const { return lineDashPhase_; }
    void setLineDashPhase(double lineDashPhase) { assign(lineDashPhase_, lineDashPhase); }
    const std::string& fillRule() const { return fillRule_; }
    void setFillRule(const std::string& fillRule) { assign(fillRule_, fillRule); }
    // The part of the path's length that is stroked, 0...1.
    double strokeStart() const { return strokeStart_; }
    void setStrokeStart(double strokeStart) { assign(strokeStart_, strokeStart); }
    double strokeEnd() const { return strokeEnd_; }
    void setStrokeEnd(double strokeEnd) { assign(strokeEnd_, strokeEnd); }

    void renderContentInContext(CGContext& context) override;
    // LayerDamageTracker paints a layer again when its digest differs from the last update's. A
    // new property that shapes the drawing but alters neither this digest nor the display version
    // would leave the old pixels on screen.
    void addAppearanceToDigest(LayerDigest& digest) const override;
    // The path may lie outside the bounds; strokes (and miter points) reach
    // past it.
    CGRect paintedRect() const override;
    // Adds "path", "fillColor", "strokeColor", "lineWidth", "miterLimit",
    // "lineDashPhase", "strokeStart" and "strokeEnd".
    std::optional<CAAnimationValue> animatableValue(const std::string& keyPath) const override;
    bool setAnimatableValue(const std::string& keyPath, const CAAnimationValue& value) override;

protected:
    CALayerPtr makeCopy() const override;

private:
    CGPath path_;
    UIColorPtr fillColor_ = UIColor::blackColor();
    // Starts null, while the fill starts black, so a new layer has a fill colour but no stroke
    // colour.
    UIColorPtr strokeColor_;
    double lineWidth_ = 1;
    std::string lineCap_ = kCALineCapButt;
    std::string lineJoin_ = kCALineJoinMiter;
    // By the usual miter rule, a limit of 10 turns a corner into a bevel once its angle falls
    // below about 11.5 degrees, since 1 / sin(5.74°) is about 10.
    double miterLimit_ = 10;
    std::vector<double> lineDashPattern_;
    double lineDashPhase_ = 0;
    std::string fillRule_ = kCAFillRuleNonZero;
    // The defaults 0 and 1 cover the whole path. A start of 0.25 with an end of 0.75 covers the
    // middle half of its length.
    double strokeStart_ = 0;
    double strokeEnd_ = 1;
};
