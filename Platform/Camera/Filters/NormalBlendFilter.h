#pragma once
// Lays the picture at input 1 (an overlay with transparency) over the
// picture at input 0 by the overlay's alpha: out = overlay + base x (1 -
// overlay alpha), in premultiplied components. The result has input 0's
// size; an overlay of another size is stretched over it (nearest pixel).
// Only pixels where the overlay is not clear are computed, and a wholly
// clear overlay hands input 0 on as it is.
#include <cstdint>
#include <memory>
#include <vector>

#include "FrameFilter.h"

class NormalBlendFilter : public FrameFilter {
public:
    static std::shared_ptr<NormalBlendFilter> create() { return createObject<NormalBlendFilter>(); }

    int numberOfInputs() const override { return 2; }
    // The overlay is stretched to the base, so the base serves the targets
    // at any size.
    CGSize usefulInputSize(CGSize offered, int index) const override {
        return index == 0 ? usefulSizeForTargets(offered) : offered;
    }

protected:
    CGImagePtr renderFrame(const std::vector<CGImagePtr>& inputs) override;

private:
    // Overlay column for each output column, made again when sizes change.
    std::vector<int> columnMap_;
    int mappedWidth_ = 0, mappedOverlayWidth_ = 0;
};
