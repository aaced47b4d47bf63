/*
 * Draws a simple head-and-shoulders picture for an account id, coloured from that id, and keeps
 * the JPEG for later requests.
 */
#include "AvatarPictures.h"

#include <cairo.h>

#include <cmath>

#include "CGImage.h"
#include "ImageCodec.h"
#include "SamplePictures.h"

std::shared_ptr<const std::vector<std::uint8_t>> AvatarPictures::jpeg(int64_t uid) {
    // Held while drawing too, so simultaneous requests for one id draw it once.
    std::lock_guard lock(mutex_);
    auto& picture = drawn_[uid];
    if (!picture) picture = std::make_shared<const std::vector<std::uint8_t>>(draw(uid));
    return picture;
}

std::vector<std::uint8_t> AvatarPictures::draw(int64_t uid) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSide, kSide);
    cairo_t* cr = cairo_create(surface);
    double background[3], figure[3];
    SamplePictures::hueColour(uid, 0.55, background);
    SamplePictures::hueColour(uid, 0.85, figure);
    cairo_set_source_rgb(cr, background[0], background[1], background[2]);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, figure[0], figure[1], figure[2]);
    // Head, then shoulders running off the bottom edge.
    cairo_arc(cr, kSide * 0.5, kSide * 0.4, kSide * 0.18, 0, 2 * M_PI);
    cairo_fill(cr);
    // The scale turns a unit circle into an ellipse whose top is at 1.02 - 0.3 = 0.72 of the side.
    // Restoring before the fill is fine, as cairo keeps the path already laid down.
    cairo_save(cr);
    cairo_translate(cr, kSide * 0.5, kSide * 1.02);
    cairo_scale(cr, kSide * 0.38, kSide * 0.3);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_fill(cr);
    cairo_destroy(cr);
    // Cairo must finish pending drawing before the surface's pixels are read.
    cairo_surface_flush(surface);
    auto image = CGImage::createWithSurface(surface);
    cairo_surface_destroy(surface);
    return image ? ImageCodec::encodeJPEG(*image, 0.85) : std::vector<std::uint8_t>{};
}
