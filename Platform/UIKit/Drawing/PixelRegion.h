#pragma once
// Device pixels as a short list of rectangles: the part of a frame that
// must be painted again. Overlapping rectangles merge into their bounding
// box where that adds little (else the new one is cut around the other);
// past a handful the whole region becomes its bounding box.
#include <cstddef>
#include <vector>

#include "Geometry.h"

// Pixels [x0, x1) x [y0, y1).
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool isEmpty() const { return x1 <= x0 || y1 <= y0; }
    long area() const { return isEmpty() ? 0 : static_cast<long>(x1 - x0) * (y1 - y0); }
    bool intersects(const PixelRect& other) const {
        return !isEmpty() && !other.isEmpty() && x0 < other.x1 && other.x0 < x1 && y0 < other.y1 && other.y0 < y1;
    }
    bool contains(const PixelRect& other) const {
        return other.isEmpty() || (x0 <= other.x0 && y0 <= other.y0 && x1 >= other.x1 && y1 >= other.y1);
    }
    PixelRect intersection(const PixelRect& other) const;
    PixelRect united(const PixelRect& other) const;
    PixelRect translated(int dx, int dy) const { return {x0 + dx, y0 + dy, x1 + dx, y1 + dy}; }
    bool operator==(const PixelRect&) const = default;

    // The pixels a rectangle of device space covers (none for a null or
    // empty one); an edge within a 1024th of a pixel's border counts as on it.
    static PixelRect enclosing(CGRect deviceRect);
    // The pixels a rectangle of device space covers whole (with the same
    // slack at the edges).
    static PixelRect inside(CGRect deviceRect);
};

class PixelRegion {
public:
    static constexpr std::size_t kMostRects = 16;

    void add(PixelRect rect);
    void add(const PixelRegion& region);
    // Adds the pixels of `rect` that are not in `hole`.
    void addOutside(PixelRect rect, PixelRect hole);
    bool intersects(const PixelRect& rect) const;
    // Whether every pixel of `rect` is in the region.
    bool contains(const PixelRect& rect) const;
    void clipTo(const PixelRect& rect);
    bool isEmpty() const { return rects_.empty(); }
    PixelRect bounds() const;
    const std::vector<PixelRect>& rects() const { return rects_; }
    void clear() { rects_.clear(); }

private:
    std::vector<PixelRect> rects_;  // non-empty, pairwise disjoint
};
