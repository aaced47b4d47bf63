/*
 * Draws the picture an ArtRow describes, with Cairo for shapes and Pango for text and icon glyphs.
 * writeArt makes a surface of the row's pixel size, drawArt picks the drawing function by the
 * row's kind, and the PNG is written only when no fault came back. A fault is an optional string:
 * nullopt means success, otherwise it says what went wrong. Some checks need the measured ink and
 * run after painting, so a fault can leave the context partly drawn. Padding, text band and ring
 * width are multiplied by the row's scale to become pixels.
 */
#include "ArtDrawing.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "SamplePictures.h"

namespace StandInArt {

namespace {

using Layout = std::unique_ptr<PangoLayout, decltype(&g_object_unref)>;

// Here the alpha is in the lowest byte, 0xRRGGBBAA: 0x555555FF is an opaque grey.
void setColour(cairo_t* cr, std::uint32_t rgba) {
    cairo_set_source_rgba(cr, (rgba >> 24 & 0xFF) / 255.0, (rgba >> 16 & 0xFF) / 255.0, (rgba >> 8 & 0xFF) / 255.0,
                          (rgba & 0xFF) / 255.0);
}

Layout textLayout(cairo_t* cr, const std::string& text, const char* family, double pixels, bool bold) {
    Layout layout(pango_cairo_create_layout(cr), g_object_unref);
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, family);
    pango_font_description_set_weight(font, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    // An absolute size is in device units, not points, so the font resolution does not change it.
    pango_font_description_set_absolute_size(font, pixels * PANGO_SCALE);
    pango_layout_set_font_description(layout.get(), font);
    // The layout keeps its own copy of the description, so this one can go at once.
    pango_font_description_free(font);
    pango_layout_set_text(layout.get(), text.c_str(), -1);
    return layout;
}

// The glyph's character as UTF-8.
std::string glyphText(char32_t codepoint) {
    // g_unichar_to_utf8 writes at most six bytes and no terminator; the zeroed array supplies it.
    char text[8] = {};
    g_unichar_to_utf8(static_cast<gunichar>(codepoint), text);
    return text;
}

// Shows `layout` with its ink's centre at (x, y); its ink rectangle in
// the picture.
PangoRectangle showCentred(cairo_t* cr, PangoLayout* layout, double x, double y) {
    PangoRectangle ink;
    pango_layout_get_pixel_extents(layout, &ink, nullptr);
    // ink.x and ink.y are the ink's offset from the layout's origin, so they are taken off to
    // centre what is seen, not the line box. For x 50, ink 20 wide at offset 3, left is 37 and the
    // ink runs from 40 to 60. Rounding keeps the returned rectangle in step with the position
    // drawn.
    const double left = std::round(x - ink.width / 2.0 - ink.x);
    const double top = std::round(y - ink.height / 2.0 - ink.y);
    cairo_move_to(cr, left, top);
    pango_cairo_show_layout(cr, layout);
    ink.x += static_cast<int>(left);
    ink.y += static_cast<int>(top);
    return ink;
}

// A glyph of the icon font of `em` pixels, centred at (x, y) in `colour`;
// the fault when the font lacks it or it spills out of the picture.
std::optional<std::string> drawGlyph(cairo_t* cr, const IconCodepoints& codepoints, const std::string& glyph,
                                     double x, double y, double em, std::uint32_t colour, int width, int height) {
    const auto codepoint = codepoints.find(glyph);
    if (codepoint == codepoints.end()) return "the icon font has no glyph " + glyph;
    Layout layout = textLayout(cr, glyphText(codepoint->second), kIconFontFamily, em, false);
    // Finding the name in the table says nothing about the fonts at hand; Pango counts the
    // characters it found no glyph for, which would otherwise show as placeholder boxes.
    if (pango_layout_get_unknown_glyphs_count(layout.get()) > 0) return "the icon font is not installed";
    setColour(cr, colour);
    const PangoRectangle ink = showCentred(cr, layout.get(), x, y);
    if (ink.width <= 0 || ink.height <= 0) return "glyph " + glyph + " draws nothing";
    // Ink may touch the edge but not cross it: in a 48 pixel width, ink at 40 that is 10 wide ends
    // at 50 and is refused.
    if (ink.x < 0 || ink.y < 0 || ink.x + ink.width > width || ink.y + ink.height > height)
        return "glyph " + glyph + " does not fit its picture";
    return std::nullopt;
}

// The ink size of a glyph at `em` pixels; nullopt when the font lacks it.
std::optional<std::pair<double, double>> glyphInk(cairo_t* cr, const IconCodepoints& codepoints,
                                                  const std::string& glyph, double em) {
    const auto codepoint = codepoints.find(glyph);
    if (codepoint == codepoints.end()) return std::nullopt;
    Layout layout = textLayout(cr, glyphText(codepoint->second), kIconFontFamily, em, false);
    PangoRectangle ink;
    pango_layout_get_pixel_extents(layout.get(), &ink, nullptr);
    // Empty ink counts as missing as well, which keeps drawIcon from dividing by zero. No fault is
    // reported here, as drawGlyph repeats the lookup and words it.
    if (ink.width <= 0 || ink.height <= 0) return std::nullopt;
    return std::make_pair(static_cast<double>(ink.width), static_cast<double>(ink.height));
}

std::optional<std::string> drawIcon(cairo_t* cr, const ArtRow& row, const IconCodepoints& codepoints) {
    const int width = row.pixelWidth(), height = row.pixelHeight();
    const double side = std::min(width, height);
    if (row.ground) {
        setColour(cr, *row.ground);
        cairo_arc(cr, width / 2.0, height / 2.0, side / 2.0, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    const double margin = row.padding * row.scale;
    // A 48 pixel side with padding 4 at scale 2 has a margin of 8 and an em of 32.
    double em = side - 2 * margin;
    if (row.fit) {
        // Scales the em until the ink's tighter direction fills the room; 0.96 leaves slack, since
        // measured ink is in whole pixels and need not grow exactly with the em. In a 32 x 32
        // room, ink of 24 x 16 gives min(1.33, 2) * 0.96 = 1.28, so an em of 32 becomes about 41.
        if (auto ink = glyphInk(cr, codepoints, row.subject, em))
            em *= std::min((width - 2 * margin) / ink->first, (height - 2 * margin) / ink->second) * 0.96;
    }
    return drawGlyph(cr, codepoints, row.subject, width / 2.0, height / 2.0, em, row.colour, width, height);
}

// The room the text of a pill has: inside the round ends, and most of the
// height.
double pillTextWidth(double width, double height) { return std::max(width - height * 0.45, width * 0.6); }
double pillTextHeight(double height) { return height * 0.78; }

std::optional<std::string> drawPill(cairo_t* cr, const ArtRow& row) {
    const int width = row.pixelWidth(), height = row.pixelHeight();
    // fitPillText measures with the same family and bold weight as the layout below; change one
    // and the other has to follow, or the text may no longer fit.
    const auto fitted = fitPillText(row.subject, width, height, row.scale);
    if (!fitted) return "text " + row.subject + " does not fit its pill";
    // A pill's row must carry a ground; for an icon it is optional.
    setColour(cr, *row.ground);
    SamplePictures::roundedRectangle(cr, 0, 0, width, height, std::min(width, height) / 2.0);
    cairo_fill(cr);
    Layout layout = textLayout(cr, row.subject, kTextFontFamily, fitted->fontSize, true);
    setColour(cr, row.colour);
    showCentred(cr, layout.get(), width / 2.0, height / 2.0);
    return std::nullopt;
}

// Gives a name the same seed on every run, which std::hash does not promise, so a photo keeps its
// colours. The unsigned char keeps bytes above 127 from being sign-extended, and the product wraps
// at 64 bits by design of the type.
std::uint64_t nameHash(const std::string& name) {
    std::uint64_t hash = 1469598103934665603ull;  // FNV-1a
    for (unsigned char c : name) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

// A landscape on colours that follow from the name, with an optional glyph
// on a disc and a caption.
std::optional<std::string> drawPhoto(cairo_t* cr, const ArtRow& row, const IconCodepoints& codepoints) {
    const int width = row.pixelWidth(), height = row.pixelHeight();
    SamplePictures::drawLandscape(cr, width, height, nameHash(row.name));
    const double unit = std::min(width, height);
    // The glyph's room: the whole picture, or beside the plain band the
    // app's text goes on, so nothing of the scene lies under that text.
    double roomTop = 0, roomBottom = height;
    if (row.textBand) {
        const double bandTop = row.textBand->first * row.scale, bandBottom = row.textBand->second * row.scale;
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_rectangle(cr, 0, bandTop, width, bandBottom - bandTop);
        cairo_fill(cr);
        // The glyph gets the larger side, above on a tie. In a 300 pixel height with the band from
        // 200 to 260, there are 200 pixels above and 40 below, so the room is 0 to 200.
        if (bandTop >= height - bandBottom) {
            roomBottom = bandTop;
        } else {
            roomTop = bandBottom;
        }
    }
    if (!row.glyph.empty()) {
        const double centreY = (roomTop + roomBottom) / 2;
        // Takes 0.26 of the shorter side unless the room is too low; 0.42 of the room leaves 8% of
        // it free above and below the disc. In a 300 x 300 picture with room 0 to 200 that is
        // min(78, 84) = 78. A band that leaves no room yields a tiny or negative radius, which the
        // next check turns into a fault.
        const double radius = std::min(unit * 0.26, (roomBottom - roomTop) * 0.42);
        if (radius < 4 * row.scale) return "glyph " + row.glyph + " has no room beside the text band";
        cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
        cairo_arc(cr, width / 2.0, centreY, radius, 0, 2 * M_PI);
        cairo_fill(cr);
        // An em of 1.3 radii has a half diagonal of about 0.92 radii, so the em square lies inside
        // the disc.
        auto fault = drawGlyph(cr, codepoints, row.glyph, width / 2.0, centreY, radius * 1.3, 0x555555FF, width, height);
        if (fault) return fault;
    }
    if (!row.subject.empty()) {
        // The caption's size is fixed by the picture and never shrunk, unlike a pill's; a text
        // that is too wide is a fault.
        Layout layout = textLayout(cr, row.subject, kTextFontFamily, unit * 0.09, true);
        setColour(cr, row.colour);
        const PangoRectangle ink = showCentred(cr, layout.get(), width / 2.0, height * 0.9);
        if (ink.x < 0 || ink.x + ink.width > width) return "caption " + row.subject + " does not fit";
        // Two spans overlap when each starts before the other ends; merely touching passes. With
        // the band from 200 to 260, ink from 262 to 282 is accepted.
        if (row.textBand && ink.y + ink.height > row.textBand->first * row.scale &&
            ink.y < row.textBand->second * row.scale)
            return "caption " + row.subject + " lies on the text band";
    }
    return std::nullopt;
}

// Sixteen rays from the centre, turned by a fifth of a ray's step per
// frame, so the frames played in turn seem to spin.
void drawRays(cairo_t* cr, const ArtRow& row) {
    constexpr int kRays = 16;
    const int width = row.pixelWidth(), height = row.pixelHeight();
    // Half the diagonal reaches the corners, so the ends of the wedges lie beyond where the fade
    // has run out.
    const double radius = std::hypot(width, height) / 2;
    const double step = 2 * M_PI / kRays;
    // The subject's first character is the frame's digit: '1' is not turned, '2' turns by 22.5 / 5
    // = 4.5 degrees. A sixth frame would be a whole step on and look like the first, so five
    // frames close the loop.
    const double turn = (row.subject[0] - '1') * step / 5;
    for (int ray = 0; ray < kRays; ++ray) {
        const double angle = turn + ray * step;
        cairo_move_to(cr, width / 2.0, height / 2.0);
        // Each ray covers half a step and leaves the other half open. The arc is joined to the
        // centre by a line, and all wedges are filled together below.
        cairo_arc(cr, width / 2.0, height / 2.0, radius, angle, angle + step / 2);
        cairo_close_path(cr);
    }
    cairo_pattern_t* fade = cairo_pattern_create_radial(width / 2.0, height / 2.0, 0, width / 2.0, height / 2.0,
                                                        std::min(width, height) / 2.0);
    const double alpha = (row.colour & 0xFF) / 255.0;
    const auto channel = [&](int shift) { return (row.colour >> shift & 0xFF) / 255.0; };
    // Both stops have the same colour and differ in alpha alone, so the rays fade without changing
    // hue. Past the last stop the gradient stays clear.
    cairo_pattern_add_color_stop_rgba(fade, 0, channel(24), channel(16), channel(8), alpha);
    cairo_pattern_add_color_stop_rgba(fade, 1, channel(24), channel(16), channel(8), 0);
    cairo_set_source(cr, fade);
    cairo_fill(cr);
    cairo_pattern_destroy(fade);
}

// A ring whose outer edge touches the picture's sides, so the round
// picture the app lays in its middle leaves the ring's width showing.
void drawRing(cairo_t* cr, const ArtRow& row) {
    const double width = row.pixelWidth(), height = row.pixelHeight();
    const double outer = std::min(width, height) / 2;
    // At 100 pixels, a ring width of 3 at scale 2 gives radii of 50 and 44.
    const double inner = outer - row.ringWidth * row.scale;
    // Both arcs run the same way round, so the default winding rule would fill the hole as well.
    // The rule stays set in the context after this returns.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_arc(cr, width / 2, height / 2, outer, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_arc(cr, width / 2, height / 2, inner, 0, 2 * M_PI);
    setColour(cr, row.colour);
    cairo_fill(cr);
}

}  // namespace

// Tries sizes from 0.66 of the height down in half pixels, so the first that fits is the largest
// of those tried; nullopt when none down to the smallest allowed size fits. A 120 x 40 pill starts
// at 26.4 and offers 102 x 31.2 pixels of room.
std::optional<PillText> fitPillText(const std::string& text, double width, double height, int scale) {
    // Pango needs a context to measure with; nothing is painted, so one pixel is enough.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(surface);
    std::optional<PillText> fitted;
    const double roomWidth = pillTextWidth(width, height), roomHeight = pillTextHeight(height);
    for (double size = height * 0.66; size >= kSmallestPillText * scale; size -= 0.5) {
        Layout layout = textLayout(cr, text, kTextFontFamily, size, true);
        PangoRectangle ink;
        pango_layout_get_pixel_extents(layout.get(), &ink, nullptr);
        if (ink.width <= roomWidth && ink.height <= roomHeight) {
            fitted = PillText{size, static_cast<double>(ink.width), static_cast<double>(ink.height)};
            break;
        }
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return fitted;
}

std::optional<std::string> drawArt(cairo_t* cr, const ArtRow& row, const IconCodepoints& codepoints) {
    // With no default case, compilers can warn when a new kind is not handled; the return below
    // covers values outside the enum.
    switch (row.kind) {
        case ArtKind::Icon: return drawIcon(cr, row, codepoints);
        case ArtKind::Pill: return drawPill(cr, row);
        case ArtKind::Photo: return drawPhoto(cr, row, codepoints);
        case ArtKind::Rays: drawRays(cr, row); return std::nullopt;
        case ArtKind::Ring: drawRing(cr, row); return std::nullopt;
    }
    return "unknown kind";
}

std::optional<std::string> writeArt(const std::string& path, const ArtRow& row, const IconCodepoints& codepoints) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, row.pixelWidth(), row.pixelHeight());
    cairo_t* cr = cairo_create(surface);
    std::optional<std::string> fault = drawArt(cr, row, codepoints);
    cairo_destroy(cr);
    // Skipped after a drawing fault, so a file already at the path stays as it was. Errors Cairo
    // met earlier, such as a surface it could not make, also surface here as a failed status.
    if (!fault && cairo_surface_write_to_png(surface, path.c_str()) != CAIRO_STATUS_SUCCESS)
        fault = "cannot write " + path;
    cairo_surface_destroy(surface);
    return fault;
}

}  // namespace StandInArt
