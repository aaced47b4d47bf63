#pragma once
// A layer that blurs whatever was painted beneath it within its bounds and
// lays a tint over the result: the frosted glass of blur views. (Inside a
// faded or masked ancestor only that ancestor's own painting is blurred.)
#include <memory>

#include "CALayer.h"

class BlurBackdropLayer;
using BlurBackdropLayerPtr = std::shared_ptr<BlurBackdropLayer>;

class BlurBackdropLayer : public CALayer {
public:
    static BlurBackdropLayerPtr layer();

    double blurRadius = 10;  // points
    UIColorPtr tintColor;

    void renderContentInContext(CGContext& context) override;

protected:
    CALayerPtr makeCopy() const override;
};
