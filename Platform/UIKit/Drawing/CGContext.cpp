/*
 * Draws in the Core Graphics manner on a Cairo context. Transform, path, clip, line settings and
 * antialiasing live in Cairo itself, while fill, stroke, alpha and blend mode live in the
 * `states_` stack and reach Cairo only when something is painted. saveGState and restoreGState
 * move both stacks together, so the two must stay equally deep. Fills and strokes go through
 * paintWith; gradients and pictures set their own source but use the same alpha and blend mode.
 * Shapes and pictures given as arguments are drawn with the caller's path set aside, whereas
 * fillPath, strokePath and clip use it up.
 */
#include "CGContext.h"

#include <algorithm>
#include <cmath>

#include "CairoColor.h"
#include "CairoPath.h"
#include "PixelRegion.h"
#include "ScaledImageCache.h"

namespace {

// The switch has no default, so a compiler can warn when a new mode lacks a case; a value outside
// the enum falls through to plain OVER. Plus-darker shares DARKEN with the darken mode.
cairo_operator_t cairoOperator(CGBlendMode mode) {
    switch (mode) {
    case kCGBlendModeNormal: return CAIRO_OPERATOR_OVER;
    case kCGBlendModeMultiply: return CAIRO_OPERATOR_MULTIPLY;
    case kCGBlendModeScreen: return CAIRO_OPERATOR_SCREEN;
    case kCGBlendModeOverlay: return CAIRO_OPERATOR_OVERLAY;
    case kCGBlendModeDarken: return CAIRO_OPERATOR_DARKEN;
    case kCGBlendModeLighten: return CAIRO_OPERATOR_LIGHTEN;
    case kCGBlendModeColorDodge: return CAIRO_OPERATOR_COLOR_DODGE;
    case kCGBlendModeColorBurn: return CAIRO_OPERATOR_COLOR_BURN;
    case kCGBlendModeSoftLight: return CAIRO_OPERATOR_SOFT_LIGHT;
    case kCGBlendModeHardLight: return CAIRO_OPERATOR_HARD_LIGHT;
    case kCGBlendModeDifference: return CAIRO_OPERATOR_DIFFERENCE;
    case kCGBlendModeExclusion: return CAIRO_OPERATOR_EXCLUSION;
    case kCGBlendModeHue: return CAIRO_OPERATOR_HSL_HUE;
    case kCGBlendModeSaturation: return CAIRO_OPERATOR_HSL_SATURATION;
    case kCGBlendModeColor: return CAIRO_OPERATOR_HSL_COLOR;
    case kCGBlendModeLuminosity: return CAIRO_OPERATOR_HSL_LUMINOSITY;
    case kCGBlendModeClear: return CAIRO_OPERATOR_CLEAR;
    case kCGBlendModeCopy: return CAIRO_OPERATOR_SOURCE;
    case kCGBlendModeSourceIn: return CAIRO_OPERATOR_IN;
    case kCGBlendModeSourceOut: return CAIRO_OPERATOR_OUT;
    case kCGBlendModeSourceAtop: return CAIRO_OPERATOR_ATOP;
    case kCGBlendModeDestinationOver: return CAIRO_OPERATOR_DEST_OVER;
    case kCGBlendModeDestinationIn: return CAIRO_OPERATOR_DEST_IN;
    case kCGBlendModeDestinationOut: return CAIRO_OPERATOR_DEST_OUT;
    case kCGBlendModeDestinationAtop: return CAIRO_OPERATOR_DEST_ATOP;
    case kCGBlendModeXOR: return CAIRO_OPERATOR_XOR;
    case kCGBlendModePlusDarker: return CAIRO_OPERATOR_DARKEN;
    case kCGBlendModePlusLighter: return CAIRO_OPERATOR_ADD;
    }
    return CAIRO_OPERATOR_OVER;
}

// Runs `body` with the current path set aside, then puts the path back.
template <class Body>
void withoutCurrentPath(cairo_t* cr, Body body) {
    // The copy is in user space and is read back through the matrix in force at the end, so `body`
    // must leave the transform as it found it or the path returns displaced. Bodies that move the
    // matrix wrap themselves in cairo_save and cairo_restore. A clip set by `body` does outlast
    // the call, which clipToRect relies on.
    cairo_path_t* saved = cairo_copy_path(cr);
    cairo_new_path(cr);
    body();
    cairo_new_path(cr);
    cairo_append_path(cr, saved);
    cairo_path_destroy(saved);
}

void addGradientStops(cairo_pattern_t* pattern, const CGGradient& gradient) {
    std::size_t count = gradient.colors.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Colours beyond the given locations are spread evenly by their own index: three colours
        // with no locations sit at 0, 0.5 and 1. A single colour goes to 0, which also avoids
        // dividing by zero.
        double location = i < gradient.locations.size() ? gradient.locations[i]
                          : count > 1                   ? static_cast<double>(i) / (count - 1)
                                                        : 0;
        auto c = gradient.colors[i] ? gradient.colors[i]->components() : UIColor::Components{};
        cairo_pattern_add_color_stop_rgba(pattern, location, c.red, c.green, c.blue, c.alpha);
    }
}

