#include <fontconfig/fontconfig.h>

#include <cmath>
#include <string>

#include "CGContext.h"
#include "CGImage.h"
#include "NSMutableAttributedString.h"
#include "NSString+Drawing.h"
#include "PangoTextEngine.h"
#include "TextLayoutEngine.h"
#include "UIFont.h"
#include "UIKitTest.h"

namespace {

NSAttributes fontOfSize(double size) {
    return {{NSFontAttributeName, UIFont::systemFontOfSize(size)}};
}

NSAttributes styled(double size, NSTextAlignment alignment, double lineSpacing = 0) {
    auto style = NSParagraphStyle::create();
    style->alignment = alignment;
    style->lineSpacing = lineSpacing;
    return {{NSFontAttributeName, UIFont::systemFontOfSize(size)}, {NSParagraphStyleAttributeName, style}};
}

std::shared_ptr<TextLayout> layoutOf(const std::string& text, double size, TextLayoutOptions options) {
    return layoutText(*NSAttributedString::create(text, fontOfSize(size)), options);
}

TextLayoutOptions box(double width, int64_t lines = 0, std::optional<NSLineBreakMode> mode = std::nullopt) {
    TextLayoutOptions options;
    options.width = width;
    options.maximumNumberOfLines = lines;
    options.lineBreakMode = mode;
    return options;
}

using FixedTextTest = UIKitTest;

TEST_F(FixedTextTest, FiguresAreHalfAnEmPerNarrowCharacterAndAWholeEmPerWideOne) {
    EXPECT_EQ(NSString_Drawing::sizeWithAttributes("abc", fontOfSize(10)), CGSizeMake(15, 12));
    EXPECT_EQ(NSString_Drawing::sizeWithAttributes("你好", fontOfSize(10)), CGSizeMake(20, 12));
    EXPECT_EQ(NSString_Drawing::sizeWithAttributes("a\nbcd", fontOfSize(10)), CGSizeMake(15, 24));
    EXPECT_EQ(NSString_Drawing::sizeWithAttributes("", fontOfSize(10)), CGSizeMake(0, 0));
    auto font = UIFont::systemFontOfSize(20);
    EXPECT_DOUBLE_EQ(font->ascender(), 18);
    EXPECT_DOUBLE_EQ(font->descender(), -6);
    EXPECT_DOUBLE_EQ(font->lineHeight(), 24);
    EXPECT_DOUBLE_EQ(font->capHeight(), 14);
    // Text with no font is set in the 12-point system font.
    EXPECT_EQ(NSAttributedString::create("ab")->size(), CGSizeMake(12, 14.4));
}

TEST_F(FixedTextTest, WordsWrapAtTheWidthAndLinesReportUTF16Ranges) {
    // "hello world again" at 10 pt: words are 25, 25 and 25 wide, a space 5.
    auto layout = layoutOf("hello world again", 10, box(60));
    ASSERT_EQ(layout->lines().size(), 2u);
    EXPECT_EQ(layout->lines()[0].range, NSMakeRange(0, 12));  // "hello world " with its hanging space
    EXPECT_EQ(layout->lines()[1].range, NSMakeRange(12, 5));
    EXPECT_DOUBLE_EQ(layout->lines()[0].rect.size.width, 55);
    EXPECT_DOUBLE_EQ(layout->lines()[1].baseline, 12 + 9);
    EXPECT_EQ(layout->usedSize(), CGSizeMake(55, 24));
    EXPECT_FALSE(layout->isTruncated());

    // A word longer than the line breaks inside; wide characters break anywhere.
    auto longWord = layoutOf("abcdefghij", 10, box(30));
    ASSERT_EQ(longWord->lines().size(), 2u);
    EXPECT_EQ(longWord->lines()[0].range, NSMakeRange(0, 6));
    auto chinese = layoutOf("一二三四五", 10, box(30));
    ASSERT_EQ(chinese->lines().size(), 2u);
    EXPECT_EQ(chinese->lines()[1].range, NSMakeRange(3, 2));

    // A character outside the basic plane is two UTF-16 units and one character.
    auto emoji = layoutOf("ab😀cd", 10, box(0));
    EXPECT_EQ(emoji->lines()[0].range, NSMakeRange(0, 6));
    EXPECT_EQ(emoji->usedSize().width, 30) << "the emoji is wide";
}

TEST_F(FixedTextTest, CutTextEndsInAnEllipsisWhereTheModeSays) {
    // 12 characters of 5 points in a 30-point single line: 5 characters and the ellipsis fit.
    struct Case {
        NSLineBreakMode mode;
        std::size_t firstShown;  // the first character's index at x = 0, NSNotFound for the ellipsis
        std::size_t lastShown;   // at x = 27
    };
    const Case cases[] = {
        {NSLineBreakByTruncatingTail, 0, NSNotFound},
        {NSLineBreakByTruncatingHead, NSNotFound, 11},
        {NSLineBreakByTruncatingMiddle, 0, 11},
    };
    for (const auto& c : cases) {
        auto layout = layoutOf("abcdefghijkl", 10, box(30, 1, c.mode));
        ASSERT_EQ(layout->lines().size(), 1u);
        EXPECT_TRUE(layout->isTruncated());
        EXPECT_TRUE(layout->lines()[0].truncated);
        EXPECT_EQ(layout->characterIndexAtPoint(CGPointMake(1, 5)), c.firstShown) << "mode " << c.mode;
        EXPECT_EQ(layout->characterIndexAtPoint(CGPointMake(27, 5)), c.lastShown) << "mode " << c.mode;
        EXPECT_LE(layout->usedSize().width, 30);
    }
    // Clipping keeps one unwrapped line running past the width.
    auto clipped = layoutOf("abcdefghijkl", 10, box(30, 1, NSLineBreakByClipping));
    EXPECT_TRUE(clipped->isTruncated());
    EXPECT_EQ(clipped->usedSize().width, 60);
    // Word wrapping on one line shows the words that fit and cuts the rest.
    auto wrapped = layoutOf("ab cd ef", 10, box(30, 1, NSLineBreakByWordWrapping));
    EXPECT_EQ(wrapped->lines()[0].range, NSMakeRange(0, 6));
    EXPECT_TRUE(wrapped->isTruncated());
    // Text that fits is not cut, whatever the mode.
    EXPECT_FALSE(layoutOf("abc", 10, box(30, 1, NSLineBreakByTruncatingTail))->isTruncated());
}

TEST_F(FixedTextTest, LineLimitsAndHeightKeepWholeLinesAndTheLastOneTakesTheEllipsis) {
    auto layout = layoutOf("aa bb cc dd ee", 10, box(15, 2, NSLineBreakByTruncatingTail));
    ASSERT_EQ(layout->lines().size(), 2u);
    EXPECT_TRUE(layout->isTruncated());
    EXPECT_EQ(layout->lines()[1].range, NSMakeRange(3, 11)) << "the last line stands for the rest";
    EXPECT_EQ(layout->usedSize().height, 24);

    TextLayoutOptions tall = box(15);
    tall.height = 30;  // two lines of 12 fit, the third would end at 36
    auto byHeight = layoutOf("aa bb cc dd ee", 10, tall);
    EXPECT_EQ(byHeight->lines().size(), 2u);
    EXPECT_TRUE(byHeight->isTruncated());
    EXPECT_EQ(layoutOf("aa bb cc dd ee", 10, box(15))->lines().size(), 5u);
}

TEST_F(FixedTextTest, SpacingAndAlignmentPlaceTheLines) {
    auto text = NSAttributedString::create("ab cd", styled(10, NSTextAlignmentCenter, 4));
    auto layout = layoutText(*text, box(40));
    ASSERT_EQ(layout->lines().size(), 1u);
    EXPECT_DOUBLE_EQ(layout->lines()[0].rect.origin.x, (40 - 25) / 2.0);
    auto wrapped = layoutText(*text, box(12));
    ASSERT_EQ(wrapped->lines().size(), 2u);
    EXPECT_DOUBLE_EQ(wrapped->lines()[1].rect.origin.y, 12 + 4);
    EXPECT_DOUBLE_EQ(wrapped->usedSize().height, 12 + 4 + 12) << "spacing only between lines";
    auto right = layoutText(*NSAttributedString::create("ab", styled(10, NSTextAlignmentRight)), box(40));
    EXPECT_DOUBLE_EQ(right->lines()[0].rect.origin.x, 30);
    EXPECT_EQ(layoutText(*NSAttributedString::create("ab", styled(10, NSTextAlignmentRight)), box(40))
                  ->characterIndexAtPoint(CGPointMake(36, 6)),
              1u);
}

TEST_F(FixedTextTest, MixedRunsTakeTheTallestLineAndAttachmentsTheirBounds) {
    auto text = NSMutableAttributedString::create("ab", fontOfSize(10));
    text->appendAttributedString(*NSAttributedString::create("CD", fontOfSize(20)));
    auto mixed = layoutText(*text, box(0));
    EXPECT_EQ(mixed->usedSize(), CGSizeMake(10 + 20, 24));
    EXPECT_DOUBLE_EQ(mixed->lines()[0].baseline, 18);

    auto attachment = NSTextAttachment::create();
    attachment->bounds = CGRectMake(0, -4, 16, 30);  // 26 above the baseline, 4 below
    auto withImage = NSMutableAttributedString::create("a", fontOfSize(10));
    withImage->appendAttributedString(*NSAttributedString::attributedStringWithAttachment(attachment));
    auto layout = layoutText(*withImage, box(0));
    EXPECT_EQ(layout->usedSize(), CGSizeMake(5 + 16, 26 + 4));
    EXPECT_EQ(layout->characterIndexAtPoint(CGPointMake(10, 10)), 1u);
    EXPECT_EQ(layout->characterIndexAtPoint(CGPointMake(30, 10)), NSNotFound);
}

TEST_F(FixedTextTest, ShrinkToFitFindsTheLargestScaleThatAvoidsCutting) {
    TextLayoutOptions options = box(30, 1, NSLineBreakByTruncatingTail);
    options.minimumScaleFactor = 0.5;
    auto shrunk = layoutOf("abcdefgh", 10, options);  // 40 wide at full size
    EXPECT_FALSE(shrunk->isTruncated());
    EXPECT_NEAR(shrunk->actualScaleFactor(), 0.75, 0.01);
    EXPECT_LE(shrunk->usedSize().width, 30);
    auto tooLong = layoutOf("abcdefghijklmnop", 10, options);  // needs 0.375
    EXPECT_TRUE(tooLong->isTruncated());
    EXPECT_DOUBLE_EQ(tooLong->actualScaleFactor(), 0.5);
    EXPECT_DOUBLE_EQ(layoutOf("abc", 10, options)->actualScaleFactor(), 1);
}

TEST_F(FixedTextTest, BoundingRectsFollowTheDrawingOptions) {
    auto attributes = fontOfSize(10);
    CGRect wrapped = NSString_Drawing::boundingRectWithSize("aa bb cc", CGSizeMake(15, 1000),
                                                            NSStringDrawingUsesLineFragmentOrigin, attributes);
    EXPECT_EQ(wrapped, CGRectMake(0, 0, 10, 36));
    CGRect limited = NSString_Drawing::boundingRectWithSize("aa bb cc", CGSizeMake(15, 25),
                                                            NSStringDrawingUsesLineFragmentOrigin, attributes);
    EXPECT_EQ(limited.size.height, 24);
    CGRect oneLine = NSString_Drawing::boundingRectWithSize("aa bb cc", CGSizeMake(15, 1000), 0, attributes);
    EXPECT_EQ(oneLine.size.height, 12);
}

class PangoTextTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        usePango();
    }
};

