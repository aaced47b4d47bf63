#pragma once
// A colour: red-green-blue or white components with alpha (0...1), or a
// pattern image that tiles. Colours are immutable and shared.
#include <cstdint>
#include <memory>

#include "NSObject.h"

class UIColor;
class UIImage;
using UIColorPtr = std::shared_ptr<UIColor>;

class UIColor : public NSObject {
public:
    enum class Model { Monochrome, RGB, Pattern };

    static UIColorPtr colorWithRed(double red, double green, double blue, double alpha);
    static UIColorPtr colorWithWhite(double white, double alpha);
    static UIColorPtr colorWithHue(double hue, double saturation, double brightness, double alpha);
    // A 24-bit 0xRRGGBB number; higher bits are ignored.
    static UIColorPtr colorWithRGBValue(std::uint32_t rgb, double alpha = 1.0);
    static UIColorPtr colorWithPatternImage(const std::shared_ptr<UIImage>& image);

    static UIColorPtr blackColor();
    static UIColorPtr darkGrayColor();
    static UIColorPtr lightGrayColor();
    static UIColorPtr whiteColor();
    static UIColorPtr grayColor();
    static UIColorPtr redColor();
    static UIColorPtr greenColor();
    static UIColorPtr blueColor();
    static UIColorPtr cyanColor();
    static UIColorPtr yellowColor();
    static UIColorPtr magentaColor();
    static UIColorPtr orangeColor();
    static UIColorPtr purpleColor();
    static UIColorPtr brownColor();
    static UIColorPtr clearColor();
    static UIColorPtr lightTextColor();
    static UIColorPtr darkTextColor();
    static UIColorPtr groupTableViewBackgroundColor();
    static UIColorPtr systemBlueColor();
    static UIColorPtr systemRedColor();
    static UIColorPtr systemGreenColor();
    static UIColorPtr systemOrangeColor();
    static UIColorPtr systemGrayColor();

    UIColorPtr colorWithAlphaComponent(double alpha) const;

    // Read-back as on the phone: RGB and HSB answer for RGB and white
    // colours, white only for white colours; a pattern answers nothing.
    bool getRed(double& red, double& green, double& blue, double& alpha) const;
    bool getHue(double& hue, double& saturation, double& brightness, double& alpha) const;
    bool getWhite(double& white, double& alpha) const;

    Model model() const { return model_; }
    double alpha() const { return alpha_; }
    const std::shared_ptr<UIImage>& patternImage() const { return pattern_; }
    bool isEqual(const UIColor& other) const;

    // Straight (not premultiplied) components for drawing; a pattern reads
    // as opaque black here (drawing code asks patternImage() first).
    struct Components {
        double red = 0, green = 0, blue = 0, alpha = 0;
    };
    Components components() const;

private:
    Model model_ = Model::RGB;
    double red_ = 0, green_ = 0, blue_ = 0, alpha_ = 1;  // white colours keep red_ as their white
    std::shared_ptr<UIImage> pattern_;

    static UIColorPtr make(Model model, double red, double green, double blue, double alpha);
};
