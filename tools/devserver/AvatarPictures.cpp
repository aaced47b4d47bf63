#include "AvatarPictures.h"

#include <cairo.h>

#include <cmath>

#include "CGImage.h"
#include "ImageCodec.h"

namespace {

// A colour on the wheel, picked by the uid, at a soft saturation.
void hueColour(int64_t uid, double lightness, double rgb[3]) {
    double hue = std::fmod(static_cast<double>(uid % 360) * 137.5, 360.0) / 60.0;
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
    double m = lightness - chroma / 2;
    rgb[0] = r + m;
    rgb[1] = g + m;
    rgb[2] = b + m;
}

}  // namespace

std::shared_ptr<const std::vector<std::uint8_t>> AvatarPictures::jpeg(int64_t uid) {
    std::lock_guard lock(mutex_);
    auto& picture = drawn_[uid];
    if (!picture) picture = std::make_shared<const std::vector<std::uint8_t>>(draw(uid));
    return picture;
}

std::vector<std::uint8_t> AvatarPictures::draw(int64_t uid) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSide, kSide);
    cairo_t* cr = cairo_create(surface);
    double background[3], figure[3];
    hueColour(uid, 0.55, background);
    hueColour(uid, 0.85, figure);
    cairo_set_source_rgb(cr, background[0], background[1], background[2]);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, figure[0], figure[1], figure[2]);
    // Head, then shoulders running off the bottom edge.
    cairo_arc(cr, kSide * 0.5, kSide * 0.4, kSide * 0.18, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, kSide * 0.5, kSide * 1.02);
    cairo_scale(cr, kSide * 0.38, kSide * 0.3);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    auto image = CGImage::createWithSurface(surface);
    cairo_surface_destroy(surface);
    return image ? ImageCodec::encodeJPEG(*image, 0.85) : std::vector<std::uint8_t>{};
}
