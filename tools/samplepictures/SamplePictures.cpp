/*
 * Draws sample pictures with cairo from shapes and text alone: landscapes, round badges, a ribbon
 * and prize images, whose colours are fixed or worked out from a number. The helpers either add a
 * shape to the context's current path or set its colour, and the public functions put them
 * together and fill. The only state shared between them is the cairo context, so the order of
 * path, colour and fill matters, and later shapes cover earlier ones. The badges and the prize are
 * drawn in a unit square scaled to the wanted side, between a save and a restore; the landscape,
 * ribbon and card work directly in the caller's units.
 */
#include "SamplePictures.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace SamplePictures {

namespace {

void setColour(cairo_t* cr, const double rgb[3]) { cairo_set_source_rgb(cr, rgb[0], rgb[1], rgb[2]); }

// Takes 0xRRGGBB; the shift binds before the mask. 0xE6453C gives 230, 69 and 60, each divided by
// 255.
void setHex(cairo_t* cr, std::uint32_t hex) {
    cairo_set_source_rgb(cr, (hex >> 16 & 0xFF) / 255.0, (hex >> 8 & 0xFF) / 255.0, (hex & 0xFF) / 255.0);
}

// Adds to the path without filling, so several discs can share one fill. The new sub-path keeps
// cairo_arc from drawing a line from the previous shape to the start of the circle.
void disc(cairo_t* cr, double x, double y, double radius) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, radius, 0, 2 * M_PI);
}

// The restore undoes the scaling but keeps the path, which is not part of cairo's saved state. The
// caller can thus fill the ellipse together with shapes in the old coordinates.
void ellipse(cairo_t* cr, double x, double y, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, rx, ry);
    disc(cr, 0, 0, 1);
    cairo_restore(cr);
}

void polygon(cairo_t* cr, std::initializer_list<std::pair<double, double>> points) {
    bool first = true;
    for (auto [x, y] : points) {
        if (first) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
        first = false;
    }
    cairo_close_path(cr);
}

// Strokes at once, and with it whatever path is still pending, so fill other shapes before calling
// this. The width and the round cap stay set afterwards.
void line(cairo_t* cr, double x1, double y1, double x2, double y2, double width) {
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    cairo_stroke(cr);
}

// The pictograms, white on the badge, in a unit square; `ground` is the
// badge colour, for the marks cut into them.
void landscape(cairo_t* cr, const double*) {
    disc(cr, 0.66, 0.34, 0.08);
    polygon(cr, {{0.18, 0.72}, {0.42, 0.36}, {0.56, 0.56}, {0.65, 0.46}, {0.84, 0.72}});
    cairo_fill(cr);
}

void pet(cairo_t* cr, const double*) {
    ellipse(cr, 0.5, 0.62, 0.16, 0.13);
    disc(cr, 0.31, 0.45, 0.065);
    disc(cr, 0.42, 0.34, 0.065);
    disc(cr, 0.58, 0.34, 0.065);
    disc(cr, 0.69, 0.45, 0.065);
    cairo_fill(cr);
}

void food(cairo_t* cr, const double*) {
    cairo_new_sub_path(cr);
    // Angles grow clockwise on screen, as y points down, so 0 to pi is the lower half: a bowl with
    // its rim at 0.5.
    cairo_arc(cr, 0.5, 0.5, 0.27, 0, M_PI);
    cairo_close_path(cr);
    cairo_fill(cr);
    line(cr, 0.6, 0.18, 0.47, 0.44, 0.035);
    line(cr, 0.7, 0.2, 0.56, 0.44, 0.035);
}

void fun(cairo_t* cr, const double* ground) {
    disc(cr, 0.5, 0.5, 0.28);
    cairo_fill(cr);
    setColour(cr, ground);
    disc(cr, 0.41, 0.43, 0.04);
    disc(cr, 0.59, 0.43, 0.04);
    cairo_fill(cr);
    cairo_set_line_width(cr, 0.045);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // No new sub-path is needed, since the fill above emptied the path and left no point to join
    // from.
    cairo_arc(cr, 0.5, 0.5, 0.15, 0.15 * M_PI, 0.85 * M_PI);
    cairo_stroke(cr);
}

void travel(cairo_t* cr, const double* ground) {
    cairo_set_line_width(cr, 0.045);
    cairo_rectangle(cr, 0.41, 0.27, 0.18, 0.14);
    cairo_stroke(cr);
    // Overlaps the lower edge of the handle, which ends at 0.41 while the case starts at 0.38, so
    // the two white shapes join.
    cairo_rectangle(cr, 0.26, 0.38, 0.48, 0.34);
    cairo_fill(cr);
    setColour(cr, ground);
    line(cr, 0.38, 0.42, 0.38, 0.68, 0.04);
    line(cr, 0.62, 0.42, 0.62, 0.68, 0.04);
}

