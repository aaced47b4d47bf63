/*
 * Makes colours from RGB, white, hue, packed integers or images, and reads them back in the same
 * forms. The factories lead to make(), which tags the colour with a model; that tag decides which
 * getters answer and which colours can be equal. Components are stored as given and forced into 0
 * to 1 only by components(), though colorWithHue limits its hue, saturation and brightness first.
 * A pattern colour has no real components, so the getters refuse it.
 */
#include "UIColor.h"

#include <algorithm>
#include <cmath>

UIColorPtr UIColor::make(Model model, double red, double green, double blue, double alpha) {
    auto color = createObject<UIColor>();
    color->model_ = model;
    color->red_ = red;
    color->green_ = green;
    color->blue_ = blue;
    color->alpha_ = alpha;
    return color;
}

UIColorPtr UIColor::colorWithRed(double red, double green, double blue, double alpha) {
    return make(Model::RGB, red, green, blue, alpha);
}

UIColorPtr UIColor::colorWithWhite(double white, double alpha) {
    // White fills all three channels, so getRed, getHue and components() need no special case for
    // this model, and getWhite can read any one of them.
    return make(Model::Monochrome, white, white, white, alpha);
}

UIColorPtr UIColor::colorWithHue(double hue, double saturation, double brightness, double alpha) {
    hue = std::clamp(hue, 0.0, 1.0);
    saturation = std::clamp(saturation, 0.0, 1.0);
    brightness = std::clamp(brightness, 0.0, 1.0);
    double sector = hue * 6;
    // Hue 1 is the same red as hue 0, so the circle closes here; index then stays within 0 to 5.
    if (sector >= 6) sector = 0;
    int index = static_cast<int>(sector);
    // The fraction is the place within one sixth of the circle. Hue 0.25 at full saturation and
    // brightness gives sector 1.5, index 1, fraction 0.5, p 0 and q 0.5, hence red 0.5, green 1,
    // blue 0.
    double fraction = sector - index;
    double p = brightness * (1 - saturation);
    double q = brightness * (1 - saturation * fraction);
    double t = brightness * (1 - saturation * (1 - fraction));
    double v = brightness;
    switch (index) {
    case 0: return colorWithRed(v, t, p, alpha);
    case 1: return colorWithRed(q, v, p, alpha);
    case 2: return colorWithRed(p, v, t, alpha);
    case 3: return colorWithRed(p, q, v, alpha);
    case 4: return colorWithRed(t, p, v, alpha);
    default: return colorWithRed(v, p, q, alpha);
    }
}

