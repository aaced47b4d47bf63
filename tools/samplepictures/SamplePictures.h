#pragma once
// Stand-in pictures drawn by the build, as the sample videos are made. For
// the local server: the emblems of its categories (one distinct picture
// each: a pictogram on a colour of its own), its prize's picture and the
// backgrounds of people's centres. For
// the app's bundle: the interest onboarding's two gender choices (picked
// and not), the ribbons of a rank list's first three places, which carry
// their number as the real art does, and the winning notice's card with its
// heading (the guide video's slides are in WelcomeSlides.h). Drawn with
// Cairo, the same on every run; the real art comes with deployment.
#include <cairo.h>

#include <cstdint>
#include <string>

namespace SamplePictures {

// Emblems there are before their colours repeat with other pictograms.
inline constexpr int kEmblemKinds = 8;

// A picture of `width` x `height` pixels, drawn by `draw(cr, width,
// height)` on a clear ground; written to `path` as PNG. False when it could
// not be written.
template <typename Draw>
bool writePNG(const std::string& path, int width, int height, Draw draw) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    draw(cr, static_cast<double>(width), static_cast<double>(height));
    cairo_destroy(cr);
    bool written = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written;
}

// Adds a rectangle with corners rounded by `radius` to the path.
void roundedRectangle(cairo_t* cr, double x, double y, double width, double height, double radius);

// `text` in the bold CJK font at `size` pixels, centred on x, its ink's
// top at `top`, in the current source.
void centredText(cairo_t* cr, const char* text, double size, double x, double top);

// A soft colour on the wheel for `seed`, at `lightness` (0-1), in rgb.
void hueColour(int64_t seed, double lightness, double rgb[3]);

// Backgrounds of people's centres the local server has drawn, by the
// person's uid, for those who chose none of their own.
inline constexpr int kProfileBackgrounds = 8;

// A landscape on colours that follow from `seed` (a sky, a sun and two
// hills), filling `width` x `height` pixels: what the stand-in
// photographs show.
void drawLandscape(cairo_t* cr, int width, int height, std::uint64_t seed);

// Emblem `index` (0: landscape, 1: pet, 2: food, 3: fun, 4: travel,
// 5: music, 6: sport, 7: home life; later ones repeat the pictograms on
// other colours): a round badge filling a square of `side`.
void drawEmblem(cairo_t* cr, double side, int index);

// The live area's emblem, as a category's: a screen on its stand on the
// app's red, a round badge filling a square of `side`.
void drawLiveEmblem(cairo_t* cr, double side);

// A gender choice of the onboarding: a figure with short (man) or long
// (woman) hair in a round frame, in colour with a red ring when picked,
// in greys when not.
void drawGenderChoice(cairo_t* cr, double side, bool woman, bool picked);

// The ribbon of place 1, 2 or 3 of a rank list (gold, silver, bronze) with
// the place's number in its upper part, where the rank list's own number
// stands on the ribbons of later places.
void drawRankRibbon(cairo_t* cr, double width, double height, int place);

// The winning notice's card: a light card whose upper part carries the
// heading (the prize's picture, its name and the address button lie over
// its lower part).
void drawPrizeCard(cairo_t* cr, double width, double height);

// The prize's picture: a pair of headphones on a light ground.
void drawPrize(cairo_t* cr, double side);

}  // namespace SamplePictures
