#pragma once
// A filter that hands its picture on unchanged (no copy): a fixed point to
// hang other stages on, and the "no look" of the looks strip.
#include <memory>

#include "FrameFilter.h"

class PassThroughFilter : public FrameFilter {
public:
    static std::shared_ptr<PassThroughFilter> create() { return createObject<PassThroughFilter>(); }

    CGSize usefulInputSize(CGSize offered, int) const override { return usefulSizeForTargets(offered); }

protected:
    CGImagePtr renderFrame(const std::vector<CGImagePtr>& inputs) override { return inputs.front(); }
};
