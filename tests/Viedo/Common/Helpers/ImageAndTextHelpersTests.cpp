// Images of one colour, of views and of the screen, cut and fitted images,
// texts with a highlighted range, fitted labels and values handed along
// with objects.
#include <gtest/gtest.h>

#include <vector>

#include "Common/Helpers/NSObject+prama.h"
#include "Common/Helpers/UIImage+m.h"
#include "Common/Helpers/UILabel+SizeToWidth.h"
#include "Common/Helpers/UIView+Screenshot.h"
#include "DataCenter/Helpers/NSMutableAttributedString+Extention.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UIGraphics.h"
#include "UIKitTest.h"
#include "UILabel.h"
#include "UIScreen.h"
#include "UIWindow.h"

namespace {

using ImageAndTextHelpersTest = UIKitTest;

TEST_F(ImageAndTextHelpersTest, AColourImageIsOnePointAtScaleOne) {
    auto image = UIImage_m::imageWithColor(UIColor_Extend::colorWithRGBHex(0xFF0000));
    ASSERT_TRUE(image);
    // One point at scale 1 is a single pixel, whatever the scale of the screen.
    EXPECT_EQ(image->size(), CGSizeMake(1, 1));
    EXPECT_EQ(image->scale(), 1);
    EXPECT_TRUE(PixelNear(pixelAt(image, 0, 0), kRed));

    auto wide = UIImage_m::imageWithSize(CGSizeMake(4, 2), UIColor_Extend::colorWithRGBHex(0x0000FF));
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->size(), CGSizeMake(4, 2));
    // (3, 1) is the last pixel of the 4 x 2 image, so the colour reaches the far corner.
    EXPECT_TRUE(PixelNear(pixelAt(wide, 3, 1), kBlue));
}

// The (colour, range) runs of a text, in order; 0 where no colour is set.
std::vector<std::pair<uint32_t, NSRange>> colourRuns(const NSAttributedString& text) {
    std::vector<std::pair<uint32_t, NSRange>> runs;
    // The block is also called for stretches without the attribute, so the runs cover the whole
    // text without gaps.
    text.enumerateAttribute(NSForegroundColorAttributeName, NSMakeRange(0, text.length()),
                            [&](const Value& value, NSRange range) {
                                // A missing colour comes back as null and is recorded as 0. Black
                                // has the same number, so these runs cannot tell black text from
                                // uncoloured text.
                                auto colour = value.objectAs<UIColor>();
                                runs.emplace_back(colour ? UIColor_Extend::hex(*colour) : 0, range);
                            });
    return runs;
}

TEST_F(ImageAndTextHelpersTest, TheHighlightedRangeStandsBetweenCommonColour) {
    using NSMutableAttributedString_Extention::attributeString;
    using Runs = std::vector<std::pair<uint32_t, NSRange>>;
    auto font = UIFont::systemFontOfSize(12);

    // Each of these characters counts as one: three before the number, the three digits, then one
    // after it, which gives the ranges {0, 3}, {3, 3} and {6, 1}.
    auto middle = attributeString("余额：120币", font, NSMakeRange(3, 3), 0xE6453C, 0x666666);
    EXPECT_EQ(colourRuns(*middle), (Runs{{0x666666, {0, 3}}, {0xE6453C, {3, 3}}, {0x666666, {6, 1}}}));
    // One index from each run, since the font has to cover the common text as well as the
    // highlight.
    for (std::size_t index : {0, 3, 6}) EXPECT_EQ(TextAttributes::font(middle->attributesAtIndex(index)), font);

    // With the highlight at the start there is no empty run before it, and without a font none is
    // set at all.
    auto atStart = attributeString("120币", nullptr, NSMakeRange(0, 3), 0xE6453C, 0x666666);
    EXPECT_EQ(colourRuns(*atStart), (Runs{{0xE6453C, {0, 3}}, {0x666666, {3, 1}}}));
    EXPECT_FALSE(TextAttributes::font(atStart->attributesAtIndex(0)));

    // A range past the end is cut to the text.
    auto past = attributeString("已打赏5", font, NSMakeRange(3, 9), 0xE6453C, 0x666666);
    // The text is four long and the range would end at 12, so only the one character at index 3 is
    // left to highlight.
    EXPECT_EQ(colourRuns(*past), (Runs{{0x666666, {0, 3}}, {0xE6453C, {3, 1}}}));
}