void music(cairo_t* cr, const double*) {
    ellipse(cr, 0.37, 0.67, 0.085, 0.065);
    ellipse(cr, 0.63, 0.61, 0.085, 0.065);
    cairo_fill(cr);
    // The stems end flush with the right side of the heads: 0.42 + 0.035 and 0.37 + 0.085 are both
    // 0.455.
    cairo_rectangle(cr, 0.42, 0.3, 0.035, 0.37);
    cairo_rectangle(cr, 0.68, 0.24, 0.035, 0.37);
    cairo_fill(cr);
    polygon(cr, {{0.42, 0.3}, {0.715, 0.24}, {0.715, 0.33}, {0.42, 0.39}});
    cairo_fill(cr);
}

void sport(cairo_t* cr, const double* ground) {
    disc(cr, 0.5, 0.5, 0.27);
    cairo_fill(cr);
    setColour(cr, ground);
    line(cr, 0.23, 0.5, 0.77, 0.5, 0.03);
    line(cr, 0.5, 0.23, 0.5, 0.77, 0.03);
    cairo_set_line_width(cr, 0.03);
    // The ends of both arcs run past the edge of the ball, where they vanish against the badge of
    // the same colour.
    cairo_arc(cr, 0.16, 0.5, 0.22, -0.42 * M_PI, 0.42 * M_PI);
    cairo_stroke(cr);
    cairo_arc(cr, 0.84, 0.5, 0.22, 0.58 * M_PI, 1.42 * M_PI);
    cairo_stroke(cr);
}

void homeLife(cairo_t* cr, const double* ground) {
    // The roof runs clockwise like cairo's rectangle. Under the default winding rule the strip
    // where they overlap, 0.47 to 0.5, therefore stays filled; with the points reversed it would
    // be cut out.
    polygon(cr, {{0.22, 0.5}, {0.5, 0.25}, {0.78, 0.5}});
    cairo_rectangle(cr, 0.31, 0.47, 0.38, 0.28);
    cairo_fill(cr);
    setColour(cr, ground);
    cairo_rectangle(cr, 0.45, 0.58, 0.1, 0.17);
    cairo_fill(cr);
}

}  // namespace

// Centres the inked area, not the advance width, and puts its upper edge at top. With a width of
// 100 and a bearing of 4, x = 200 starts the text at 146 and the ink at 150. y_bearing is negative
// for ink above the baseline: -30 with top 20 puts the baseline at 50. Font and size must be set
// before measuring.
void centredText(cairo_t* cr, const char* text, double size, double x, double top) {
    cairo_select_font_face(cr, "Noto Sans CJK SC", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text, &extents);
    cairo_move_to(cr, x - extents.width / 2 - extents.x_bearing, top - extents.y_bearing);
    cairo_show_text(cr, text);
}

// Adds only the path. The arcs run clockwise from the top right corner, and cairo_arc itself draws
// the straight sides between them. The radius must not exceed half the shorter side.
void roundedRectangle(cairo_t* cr, double x, double y, double width, double height, double radius) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + width - radius, y + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, x + width - radius, y + height - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, x + radius, y + height - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// HSL to RGB with a saturation of 0.45. Neighbouring seeds land 137.5 degrees apart, so
// consecutive items differ clearly. Seed 3 at lightness 0.55: 412.5 wraps to 52.5 degrees, hue is
// 0.875, chroma 0.405 and x 0.354, which gives about 0.75, 0.70 and 0.35.
void hueColour(int64_t seed, double lightness, double rgb[3]) {
    double hue = std::fmod(static_cast<double>(seed % 360) * 137.5, 360.0) / 60.0;
    double chroma = 0.45 * (1 - std::fabs(2 * lightness - 1));
    double x = chroma * (1 - std::fabs(std::fmod(hue, 2.0) - 1));
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(hue)) {
        case 0: r = chroma, g = x; break;
        case 1: r = x, g = chroma; break;
        case 2: g = chroma, b = x; break;
        case 3: g = x, b = chroma; break;
        case 4: r = x, b = chroma; break;
        default: r = chroma, b = x; break;
    }
    // Centres the strongest and weakest channel on the lightness; for a lightness from 0 to 1 the
    // results stay in that range too.
    double m = lightness - chroma / 2;
    rgb[0] = r + m;
    rgb[1] = g + m;
    rgb[2] = b + m;
}

