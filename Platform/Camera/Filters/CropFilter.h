#pragma once
// Cuts a region out of the picture, given in fractions of its width and
// height (x, y from the top left). The whole picture (the default) passes
// on without a copy.
#include <memory>

#include "FrameFilter.h"

class CropFilter : public FrameFilter {
public:
    static std::shared_ptr<CropFilter> create() { return createObject<CropFilter>(); }
    static std::shared_ptr<CropFilter> createWithCropRegion(CGRect region);

    // Clamped to the unit square; an empty region keeps the last one.
    CGRect cropRegion() const;
    void setCropRegion(CGRect region);

    // The pixels the region covers in a picture of this size (at least one).
    static CGRect pixelRect(CGRect region, int width, int height);

protected:
    CGImagePtr renderFrame(const std::vector<CGImagePtr>& inputs) override;

private:
    mutable std::mutex mutex_;
    CGRect region_ = CGRectMake(0, 0, 1, 1);
};