// A picture whose left half is red and right half blue, `width` x `height`
// points at scale 1.
UIImagePtr imageTestRedBlue(double width, double height) {
    // Scale 1 makes points and pixels the same, so the tests can name pixels by the sizes they
    // pass in. The context is not opaque, so whatever is left undrawn would be clear.
    UIGraphicsBeginImageContextWithOptions(CGSizeMake(width, height), false, 1);
    auto context = UIGraphicsGetCurrentContext();
    context->setFillColor(UIColor::redColor());
    context->fillRect(CGRectMake(0, 0, width / 2, height));
    context->setFillColor(UIColor::blueColor());
    context->fillRect(CGRectMake(width / 2, 0, width / 2, height));
    // The picture has to be taken while the context is still open, and each begin needs its end,
    // or later drawing would land in this context.
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return image;
}

TEST_F(ImageAndTextHelpersTest, FittingFillsTheTargetAndCutsTheOverflowEvenly) {
    using UIImage_m::fitImageToSize;
    // A wide picture keeps its middle: a quarter of each half is cut off.
    auto wide = fitImageToSize(imageTestRedBlue(200, 100), CGSizeMake(100, 100));
    // The larger of 100/200 and 100/100 is the scale, so the picture stays 200 wide; 50 points go
    // on each side and the colour border moves from 100 to 50.
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->size(), CGSizeMake(100, 100));
    EXPECT_EQ(wide->scale(), 1);
    EXPECT_TRUE(PixelNear(pixelAt(wide, 1, 50), kRed));
    // 48 and 52 lie close to the border at 50, with a little room for blended pixels right on it.
    EXPECT_TRUE(PixelNear(pixelAt(wide, 48, 50), kRed));
    EXPECT_TRUE(PixelNear(pixelAt(wide, 52, 50), kBlue));
    EXPECT_TRUE(PixelNear(pixelAt(wide, 99, 50), kBlue));

    // A tall picture drawn at (0, -50, 100, 200): rows of the whole width.
    auto tall = fitImageToSize(imageTestRedBlue(100, 200), CGSizeMake(100, 100));
    ASSERT_TRUE(tall);
    EXPECT_EQ(tall->size(), CGSizeMake(100, 100));
    // The picture keeps its full width and loses 50 rows at the top and at the bottom, so the
    // first rows and the last still show red on the left and blue on the right.
    EXPECT_TRUE(PixelNear(pixelAt(tall, 10, 1), kRed));
    EXPECT_TRUE(PixelNear(pixelAt(tall, 90, 98), kBlue));

    auto same = fitImageToSize(imageTestRedBlue(100, 100), CGSizeMake(100, 100));
    EXPECT_EQ(same->size(), CGSizeMake(100, 100));
    EXPECT_TRUE(PixelNear(pixelAt(same, 49, 50), kRed));

    auto original = imageTestRedBlue(10, 10);
    // Pointers are compared here: an empty target returns the very same image and not a copy.
    EXPECT_EQ(fitImageToSize(original, CGSizeZero), original) << "nothing to draw into keeps the picture";
    EXPECT_FALSE(fitImageToSize(nullptr, CGSizeMake(10, 10)));
}

TEST_F(ImageAndTextHelpersTest, CroppingTakesBitmapPixels) {
    // A 2x picture: the rectangle counts pixels, and the part is at scale 1.
    UIGraphicsBeginImageContextWithOptions(CGSizeMake(20, 10), false, 2);
    // 20 x 10 points at scale 2 make a bitmap of 40 x 20 pixels. Only the right half is filled,
    // which is pixels 20 to 40 across.
    UIGraphicsGetCurrentContext()->setFillColor(UIColor::blueColor());
    UIGraphicsGetCurrentContext()->fillRect(CGRectMake(10, 0, 10, 10));
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();

    // Counted in pixels this rectangle is exactly the blue half; counted in points it would start
    // at the right edge of the picture.
    auto part = UIImage_m::imageFromOtherImage(image, CGRectMake(20, 0, 20, 20));
    ASSERT_TRUE(part);
    EXPECT_EQ(part->size(), CGSizeMake(20, 20));
    EXPECT_EQ(part->scale(), 1);
    EXPECT_TRUE(PixelNear(pixelAt(part, 0, 0), kBlue));
    auto same = UIImage_m::imageCropped(image, CGRectMake(0, 0, 20, 20));
    ASSERT_TRUE(same);
    // The left half was never painted, so it is clear and not white.
    EXPECT_TRUE(PixelNear(pixelAt(same, 5, 5), kClear));
    // No part of the rectangle meets the 40 x 20 bitmap, and the answer is null rather than an
    // empty image.
    EXPECT_FALSE(UIImage_m::imageCropped(image, CGRectMake(100, 100, 5, 5))) << "outside the bitmap";
}

