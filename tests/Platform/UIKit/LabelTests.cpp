/*
 * Checks how a label measures, wraps, truncates and styles its text. The fixture makes a fresh 40
 * x 100 label for each test, which then changes properties and reads the result from the measured
 * sizes, the text layout or the attributed text. The expected numbers depend on the regular
 * character widths of the test font.
 */
#include "NSMutableAttributedString.h"
#include "UIKitTest.h"
#include "UILabel.h"

namespace {

class LabelTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        label = UILabel::create(CGRectMake(0, 0, 40, 100));
        // At size 10 the expected sizes work out to 5 points a character, spaces included, and 12
        // a line; both double at size 20.
        label->setFont(UIFont::systemFontOfSize(10));
    }
    std::shared_ptr<UILabel> label;
};

TEST_F(LabelTest, SizeThatFitsMeasuresOneLineOrWrapsAtTheWidth) {
    label->setText("aa bb cc");
    EXPECT_EQ(label->sizeThatFits(CGSizeMake(15, 0)), CGSizeMake(40, 12)) << "one line ignores the width";
    label->setNumberOfLines(0);
    // Each 10-point word needs its own line, since two with their space take 25; the space at a
    // line's end is not counted.
    EXPECT_EQ(label->sizeThatFits(CGSizeMake(15, 0)), CGSizeMake(10, 36));
    label->setNumberOfLines(2);  // the second line ends "bb…"
    EXPECT_EQ(label->sizeThatFits(CGSizeMake(15, 0)), CGSizeMake(15, 24));
    label->setPreferredMaxLayoutWidth(25);
    // "aa bb" takes 25 points and "cc" goes below it, so nothing is cut.
    EXPECT_EQ(label->intrinsicContentSize(), CGSizeMake(25, 24));
    label->setText("abc");
    label->setNumberOfLines(1);
    label->sizeToFit();
    EXPECT_EQ(label->bounds().size, CGSizeMake(15, 12)) << "whole points";
    label->setText("");
    EXPECT_EQ(label->intrinsicContentSize(), CGSizeMake(0, 0));
}

TEST_F(LabelTest, TheLayoutShowsTheLinesThatFitTheBounds) {
    label->setText("aa bb cc dd");  // 15 points a word with its space
    label->setFrame(CGRectMake(0, 0, 15, 30));
    label->setNumberOfLines(0);
    auto layout = label->textLayout();
    EXPECT_EQ(layout->lines().size(), 2u) << "two 12-point lines fit 30 points";
    EXPECT_TRUE(layout->isTruncated());
    EXPECT_EQ(label->textRectForBounds(label->bounds(), 0), CGRectMake(0, 0, 15, 24)) << "\"aa\" over \"bb…\"";
    // All 11 characters on one line: 11 * 5 = 55.
    EXPECT_EQ(label->textRectForBounds(CGRectMake(0, 0, 100, 100), 1), CGRectMake(0, 0, 55, 12));
}

TEST_F(LabelTest, AttributedTextKeepsItsRunsAndTheLabelFillsTheGaps) {
    auto text = NSMutableAttributedString::create("redblack");
    text->addAttribute(NSForegroundColorAttributeName, UIColor::redColor(), {0, 3});
    text->addAttribute(NSFontAttributeName, UIFont::systemFontOfSize(20), {0, 3});
    label->setAttributedText(text);
    EXPECT_EQ(label->text(), "redblack");
    auto shown = label->attributedText();
    EXPECT_TRUE(TextAttributes::foregroundColor(shown->attributesAtIndex(0))->isEqual(*UIColor::redColor()));
    // Index 5 lies outside the attributed range, so the label's own black and 10-point font fill
    // in.
    EXPECT_TRUE(TextAttributes::foregroundColor(shown->attributesAtIndex(5))->isEqual(*UIColor::blackColor()));
    EXPECT_DOUBLE_EQ(TextAttributes::font(shown->attributesAtIndex(5))->pointSize(), 10);
    // "red" takes 3 * 10 and "black" 5 * 5; the taller run sets the line height of 24.
    EXPECT_EQ(label->sizeThatFits(CGSizeZero), CGSizeMake(30 + 25, 24));

    label->setFont(UIFont::systemFontOfSize(12));  // applies to the whole text
    EXPECT_DOUBLE_EQ(TextAttributes::font(label->attributedText()->attributesAtIndex(0))->pointSize(), 12);
    label->setTextAlignment(NSTextAlignmentCenter);
    EXPECT_EQ(TextAttributes::paragraphStyle(label->attributedText()->attributesAtIndex(0))->alignment,
              NSTextAlignmentCenter);

    label->setText("plain");
    // setText replaces the attributed text, so the red run from before is gone.
    EXPECT_TRUE(TextAttributes::foregroundColor(label->attributedText()->attributesAtIndex(0))->isEqual(*UIColor::blackColor()));
    label->setHighlightedTextColor(UIColor::blueColor());
    label->setHighlighted(true);
    EXPECT_TRUE(TextAttributes::foregroundColor(label->attributedText()->attributesAtIndex(0))->isEqual(*UIColor::blueColor()));
}

TEST_F(LabelTest, ShrinkToFitReportsTheScaleUsed) {
    label->setFrame(CGRectMake(0, 0, 30, 20));
    label->setText("abcdefgh");  // 40 points at full size
    EXPECT_TRUE(label->textLayout()->isTruncated());
    label->setAdjustsFontSizeToFitWidth(true);
    label->setMinimumScaleFactor(0.5);
    // 30 / 40 = 0.75 is above the minimum of 0.5, so the whole text fits once shrunk.
    auto layout = label->textLayout();
    EXPECT_FALSE(layout->isTruncated());
    EXPECT_NEAR(layout->actualScaleFactor(), 0.75, 0.01);
}

}  // namespace