// Whether the picture lands on whole device pixels, one for one, up to an
// error far below what any filter would show (a millionth of a pixel
// across the whole picture).
bool landsWithinAHairOfWholePixels(const cairo_matrix_t& m, const CGImage& image) {
    constexpr double kHair = 1e-6;
    // A scale error grows along the picture, so it is weighed by the longer side: at 1000 pixels a
    // scale of 1 + 5e-10 drifts 5e-7 and passes, while 1 + 2e-9 drifts 2e-6 and fails.
    const double across = std::max(image.width(), image.height());
    return m.xy == 0 && m.yx == 0 && std::abs(m.xx - 1) * across < kHair && std::abs(m.yy - 1) * across < kHair &&
           std::abs(m.x0 - std::round(m.x0)) < kHair && std::abs(m.y0 - std::round(m.y0)) < kHair;
}

}  // namespace

CGContext::~CGContext() {
    if (cr_) cairo_destroy(cr_);
}

// Takes its own reference to `cr`; the caller still owns, and must drop, the one it came with. A
// context already in error is refused, since Cairo errors are sticky and every later call would do
// nothing.
CGContextPtr CGContext::createWithCairo(cairo_t* cr) {
    if (!cr || cairo_status(cr) != CAIRO_STATUS_SUCCESS) return nullptr;
    auto context = createObject<CGContext>();
    context->cr_ = cairo_reference(cr);
    return context;
}

CGContextPtr CGContext::createBitmap(int pixelWidth, int pixelHeight) {
    if (pixelWidth <= 0 || pixelHeight <= 0) return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelWidth, pixelHeight);
    // If the surface could not be made, cairo_create still returns a context, but one in error;
    // createWithCairo then answers null, and the cairo_destroy below is right in both cases.
    cairo_t* cr = cairo_create(surface);
    cairo_surface_destroy(surface);  // the context keeps it
    auto context = createWithCairo(cr);
    cairo_destroy(cr);
    return context;
}

// Neither stack holds the current path: as Cairo's save leaves it out, a path begun after a save
// is still there after the restore.
void CGContext::saveGState() {
    cairo_save(cr_);
    states_.push_back(states_.back());
}

void CGContext::restoreGState() {
    // The bottom entry must stay, because state() needs one to work on, and a cairo_restore
    // without its save would put the context into a lasting error.
    if (states_.size() <= 1) return;  // unbalanced restore: ignored, as on the phone
    cairo_restore(cr_);
    states_.pop_back();
}

void CGContext::translateCTM(double tx, double ty) { cairo_translate(cr_, tx, ty); }
void CGContext::scaleCTM(double sx, double sy) {
    // A zero factor would make the matrix singular, an error Cairo never leaves, so the call is
    // ignored.
    if (sx != 0 && sy != 0) cairo_scale(cr_, sx, sy);
}
void CGContext::rotateCTM(double angle) { cairo_rotate(cr_, angle); }

