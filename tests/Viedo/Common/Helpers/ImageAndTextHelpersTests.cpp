// Images of one colour and texts with a highlighted range.
#include <gtest/gtest.h>

#include <vector>

#include "Common/Helpers/NSMutableAttributedString+Extention.h"
#include "Common/Helpers/UIColor+Extend.h"
#include "Common/Helpers/UIImage+m.h"
#include "UIKitTest.h"

namespace {

using ImageAndTextHelpersTest = UIKitTest;

TEST_F(ImageAndTextHelpersTest, AColourImageIsOnePointAtScaleOne) {
    auto image = UIImage_m::imageWithColor(UIColor_Extend::colorWithRGBHex(0xFF0000));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), CGSizeMake(1, 1));
    EXPECT_EQ(image->scale(), 1);
    EXPECT_TRUE(PixelNear(pixelAt(image, 0, 0), kRed));

    auto wide = UIImage_m::imageWithSize(CGSizeMake(4, 2), UIColor_Extend::colorWithRGBHex(0x0000FF));
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->size(), CGSizeMake(4, 2));
    EXPECT_TRUE(PixelNear(pixelAt(wide, 3, 1), kBlue));
}

// The (colour, range) runs of a text, in order; 0 where no colour is set.
std::vector<std::pair<uint32_t, NSRange>> colourRuns(const NSAttributedString& text) {
    std::vector<std::pair<uint32_t, NSRange>> runs;
    text.enumerateAttribute(NSForegroundColorAttributeName, NSMakeRange(0, text.length()),
                            [&](const Value& value, NSRange range) {
                                auto colour = value.objectAs<UIColor>();
                                runs.emplace_back(colour ? UIColor_Extend::hex(*colour) : 0, range);
                            });
    return runs;
}

TEST_F(ImageAndTextHelpersTest, TheHighlightedRangeStandsBetweenCommonColour) {
    using NSMutableAttributedString_Extention::attributeString;
    using Runs = std::vector<std::pair<uint32_t, NSRange>>;
    auto font = UIFont::systemFontOfSize(12);

    auto middle = attributeString("余额：120币", font, NSMakeRange(3, 3), 0xE6453C, 0x666666);
    EXPECT_EQ(colourRuns(*middle), (Runs{{0x666666, {0, 3}}, {0xE6453C, {3, 3}}, {0x666666, {6, 1}}}));
    for (std::size_t index : {0, 3, 6}) EXPECT_EQ(TextAttributes::font(middle->attributesAtIndex(index)), font);

    auto atStart = attributeString("120币", nullptr, NSMakeRange(0, 3), 0xE6453C, 0x666666);
    EXPECT_EQ(colourRuns(*atStart), (Runs{{0xE6453C, {0, 3}}, {0x666666, {3, 1}}}));
    EXPECT_FALSE(TextAttributes::font(atStart->attributesAtIndex(0)));

    // A range past the end is cut to the text.
    auto past = attributeString("已打赏5", font, NSMakeRange(3, 9), 0xE6453C, 0x666666);
    EXPECT_EQ(colourRuns(*past), (Runs{{0x666666, {0, 3}}, {0xE6453C, {3, 1}}}));
}

}  // namespace
