#pragma once
// A layer that blurs whatever was painted beneath it within its bounds and
// lays a tint over the result: the frosted glass of blur views. (Inside a
// faded or masked ancestor only that ancestor's own painting is blurred.)
// Under the frame compositor the blur is kept between frames and done again
// only when what lies beneath changed (BackdropCache.h). A wide blur is
// done at half resolution and laid back smoothly.
#include <memory>

#include "CALayer.h"

class BlurBackdropLayer;
using BlurBackdropLayerPtr = std::shared_ptr<BlurBackdropLayer>;

class BlurBackdropLayer : public CALayer {
public:
    static BlurBackdropLayerPtr layer();

    double blurRadius() const { return blurRadius_; }  // points
    void setBlurRadius(double radius) { assign(blurRadius_, radius); }
    const UIColorPtr& tintColor() const { return tintColor_; }
    void setTintColor(const UIColorPtr& color) { assign(tintColor_, color); }

    void renderContentInContext(CGContext& context) override;
    void addAppearanceToDigest(LayerDigest& digest) const override;

protected:
    CALayerPtr makeCopy() const override;

private:
    double blurRadius_ = 10;
    UIColorPtr tintColor_;
};