TEST_F(PangoTextTest, MeasurementGrowsWithTheTextAndWrapsAtTheWidth) {
    auto attributes = fontOfSize(16);
    CGSize one = NSString_Drawing::sizeWithAttributes("你好", attributes);
    CGSize two = NSString_Drawing::sizeWithAttributes("你好世界", attributes);
    CGSize latin = NSString_Drawing::sizeWithAttributes("Hello", attributes);
    EXPECT_GT(one.width, 20);
    EXPECT_NEAR(two.width, 2 * one.width, 1) << "CJK characters are one em each";
    EXPECT_GT(latin.width, 0);
    EXPECT_DOUBLE_EQ(one.height, two.height);
    EXPECT_NEAR(one.height, UIFont::systemFontOfSize(16)->lineHeight(), 0.5);
    EXPECT_GT(NSString_Drawing::sizeWithAttributes("你好", fontOfSize(32)).width, one.width * 1.9);

    std::string paragraph = "滑动浏览更多精彩视频，关注你喜欢的创作者，和朋友一起分享生活。";
    auto layout = layoutText(*NSAttributedString::create(paragraph, attributes), box(100));
    ASSERT_GT(layout->lines().size(), 3u);
    std::size_t covered = 0;
    for (const auto& line : layout->lines()) {
        EXPECT_LE(line.rect.size.width, 100.5);
        EXPECT_EQ(line.range.location, covered) << "lines follow each other";
        covered = NSMaxRange(line.range);
    }
    EXPECT_EQ(covered, UTF16::length(paragraph));
    EXPECT_NEAR(layout->usedSize().height, layout->lines().size() * one.height, 1);

    auto limited = layoutText(*NSAttributedString::create(paragraph, attributes),
                              box(100, 2, NSLineBreakByTruncatingTail));
    EXPECT_EQ(limited->lines().size(), 2u);
    EXPECT_TRUE(limited->isTruncated());
    EXPECT_TRUE(limited->lines()[1].truncated);
    EXPECT_NEAR(limited->usedSize().height, 2 * one.height, 1);
}