void CGContext::concatCTM(CGAffineTransform t) {
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, t.a, t.b, t.c, t.d, t.tx, t.ty);
    if (cairo_matrix_invert(&matrix) != CAIRO_STATUS_SUCCESS) return;  // singular: Cairo would fail for good
    // The successful inversion above overwrote `matrix` with its inverse, so it is filled again
    // before use.
    cairo_matrix_init(&matrix, t.a, t.b, t.c, t.d, t.tx, t.ty);
    cairo_transform(cr_, &matrix);
}

CGAffineTransform CGContext::getCTM() const {
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    // Cairo names its fields by axis: a, b, c, d are xx, yx, xy, yy, the same order concatCTM
    // passes in.
    return CGAffineTransformMake(m.xx, m.yx, m.xy, m.yy, m.x0, m.y0);
}

// Cairo has one source for fills and strokes alike, so the two colours wait here until paintWith
// picks one.
void CGContext::setFillColor(const UIColorPtr& color) { state().fill = color; }
void CGContext::setStrokeColor(const UIColorPtr& color) { state().stroke = color; }
void CGContext::setLineWidth(double width) { cairo_set_line_width(cr_, std::max(0.0, width)); }

void CGContext::setLineCap(CGLineCap cap) {
    cairo_set_line_cap(cr_, cap == kCGLineCapRound    ? CAIRO_LINE_CAP_ROUND
                            : cap == kCGLineCapSquare ? CAIRO_LINE_CAP_SQUARE
                                                      : CAIRO_LINE_CAP_BUTT);
}

void CGContext::setLineJoin(CGLineJoin join) {
    cairo_set_line_join(cr_, join == kCGLineJoinRound    ? CAIRO_LINE_JOIN_ROUND
                             : join == kCGLineJoinBevel ? CAIRO_LINE_JOIN_BEVEL
                                                        : CAIRO_LINE_JOIN_MITER);
}

void CGContext::setMiterLimit(double limit) { cairo_set_miter_limit(cr_, limit); }

void CGContext::setLineDash(double phase, const std::vector<double>& lengths) {
    // An empty list turns dashing off and gives solid lines again.
    cairo_set_dash(cr_, lengths.data(), static_cast<int>(lengths.size()), phase);
}

void CGContext::setAlpha(double alpha) { state().alpha = std::clamp(alpha, 0.0, 1.0); }
void CGContext::setBlendMode(CGBlendMode mode) { state().blend = mode; }

