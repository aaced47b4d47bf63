/*
 * Pins down how colours are built from 24-bit numbers, hex texts and random draws, and how they
 * read back as component arrays and hex texts. Most tests build a colour with one function and
 * read it with another, so a change on either side shows. Components are stored as
 * single-precision quotients by 255, which is why some comparisons are exact and others allow a
 * small tolerance. A colour without RGB components, such as an image pattern, reads back as zeros.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "DataCenter/Helpers/UIColor+Extend.h"
#include "QuavelTest.h"
#include "UIImage.h"

using namespace UIColor_Extend;

namespace {

using ColorExtendTest = QuavelTest;

// Each component is a single-precision quotient, widened.
double designComponent(int value) { return static_cast<double>(static_cast<float>(value) / 255.0f); }

TEST_F(ColorExtendTest, RGBHexComponentsAreSinglePrecisionQuotients) {
    // The top byte is ignored: FF, 01 and none at all give the same opaque colour. E6, 45 and 3C
    // are 230, 69 and 60.
    for (uint32_t number : {0xE6453Cu, 0xFFE6453Cu, 0x01E6453Cu}) {
        double red, green, blue, alpha;
        ASSERT_TRUE(colorWithRGBHex(number)->getRed(red, green, blue, alpha));
        // EXPECT_EQ compares doubles exactly, so a builder that divides in double precision would
        // fail here.
        EXPECT_EQ(red, designComponent(230)) << std::hex << number;
        EXPECT_EQ(green, designComponent(69)) << std::hex << number;
        EXPECT_EQ(blue, designComponent(60)) << std::hex << number;
        EXPECT_EQ(alpha, 1.0);
    }
    double red, green, blue, alpha;
    colorWithRGBHex(0xE6453C)->getRed(red, green, blue, alpha);
    EXPECT_NE(red, 230 / 255.0);  // the double quotient differs in its last digits
}

TEST_F(ColorExtendTest, HexTextsAreScannedLikeTheDesignWritesThem) {
    struct Case {
        const char* text;
        const char* hex;  // null: no colour
    };
    // Scanning skips leading blanks and an optional 0x or 0X, then stops at the first character
    // that is no hex digit, as in "e6453c; ". With no digit to start from, as in "#e6453c", there
    // is no colour.
    for (auto [text, expected] : {
             Case{"e6453c", "E6453C"},
             Case{"0xe6453c", "E6453C"},
             Case{"0XE6453C", "E6453C"},
             Case{" \te6453c", "E6453C"},
             Case{"e6453c; ", "E6453C"},
             Case{"999999", "999999"},
             Case{"1e6453c", "E6453C"},       // only the low 24 bits count
             Case{"ffffffffffff", "FFFFFF"},  // beyond 32 bits reads as the largest
             Case{"#e6453c", nullptr},
             Case{"", nullptr},
             Case{"xyz", nullptr},
         }) {
        auto color = colorWithHexString(text);
        if (!expected) {
            EXPECT_EQ(color, nullptr) << text;
            continue;
        }
        // Stops the test before a null colour is dereferenced on the next line.
        ASSERT_NE(color, nullptr) << text;
        EXPECT_EQ(hexString(*color), expected) << text;
    }
    EXPECT_TRUE(colorWithHexString("0xe6453c")->isEqual(*colorWithRGBHex(0xE6453C)));
}

TEST_F(ColorExtendTest, HexRoundsClampedComponents) {
    EXPECT_EQ(hex(*colorWithRGBHex(0xE6453C)), 0xE6453Cu);
    EXPECT_EQ(hexString(*UIColor::blackColor()), "000000");
    EXPECT_EQ(hexString(*UIColor::whiteColor()), "FFFFFF");
    // 1.2 is clamped to 1 and -0.1 to 0 before scaling; 0.5 * 255 = 127.5 becomes 128, which is 80
    // in hex.
    EXPECT_EQ(hexString(*UIColor::colorWithRed(1.2, -0.1, 0.5, 1)), "FF0080");  // 127.5 rounds up
}

TEST_F(ColorExtendTest, ComponentReadBacks) {
    auto translucentRed = UIColor::colorWithRed(1, 0, 0, 0.5);
    auto grey = UIColor::colorWithWhite(0.25, 0.3);
    auto pattern = UIColor::colorWithPatternImage(UIImage::imageFilledWithColor(translucentRed, CGSizeMake(2, 2)));

    auto components = rgb(*colorWithRGBHex(0xE6453C));
    // Scaling the single-precision quotient back by 255 may miss the whole number slightly, hence
    // the tolerance. Alpha is not scaled and compares exactly.
    EXPECT_NEAR(components[0], 230, 1e-4);
    EXPECT_NEAR(components[1], 69, 1e-4);
    EXPECT_NEAR(components[2], 60, 1e-4);
    EXPECT_EQ(components[3], 1);
    EXPECT_EQ(rgb(*pattern), (std::array<double, 4>{0, 0, 0, 0}));

    EXPECT_EQ(hsb(*translucentRed), (std::array<double, 4>{0, 1, 1, 1}));  // alpha is always 1 here
    EXPECT_EQ(hsb(*pattern), (std::array<double, 4>{0, 0, 0, 0}));

    EXPECT_EQ(wa(*grey), (std::array<double, 2>{0.25, 0.3}));
    // A colour made from RGB values has no white component to report, so both values are zero, its
    // alpha of 0.5 included.
    EXPECT_EQ(wa(*translucentRed), (std::array<double, 2>{0, 0}));

    EXPECT_EQ(alpha(*translucentRed), 0.5);
    EXPECT_TRUE(isRGB(*translucentRed));
    // A grey made from white and alpha still counts as RGB; the pattern does not.
    EXPECT_TRUE(isRGB(*grey));
    EXPECT_FALSE(isRGB(*pattern));
}

TEST_F(ColorExtendTest, RandomColorsTakeThreeDraws) {
    srandom(7);
    // Declarators are evaluated from left to right, so the draws fall to red, green and blue in
    // this order. The divisor is the largest value random() returns.
    double red = random() / 2147483647.0, green = random() / 2147483647.0, blue = random() / 2147483647.0;
    // Seeding again restarts the same sequence, so randomColor() must use one draw per component
    // in the same order, and none for alpha.
    srandom(7);
    auto components = rgb(*randomColor());
    EXPECT_DOUBLE_EQ(components[0], red * 255);
    EXPECT_DOUBLE_EQ(components[1], green * 255);
    EXPECT_DOUBLE_EQ(components[2], blue * 255);
    EXPECT_EQ(components[3], 1);
}

}  // namespace
