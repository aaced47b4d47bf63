#pragma once
// The screen's picture, kept from frame to frame in one surface: each frame
// moves the pixels of scrolled content and paints again only the pixels the
// layer trees changed (LayerDamageTracker),
// from the layers' kept drawings (LayerBackingStore), resampled pictures
// (ScaledImageCache) and kept blurs (BackdropCache). The surface may be
// memory of the caller's (the desktop window's own pixels), so showing a
// frame needs no copy. Use it on one thread.
#include <cairo.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "BackdropCache.h"
#include "Geometry.h"
#include "LayerDamageTracker.h"
#include "PixelRegion.h"

class CALayer;

class FrameCompositor {
public:
    FrameCompositor() = default;
    ~FrameCompositor();
    FrameCompositor(const FrameCompositor&) = delete;
    FrameCompositor& operator=(const FrameCompositor&) = delete;

    // Paints into the caller's 32-bit pixels (Cairo's ARGB32 layout,
    // `stride` bytes a row), which must stay valid and untouched by others
    // between frames. A new target is painted whole on the next frame.
    void setTarget(unsigned char* pixels, int width, int height, int stride);
    // Paints into memory of its own of this many pixels.
    void setSize(int width, int height);
    // The picture as last composited (null before a target is set).
    cairo_surface_t* surface() const { return surface_; }

    // A layer tree laid on the screen: a window's layer at the window's
    // place, in points.
    struct Window {
        std::shared_ptr<CALayer> layer;
        CGPoint origin;
    };
    struct Frame {
        PixelRegion painted;     // pixels painted again; empty when nothing changed
        PixelRegion shown;       // pixels that changed: the painted and the moved ones
        long movedPixels = 0;    // drawn pixels of scrolled content moved instead of painted
        bool animating = false;  // frames keep changing without anybody changing anything
        int blurredBackdrops = 0;  // blurs done afresh (the others were kept)
    };
    // Lays the windows, back to front, over black at `scale` device pixels
    // per point, painting only what changed since the last frame.
    Frame composite(const std::vector<Window>& windows, double scale);
    // The next frame paints everything (the target lost its pixels).
    void invalidate();

private:
    cairo_surface_t* surface_ = nullptr;
    LayerDamageTracker tracker_;
    BackdropCache backdrops_;
    double scale_ = 0;
    bool paintAll_ = true;

    void replaceSurface(cairo_surface_t* surface);
    void movePixels(const LayerDamageTracker::Move& move);
    void paint(const std::vector<Window>& windows, double scale, const PixelRegion& region);
    // Paints the windows within `region`, starting with the layer
    // `firstLayer` (0: all); false, with nothing sure to be painted, when
    // painting never reached that layer.
    bool paintFrom(const std::vector<Window>& windows, double scale, const PixelRegion& region,
                   std::uint64_t firstLayer);
};
