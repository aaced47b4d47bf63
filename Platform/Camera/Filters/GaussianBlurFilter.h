#pragma once
// Blurs the picture (three box blurs, which come within a few per cent of
// a true Gaussian). A radius of 0 hands the picture on untouched and costs
// nothing.
#include <memory>

#include "FrameFilter.h"

class GaussianBlurFilter : public FrameFilter {
public:
    static std::shared_ptr<GaussianBlurFilter> create() { return createObject<GaussianBlurFilter>(); }

    // The blur's radius in pixels (its standard deviation); 0 by default.
    double blurRadiusInPixels() const { return radius_.load(); }
    // Negative and non-finite radii count as 0.
    void setBlurRadiusInPixels(double radius);

    // Without a blur the picture's size does not matter; a blur's radius is
    // in the picture's own pixels, so it wants the picture as it comes.
    CGSize usefulInputSize(CGSize offered, int index) const override;

protected:
    CGImagePtr renderFrame(const std::vector<CGImagePtr>& inputs) override;

private:
    std::atomic<double> radius_{0};
};
