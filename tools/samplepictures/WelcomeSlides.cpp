/*
 * Paints one frame of a captioned slideshow with Cairo, worked out from the time alone, so frames
 * can be asked for in any order. paintWelcome wraps the caller's pixels in a surface and passes on
 * to drawWelcome, which lays the ground and heading, finds the slide that is due and how far it
 * has moved in, then calls drawSlide once or twice and drawDots last. Text, discs and dots are
 * sized from one unit that the height caps, so a wide picture keeps a phone's proportions.
 */
#include "WelcomeSlides.h"

#include <algorithm>
#include <cmath>

#include "SamplePictures.h"

namespace SamplePictures {

namespace {

constexpr std::uint32_t kAccent = 0xE6453C;
// How long a slide takes to move in over the one before.
constexpr double kMoveSeconds = 0.35;

// `hex` is 0xRRGGBB with alpha apart: 0xE6453C gives 230, 69 and 60, each over 255.
void setSlideColour(cairo_t* cr, std::uint32_t hex, double alpha = 1) {
    cairo_set_source_rgba(cr, (hex >> 16 & 0xFF) / 255.0, (hex >> 8 & 0xFF) / 255.0, (hex & 0xFF) / 255.0, alpha);
}

void circle(cairo_t* cr, double x, double y, double radius) {
    // Without a new sub-path Cairo would join the arc to the current point by a line; this way
    // camera and gift can gather several shapes in one path and paint them at once.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, radius, 0, 2 * M_PI);
}

// The pictograms, in the accent on a white disc, in a unit square.
void playMark(cairo_t* cr) {
    roundedRectangle(cr, 0.2, 0.2, 0.6, 0.6, 0.14);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_move_to(cr, 0.43, 0.35);
    cairo_line_to(cr, 0.65, 0.5);
    cairo_line_to(cr, 0.43, 0.65);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void camera(cairo_t* cr) {
    roundedRectangle(cr, 0.2, 0.36, 0.6, 0.4, 0.07);
    roundedRectangle(cr, 0.38, 0.28, 0.24, 0.12, 0.03);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    circle(cr, 0.5, 0.56, 0.13);
    circle(cr, 0.71, 0.44, 0.03);
    cairo_fill(cr);
    // Back to the accent for the lens: radius 0.08 on the white 0.13 leaves a white ring 0.05
    // wide.
    setSlideColour(cr, kAccent);
    circle(cr, 0.5, 0.56, 0.08);
    cairo_fill(cr);
}

void gift(cairo_t* cr) {
    cairo_rectangle(cr, 0.26, 0.48, 0.48, 0.3);
    cairo_rectangle(cr, 0.22, 0.37, 0.56, 0.11);
    cairo_fill(cr);
    // The box is filled before this because cairo_fill clears the path, so the stroke outlines the
    // two loops alone. The width is in the unit square too and grows with the disc.
    cairo_set_line_width(cr, 0.035);
    circle(cr, 0.43, 0.31, 0.06);
    circle(cr, 0.57, 0.31, 0.06);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, 0.47, 0.37, 0.06, 0.41);
    cairo_fill(cr);
}

// A pictogram is called with the accent as source and may leave another colour behind, since
// drawSlide restores the context after it.
struct Slide {
    void (*pictogram)(cairo_t*);
    const char* caption;
    const char* line;
};

// Keep one row per slide: raising kWelcomeSlides without adding a row still compiles, but leaves a
// null pictogram for drawSlide to call.
constexpr Slide kSlides[kWelcomeSlides] = {
    {playMark, "欢迎来到 Quavel", "发现身边的精彩短视频"},
    {camera, "拍下你的生活", "配上音乐和滤镜，一键发布"},
    {gift, "打赏喜欢的作者", "参与夺宝，赢取好礼"},
};

// A slide's picture, caption and line, centred on x; `unit` is the width
// of a phone's picture of this height.
void drawSlide(cairo_t* cr, const Slide& slide, double x, double height, double unit, double seconds) {
    // The disc breathes a little while the slide shows.
    const double radius = unit * 0.2 * (1 + 0.025 * std::sin(2 * M_PI * seconds / 1.6));
    const double centreY = height * 0.4;
    cairo_set_source_rgb(cr, 1, 1, 1);
    circle(cr, x, centreY, radius);
    cairo_fill(cr);
    cairo_save(cr);
    // Maps the unit square onto the square around the disc, so (0.5, 0.5) falls on its centre and
    // the pictogram breathes along with it.
    cairo_translate(cr, x - radius, centreY - radius);
    cairo_scale(cr, 2 * radius, 2 * radius);
    setSlideColour(cr, kAccent);
    slide.pictogram(cr);
    cairo_restore(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    centredText(cr, slide.caption, unit * 0.075, x, height * 0.58);
    setSlideColour(cr, 0xFFFFFF, 0.85);
    centredText(cr, slide.line, unit * 0.042, x, height * 0.58 + unit * 0.12);
}

// The page dots, the one of `current` drawn long.
void drawDots(cairo_t* cr, double width, double height, double unit, int current) {
    const double radius = unit * 0.011, gap = unit * 0.065;
    const double y = height * 0.86;
    for (int index = 0; index < kWelcomeSlides; ++index) {
        // Centres the row on the picture: three dots stand at -1, 0 and 1 gaps from the middle.
        // Dividing by 2.0 keeps the half step an even count would need.
        const double x = width / 2 + (index - (kWelcomeSlides - 1) / 2.0) * gap;
        setSlideColour(cr, 0xFFFFFF, index == current ? 1 : 0.45);
        const double half = index == current ? radius * 2.2 : radius;
        roundedRectangle(cr, x - half, y - radius, 2 * half, 2 * radius, radius);
        cairo_fill(cr);
    }
}

// Starts and ends at zero speed: 0.25 gives about 0.16, 0.5 gives 0.5. The clamp holds the result
// at 1 once the move is over.
double easeInOut(double t) {
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

}  // namespace

void drawWelcome(cairo_t* cr, double width, double height, double seconds, double duration) {
    // 0.5625 is 9/16: a 1080 x 1920 picture has a unit of 1080, a 1920 x 1080 one 607.5.
    const double unit = std::min(width, height * 0.5625);
    cairo_pattern_t* ground = cairo_pattern_create_linear(0, 0, 0, height);
    const auto stop = [&](double at, std::uint32_t hex) {
        cairo_pattern_add_color_stop_rgb(ground, at, (hex >> 16 & 0xFF) / 255.0, (hex >> 8 & 0xFF) / 255.0,
                                         (hex & 0xFF) / 255.0);
    };
    stop(0, kWelcomeTop);
    stop(1, kWelcomeBottom);
    cairo_set_source(cr, ground);
    cairo_paint(cr);
    cairo_pattern_destroy(ground);

    cairo_set_source_rgb(cr, 1, 1, 1);
    centredText(cr, "Quavel", unit * 0.05, width / 2, height * 0.075);

    const double slideSeconds = duration / kWelcomeSlides;
    // Needs a duration above zero. With 9 seconds each slide has 3, so second 4 is slide 1, one
    // second in; second 9 itself would give 3 and is clamped to the last slide.
    const int current = std::clamp(static_cast<int>(seconds / slideSeconds), 0, kWelcomeSlides - 1);
    const double shown = seconds - current * slideSeconds;
    const double moved = easeInOut(shown / kMoveSeconds);
    // The first slide shows from the first picture on, which stands for
    // the video while it loads.
    if (current == 0) {
        drawSlide(cr, kSlides[0], width / 2, height, unit, seconds);
    } else {
        // Both slides shift by the same amount and stay one width apart: at width 1000 and moved
        // 0.25 their centres are at 250 and 1250.
        drawSlide(cr, kSlides[current - 1], width / 2 - width * moved, height, unit, seconds);
        drawSlide(cr, kSlides[current], width / 2 + width * (1 - moved), height, unit, seconds);
    }
    // The dot moves on once the slide is half way in.
    drawDots(cr, width, height, unit, current > 0 && moved < 0.5 ? current - 1 : current);
}

void paintWelcome(std::uint32_t* pixels, int width, int height, int stride, double seconds, double duration) {
    // The surface borrows the caller's memory and does not free it; the stride has to be one Cairo
    // accepts for this width.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels),
                                                                   CAIRO_FORMAT_ARGB32, width, height, stride);
    cairo_t* cr = cairo_create(surface);
    drawWelcome(cr, width, height, seconds, duration);
    cairo_destroy(cr);
    // Completes pending drawing, so the pixels are ready for the caller to read on return.
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
}

}  // namespace SamplePictures
