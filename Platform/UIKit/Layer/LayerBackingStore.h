#pragma once
// The kept drawing of a layer's own content: device pixels drawn once at
// one scale, then laid over the frame each time the layer is painted, its
// corner on the nearest pixel corner (less than half a pixel from where
// drawing in place would put it). It is drawn again only when the layer
// asks for display (a new version), or its bounds or scale change; moving
// reuses it.
#include <cairo.h>

#include <cstdint>
#include <functional>

#include "CGContext.h"
#include "Geometry.h"
#include "PixelRegion.h"

class LayerBackingStore {
public:
    LayerBackingStore() = default;
    ~LayerBackingStore();
    LayerBackingStore(const LayerBackingStore&) = delete;
    LayerBackingStore& operator=(const LayerBackingStore&) = delete;

    // Larger drawings are done in place each time (too much memory to keep).
    static constexpr long kLargestStorePixels = 2048L * 2048L;

    using Draw = std::function<void(CGContext& context)>;
    // Where the drawing at the current version may differ from the drawing
    // at `version` (layer coordinates); false: anywhere.
    using ChangedSince = std::function<bool(std::uint64_t version, CGRect& rect)>;
    // Paints the drawing of `bounds` (layer coordinates) into `context`,
    // drawing it into the store first when the store is missing or out of
    // date. The drawing is clipped to the bounds, as drawing in place is.
    // When only the version moved on and `changedSince` knows where the
    // drawing changed, only those pixels of the store are drawn again.
    // False, with nothing painted, where the store cannot stand in for
    // drawing in place: the context is rotated, skewed or mirrored, or the
    // drawing is too large.
    bool paint(CGContext& context, CGRect bounds, std::uint64_t version, const Draw& draw,
               const ChangedSince& changedSince = nullptr);

    // How often the store was drawn.
    std::uint64_t drawCount() const { return draws_; }
    // Bytes of pixels kept.
    std::size_t byteSize() const;

private:
    cairo_surface_t* surface_ = nullptr;
    cairo_matrix_t matrix_{};  // layer coordinates to store pixels
    CGRect bounds_ = CGRectNull;
    std::uint64_t version_ = 0;
    std::uint64_t draws_ = 0;

    bool isCurrent(const cairo_matrix_t& matrix, CGRect bounds, std::uint64_t version, int width, int height) const;
    void redraw(const cairo_matrix_t& matrix, CGRect bounds, std::uint64_t version, int width, int height,
                const Draw& draw);
    // Draws again the store's pixels within `changed` (layer coordinates).
    void redrawPart(CGRect changed, std::uint64_t version, const Draw& draw);
    // Draws into the store at its place, clipped to its bounds and, when
    // given, to those of its pixels.
    void drawClipped(const Draw& draw, const PixelRect* within);
};