TEST_F(PangoTextTest, TheLinesOfALongMixedTextCoverItInUTF16Units) {
    // Thousands of lines with characters of one to four bytes and two
    // units: each line's range is counted on from the one before.
    std::string text;
    for (int i = 0; i < 2000; ++i) text += "看😀a é字 ";
    auto layout = layoutText(*NSAttributedString::create(text, fontOfSize(16)), box(60));
    ASSERT_GT(layout->lines().size(), 1000u);
    std::size_t covered = 0;
    for (const auto& line : layout->lines()) {
        ASSERT_EQ(line.range.location, covered) << "lines follow each other";
        covered = NSMaxRange(line.range);
    }
    EXPECT_EQ(covered, UTF16::length(text));
}

TEST_F(PangoTextTest, TheCharacterAtAPointWalksAlongTheLine) {
    auto layout = layoutText(*NSAttributedString::create("一二三四", fontOfSize(20)), box(0));
    double em = layout->usedSize().width / 4;
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(layout->characterIndexAtPoint(CGPointMake((i + 0.5) * em, 10)), i);
    }
    EXPECT_EQ(layout->characterIndexAtPoint(CGPointMake(5 * em, 10)), NSNotFound);
    EXPECT_EQ(layout->characterIndexAtPoint(CGPointMake(em, 100)), NSNotFound);
}

