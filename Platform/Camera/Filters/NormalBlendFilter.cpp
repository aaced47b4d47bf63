/*
 * Composites an overlay on a base picture, doing blend work only where the overlay can show. Each
 * frame first scans the overlay for the box around its visible pixels, then converts that box to
 * output columns through columnMap_ and tests each row against it. The column map is kept between
 * frames and depends only on the two widths; rows are mapped as they are reached.
 */
#include "NormalBlendFilter.h"

#include <algorithm>
#include <cstring>

#include "FramePixels.h"
#include "PremultipliedOver.h"

namespace {

// The overlay's columns [left, right) and rows [top, bottom) that hold
// every pixel that is not clear; empty when there is none.
struct VisibleBox {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool empty() const { return right <= left || bottom <= top; }
};

VisibleBox visibleBox(const FramePixels& overlay) {
    // Starts inside out, so an overlay without a visible pixel leaves right and bottom at 0 and
    // counts as empty.
    VisibleBox box{overlay.width, overlay.height, 0, 0};
    for (int y = 0; y < overlay.height; ++y) {
        const std::uint32_t* row = overlay.pixelRow(y);
        for (int x = 0; x < overlay.width; ++x) {
            if (!(row[x] >> 24)) continue;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x + 1);
            box.top = std::min(box.top, y);
            // Rows are visited downwards, so the latest one is the lowest and needs no max.
            box.bottom = y + 1;
        }
    }
    return box;
}

}  // namespace

CGImagePtr NormalBlendFilter::renderFrame(const std::vector<CGImagePtr>& inputs) {
    FramePixels base = pixelsOf(*inputs[0]);
    FramePixels overlay = pixelsOf(*inputs[1]);
    VisibleBox box = visibleBox(overlay);
    if (box.empty()) return inputs[0];

    // Heights are not compared because they play no part in the column map.
    if (mappedWidth_ != base.width || mappedOverlayWidth_ != overlay.width) {
        columnMap_.resize(base.width);
        for (int x = 0; x < base.width; ++x)
            columnMap_[x] = static_cast<int>((static_cast<std::int64_t>(x) * overlay.width) / base.width);
        mappedWidth_ = base.width;
        mappedOverlayWidth_ = overlay.width;
    }
    // The output columns that take the overlay's visible ones (the map rises).
    auto firstColumnAtLeast = [&](int overlayColumn) {
        return static_cast<int>(std::lower_bound(columnMap_.begin(), columnMap_.end(), overlayColumn) - columnMap_.begin());
    };
    // With a base 8 wide and an overlay 4 wide the map is 0 0 1 1 2 2 3 3, so visible columns 1 up
    // to 3 become output columns 2 up to 6.
    int fromX = firstColumnAtLeast(box.left), toX = firstColumnAtLeast(box.right);
    return makeFrameImage(base.width, base.height, [&](std::uint8_t* pixels, int bytesPerRow) {
        for (int y = 0; y < base.height; ++y) {
            auto* out = reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * bytesPerRow);
            const std::uint32_t* under = base.pixelRow(y);
            // The whole base row goes in first, so rows and pixels skipped below already hold
            // their result.
            std::memcpy(out, under, static_cast<std::size_t>(base.width) * 4);
            int overlayY = static_cast<int>((static_cast<std::int64_t>(y) * overlay.height) / base.height);
            if (overlayY < box.top || overlayY >= box.bottom) continue;
            const std::uint32_t* top = overlay.pixelRow(overlayY);
            for (int x = fromX; x < toX; ++x) {
                std::uint32_t pixel = top[columnMap_[x]];
                std::uint32_t alpha = pixel >> 24;
                if (alpha == 0) continue;
                // An opaque overlay pixel hides the base completely, so it is stored without
                // blending.
                out[x] = alpha == 255 ? pixel : premultipliedOver(pixel, under[x]);
            }
        }
    });
}