// The same seed and size give the same picture. The remainder by 360 picks the colours, bits 12 to
// 19 the place of the sun, and bits 20 to 27 and 28 to 35 the waves of the two hills. Seeds below
// 4096 thus differ in colour only.
void drawLandscape(cairo_t* cr, int width, int height, std::uint64_t seed) {
    const auto hue = static_cast<int64_t>(seed % 360);
    double top[3], bottom[3], far[3], near[3], sun[3];
    hueColour(hue, 0.86, top);
    hueColour(hue, 0.7, bottom);
    // The offsets count seeds, not degrees: 97 times 137.5 is 13337.5, a turn of just 17.5 degrees
    // while the sum stays below 360.
    hueColour(hue + 97, 0.55, far);
    hueColour(hue + 97, 0.4, near);
    hueColour(hue + 180, 0.75, sun);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, height);
    cairo_pattern_add_color_stop_rgb(sky, 0, top[0], top[1], top[2]);
    cairo_pattern_add_color_stop_rgb(sky, 1, bottom[0], bottom[1], bottom[2]);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    // The context holds its own reference to the pattern, so ours can go.
    cairo_pattern_destroy(sky);
    const double unit = std::min(width, height);
    // Maps the byte to 0.2 to 0.8 of the width, which keeps the sun away from the sides.
    const double sunX = width * (0.2 + (seed >> 12 & 0xFF) / 255.0 * 0.6);
    setColour(cr, sun);
    disc(cr, sunX, height * 0.3, unit * 0.1);
    cairo_fill(cr);
    // The far hills come first, so the nearer and lower ones cover their foot.
    for (int layer = 0; layer < 2; ++layer) {
        const double* colour = layer == 0 ? far : near;
        const double base = height * (layer == 0 ? 0.62 : 0.78);
        const double phase = (seed >> (20 + 8 * layer) & 0xFF) / 255.0 * 2 * M_PI;
        cairo_move_to(cr, 0, height);
        // The step must be at least 1: below a width of 48 the division gives 0 and the loop would
        // not end.
        for (int x = 0; x <= width; x += std::max(1, width / 48))
            cairo_line_to(cr, x, base - height * 0.08 * std::sin(phase + 5.0 * x / width));
        cairo_line_to(cr, width, height);
        cairo_close_path(cr);
        setColour(cr, colour);
        cairo_fill(cr);
    }
}

void drawEmblem(cairo_t* cr, double side, int index) {
    using Pictogram = void (*)(cairo_t*, const double*);
    static constexpr Pictogram kPictograms[kEmblemKinds] = {landscape, pet,   food,  fun,
                                                            travel,    music, sport, homeLife};
    cairo_save(cr);
    cairo_scale(cr, side, side);
    double ground[3];
    hueColour(index + 3, 0.55, ground);
    setColour(cr, ground);
    disc(cr, 0.5, 0.5, 0.5);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    // Wraps negative numbers too: -1 picks the last entry. The colour above takes the index
    // unwrapped, so a repeated pictogram can come on another ground.
    kPictograms[((index % kEmblemKinds) + kEmblemKinds) % kEmblemKinds](cr, ground);
    cairo_restore(cr);
}

void drawLiveEmblem(cairo_t* cr, double side) {
    cairo_save(cr);
    cairo_scale(cr, side, side);
    const double ground[3] = {0xE6 / 255.0, 0x45 / 255.0, 0x3C / 255.0};
    setColour(cr, ground);
    disc(cr, 0.5, 0.5, 0.5);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    // The two strokes come before the box is added, because line would stroke a pending box as
    // well.
    line(cr, 0.4, 0.22, 0.5, 0.32, 0.04);
    line(cr, 0.6, 0.22, 0.5, 0.32, 0.04);
    roundedRectangle(cr, 0.22, 0.32, 0.56, 0.4, 0.06);
    cairo_fill(cr);
    setColour(cr, ground);
    polygon(cr, {{0.44, 0.42}, {0.6, 0.52}, {0.44, 0.62}});
    cairo_fill(cr);
    cairo_restore(cr);
}

