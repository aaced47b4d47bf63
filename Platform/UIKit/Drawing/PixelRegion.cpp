#include "PixelRegion.h"

#include <algorithm>
#include <cmath>

PixelRect PixelRect::intersection(const PixelRect& other) const {
    PixelRect both{std::max(x0, other.x0), std::max(y0, other.y0), std::min(x1, other.x1), std::min(y1, other.y1)};
    return both.isEmpty() ? PixelRect{} : both;
}

PixelRect PixelRect::united(const PixelRect& other) const {
    if (isEmpty()) return other;
    if (other.isEmpty()) return *this;
    return {std::min(x0, other.x0), std::min(y0, other.y0), std::max(x1, other.x1), std::max(y1, other.y1)};
}

namespace {

// Far beyond any screen: treated as cut at a bound that keeps ints safe.
constexpr double kFar = 1 << 24;
// An edge this close to a pixel's border covers too little of the next
// pixel to show; counting it would make the place flicker by a pixel with
// the rounding of the arithmetic that put the edge there.
constexpr double kSlack = 1.0 / 1024;

PixelRect pixelsBetween(double left, double top, double right, double bottom) {
    left = std::clamp(left, -kFar, kFar);
    top = std::clamp(top, -kFar, kFar);
    right = std::clamp(right, -kFar, kFar);
    bottom = std::clamp(bottom, -kFar, kFar);
    if (!(right > left) || !(bottom > top)) return {};
    return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right), static_cast<int>(bottom)};
}

}  // namespace

PixelRect PixelRect::enclosing(CGRect rect) {
    if (CGRectIsNull(rect)) return {};
    rect = CGRectStandardize(rect);
    return pixelsBetween(std::floor(rect.origin.x + kSlack), std::floor(rect.origin.y + kSlack),
                         std::ceil(rect.origin.x + rect.size.width - kSlack),
                         std::ceil(rect.origin.y + rect.size.height - kSlack));
}

PixelRect PixelRect::inside(CGRect rect) {
    if (CGRectIsNull(rect)) return {};
    rect = CGRectStandardize(rect);
    return pixelsBetween(std::ceil(rect.origin.x - kSlack), std::ceil(rect.origin.y - kSlack),
                         std::floor(rect.origin.x + rect.size.width + kSlack),
                         std::floor(rect.origin.y + rect.size.height + kSlack));
}

void PixelRegion::add(PixelRect rect) {
    if (rect.isEmpty()) return;
    // Whatever the new rectangle overlaps merges into one box with it,
    // unless the box would take in more than the two hold together (a row
    // crossing a column): then only what lies outside the one held is added.
    for (bool merged = true; merged;) {
        merged = false;
        for (auto it = rects_.begin(); it != rects_.end(); ++it) {
            if (it->contains(rect)) return;
            if (!it->intersects(rect)) continue;
            PixelRect box = rect.united(*it);
            if (box.area() > rect.area() + it->area()) {
                PixelRect held = *it;
                addOutside(rect, held);
                return;
            }
            rect = box;
            rects_.erase(it);
            merged = true;
            break;
        }
    }
    rects_.push_back(rect);
    if (rects_.size() > kMostRects) {
        PixelRect all = bounds();
        rects_.assign(1, all);
    }
}

void PixelRegion::addOutside(PixelRect rect, PixelRect hole) {
    hole = hole.intersection(rect);
    if (hole.isEmpty()) {
        add(rect);
        return;
    }
    add({rect.x0, rect.y0, rect.x1, hole.y0});  // above
    add({rect.x0, hole.y1, rect.x1, rect.y1});  // below
    add({rect.x0, hole.y0, hole.x0, hole.y1});  // left
    add({hole.x1, hole.y0, rect.x1, hole.y1});  // right
}

void PixelRegion::add(const PixelRegion& region) {
    for (const auto& rect : region.rects_) add(rect);
}

bool PixelRegion::intersects(const PixelRect& rect) const {
    return std::any_of(rects_.begin(), rects_.end(), [&](const PixelRect& r) { return r.intersects(rect); });
}

bool PixelRegion::contains(const PixelRect& rect) const {
    if (rect.isEmpty()) return true;
    long covered = 0;
    for (const auto& r : rects_) covered += r.intersection(rect).area();  // the rectangles are disjoint
    return covered == rect.area();
}

void PixelRegion::clipTo(const PixelRect& rect) {
    std::vector<PixelRect> clipped;
    for (const auto& r : rects_) {
        PixelRect part = r.intersection(rect);
        if (!part.isEmpty()) clipped.push_back(part);
    }
    rects_ = std::move(clipped);
}

PixelRect PixelRegion::bounds() const {
    PixelRect all;
    for (const auto& r : rects_) all = all.united(r);
    return all;
}
