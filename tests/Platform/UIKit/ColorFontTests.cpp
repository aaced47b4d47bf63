/*
 * Checks colours and fonts by reading back what their factory functions were given. The colour
 * getters report by their return value whether a colour can be read in that form, so the out
 * parameters count only after a true result. The font tests cover the family for system fonts,
 * which is set on the class and read when a font is made, and the splitting of a font name into
 * family, weight and slant.
 */
#include <cmath>

#include "UIColor.h"
#include "UIFont.h"
#include "UIImage.h"
#include "UIKitTest.h"

namespace {

using ColorTest = UIKitTest;

TEST_F(ColorTest, TwentyFourBitNumbersAndComponentsReadBack) {
    auto color = UIColor::colorWithRGBValue(0xFFE6453C);  // the top byte is ignored
    double r, g, b, a;
    ASSERT_TRUE(color->getRed(r, g, b, a));
    // The bytes E6, 45 and 3C are 230, 69 and 60, each divided by 255.
    EXPECT_DOUBLE_EQ(r, 230 / 255.0);
    EXPECT_DOUBLE_EQ(g, 69 / 255.0);
    EXPECT_DOUBLE_EQ(b, 60 / 255.0);
    EXPECT_DOUBLE_EQ(a, 1);
    double w;
    EXPECT_FALSE(color->getWhite(w, a)) << "an RGB colour gives no white reading";
    EXPECT_DOUBLE_EQ(UIColor::colorWithRGBValue(0x000000, 0.4)->alpha(), 0.4);
    EXPECT_TRUE(color->colorWithAlphaComponent(0.5)->isEqual(*UIColor::colorWithRed(r, g, b, 0.5)));
}

TEST_F(ColorTest, HueSaturationBrightnessRoundTrip) {
    double h, s, v, a;
    ASSERT_TRUE(UIColor::orangeColor()->getHue(h, s, v, a));
    // Orange is red 1, green 0.5, blue 0, so its hue is 60 * 0.5 = 30 degrees, given as a fraction
    // of the full circle.
    EXPECT_NEAR(h, 30.0 / 360, 1e-9);
    EXPECT_DOUBLE_EQ(s, 1);
    EXPECT_DOUBLE_EQ(v, 1);
    auto back = UIColor::colorWithHue(h, s, v, a);
    double r, g, b;
    back->getRed(r, g, b, a);
    EXPECT_NEAR(r, 1, 1e-9);
    EXPECT_NEAR(g, 0.5, 1e-9);
    EXPECT_NEAR(b, 0, 1e-9);
    ASSERT_TRUE(UIColor::grayColor()->getHue(h, s, v, a)) << "a white colour converts as well";
    // The hue is left unchecked, since at saturation 0 it has no effect on the colour.
    EXPECT_DOUBLE_EQ(s, 0);
    EXPECT_DOUBLE_EQ(v, 0.5);
}

TEST_F(ColorTest, NamedColoursAndPatternsAnswerAsOnThePhone) {
    double w, a;
    ASSERT_TRUE(UIColor::lightGrayColor()->getWhite(w, a));
    EXPECT_DOUBLE_EQ(w, 2.0 / 3);
    ASSERT_TRUE(UIColor::clearColor()->getWhite(w, a));
    EXPECT_DOUBLE_EQ(a, 0);
    EXPECT_TRUE(UIColor::blackColor()->isEqual(*UIColor::colorWithWhite(0, 1)));
    // Both are opaque black, but equality also compares how the colour is stored, not just how it
    // looks.
    EXPECT_FALSE(UIColor::blackColor()->isEqual(*UIColor::colorWithRed(0, 0, 0, 1))) << "different colour spaces";

    auto pattern = UIColor::colorWithPatternImage(UIImage::imageFilledWithColor(UIColor::redColor(), CGSizeMake(2, 2)));
    double r, g, b, h, s, v;
    EXPECT_EQ(pattern->model(), UIColor::Model::Pattern);
    EXPECT_FALSE(pattern->getRed(r, g, b, a));
    EXPECT_FALSE(pattern->getHue(h, s, v, a));
    EXPECT_FALSE(pattern->getWhite(w, a));
}

using FontTest = UIKitTest;

TEST_F(FontTest, SystemFontsUseTheFamilySetting) {
    auto font = UIFont::systemFontOfSize(15);
    EXPECT_EQ(font->familyName(), "Noto Sans CJK SC");
    EXPECT_DOUBLE_EQ(font->pointSize(), 15);
    EXPECT_EQ(UIFont::boldSystemFontOfSize(15)->weight(), UIFontWeightBold);
    EXPECT_EQ(UIFont::systemFontOfSizeWeight(15, UIFontWeightMedium)->fontName(), "Noto Sans CJK SC-Medium");
    UIFont::setSystemFontFamily("Other Sans");
    EXPECT_EQ(UIFont::systemFontOfSize(12)->familyName(), "Other Sans");
    EXPECT_EQ(font->familyName(), "Noto Sans CJK SC") << "fonts made earlier keep their family";
    // The name carries family and weight, so looking it up at size 20 must give a font equal to
    // the resized one.
    EXPECT_TRUE(font->fontWithSize(20)->isEqual(*UIFont::fontWithName(font->fontName(), 20)))
        << "a font's name finds the font again";
    EXPECT_DOUBLE_EQ(font->fontWithSize(20)->pointSize(), 20);
}

TEST_F(FontTest, NamedFontsTakeFamilyWeightAndSlantFromTheName) {
    struct Case {
        const char* name;
        const char* family;
        UIFontWeight weight;
        bool italic;
    };
    // The part before the hyphen is the family and the part after it gives weight and slant;
    // "Helvetica" has no hyphen and comes out regular and upright.
    const Case cases[] = {
        {"TimesNewRomanPS-BoldItalicMT", "TimesNewRomanPS", UIFontWeightBold, true},
        {"PingFangSC-Regular", "PingFangSC", UIFontWeightRegular, false},
        {"PingFangSC-Semibold", "PingFangSC", UIFontWeightSemibold, false},
        {"Helvetica-Light", "Helvetica", UIFontWeightLight, false},
        {"Helvetica", "Helvetica", UIFontWeightRegular, false},
    };
    for (const auto& c : cases) {
        auto font = UIFont::fontWithName(c.name, 13);
        ASSERT_TRUE(font) << c.name;
        EXPECT_EQ(font->familyName(), c.family);
        EXPECT_EQ(font->fontName(), c.name);
        EXPECT_EQ(font->weight(), c.weight) << c.name;
        EXPECT_EQ(font->isItalic(), c.italic) << c.name;
    }
    EXPECT_EQ(UIFont::fontWithName("", 13), nullptr);
}

}  // namespace
