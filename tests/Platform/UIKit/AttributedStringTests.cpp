#include <vector>

#include "NSMutableAttributedString.h"
#include "UIKitTest.h"

namespace {

using AttributedStringTest = UIKitTest;

TEST_F(AttributedStringTest, AttributesCoverUTF16RangesAndMergeWhenEqual) {
    auto red = UIColor::redColor();
    auto text = NSMutableAttributedString::create("头像ab😀c", {{NSKernAttributeName, 1}});
    ASSERT_EQ(text->length(), 7u);  // two CJK, two Latin, a surrogate pair, one Latin
    text->addAttribute(NSForegroundColorAttributeName, red, {2, 4});
    NSRange range;
    auto attributes = text->attributesAtIndex(4, &range);
    EXPECT_EQ(range, NSMakeRange(2, 4));
    EXPECT_EQ(TextAttributes::foregroundColor(attributes), red);
    EXPECT_EQ(TextAttributes::number(attributes, NSKernAttributeName), 1);
    EXPECT_EQ(text->attributedSubstringFromRange({4, 2})->string(), "😀");

    std::vector<NSRange> runs;
    text->enumerateAttributesInRange({0, 7}, [&](const NSAttributes&, NSRange run) { runs.push_back(run); });
    EXPECT_EQ(runs, (std::vector<NSRange>{{0, 2}, {2, 4}, {6, 1}}));
    text->removeAttribute(NSForegroundColorAttributeName, {0, 7});
    runs.clear();
    text->enumerateAttributesInRange({0, 7}, [&](const NSAttributes&, NSRange run) { runs.push_back(run); });
    EXPECT_EQ(runs, std::vector<NSRange>{NSMakeRange(0, 7)}) << "equal neighbours merge again";

    text->addAttribute(NSForegroundColorAttributeName, red, {1, 1});
    text->addAttribute(NSLinkAttributeName, "https://example.com", {1, 3});
    NSRange linkRange;
    EXPECT_EQ(text->attributeAtIndex(NSLinkAttributeName, 2, &linkRange).json(), "https://example.com");
    EXPECT_EQ(linkRange, NSMakeRange(1, 3)) << "one attribute's range spans runs that differ elsewhere";
    EXPECT_TRUE(text->attributesAtIndex(99).empty());
}

TEST_F(AttributedStringTest, EditsKeepAttributesWhereThePhoneKeepsThem) {
    auto bold = UIFont::boldSystemFontOfSize(14);
    auto text = NSMutableAttributedString::create("hello", {});
    text->addAttribute(NSFontAttributeName, bold, {1, 2});
    text->replaceCharactersInRange({1, 2}, "EEE");  // inherits the first replaced character's
    EXPECT_EQ(text->string(), "hEEElo");
    NSRange range;
    EXPECT_EQ(TextAttributes::font(text->attributesAtIndex(1, &range)), bold);
    EXPECT_EQ(range, NSMakeRange(1, 3));
    text->replaceCharactersInRange({4, 0}, "++");  // an insertion takes the character before it
    EXPECT_EQ(text->string(), "hEEE++lo");
    EXPECT_EQ(TextAttributes::font(text->attributesAtIndex(5)), bold);
    EXPECT_EQ(TextAttributes::font(text->attributesAtIndex(6)), nullptr);

    text->insertAttributedString(*NSAttributedString::create("[", {{NSFontAttributeName, bold}}), 0);
    text->appendAttributedString(*NSAttributedString::create("]"));
    text->deleteCharactersInRange({3, 2});
    EXPECT_EQ(text->string(), "[hE++lo]");
    EXPECT_EQ(TextAttributes::font(text->attributesAtIndex(0)), bold);
    EXPECT_EQ(TextAttributes::font(text->attributesAtIndex(2)), bold);

    text->replaceCharactersInRangeWithAttributedString({0, text->length()}, *text);  // replacing with itself
    EXPECT_EQ(text->string(), "[hE++lo]");
    auto copy = text->copy();
    EXPECT_TRUE(copy->isEqualToAttributedString(*text));
    text->setAttributes({}, {0, 1});
    EXPECT_FALSE(copy->isEqualToAttributedString(*text));
    text->deleteCharactersInRange({0, 100});
    EXPECT_EQ(text->length(), 0u);
}

TEST_F(AttributedStringTest, AnAttachmentStandsOnTheObjectReplacementCharacter) {
    auto attachment = NSTextAttachment::create();
    attachment->image = UIImage::imageFilledWithColor(UIColor::redColor(), CGSizeMake(8, 6), 2);
    auto text = NSAttributedString::attributedStringWithAttachment(attachment);
    EXPECT_EQ(text->length(), 1u);
    EXPECT_EQ(UTF16::fromUTF8(text->string())[0], NSAttachmentCharacter);
    EXPECT_EQ(TextAttributes::attachment(text->attributesAtIndex(0)), attachment);
    EXPECT_EQ(attachment->effectiveBounds(), CGRectMake(0, 0, 8, 6)) << "the image's size in points";
}

}  // namespace