TEST_F(ImageAndTextHelpersTest, ViewsLayersAndTheScreenBecomePictures) {
    auto window = UIWindow::create();
    window->setBackgroundColor(UIColor::whiteColor());
    window->makeKeyAndVisible();
    // The view stands away from the window's origin, so a picture that wrongly used window
    // coordinates would miss it. Its blue corner covers (30, 10) to (40, 20) in its own
    // coordinates.
    auto view = UIView::create(CGRectMake(50, 100, 40, 20));
    view->setBackgroundColor(UIColor::redColor());
    auto corner = UIView::create(CGRectMake(30, 10, 10, 10));
    corner->setBackgroundColor(UIColor::blueColor());
    view->addSubview(corner);
    window->addSubview(view);

    // The view and its layer have to give the same picture, subviews included, at scale 1.
    for (const auto& image : {UIImage_m::imageFromView(view), UIImage_m::imageFromLayer(view->layer())}) {
        ASSERT_TRUE(image);
        EXPECT_EQ(image->size(), CGSizeMake(40, 20));
        EXPECT_EQ(image->scale(), 1);
        EXPECT_TRUE(PixelNear(pixelAt(image, 5, 5), kRed));
        EXPECT_TRUE(PixelNear(pixelAt(image, 35, 15), kBlue));
    }

    // Only the rectangle is drawn, in a picture of the whole view.
    auto framed = UIImage_m::imageFromViewAtFrame(view, CGRectMake(20, 0, 20, 20));
    ASSERT_TRUE(framed);
    EXPECT_EQ(framed->size(), CGSizeMake(40, 20));
    // The picture keeps the view's size and coordinates: x = 5 lies before the rectangle and stays
    // clear, x = 25 lies inside it.
    EXPECT_TRUE(PixelNear(pixelAt(framed, 5, 5), kClear));
    EXPECT_TRUE(PixelNear(pixelAt(framed, 25, 5), kRed));

    // A part of the view at the screen's scale, drawn both ways.
    for (bool hierarchy : {true, false}) {
        // Here the picture is only as large as the rectangle, so its origin is (20, 5) of the
        // view: (2, 2) is (22, 7), which is red, and (15, 8) is (35, 13), inside the blue corner.
        auto shot = UIView_Screenshot::screenshotWithRect(view, CGRectMake(20, 5, 20, 10), hierarchy);
        ASSERT_TRUE(shot) << hierarchy;
        EXPECT_EQ(shot->size(), CGSizeMake(20, 10));
        EXPECT_EQ(shot->scale(), UIScreen::mainScreen()->scale());
        EXPECT_TRUE(PixelNear(pixelAt(shot, 2, 2), kRed)) << hierarchy;
        EXPECT_TRUE(PixelNear(pixelAt(shot, 15, 8), kBlue)) << hierarchy;
    }
    // A rectangle without width has nothing to draw and gives null.
    EXPECT_FALSE(UIView_Screenshot::screenshotWithRect(view, CGRectMake(0, 0, 0, 10), true));
    EXPECT_EQ(UIView_Screenshot::screenshot(view)->size(), CGSizeMake(40, 20));

    // The screen: every window where it stands, the later on top; a window
    // moved off the origin is drawn where it is.
    auto overlay = UIWindow::create(CGRectMake(100, 300, 50, 50));
    overlay->setBackgroundColor(UIColor::blueColor());
    // A new window starts hidden. Showing it this way leaves the first window as the key window,
    // so the picture cannot be made from the key window alone.
    overlay->setHidden(false);
    auto screen = UIImage_m::imageFromScreenShot();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->size(), UIScreen::mainScreen()->bounds().size);
    EXPECT_EQ(screen->scale(), UIScreen::mainScreen()->scale());
    EXPECT_TRUE(PixelNear(pixelAt(screen, 10, 10), kWhite));
    // The red view starts at (50, 100), so this is just inside it. The overlay covers 100 to 150
    // across and 300 to 350 down: (125, 325) is its middle, and (155, 325) just past its right
    // edge shows the white window again.
    EXPECT_TRUE(PixelNear(pixelAt(screen, 55, 105), kRed));
    EXPECT_TRUE(PixelNear(pixelAt(screen, 125, 325), kBlue));
    EXPECT_TRUE(PixelNear(pixelAt(screen, 155, 325), kWhite));
}

