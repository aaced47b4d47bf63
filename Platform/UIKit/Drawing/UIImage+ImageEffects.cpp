/*
 * Draws the source into a fresh bitmap, lays a blurred and saturated copy over it, through a mask
 * if one is given, and fills the tint on top. The result is a new image at the source's scale. The
 * presets differ just in the radius, tint and saturation they pass to applyBlurWithRadius.
 */
#include "UIImage+ImageEffects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "BoxBlur.h"

namespace {

// Rec. 709 luminance weights: the saturation matrix keeps luminance.
void adjustSaturation(cairo_surface_t* surface, double s) {
    // Pixels are changed directly in memory, so Cairo must finish pending drawing first and be
    // told of the change with mark_dirty afterwards.
    cairo_surface_flush(surface);
    int width = cairo_image_surface_get_width(surface);
    int height = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const double lr = 0.2126, lg = 0.7152, lb = 0.0722;
    // Each row sums to 1, so greys stay as they are. At s = 1 this is the identity; at s = 0 all
    // rows are the weights and the result is grey. At 1.8, an opaque red of 100 becomes about 163,
    // while green and blue come out near -17 and are clamped to 0.
    const double m[3][3] = {
        {lr + (1 - lr) * s, lg - lg * s, lb - lb * s},
        {lr - lr * s, lg + (1 - lg) * s, lb - lb * s},
        {lr - lr * s, lg - lg * s, lb + (1 - lb) * s},
    };
    for (int y = 0; y < height; ++y) {
        // Rows are stepped by stride, which may exceed width * 4. Reading whole 32-bit words makes
        // the shifts below hold for either byte order.
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < width; ++x) {
            std::uint32_t p = row[x];
            double a = p >> 24;
            // The components can stay premultiplied because the matrix is linear: scaling by alpha
            // before or after gives the same result.
            double c[3] = {static_cast<double>((p >> 16) & 0xFF), static_cast<double>((p >> 8) & 0xFF),
                           static_cast<double>(p & 0xFF)};
            std::uint32_t out[3];
            for (int i = 0; i < 3; ++i) {
                double v = m[i][0] * c[0] + m[i][1] * c[1] + m[i][2] * c[2];
                out[i] = static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, a)));  // premultiplied: at most alpha
            }
            row[x] = (p & 0xFF000000u) | (out[0] << 16) | (out[1] << 8) | out[2];
        }
    }
    cairo_surface_mark_dirty(surface);
}

}  // namespace

namespace UIImage_ImageEffects {

UIImagePtr applyBlurWithRadius(const UIImagePtr& image, double blurRadius, const UIColorPtr& tintColor,
                               double saturationDeltaFactor, const UIImagePtr& maskImage) {
    if (!image) return nullptr;
    const CGImage& source = *image->cgImage();
    auto output = CGContext::createBitmap(source.width(), source.height());
    if (!output) return nullptr;
    CGRect whole = CGRectMake(0, 0, source.width(), source.height());
    output->drawImage(whole, source);

    // Turns points into pixels: a radius of 20 at scale 2 blurs by 40. A box size of 0 means there
    // is nothing to blur.
    bool blurs = BoxBlur::boxSizeForRadius(blurRadius * image->scale()) > 0;
    bool saturates = std::fabs(saturationDeltaFactor - 1) > 1e-3;
    if (blurs || saturates) {
        // The effect gets its own bitmap, so that output still holds the sharp picture where the
        // mask lets nothing through.
        auto effect = CGContext::createBitmap(source.width(), source.height());
        effect->drawImage(whole, source);
        cairo_surface_t* surface = cairo_get_target(effect->cairo());
        if (blurs) BoxBlur::blurSurface(surface, blurRadius * image->scale());
        if (saturates) adjustSaturation(surface, saturationDeltaFactor);
        cairo_t* cr = output->cairo();
        cairo_save(cr);
        cairo_set_source_surface(cr, surface, 0, 0);
        if (maskImage && maskImage->cgImage()) {
            const CGImage& mask = *maskImage->cgImage();
            cairo_pattern_t* maskPattern = cairo_pattern_create_for_surface(mask.surface());
            cairo_matrix_t matrix;  // stretches the mask over the whole image
            // A pattern matrix maps from the target to the pattern, hence mask over source: a mask
            // 50 wide on an image 200 wide gives 0.25, and x = 200 reads the mask at 50.
            cairo_matrix_init_scale(&matrix, static_cast<double>(mask.width()) / source.width(),
                                    static_cast<double>(mask.height()) / source.height());
            cairo_pattern_set_matrix(maskPattern, &matrix);
            cairo_mask(cr, maskPattern);
            cairo_pattern_destroy(maskPattern);
        } else {
            cairo_paint(cr);
        }
        cairo_restore(cr);
    }
    // Runs outside the mask and even when neither blur nor saturation applies.
    if (tintColor) {
        output->setFillColor(tintColor);
        output->fillRect(whole);
    }
    return UIImage::imageWithCGImage(output->makeImage(), image->scale());
}

UIImagePtr applyLightEffect(const UIImagePtr& image) {
    return applyBlurWithRadius(image, 30, UIColor::colorWithWhite(1.0, 0.3), 1.8);
}

UIImagePtr applyExtraLightEffect(const UIImagePtr& image) {
    return applyBlurWithRadius(image, 20, UIColor::colorWithWhite(0.97, 0.82), 1.8);
}

UIImagePtr applyDarkEffect(const UIImagePtr& image) {
    return applyBlurWithRadius(image, 20, UIColor::colorWithWhite(0.11, 0.73), 1.8);
}

// The tint's own alpha is replaced by 0.6; a colour that can't give its components is used
// unchanged, and a null one adds no tint. Saturation -1 mirrors each component around the
// luminance: opaque red (255, 0, 0), with luminance about 54, becomes (0, 108, 108) before the
// tint.
UIImagePtr applyTintEffectWithColor(const UIImagePtr& image, const UIColorPtr& tintColor) {
    UIColorPtr effectColor = tintColor;
    double r, g, b, a;
    if (tintColor && tintColor->getRed(r, g, b, a)) effectColor = UIColor::colorWithRed(r, g, b, 0.6);
    return applyBlurWithRadius(image, 10, effectColor, -1.0);
}

}  // namespace UIImage_ImageEffects
