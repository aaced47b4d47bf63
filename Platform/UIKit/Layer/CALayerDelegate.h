#pragma once
// What a layer asks of the object that owns it (a view): its drawing.
class CALayer;
class CGContext;

class CALayerDelegate {
public:
    virtual ~CALayerDelegate() = default;
    // Draws the layer's own content, in the layer's coordinates.
    virtual void drawLayerInContext(CALayer& layer, CGContext& context) = 0;
    // Whether the drawing may be kept in the layer's backing store and laid
    // over what lies beneath later. That gives the same pixels as drawing in
    // place only when the drawing paints each pixel once (text without
    // backgrounds or lines); where shapes overlap, the rounding of the two
    // orders differs, so by default the drawing is done in place.
    virtual bool layerContentIsCacheable(const CALayer& layer) const {
        (void)layer;
        return false;
    }
    // Whether its drawing of the layer is known to paint nothing, so that
    // the pixels the layer covers are those of what lies beneath it and
    // its sublayers. Unknown counts as painting.
    virtual bool drawsNothingIn(const CALayer& layer) const {
        (void)layer;
        return false;
    }
};