TEST_F(ImageAndTextHelpersTest, TheOtherHighlightFormsAndTheHeading) {
    using namespace NSMutableAttributedString_Extention;
    using Runs = std::vector<std::pair<uint32_t, NSRange>>;

    // A fixed prefix, then the highlight up to the end.
    EXPECT_EQ(colourRuns(*attributeString("余额：120", NSMakeRange(3, 3), 0xE6453C)),
              (Runs{{0x999999, {0, 3}}, {0xE6453C, {3, 3}}}));
    // The last argument is the colour of the common text; left out, as in the call before, it is
    // the grey 0x999999.
    EXPECT_EQ(colourRuns(*attributeString("余额：120", NSMakeRange(3, 3), 0xE6453C, 0x333333)),
              (Runs{{0x333333, {0, 3}}, {0xE6453C, {3, 3}}}));
    // With a font and a range at the start: nothing before, grey after.
    auto font = UIFont::systemFontOfSize(14);
    auto opening = attributeString("120币", font, NSMakeRange(0, 3), 0xE6453C);
    EXPECT_EQ(colourRuns(*opening), (Runs{{0xE6453C, {0, 3}}, {0x999999, {3, 1}}}));
    // Index 3 is the character after the highlight, so the font covers the rest of the text too.
    EXPECT_EQ(TextAttributes::font(opening->attributesAtIndex(3)), font);

    // The text has six characters. Index 1 is the last one in the range and index 2 the first
    // after it, so the two fonts are read on either side of the change.
    auto heading = attributeStringTextSize("88分 好评", NSMakeRange(0, 2), 20, UIColor::redColor());
    auto big = TextAttributes::font(heading->attributesAtIndex(1));
    auto rest = TextAttributes::font(heading->attributesAtIndex(2));
    ASSERT_TRUE(big && rest);
    EXPECT_EQ(big->pointSize(), 20);
    EXPECT_EQ(rest->pointSize(), 18);
    EXPECT_EQ(big->fontName(), "TimesNewRomanPS-BoldItalicMT");
    // The size changes after two characters but the colour does not, so there is a single colour
    // run over all six.
    EXPECT_EQ(colourRuns(*heading), (Runs{{0xFF0000, {0, 6}}}));

    auto prompt = getColorStr();
    EXPECT_EQ(prompt->string(), "已有账号点此登录");
    // The first four characters carry no colour of their own, shown as 0, and the last four are
    // highlighted.
    EXPECT_EQ(colourRuns(*prompt), (Runs{{0, {0, 4}}, {0xE6453C, {4, 4}}}));
}

TEST_F(ImageAndTextHelpersTest, ALabelFitsItsTextOnOneLine) {
    auto label = UILabel::create(CGRectMake(15, 30, 40, 20));
    label->setFont(UIFont::systemFontOfSize(10));
    // At 5 points a character the text needs more than twice the 40 points the label starts with.
    label->setText("a much longer title");  // 19 narrow characters: 95 points
    UILabel_SizeToWidth::sizeToWidth(label);
    // 0 means no limit on lines, so the single line comes from the width having grown to fit. The
    // origin stays, the width goes from 40 to 95 and the height from 20 down to the 12 of one
    // line.
    EXPECT_EQ(label->numberOfLines(), 0);
    EXPECT_EQ(label->frame().origin, CGPointMake(15, 30));
    EXPECT_DOUBLE_EQ(label->frame().size.width, 95);
    EXPECT_DOUBLE_EQ(label->frame().size.height, 12);
}

TEST_F(ImageAndTextHelpersTest, AnObjectCarriesOneParameter) {
    using namespace NSObject_prama;
    auto controller = NSObject::create();
    // An object that was never given a parameter answers with a null value, so reading needs no
    // check beforehand.
    EXPECT_TRUE(parameter(*controller).isNull());
    auto record = NSObject::create();
    setParameter(*controller, record);
    // The same object comes back, not a copy of it.
    EXPECT_EQ(parameter(*controller).object(), record);
    // There is one slot for each object, whatever the kind of value, so JSON may take the place of
    // an object reference.
    setParameter(*controller, Json{{"uid", 7}});
    EXPECT_EQ(parameter(*controller).json()["uid"], 7) << "a new value replaces the old";
    // Storing a null value clears the slot and leaves it as it was before the first set.
    setParameter(*controller, Value());
    EXPECT_TRUE(parameter(*controller).isNull());
}

}  // namespace