void CGContext::setShouldAntialias(bool antialias) {
    cairo_set_antialias(cr_, antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}

void CGContext::beginPath() { cairo_new_path(cr_); }
void CGContext::moveToPoint(double x, double y) { cairo_move_to(cr_, x, y); }

void CGContext::addLineToPoint(double x, double y) {
    if (cairo_has_current_point(cr_)) cairo_line_to(cr_, x, y);
    else cairo_move_to(cr_, x, y);
}

void CGContext::addCurveToPoint(double cp1x, double cp1y, double cp2x, double cp2y, double x, double y) {
    if (!cairo_has_current_point(cr_)) cairo_move_to(cr_, cp1x, cp1y);
    cairo_curve_to(cr_, cp1x, cp1y, cp2x, cp2y, x, y);
}

void CGContext::addQuadCurveToPoint(double cpx, double cpy, double x, double y) {
    // With no current point the curve starts at its control point.
    double x0 = cpx, y0 = cpy;
    if (cairo_has_current_point(cr_)) cairo_get_current_point(cr_, &x0, &y0);
    else cairo_move_to(cr_, cpx, cpy);
    // Cairo has only cubic curves, so the quadratic is raised to one: each new control point lies
    // two thirds of the way from an end to the old one. From (0, 0) by (3, 3) to (6, 0) gives
    // controls (2, 2) and (4, 2).
    cairo_curve_to(cr_, x0 + 2.0 / 3 * (cpx - x0), y0 + 2.0 / 3 * (cpy - y0), x + 2.0 / 3 * (cpx - x),
                   y + 2.0 / 3 * (cpy - y), x, y);
}

void CGContext::addArc(double x, double y, double radius, double startAngle, double endAngle, bool clockwise) {
    // Continuing a subpath: a line joins the current point to the arc.
    bool continuing = cairo_has_current_point(cr_);
    // The arc is built in a path of its own, seeded with Cairo's current point so that CGPath
    // knows where the subpath stands.
    CGPath arc;
    if (continuing) {
        double cx, cy;
        cairo_get_current_point(cr_, &cx, &cy);
        arc.moveToPoint({cx, cy});
    }
    arc.addArc({x, y}, radius, startAngle, endAngle, clockwise);
    appendPathToCairo(cr_, arc, continuing ? 1 : 0);
}

void CGContext::addRect(CGRect rect) { appendPathToCairo(cr_, CGPath::pathWithRect(rect)); }
void CGContext::addEllipseInRect(CGRect rect) { appendPathToCairo(cr_, CGPath::pathWithEllipseInRect(rect)); }
void CGContext::addPath(const CGPath& path) { appendPathToCairo(cr_, path); }
void CGContext::closePath() { cairo_close_path(cr_); }

bool CGContext::isPathEmpty() const {
    // The copy must be destroyed even when empty. A context in error yields a copy with no data
    // and so counts as empty.
    cairo_path_t* path = cairo_copy_path(cr_);
    bool empty = path->num_data == 0;
    cairo_path_destroy(path);
    return empty;
}

void CGContext::applyOperator() { cairo_set_operator(cr_, cairoOperator(state().blend)); }

// `paint` is the Cairo call that lays the colour down, and it decides whether the path survives:
// cairo_fill and cairo_stroke use it up, cairo_fill_preserve keeps it. A null colour paints black.
void CGContext::paintWith(const UIColorPtr& color, void (*paint)(cairo_t*)) {
    const UIColor& source = color ? *color : *UIColor::blackColor();
    double alpha = state().alpha;
    // A pattern colour is painted at full strength into a group, and the finished group is then
    // faded as one; other colours take the alpha straight into their source.
    if (source.model() == UIColor::Model::Pattern && alpha < 1) {
        cairo_push_group(cr_);
        setCairoSource(cr_, source);
        paint(cr_);
        cairo_pop_group_to_source(cr_);
        // The operator has to be set after the pop, which restores the graphics state saved by the
        // push.
        applyOperator();
        cairo_paint_with_alpha(cr_, alpha);
        return;
    }
    setCairoSource(cr_, source, alpha);
    applyOperator();
    paint(cr_);
}

void CGContext::fillPath() {
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
    paintWith(state().fill, cairo_fill);
}

void CGContext::eoFillPath() {
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
    paintWith(state().fill, cairo_fill);
    // Winding is put back so that the even-odd rule does not leak into later fills and clips.
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
}

void CGContext::strokePath() { paintWith(state().stroke, cairo_stroke); }

void CGContext::drawPath(CGPathDrawingMode mode) {
    switch (mode) {
    case kCGPathFill: return fillPath();
    case kCGPathEOFill: return eoFillPath();
    case kCGPathStroke: return strokePath();
    case kCGPathFillStroke:
    case kCGPathEOFillStroke:
        cairo_set_fill_rule(cr_, mode == kCGPathEOFillStroke ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        // The fill keeps the path for the stroke that follows, which uses it up. The stroke comes
        // second, so it covers the fill's edge by half the line width.
        paintWith(state().fill, cairo_fill_preserve);
        cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
        strokePath();
        return;
    }
}

// Intersects with the clip in force and uses up the path. A clip can only shrink; restoreGState is
// the way back to a wider one.
void CGContext::clip() {
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
    cairo_clip(cr_);
}

void CGContext::eoClip() {
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cr_);
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
}

void CGContext::drawPathAside(const CGPath& path, CGPathDrawingMode mode) {
    withoutCurrentPath(cr_, [&] {
        addPath(path);
        drawPath(mode);
    });
}

void CGContext::clipToRect(CGRect rect) {
    withoutCurrentPath(cr_, [&] {
        addRect(rect);
        cairo_clip(cr_);
    });
}

void CGContext::fillRect(CGRect rect) {
    drawPathAside(CGPath::pathWithRect(rect), kCGPathFill);
}

void CGContext::strokeRect(CGRect rect) {
    drawPathAside(CGPath::pathWithRect(rect), kCGPathStroke);
}

void CGContext::strokeRectWithWidth(CGRect rect, double width) {
    // The line width belongs to Cairo's saved state, so the restore brings back the caller's.
    saveGState();
    setLineWidth(width);
    strokeRect(rect);
    restoreGState();
}

void CGContext::clearRect(CGRect rect) {
    withoutCurrentPath(cr_, [&] {
        // The save keeps the CLEAR operator from outlasting the call. Blend mode and alpha play no
        // part here; the clip still does.
        cairo_save(cr_);
        addRect(rect);
        cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
        cairo_fill(cr_);
        cairo_restore(cr_);
    });
}

void CGContext::fillEllipseInRect(CGRect rect) {
    drawPathAside(CGPath::pathWithEllipseInRect(rect), kCGPathFill);
}

void CGContext::strokeEllipseInRect(CGRect rect) {
    drawPathAside(CGPath::pathWithEllipseInRect(rect), kCGPathStroke);
}

void CGContext::strokeLineSegments(const std::vector<CGPoint>& points) {
    withoutCurrentPath(cr_, [&] {
        // Points are taken in pairs: five points give segments 0-1 and 2-3, and the last is
        // ignored. Writing `i + 1 <` keeps an empty list from wrapping the unsigned size.
        for (std::size_t i = 0; i + 1 < points.size(); i += 2) {
            cairo_move_to(cr_, points[i].x, points[i].y);
            cairo_line_to(cr_, points[i + 1].x, points[i + 1].y);
        }
        // All segments go in one stroke, so a translucent colour does not darken where they cross.
        strokePath();
    });
}

// Covers the whole clip rather than the current path, which is neither read nor used up; callers
// clip first to shape the gradient.
void CGContext::drawLinearGradient(const CGGradient& gradient, CGPoint start, CGPoint end, uint64_t options) {
    cairo_pattern_t* pattern = cairo_pattern_create_linear(start.x, start.y, end.x, end.y);
    addGradientStops(pattern, gradient);
    // Cairo extends both ends or neither; either option extends both.
    cairo_pattern_set_extend(pattern, options ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
    // The context takes its own reference to the pattern, so ours can be dropped below.
    cairo_set_source(cr_, pattern);
    applyOperator();
    cairo_paint_with_alpha(cr_, state().alpha);
    cairo_pattern_destroy(pattern);
}

void CGContext::drawRadialGradient(const CGGradient& gradient, CGPoint startCenter, double startRadius,
                                   CGPoint endCenter, double endRadius, uint64_t options) {
    cairo_pattern_t* pattern =
        cairo_pattern_create_radial(startCenter.x, startCenter.y, startRadius, endCenter.x, endCenter.y, endRadius);
    addGradientStops(pattern, gradient);
    cairo_pattern_set_extend(pattern, options ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
    cairo_set_source(cr_, pattern);
    applyOperator();
    cairo_paint_with_alpha(cr_, state().alpha);
    cairo_pattern_destroy(pattern);
}

void CGContext::drawImage(CGRect rect, const CGImage& image) {
    rect = CGRectStandardize(rect);
    if (rect.size.width <= 0 || rect.size.height <= 0) return;
    withoutCurrentPath(cr_, [&] {
        cairo_save(cr_);
        cairo_rectangle(cr_, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
        cairo_clip(cr_);
        cairo_translate(cr_, rect.origin.x, rect.origin.y);
        cairo_scale(cr_, rect.size.width / image.width(), rect.size.height / image.height());
        cairo_set_source_surface(cr_, image.surface(), 0, 0);
        // Padding makes the filter read edge pixels instead of transparency just outside the
        // picture, which would leave soft borders; the clip above stops the padding at `rect`.
        // Extend and filter belong to the source pattern, so they must follow
        // cairo_set_source_surface.
        cairo_pattern_set_extend(cairo_get_source(cr_), CAIRO_EXTEND_PAD);
        cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_GOOD);
        applyOperator();
        cairo_paint_with_alpha(cr_, state().alpha);
        cairo_restore(cr_);
    });
}

// Snaps the picture to whole device pixels, then paints either the picture itself or a resampled
// copy from ScaledImageCache without further scaling. Whatever this path cannot serve goes to
// drawImage.
void CGContext::drawImageResampledOnce(CGRect rect, const CGImage& image) {
    rect = CGRectStandardize(rect);
    if (rect.size.width <= 0 || rect.size.height <= 0) return;
    cairo_matrix_t toDevice, imageToUser, imageToDevice;
    cairo_get_matrix(cr_, &toDevice);
    // Written as `!(x > 0)` so that a NaN scale is turned away too.
    if (toDevice.xy != 0 || toDevice.yx != 0 || !(toDevice.xx > 0) || !(toDevice.yy > 0)) {
        drawImage(rect, image);  // turned or mirrored: filtered in place
        return;
    }
    // The picture's corner goes to the nearest corner of a device pixel, so
    // that one resampled copy serves it at every place.
    double cornerX = toDevice.xx * rect.origin.x + toDevice.x0, cornerY = toDevice.yy * rect.origin.y + toDevice.y0;
    if (!std::isfinite(cornerX) || !std::isfinite(cornerY)) return;
    // The shift is at most half a device pixel, divided by the scale to return to user space: at
    // scale 2 an origin of 10.3 lands on 20.6, rounds to 21, and moves by 0.4 / 2 to 10.5.
    rect.origin.x += (std::round(cornerX) - cornerX) / toDevice.xx;
    rect.origin.y += (std::round(cornerY) - cornerY) / toDevice.yy;
    cairo_matrix_init(&imageToUser, rect.size.width / image.width(), 0, 0, rect.size.height / image.height(),
                      rect.origin.x, rect.origin.y);
    // Cairo applies the first matrix first: picture to user space, then user space to device.
    cairo_matrix_multiply(&imageToDevice, &imageToUser, &toDevice);
    // Set outright, because the multiplication can leave a rounding residue in the offsets; the
    // check below then turns on the scale alone.
    imageToDevice.x0 = std::round(cornerX);
    imageToDevice.y0 = std::round(cornerY);
    // The device pixels the clip to `rect` leaves.
    PixelRect pixels = PixelRect::enclosing(CGRectMake(imageToDevice.x0, imageToDevice.y0,
                                                       toDevice.xx * rect.size.width, toDevice.yy * rect.size.height));
    // Stays null when the picture is painted directly; the paint and the release below both go by
    // this.
    cairo_surface_t* copy = nullptr;
    double copyX = imageToDevice.x0, copyY = imageToDevice.y0;
    if (!landsWithinAHairOfWholePixels(imageToDevice, image)) {
        // A picture decoded for its place misses whole pixels only by the
        // rounding of the point sizes on the way: it is copied as it is.
        // Any other is resampled once for its size.
        ScaledImageCache::DevicePlace place{imageToDevice, pixels.x0, pixels.y0, pixels.x1 - pixels.x0,
                                           pixels.y1 - pixels.y0};
        copy = ScaledImageCache::resampled(image, place);
        if (!copy) {
            // `rect` is already snapped here, so the fallback lands on the same corner.
            drawImage(rect, image);
            return;
        }
        copyX = place.x;
        copyY = place.y;
    }
    withoutCurrentPath(cr_, [&] {
        cairo_save(cr_);
        cairo_rectangle(cr_, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
        cairo_clip(cr_);
        // The order matters: the clip needs the user-space matrix, while the source is fixed to
        // the matrix in force when it is set, so that copyX and copyY count device pixels.
        cairo_identity_matrix(cr_);
        cairo_set_source_surface(cr_, copy ? copy : image.surface(), copyX, copyY);
        applyOperator();
        cairo_paint_with_alpha(cr_, state().alpha);
        cairo_restore(cr_);
    });
    // Released only after the painting, once cairo_restore has also dropped the context's hold on
    // it as source.
    if (copy) ScaledImageCache::release(copy);
}

CGImagePtr CGContext::makeImage() const {
    // The target is borrowed from the context and must not be destroyed here.
    cairo_surface_t* target = cairo_get_target(cr_);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) return nullptr;
    return CGImage::createWithSurface(target);
}
