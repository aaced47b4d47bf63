#pragma once
// What a layer asks of the object that owns it (a view): its drawing.
class CALayer;
class CGContext;

class CALayerDelegate {
public:
    virtual ~CALayerDelegate() = default;
    // Draws the layer's own content, in the layer's coordinates.
    virtual void drawLayerInContext(CALayer& layer, CGContext& context) = 0;
};
