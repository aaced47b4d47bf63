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
    void setPath(const CGPath& path) { path_ = path; }

    UIColorPtr fillColor = UIColor::blackColor();
    UIColorPtr strokeColor;
    double lineWidth = 1;
    std::string lineCap = kCALineCapButt;
    std::string lineJoin = kCALineJoinMiter;
    double miterLimit = 10;
    std::vector<double> lineDashPattern;
    double lineDashPhase = 0;
    std::string fillRule = kCAFillRuleNonZero;
    // The part of the path's length that is stroked, 0...1.
    double strokeStart = 0;
    double strokeEnd = 1;

    void renderContentInContext(CGContext& context) override;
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
};
