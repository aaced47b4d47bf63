#pragma once
// Paints a layer tree with Cairo, the way the screen composes it: shadow,
// background, contents and own drawing, sublayers by z-position, border,
// then opacity and mask. Sublayers and masks with running animations are
// painted as their presentation layers show them.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "PixelRegion.h"

class CALayer;
class CGContext;

namespace LayerRenderer {

// Paints `layer` as it is given (unless hidden or transparent) and its
// sublayers, in the layer's bounds coordinates.
void renderLayer(CALayer& layer, CGContext& context);

// The sublayers in the order they are painted: by z-position, then as
// listed. A copy, so painting never sees the list change under it.
std::vector<std::shared_ptr<CALayer>> sublayersInPaintingOrder(const CALayer& layer);
// The same without a copy for a walk that changes no layer tree: the
// layer's own list when it is in order already (mostly), else a sorted
// copy kept in `sorted`.
const std::vector<std::shared_ptr<CALayer>>& sublayersInPaintingOrder(const CALayer& layer,
                                                                      std::vector<std::shared_ptr<CALayer>>& sorted);

// The scale from the context's current user space to its pixels.
double pixelScale(CGContext& context);

// While it lives, painting on this thread starts with the layer `layerId`
// (a model layer's id; 0: none): the layers painted before it paint
// nothing of their own. For a layer that hides everything beneath it where
// the painting is clipped to.
class StartingWith {
public:
    explicit StartingWith(std::uint64_t layerId);
    ~StartingWith();
    StartingWith(const StartingWith&) = delete;
    StartingWith& operator=(const StartingWith&) = delete;
    // Whether painting reached that layer.
    bool reached() const;

private:
    std::uint64_t previous_;
};

// While it lives, painting on this thread skips a layer with its sublayers
// when `paintedWithSublayers` tells the device pixels they may paint (it
// answers false for a layer it does not know) and none of them lie in
// `region`. For a frame that paints only what changed: most of the tree
// lies elsewhere.
class SkippingOutside {
public:
    using Lookup = std::function<bool(std::uint64_t layerId, PixelRect& area)>;
    SkippingOutside(const PixelRegion& region, Lookup paintedWithSublayers);
    ~SkippingOutside();
    SkippingOutside(const SkippingOutside&) = delete;
    SkippingOutside& operator=(const SkippingOutside&) = delete;

    bool skips(CALayer& layer) const;
    // The device pixels `layer` and its sublayers may paint; false for a
    // layer the frame does not know.
    bool paintedArea(CALayer& layer, PixelRect& area) const;

private:
    const PixelRegion& region_;
    Lookup paintedWithSublayers_;
    const SkippingOutside* previous_;
};

}  // namespace LayerRenderer
