#pragma once
// The fixture of the UIKit floor: the deterministic text engine, the
// default system font family, and helpers to render views into pixels.
#include <string>

#include "CGImage.h"
#include "QuavelTest.h"
#include "UIImage.h"
#include "UIView.h"

class UIKitTest : public QuavelTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Switches this test to Pango with the CJK font.
    static void usePango();

    // The view's layer tree rendered into a transparent image of its bounds.
    static UIImagePtr render(const UIViewPtr& view, double scale = 1);
    // The pixel under a point of an image rendered at `scale`.
    static CGPixel pixelAt(const UIImagePtr& image, double x, double y);

    // Writes bytes to a file in the test's sandbox and answers its path.
    std::string writeFile(const std::string& name, const std::vector<std::uint8_t>& bytes) const;
};

// Compares a pixel with a colour, allowing `tolerance` per channel.
// Colours tests look for in rendered pixels.
inline constexpr CGPixel kRed{255, 0, 0, 255};
inline constexpr CGPixel kBlue{0, 0, 255, 255};
inline constexpr CGPixel kWhite{255, 255, 255, 255};
inline constexpr CGPixel kClear{0, 0, 0, 0};

::testing::AssertionResult PixelNear(const CGPixel& pixel, CGPixel expected, int tolerance = 2);