// Painted from back to front: frame, ground, long hair, white figure, then fringe or short hair
// and tie. Unpicked, both choices turn grey. The ground's radius of 0.45 leaves a frame 0.05 wide,
// 10 pixels at a side of 200.
void drawGenderChoice(cairo_t* cr, double side, bool woman, bool picked) {
    const std::uint32_t ground = picked ? (woman ? 0xF28DB2 : 0x6FA8DC) : 0xD6D6D6;
    const std::uint32_t hair = picked ? (woman ? 0x8A3B5C : 0x2F4F6F) : 0x9E9E9E;
    cairo_save(cr);
    cairo_scale(cr, side, side);
    setHex(cr, picked ? 0xE6453C : 0xE6E6E6);
    disc(cr, 0.5, 0.5, 0.5);
    cairo_fill(cr);
    setHex(cr, ground);
    disc(cr, 0.5, 0.5, 0.45);
    cairo_fill(cr);
    // The figure stays inside the frame.
    disc(cr, 0.5, 0.5, 0.45);
    cairo_clip(cr);
    if (woman) {
        // Long hair falls behind the head to the shoulders.
        setHex(cr, hair);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0.5, 0.4, 0.2, M_PI, 2 * M_PI);
        cairo_line_to(cr, 0.71, 0.68);
        cairo_line_to(cr, 0.29, 0.68);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    cairo_set_source_rgb(cr, 1, 1, 1);
    // Reaches down to 1.22, below the square; the clip trims it to shoulders.
    ellipse(cr, 0.5, 0.95, 0.31, 0.27);
    disc(cr, 0.5, 0.41, 0.15);
    cairo_fill(cr);
    setHex(cr, hair);
    if (woman) {
        // A fringe over the forehead.
        cairo_new_sub_path(cr);
        // Slightly wider than the head's 0.15, so no white rim shows above the hair.
        cairo_arc(cr, 0.5, 0.41, 0.155, 1.05 * M_PI, 1.95 * M_PI);
        cairo_close_path(cr);
        cairo_fill(cr);
    } else {
        // Short hair on top, and a tie on the chest.
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0.5, 0.39, 0.16, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        cairo_fill(cr);
        polygon(cr, {{0.47, 0.7}, {0.53, 0.7}, {0.555, 0.86}, {0.5, 0.92}, {0.445, 0.86}});
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void drawRankRibbon(cairo_t* cr, double width, double height, int place) {
    static constexpr std::uint32_t kColours[] = {0xF5B82E, 0xA9B2BF, 0xCF8A4F};
    // Places 1, 2 and 3 take the colours in order and 4 starts again; adding 3 lets place 0 wrap
    // to the last one.
    setHex(cr, kColours[(place - 1 + 3) % 3]);
    polygon(cr, {{0, 0}, {width, 0}, {width, height * 0.8}, {width / 2, height}, {0, height * 0.8}});
    cairo_fill(cr);
    // Where the rank list's own number label stands on later ribbons: 7
    // points down, 17-point bold, at two pixels a point.
    cairo_set_source_rgb(cr, 1, 1, 1);
    centredText(cr, std::to_string(place).c_str(), height * 0.42, width / 2, height * 0.2);
}

void drawPrizeCard(cairo_t* cr, double width, double height) {
    const double radius = width * 0.04;
    setHex(cr, 0xFFF3E0);
    roundedRectangle(cr, 0, 0, width, height, radius);
    cairo_fill(cr);
    // The heading band with a ribbon of light below it.
    cairo_save(cr);
    // Clips to the card's outline, so the square corners of the band follow the rounded ones. The
    // restore lifts the clip before the text.
    roundedRectangle(cr, 0, 0, width, height, radius);
    cairo_clip(cr);
    setHex(cr, 0xE6453C);
    cairo_rectangle(cr, 0, 0, width, height * 0.27);
    cairo_fill(cr);
    setHex(cr, 0xFFD36B);
    cairo_rectangle(cr, 0, height * 0.27, width, height * 0.012);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    centredText(cr, "恭喜您中奖啦", height * 0.075, width / 2, height * 0.06);
    setHex(cr, 0xFFE3B0);
    centredText(cr, "夺宝幸运儿", height * 0.034, width / 2, height * 0.18);
}

void drawPrize(cairo_t* cr, double side) {
    cairo_save(cr);
    cairo_scale(cr, side, side);
    setHex(cr, 0xF4F1FA);
    cairo_rectangle(cr, 0, 0, 1, 1);
    cairo_fill(cr);
    setHex(cr, 0x4A4E69);
    cairo_set_line_width(cr, 0.07);
    cairo_arc(cr, 0.5, 0.52, 0.3, M_PI, 2 * M_PI);
    cairo_stroke(cr);
    setHex(cr, 0x6C63FF);
    // Drawn after the band to cover its ends, which come down at 0.2 and 0.8.
    roundedRectangle(cr, 0.14, 0.48, 0.16, 0.28, 0.05);
    roundedRectangle(cr, 0.7, 0.48, 0.16, 0.28, 0.05);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace SamplePictures
