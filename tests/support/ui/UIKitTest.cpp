/*
 * Gives each test the same text setup and turns views into pixels that can be checked. A test
 * renders a view, reads a pixel by its point and compares it through PixelNear, whose failure
 * message shows both colours.
 */
#include "UIKitTest.h"

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "TextLayoutEngine.h"
#include "UIFont.h"
#include "UIGraphics.h"

void UIKitTest::SetUp() {
    QuavelTest::SetUp();
    TextLayoutEngine::setCurrent(TextLayoutEngine::fixed());
    UIFont::setSystemFontFamily("Noto Sans CJK SC");
}

void UIKitTest::TearDown() {
    QuavelTest::TearDown();
    // The engine is a shared setting, so a test that called usePango must not leave it to the next
    // one.
    TextLayoutEngine::setCurrent(TextLayoutEngine::fixed());
}

void UIKitTest::usePango() {
    TextLayoutEngine::setCurrent(TextLayoutEngine::pango());
}

UIImagePtr UIKitTest::render(const UIViewPtr& view, double scale) {
    // False means not opaque: pixels that nothing draws on stay transparent.
    UIGraphicsBeginImageContextWithOptions(view->bounds().size, false, scale);
    view->layer()->renderInContext(*UIGraphicsGetCurrentContext());
    // The image must be taken before the context ends, while it is still the current one.
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return image;
}

CGPixel UIKitTest::pixelAt(const UIImagePtr& image, double x, double y) {
    // Points become pixels by scale and floor: x 10.4 at scale 2 is 20.8, so column 20.
    return image->cgImage()->pixelAt(static_cast<int>(std::floor(x * image->scale())),
                                     static_cast<int>(std::floor(y * image->scale())));
}

std::string UIKitTest::writeFile(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    std::string path = sandboxHome() + "/" + name;
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

::testing::AssertionResult PixelNear(const CGPixel& pixel, CGPixel expected, int tolerance) {
    // The bound is inclusive: 200 with tolerance 2 accepts 198 to 202.
    auto near = [&](int a, int b) { return std::abs(a - b) <= tolerance; };
    if (near(pixel.red, expected.red) && near(pixel.green, expected.green) && near(pixel.blue, expected.blue) &&
        near(pixel.alpha, expected.alpha)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "pixel (" << int(pixel.red) << ", " << int(pixel.green) << ", "
                                         << int(pixel.blue) << ", " << int(pixel.alpha) << ") is not near ("
                                         << int(expected.red) << ", " << int(expected.green) << ", "
                                         << int(expected.blue) << ", " << int(expected.alpha) << ")";
}
