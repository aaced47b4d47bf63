#pragma once
// The outcome of laying out attributed text in a box: its lines with their
// UTF-16 ranges and positions, whether text was cut, the shrink factor, the
// character under a point, and drawing. Made by a TextLayoutEngine.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "CGContext.h"
#include "Geometry.h"
#include "TextTypes.h"
#include "UTF16.h"

struct TextLayoutOptions {
    double width = 0;   // 0 or less: unbounded (no wrapping)
    double height = 0;  // 0 or less: unbounded; otherwise lines below it are cut
    int64_t maximumNumberOfLines = 0;  // 0: no limit
    // Overrides the line-break mode of the text's paragraph style.
    std::optional<NSLineBreakMode> lineBreakMode;
    // When text is cut, the last kept line ends in an ellipsis even if the
    // line-break mode only wraps.
    bool truncatesLastVisibleLine = false;
    // Between 0 and 1: fonts shrink down to this factor before text is cut.
    double minimumScaleFactor = 0;

    bool operator==(const TextLayoutOptions&) const = default;
};

struct TextLine {
    NSRange range;       // the characters the line lays out (a truncated line: to its paragraph's end)
    CGRect rect;         // the line's box in layout coordinates: x after alignment, width as used
    double baseline = 0;  // y of the baseline in layout coordinates
    double ascent = 0;   // above the baseline
    double descent = 0;  // below the baseline (positive)
    bool truncated = false;  // ends in an ellipsis, or runs past the width and is clipped
};

class TextLayout {
public:
    virtual ~TextLayout() = default;

    const std::vector<TextLine>& lines() const { return lines_; }
    // Width of the widest line, height of the kept lines.
    CGSize usedSize() const { return usedSize_; }
    // Whether any text was cut: lines dropped, an ellipsis, or a clipped line.
    bool isTruncated() const { return truncated_; }
    // 1 unless fonts were shrunk to fit.
    double actualScaleFactor() const { return scaleFactor_; }
    void setActualScaleFactor(double factor) { scaleFactor_ = factor; }

    // The UTF-16 index of the character drawn at `point` (layout
    // coordinates); NSNotFound off the text or on an ellipsis.
    virtual std::size_t characterIndexAtPoint(CGPoint point) const = 0;
    // Draws with the layout's top-left at `origin`.
    virtual void draw(CGContext& context, CGPoint origin) const = 0;
    // Where drawing this layout may give other pixels than drawing `before`
    // at the same origin, in layout coordinates (null: nowhere, the same
    // glyphs in the same places); nothing when that is not known.
    virtual std::optional<CGRect> changedAreaFrom(const TextLayout& before) const {
        (void)before;
        return std::nullopt;
    }

protected:
    std::vector<TextLine> lines_;
    CGSize usedSize_;
    bool truncated_ = false;
    double scaleFactor_ = 1;
};