TEST_F(PangoTextTest, FontMetricsComeFromTheLoadedFont) {
    auto font = UIFont::systemFontOfSize(20);
    EXPECT_GT(font->ascender(), 15);
    EXPECT_LT(font->descender(), -2);
    EXPECT_NEAR(font->lineHeight(), font->ascender() - font->descender(), 1e-9);
    EXPECT_GT(font->capHeight(), 10);
    EXPECT_LT(font->capHeight(), font->ascender());
    // A family that is not installed falls back to the loaded font.
    CGSize fallback = NSString_Drawing::sizeWithAttributes(
        "你好", {{NSFontAttributeName, UIFont::fontWithName("NoSuchFamily-Regular", 20)}});
    EXPECT_NEAR(fallback.width, NSString_Drawing::sizeWithAttributes("你好", fontOfSize(20)).width, 0.5);
}

TEST_F(PangoTextTest, AnEngineWarmedUpMeasuresAsAColdOne) {
    PangoTextEngine::setEndsFontconfigAtExit(false);  // the shared engine goes on using fontconfig
    auto cold = std::make_shared<PangoTextEngine>();
    auto warm = std::make_shared<PangoTextEngine>();
    warm->warmUp();
    for (double size : {11.0, 14.0, 17.0, 21.0}) {
        for (const auto& font : {UIFont::systemFontOfSize(size), UIFont::boldSystemFontOfSize(size)}) {
            auto text = NSAttributedString::create("首页 Aa 0123456789 关注", {{NSFontAttributeName, font}});
            EXPECT_EQ(warm->layout(*text, box(0))->usedSize(), cold->layout(*text, box(0))->usedSize()) << size;
            EXPECT_EQ(warm->metricsOfFont(*font).ascender, cold->metricsOfFont(*font).ascender) << size;
            EXPECT_EQ(warm->metricsOfFont(*font).lineHeight, cold->metricsOfFont(*font).lineHeight) << size;
        }
    }
    cold.reset();
    warm.reset();
    PangoTextEngine::setEndsFontconfigAtExit(true);
}

