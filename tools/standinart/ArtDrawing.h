#pragma once
// Draws the rows of the stand-in art table (see ArtTable.h) with Cairo and
// Pango: icons from the icon font, badges as pills with their text in the
// app's CJK font, scenes standing for photographs, distinct per name, rays
// and rings.
#include <cairo.h>

#include <optional>
#include <string>

#include "ArtTable.h"
#include "IconFont.h"

namespace StandInArt {

inline constexpr const char* kTextFontFamily = "Noto Sans CJK SC";

// The badge text's measure in a pill of `width` x `height` pixels at
// `scale` pixels a point: the largest size at which it fits inside the
// pill's round ends and most of its height, no smaller than
// kSmallestPillText points (what still reads on a phone); nullopt when it
// does not fit at that.
struct PillText {
    double fontSize = 0;   // pixels
    double inkWidth = 0;   // pixels
    double inkHeight = 0;  // pixels
};
inline constexpr double kSmallestPillText = 6;
std::optional<PillText> fitPillText(const std::string& text, double width, double height, int scale);

// Draws `row` on a clear `cr` of the row's pixel size; the fault when it
// cannot (a glyph the font lacks, text that does not fit).
std::optional<std::string> drawArt(cairo_t* cr, const ArtRow& row, const IconCodepoints& codepoints);

// Draws `row` and writes it as PNG to `path`; the fault otherwise.
std::optional<std::string> writeArt(const std::string& path, const ArtRow& row, const IconCodepoints& codepoints);

}  // namespace StandInArt
