#pragma once
// The table of stand-in art: one row per bundle picture the build draws,
// naming the picture and how to draw it. A row reads
//
//   Folder/name@2x  WIDTHxHEIGHT  KIND  SUBJECT  COLOUR  [key=value ...]
//
// with the size in points (the "@2x"/"@3x" suffix gives the pixels a
// point; none is one) and KIND one of
//   icon   SUBJECT is a glyph name of the icon font, drawn in COLOUR;
//   pill   SUBJECT is the text of a badge, in COLOUR on a rounded ground;
//   photo  SUBJECT is a caption ("-" for none) over a drawn scene whose
//          colours follow from the name, so no two pictures look alike;
//   rays   SUBJECT is the frame (1, 2, ...) of a burst of rays in COLOUR
//          turning from frame to frame, fading towards the edge;
//   ring   SUBJECT is the width in points of a ring in COLOUR whose outer
//          edge is the picture's edge: the mark the app lays round a round
//          picture smaller than it (an avatar), which covers its middle.
// Options: ground=COLOUR (icon: a disc behind the glyph; pill: the pill's
// colour), pad=POINTS (icon: the margin around the glyph), fit (icon: the
// glyph's ink fills the picture inside the margin, for narrow pictures
// such as arrows, where the glyph's own square would leave it tiny),
// glyph=NAME (photo: a glyph in the middle of the scene), text=TOP-BOTTOM
// (photo: a plain white band across the picture between these points from
// its top, where the app lays its own text and badges over it, as the real
// art leaves that room free; the glyph then sits in the middle of the
// larger room beside the band). Colours are RRGGBB or RRGGBBAA. "#" starts
// a comment.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace StandInArt {

enum class ArtKind { Icon, Pill, Photo, Rays, Ring };

struct ArtRow {
    std::string path;  // "Player/videolike_nor@2x", as written under the images folder
    std::string name;  // "videolike_nor": the name the app asks for
    int scale = 1;
    double width = 0;  // points
    double height = 0;
    ArtKind kind = ArtKind::Icon;
    std::string subject;
    double ringWidth = 0;  // ring only, points
    std::uint32_t colour = 0x000000FF;  // RGBA
    std::optional<std::uint32_t> ground;
    double padding = 0;  // points
    bool fit = false;
    std::string glyph;   // photo only; empty: none
    // Photo only: the plain band's top and bottom, in points.
    std::optional<std::pair<double, double>> textBand;
    int line = 0;

    int pixelWidth() const;
    int pixelHeight() const;
};

struct ArtTable {
    std::vector<ArtRow> rows;
    std::vector<std::string> errors;  // "LINE: what is wrong"
};

// Reads the table's text; a row with a fault is left out and named in
// `errors`, as is a picture named twice.
ArtTable parseArtTable(const std::string& text);

// "RRGGBB" or "RRGGBBAA" as RGBA.
std::optional<std::uint32_t> parseColour(const std::string& text);

}  // namespace StandInArt