// Two lines in both weights, drawn by `engine` at 2x as the screen draws them.
CGImagePtr drawnBy(PangoTextEngine& engine) {
    auto text = NSMutableAttributedString::create("首页 关注 Aa 0123456789", fontOfSize(15));
    text->appendAttributedString(*NSAttributedString::create("\n消息 我的 Bold", {{NSFontAttributeName, UIFont::boldSystemFontOfSize(17)}}));
    auto context = CGContext::createBitmap(400, 100);
    context->scaleCTM(2, 2);
    engine.layout(*text, box(200))->draw(*context, CGPointMake(0, 0));
    return context->makeImage();
}

TEST_F(PangoTextTest, AnEngineMakesItsConfigurationTheDefaultAndDrawsAsUnderTheSystemsOne) {
    PangoTextEngine::setEndsFontconfigAtExit(false);  // the shared engine goes on using fontconfig
    // The old way: an engine drawing while the system's configuration is the default.
    auto underSystem = std::make_shared<PangoTextEngine>();
    FcConfig* system = FcInitLoadConfigAndFonts();
    ASSERT_TRUE(system);
    ASSERT_TRUE(FcConfigSetCurrent(system));
    FcConfigDestroy(system);  // the default keeps it
    CGImagePtr before = drawnBy(*underSystem);

    // A new engine's own configuration becomes the default: no system fonts in it.
    auto own = std::make_shared<PangoTextEngine>();
    FcFontSet* systemFonts = FcConfigGetFonts(FcConfigGetCurrent(), FcSetSystem);
    EXPECT_EQ(systemFonts ? systemFonts->nfont : 0, 0);
    FcFontSet* appFonts = FcConfigGetFonts(FcConfigGetCurrent(), FcSetApplication);
    EXPECT_GT(appFonts ? appFonts->nfont : 0, 0) << "the engine's font files";
    CGImagePtr after = drawnBy(*own);

    ASSERT_TRUE(before && after);
    int inked = 0, differing = 0;
    for (int y = 0; y < before->height(); ++y) {
        for (int x = 0; x < before->width(); ++x) {
            CGPixel a = before->pixelAt(x, y), b = after->pixelAt(x, y);
            if (a.alpha) ++inked;
            if (a != b) ++differing;
        }
    }
    EXPECT_GT(inked, 1000) << "text was drawn";
    EXPECT_EQ(differing, 0);
    underSystem.reset();
    own.reset();
    PangoTextEngine::setEndsFontconfigAtExit(true);
}

}  // namespace