UIColorPtr UIColor::colorWithRGBValue(std::uint32_t rgb, double alpha) {
    // 0xFF8000 gives red 1, green 128/255 (about 0.5) and blue 0. The top eight bits are ignored,
    // so alpha has to come from the parameter.
    return colorWithRed(((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha);
}

UIColorPtr UIColor::colorWithPatternImage(const std::shared_ptr<UIImage>& image) {
    auto color = make(Model::Pattern, 0, 0, 0, 1);
    // make() does not set the image, so it has to be added here; colorWithAlphaComponent copies it
    // for the same reason.
    color->pattern_ = image;
    return color;
}

UIColorPtr UIColor::blackColor() { return colorWithWhite(0, 1); }
UIColorPtr UIColor::darkGrayColor() { return colorWithWhite(1.0 / 3, 1); }
UIColorPtr UIColor::lightGrayColor() { return colorWithWhite(2.0 / 3, 1); }
UIColorPtr UIColor::whiteColor() { return colorWithWhite(1, 1); }
UIColorPtr UIColor::grayColor() { return colorWithWhite(0.5, 1); }
UIColorPtr UIColor::redColor() { return colorWithRed(1, 0, 0, 1); }
UIColorPtr UIColor::greenColor() { return colorWithRed(0, 1, 0, 1); }
UIColorPtr UIColor::blueColor() { return colorWithRed(0, 0, 1, 1); }
UIColorPtr UIColor::cyanColor() { return colorWithRed(0, 1, 1, 1); }
UIColorPtr UIColor::yellowColor() { return colorWithRed(1, 1, 0, 1); }
UIColorPtr UIColor::magentaColor() { return colorWithRed(1, 0, 1, 1); }
UIColorPtr UIColor::orangeColor() { return colorWithRed(1, 0.5, 0, 1); }
UIColorPtr UIColor::purpleColor() { return colorWithRed(0.5, 0, 0.5, 1); }
UIColorPtr UIColor::brownColor() { return colorWithRed(0.6, 0.4, 0.2, 1); }
UIColorPtr UIColor::clearColor() { return colorWithWhite(0, 0); }
UIColorPtr UIColor::lightTextColor() { return colorWithWhite(1, 0.6); }
UIColorPtr UIColor::darkTextColor() { return colorWithWhite(0, 1); }
UIColorPtr UIColor::groupTableViewBackgroundColor() { return colorWithRed(239 / 255.0, 239 / 255.0, 244 / 255.0, 1); }
UIColorPtr UIColor::systemBlueColor() { return colorWithRed(0, 122 / 255.0, 1, 1); }
UIColorPtr UIColor::systemRedColor() { return colorWithRed(1, 59 / 255.0, 48 / 255.0, 1); }
UIColorPtr UIColor::systemGreenColor() { return colorWithRed(76 / 255.0, 217 / 255.0, 100 / 255.0, 1); }
UIColorPtr UIColor::systemOrangeColor() { return colorWithRed(1, 149 / 255.0, 0, 1); }
// Built from RGB, unlike grayColor, so getWhite refuses it.
UIColorPtr UIColor::systemGrayColor() { return colorWithRed(142 / 255.0, 142 / 255.0, 147 / 255.0, 1); }

UIColorPtr UIColor::colorWithAlphaComponent(double alpha) const {
    auto color = make(model_, red_, green_, blue_, alpha);
    color->pattern_ = pattern_;
    return color;
}

bool UIColor::getRed(double& red, double& green, double& blue, double& alpha) const {
    // On false the output arguments keep what the caller had in them; the other getters do the
    // same.
    if (model_ == Model::Pattern) return false;
    red = red_;
    green = green_;
    blue = blue_;
    alpha = alpha_;
    return true;
}

bool UIColor::getHue(double& hue, double& saturation, double& brightness, double& alpha) const {
    if (model_ == Model::Pattern) return false;
    double maximum = std::max({red_, green_, blue_});
    double minimum = std::min({red_, green_, blue_});
    double delta = maximum - minimum;
    brightness = maximum;
    // Black has maximum 0, and the test avoids dividing by it.
    saturation = maximum > 0 ? delta / maximum : 0;
    hue = 0;
    // Greys have no spread between channels, so their hue stays 0. Otherwise the largest channel
    // picks the third of the circle: red 0.5, green 1, blue 0 gives 2 - 0.5 = 1.5, and 1.5 / 6 =
    // 0.25, which undoes colorWithHue.
    if (delta > 0) {
        if (maximum == red_) hue = (green_ - blue_) / delta;
        else if (maximum == green_) hue = 2 + (blue_ - red_) / delta;
        else hue = 4 + (red_ - green_) / delta;
        hue /= 6;
        // Reds that lean to blue come out negative: red 1, green 0, blue 0.5 gives -0.5 / 6, which
        // wraps to about 0.917.
        if (hue < 0) hue += 1;
    }
    alpha = alpha_;
    return true;
}

bool UIColor::getWhite(double& white, double& alpha) const {
    // The model counts, not the values: an RGB colour with three equal channels is refused.
    if (model_ != Model::Monochrome) return false;
    white = red_;
    alpha = alpha_;
    return true;
}

bool UIColor::isEqual(const UIColor& other) const {
    // Black made from white and black made from RGB are therefore not equal, though they draw with
    // the same components.
    if (model_ != other.model_) return false;
    // Patterns are equal only when they share the same image object; the pixels are not compared.
    if (model_ == Model::Pattern) return pattern_ == other.pattern_;
    return red_ == other.red_ && green_ == other.green_ && blue_ == other.blue_ && alpha_ == other.alpha_;
}

UIColor::Components UIColor::components() const {
    // A pattern has no single colour, so callers get opaque black in its place.
    if (model_ == Model::Pattern) return {0, 0, 0, 1};
    // The stored values stay as they were: a red of 1.2 reads as 1 here but still as 1.2 from
    // getRed.
    return {std::clamp(red_, 0.0, 1.0), std::clamp(green_, 0.0, 1.0), std::clamp(blue_, 0.0, 1.0),
            std::clamp(alpha_, 0.0, 1.0)};
}
