/*
 * Draws small trees of views and layers into bitmaps and checks the colours of chosen points. Most
 * tests build a root view, render it and read pixels back; the later ones also draw straight into
 * an image context, which has to be ended once its image is taken. Points are given in view
 * coordinates whatever the scale of the image. Text is drawn as plain boxes by a deterministic
 * engine unless a test switches to Pango first, so exact text positions are checked with the
 * former and looser properties with the latter.
 */
#include <algorithm>

#include "CAShapeLayer.h"
#include "NSMutableAttributedString.h"
#include "TextLayoutEngine.h"
#include "UIBezierPath.h"
#include "UIGraphics.h"
#include "UIKitTest.h"
#include "UILabel.h"
#include "UIVisualEffectView.h"

namespace {


UIViewPtr solid(CGRect frame, const UIColorPtr& color) {
    auto view = UIView::create(frame);
    view->setBackgroundColor(color);
    return view;
}

// Fills its bounds with a left-to-right gradient from red to blue.
class GradientView : public UIView {
public:
    static std::shared_ptr<GradientView> create(CGRect frame) {
        return createObject<GradientView>([&](GradientView& v) { return v.initWithFrame(frame); });
    }
    void drawRect(CGRect rect) override {
        auto context = UIGraphicsGetCurrentContext();
        CGGradient gradient{{UIColor::redColor(), UIColor::blueColor()}, {}};
        // Both ends lie at y 0, so the colour changes only from left to right. The end point uses
        // the width alone, which spans the view as long as the rectangle starts at x 0.
        context->drawLinearGradient(gradient, CGPointMake(0, 0), CGPointMake(rect.size.width, 0), 0);
        // Drawing past the bounds is clipped away.
        context->setFillColor(UIColor::greenColor());
        context->fillRect(CGRectMake(-20, -20, 10, 10));
    }
};

class RenderingTest : public UIKitTest {};

TEST_F(RenderingTest, ARoundedRedSquareLeavesItsCornersTransparent) {
    auto root = UIView::create(CGRectMake(0, 0, 100, 100));
    auto square = solid(CGRectMake(10, 10, 80, 80), UIColor::redColor());
    square->layer()->setCornerRadius(20);
    root->addSubview(square);
    // At scale 2 the 100-point root becomes 200 pixels wide, while the points tested below stay in
    // the root's own units.
    auto image = render(root, 2);
    EXPECT_EQ(image->cgImage()->width(), 200);
    // The corner's circle has its centre at (30, 30) and radius 20. The point (11, 11) is about 27
    // away from it, so it lies inside the square's frame but outside its shape.
    EXPECT_EQ(pixelAt(image, 11, 11), kClear) << "outside the rounded corner";
    EXPECT_EQ(pixelAt(image, 50, 50), kRed);
    EXPECT_EQ(pixelAt(image, 11, 50), kRed) << "along the straight edge";
    EXPECT_EQ(pixelAt(image, 5, 5), kClear);
}

TEST_F(RenderingTest, HiddenAndTransparentViewsDrawNothingAndAlphaBlends) {
    // The white ground makes the result readable: where a view draws nothing, the pixel stays
    // exactly white.
    auto root = solid(CGRectMake(0, 0, 60, 20), UIColor::whiteColor());
    auto hidden = solid(CGRectMake(0, 0, 20, 20), UIColor::redColor());
    auto invisible = solid(CGRectMake(20, 0, 20, 20), UIColor::redColor());
    auto faded = solid(CGRectMake(40, 0, 20, 20), UIColor::redColor());
    hidden->setHidden(true);
    hidden->addSubview(solid(CGRectMake(0, 0, 10, 10), UIColor::blueColor()));  // hidden with its parent
    invisible->setAlpha(0);
    faded->setAlpha(0.5);
    root->addSubview(hidden);
    root->addSubview(invisible);
    root->addSubview(faded);
    auto image = render(root);
    EXPECT_EQ(pixelAt(image, 5, 5), kWhite);
    EXPECT_EQ(pixelAt(image, 25, 5), kWhite);
    // Half of red over white keeps red at 255 and brings green and blue to 127.5. The near
    // comparison leaves room for rounding either way.
    EXPECT_TRUE(PixelNear(pixelAt(image, 45, 5), CGPixel{255, 127, 127, 255}));
}

TEST_F(RenderingTest, ClippingBordersAndTransformsShapeWhatIsDrawn) {
    auto root = solid(CGRectMake(0, 0, 100, 100), UIColor::whiteColor());
    auto clipper = UIView::create(CGRectMake(0, 0, 50, 50));
    clipper->setClipsToBounds(true);
    // The child covers 25 to 75 both ways but the clipper ends at 50, so only 25 to 50 may show.
    // Of the points tested, (40, 40) is in that part and (60, 40) is in the part cut off.
    clipper->addSubview(solid(CGRectMake(25, 25, 50, 50), UIColor::redColor()));  // sticks out
    root->addSubview(clipper);
    auto bordered = solid(CGRectMake(60, 0, 40, 40), UIColor::whiteColor());
    // The view starts at x 60, so a 4-point border drawn inward covers x 60 to 64. That is why 61
    // is blue while 80 shows the background.
    bordered->layer()->setBorderWidth(4);
    bordered->layer()->setBorderColor(UIColor::blueColor());
    root->addSubview(bordered);
    auto turned = solid(CGRectMake(60, 60, 30, 10), UIColor::redColor());
    turned->setTransform(CGAffineTransformMakeRotation(M_PI / 2));  // now 10 wide and 30 tall around (75, 65)
    root->addSubview(turned);

    auto image = render(root);
    EXPECT_EQ(pixelAt(image, 40, 40), kRed);
    EXPECT_EQ(pixelAt(image, 60, 40), kWhite) << "clipped by its superview";
    EXPECT_EQ(pixelAt(image, 61, 20), kBlue) << "the border lies inside the edge";
    EXPECT_EQ(pixelAt(image, 80, 20), kWhite);
    // The turned view covers x 70 to 80 and y 50 to 80. This point is red only after the turn, and
    // (62, 65), which lay in the frame before it, must now be white.
    EXPECT_EQ(pixelAt(image, 75, 52), kRed);
    EXPECT_EQ(pixelAt(image, 62, 65), kWhite);
}

TEST_F(RenderingTest, AScrolledViewShowsItsContentShifted) {
    auto scroller = solid(CGRectMake(0, 0, 40, 40), UIColor::whiteColor());
    scroller->addSubview(solid(CGRectMake(0, 50, 40, 10), UIColor::redColor()));
    // Moving the bounds origin to y 40 shifts the content up by 40 and leaves the view's frame
    // where it was. The strip at y 50 to 60 therefore shows at 10 to 20.
    scroller->setBounds(CGRectMake(0, 40, 40, 40));
    auto parent = UIView::create(CGRectMake(0, 0, 40, 40));
    parent->addSubview(scroller);
    auto image = render(parent);
    EXPECT_EQ(pixelAt(image, 20, 15), kRed);
    EXPECT_EQ(pixelAt(image, 20, 5), kWhite);
}

TEST_F(RenderingTest, OwnDrawingGradientsShapesAndBitmapContents) {
    auto root = UIView::create(CGRectMake(0, 0, 100, 50));
    auto gradient = GradientView::create(CGRectMake(0, 0, 100, 10));
    root->addSubview(gradient);

    auto shape = CAShapeLayer::layer();
    shape->setFrame(CGRectMake(0, 10, 40, 40));
    // The path is in the layer's own coordinates. With the layer at (0, 10), the circle's centre
    // lands at (20, 30) in the root.
    shape->setPath(CGPath::pathWithEllipseInRect(CGRectMake(0, 0, 40, 40)));
    shape->setFillColor(UIColor::blueColor());
    root->layer()->addSublayer(shape);

    auto frameLayer = CALayer::layer();  // a video frame: 2 x 1 pixels, red then blue
    const std::uint8_t pixels[] = {0, 0, 255, 255, 255, 0, 0, 255};  // native-order ARGB: B G R A
    // The last argument is the length of a row in bytes: 2 pixels of 4 bytes each.
    frameLayer->setContents(CGImage::createWithARGB32(2, 1, pixels, 8));
    frameLayer->setContentsGravity(kCAGravityResizeAspect);
    // The 25-point height in a 40-point layer leaves bars of 7.5 above and below, so the picture
    // covers y 17.5 to 42.5, with red up to x 75 and blue after it. The point (75, 12) lies in the
    // upper bar.
    frameLayer->setFrame(CGRectMake(50, 10, 50, 40));  // the 2:1 frame shows 50 x 25, centred
    root->layer()->addSublayer(frameLayer);

    auto image = render(root);
    CGPixel left = pixelAt(image, 2, 5), right = pixelAt(image, 97, 5);
    // Only a lower bound is asked for, since a point near the end is already slightly mixed: 2 of
    // 100 points in, red has dropped by a few steps from 255.
    EXPECT_GT(left.red, 230);
    EXPECT_GT(right.blue, 230);
    EXPECT_EQ(pixelAt(image, 20, 30), kBlue);
    EXPECT_EQ(pixelAt(image, 1, 11), kClear) << "outside the circle";
    EXPECT_EQ(pixelAt(image, 52, 30), kRed);
    EXPECT_EQ(pixelAt(image, 97, 30), kBlue);
    EXPECT_EQ(pixelAt(image, 75, 12), kClear) << "aspect fit leaves bars";
}

TEST_F(RenderingTest, PartialStrokesAndShadows) {
    auto root = solid(CGRectMake(0, 0, 100, 60), UIColor::whiteColor());
    auto ring = CAShapeLayer::layer();
    ring->setFrame(CGRectMake(0, 0, 40, 40));
    CGPath line;
    line.moveToPoint(CGPointMake(0, 20));
    line.addLineToPoint(CGPointMake(40, 20));
    ring->setPath(line);
    // With no fill, the stroke is all the layer draws.
    ring->setFillColor(nullptr);
    ring->setStrokeColor(UIColor::redColor());
    ring->setLineWidth(4);
    // Half of the 40-point line is drawn, so the ink covers x 0 to 20 and, at width 4, y 18 to 22.
    ring->setStrokeEnd(0.5);
    root->layer()->addSublayer(ring);

    auto card = solid(CGRectMake(50, 10, 30, 30), UIColor::whiteColor());
    card->layer()->setShadowOpacity(1);
    // The card ends at y 40 and its shadow, moved down by 6, at about 46. The point tested at y 43
    // lies between the two.
    card->layer()->setShadowOffset(CGSizeMake(0, 6));
    card->layer()->setShadowRadius(2);
    root->addSubview(card);

    auto image = render(root);
    EXPECT_EQ(pixelAt(image, 10, 20), kRed);
    EXPECT_EQ(pixelAt(image, 30, 20), kWhite) << "only the first half is stroked";
    CGPixel underCard = pixelAt(image, 65, 43);
    EXPECT_LT(underCard.red, 200) << "the shadow falls below the card";
    EXPECT_EQ(pixelAt(image, 65, 25), kWhite) << "the card covers its own shadow";
    // Up and to the right of the card, beyond the reach of a blur this small: the shadow must not
    // darken the whole page.
    EXPECT_EQ(pixelAt(image, 95, 5), kWhite);
}

TEST_F(RenderingTest, LabelPixelsStayInsideTheLabelFrame) {
    auto root = solid(CGRectMake(0, 0, 120, 40), UIColor::whiteColor());
    auto label = UILabel::create(CGRectMake(10, 10, 100, 20));
    label->setFont(UIFont::systemFontOfSize(10));
    label->setTextColor(UIColor::redColor());
    // At this font size the engine gives each of the 26 characters 5 points, which is 30 more than
    // the label is wide.
    label->setText("abcdefghijklmnopqrstuvwxyz");  // 130 points: cut with an ellipsis
    root->addSubview(label);
    auto image = render(root);
    // The deterministic engine draws a box per character: "a" spans x 10.5...14.5,
    // its cap height 7 above the baseline at 10 + 4 + 9 = 23.
    EXPECT_EQ(pixelAt(image, 12, 20), kRed);
    // The box of the letter runs from y 16 to 23, so a point at y 12 is inside the label but above
    // the ink.
    EXPECT_EQ(pixelAt(image, 12, 12), kWhite) << "above the glyph";
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 120; ++x) {
            bool inside = x >= 10 && x < 110 && y >= 10 && y < 30;
            if (!inside) {
                // An assertion that stops the test, so one stray glyph gives a single message with
                // its position rather than one for each pixel it touches.
                ASSERT_EQ(pixelAt(image, x, y), kWhite) << x << ", " << y;
            }
        }
    }
    EXPECT_TRUE(label->textLayout()->isTruncated());
}

TEST_F(RenderingTest, PangoTextDrawsInsideTheLabel) {
    // Has to come before any text is laid out, so that the label is measured and drawn by the same
    // engine.
    usePango();
    auto root = solid(CGRectMake(0, 0, 120, 40), UIColor::whiteColor());
    auto label = UILabel::create(CGRectMake(10, 10, 100, 20));
    label->setFont(UIFont::systemFontOfSize(14));
    label->setText("你好世界");
    root->addSubview(label);
    auto image = render(root, 2);
    int dark = 0;
    // Half a point is one pixel at scale 2, so the loops visit each pixel of the image.
    for (double y = 0; y < 40; y += 0.5) {
        for (double x = 0; x < 120; x += 0.5) {
            CGPixel p = pixelAt(image, x, y);
            bool inside = x >= 10 && x < 110 && y >= 10 && y < 30;
            // Only pixels darker than half count as ink; the pale edges left by smoothing are
            // ignored.
            if (p.red < 128) {
                ASSERT_TRUE(inside) << x << ", " << y;
                ++dark;
            }
        }
    }
    // Guards the loop above, which would also pass on an image with no text at all.
    EXPECT_GT(dark, 100);
}

// A bar title faded out by its text colour: at alpha 0 nothing shows, at
// half alpha the ink is half as dark.
TEST_F(RenderingTest, PangoTextTakesTheAlphaOfItsColourDownToNothing) {
    usePango();
    // Builds a new label for each alpha and returns the lowest red value found within its frame.
    // White is 255, so 255 means that no ink was drawn.
    auto darkestRed = [&](double alpha) {
        auto root = solid(CGRectMake(0, 0, 120, 40), UIColor::whiteColor());
        auto label = UILabel::create(CGRectMake(10, 10, 100, 20));
        label->setFont(UIFont::systemFontOfSize(14));
        // The alpha belongs to the text colour, not to the view, so this tests the text drawing
        // and not the blending of views.
        label->setTextColor(UIColor::colorWithWhite(0, alpha));
        label->setText("你好世界");
        root->addSubview(label);
        auto image = render(root, 2);
        int darkest = 255;
        for (double y = 10; y < 30; y += 0.5)
            for (double x = 10; x < 110; x += 0.5) darkest = std::min<int>(darkest, pixelAt(image, x, y).red);
        return darkest;
    };
    EXPECT_EQ(darkestRed(0), 255) << "a transparent colour draws nothing";
    EXPECT_LT(darkestRed(1), 60);
    // Black at half alpha over white gives about 128. The wide tolerance allows for thin strokes
    // that do not fill a whole pixel and so come out lighter.
    EXPECT_NEAR(darkestRed(0.5), 128, 40);
}

TEST_F(RenderingTest, ALineTallerThanItsLabelKeepsTheFootOfItsGlyphs) {
    // A 12-point-high label of an 11-point font, as the uploader strip's
    // date line: the font's line box is taller than the label.
    usePango();
    auto root = solid(CGRectMake(0, 0, 100, 32), UIColor::whiteColor());
    auto label = UILabel::create(CGRectMake(0, 10, 100, 12));
    label->setFont(UIFont::systemFontOfSize(11));
    label->setText("12-01 08:30");
    root->addSubview(label);
    // A precondition: if the font's line fitted into 12 points, the test would prove nothing about
    // lines that are too tall.
    ASSERT_GT(label->textLayout()->usedSize().height, 12);
    auto image = render(root, 2);
    // Tells whether a row holds any ink. The row is given in root coordinates, where the label
    // covers y 10 to 22.
    auto inkInRow = [&](double y) {
        for (double x = 0; x < 100; x += 0.5)
            if (pixelAt(image, x, y).red < 160) return true;
        return false;
    };
    bool anyInk = false;
    for (double y = 10; y < 22; y += 0.5) anyInk = anyInk || inkInRow(y);
    // Without this check a label that drew nothing would pass the two that follow.
    EXPECT_TRUE(anyInk);
    // The line box is taller than the label, but the digits themselves are shorter. Placed well,
    // they leave both the first row, 10, and the last one at scale 2, 21.5, free of ink.
    EXPECT_FALSE(inkInRow(21.5)) << "the digits' foot is cut by the label's bottom";
    EXPECT_FALSE(inkInRow(10)) << "the digits' top is cut by the label's top";
}

TEST_F(RenderingTest, ABlurViewSoftensWhatLiesBeneathAndTints) {
    auto root = UIView::create(CGRectMake(0, 0, 60, 20));
    root->addSubview(solid(CGRectMake(0, 0, 30, 20), UIColor::redColor()));
    root->addSubview(solid(CGRectMake(30, 0, 30, 20), UIColor::blueColor()));
    // Taken before the blur view is added, as proof that the edge between the colours was sharp to
    // begin with.
    auto sharp = render(root);
    auto blur = UIVisualEffectView::create(UIBlurEffect::effectWithStyle(UIBlurEffectStyleDark));
    blur->setFrame(root->bounds());
    root->addSubview(blur);
    auto label = solid(CGRectMake(0, 0, 5, 5), UIColor::whiteColor());
    blur->contentView()->addSubview(label);
    blur->layoutIfNeeded();
    auto image = render(root);
    EXPECT_EQ(pixelAt(sharp, 29, 10), kRed);
    CGPixel edge = pixelAt(image, 29, 10);
    // This point is just left of the boundary at x 30, on the red side, so any blue in it must
    // have come from the blur.
    EXPECT_GT(edge.blue, 5) << "blue bleeds over the edge";
    // Far from the boundary, where blurring red with red changes little, so the drop in brightness
    // comes from the tint.
    EXPECT_LT(pixelAt(image, 10, 10).red, 150) << "the dark tint covers it";
    EXPECT_EQ(pixelAt(image, 2, 2), kWhite) << "the content stays sharp on top";
}

TEST_F(RenderingTest, PatternColoursTileAndTheAnchorPointPlacesTheLayer) {
    auto root = UIView::create(CGRectMake(0, 0, 40, 40));
    auto tile = UIImage::imageFilledWithColor(UIColor::redColor(), CGSizeMake(4, 4));
    auto tiled = UIView::create(CGRectMake(0, 0, 20, 20));
    // A 4-point tile needs five copies each way to fill 20 points. The point (17, 17) lies in the
    // last copy, so it stays clear if the pattern is drawn only once.
    tiled->setBackgroundColor(UIColor::colorWithPatternImage(tile));
    root->addSubview(tiled);
    auto pinned = solid(CGRectMake(0, 0, 10, 10), UIColor::blueColor());
    // With the usual anchor in the middle, the same centre would give a frame from 25 to 35 and
    // colour the point (27, 27), which has to stay clear.
    pinned->layer()->setAnchorPoint(CGPointMake(0, 0));
    pinned->setCenter(CGPointMake(30, 30));  // the top-left corner now sits at the position
    root->addSubview(pinned);
    EXPECT_EQ(pinned->frame(), CGRectMake(30, 30, 10, 10));
    auto image = render(root);
    EXPECT_EQ(pixelAt(image, 17, 17), kRed);
    EXPECT_EQ(pixelAt(image, 35, 35), kBlue);
    EXPECT_EQ(pixelAt(image, 27, 27), kClear);
}

TEST_F(RenderingTest, PangoDrawsInlineImagesWhereTheLayoutPutsThem) {
    usePango();
    auto attachment = NSTextAttachment::create();
    attachment->image = UIImage::imageFilledWithColor(UIColor::blueColor(), CGSizeMake(12, 12));
    auto text = NSMutableAttributedString::create("你", {{NSFontAttributeName, UIFont::systemFontOfSize(12)}});
    // The attachment counts as one character, so the text has two and the image has index 1.
    text->appendAttributedString(*NSAttributedString::attributedStringWithAttachment(attachment));
    auto layout = layoutText(*text, TextLayoutOptions{});
    double width = layout->usedSize().width;
    UIGraphicsBeginImageContextWithOptions(layout->usedSize(), false, 2);
    // Drawing at the origin makes the layout's coordinates equal to those of the image, so line
    // positions can be used directly as points.
    layout->draw(*UIGraphicsGetCurrentContext(), CGPointZero);
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    const TextLine& line = layout->lines()[0];
    // The image comes last in the line and is 12 points square, so 6 back from the right end and 6
    // above the baseline is its middle.
    EXPECT_EQ(pixelAt(image, width - 6, line.baseline - 6), kBlue) << "the image stands on the baseline";
    // Hit testing has to agree with drawing: the same point leads back to the image's character.
    EXPECT_EQ(layout->characterIndexAtPoint(CGPointMake(width - 6, line.baseline - 6)), 1u);
}

TEST_F(RenderingTest, DrawingTheHierarchyScalesIntoARectangle) {
    auto view = solid(CGRectMake(0, 0, 20, 20), UIColor::redColor());
    view->addSubview(solid(CGRectMake(10, 0, 10, 20), UIColor::blueColor()));
    UIGraphicsBeginImageContextWithOptions(CGSizeMake(40, 40), false, 1);
    // The view is 20 points wide and the rectangle 40, so all sizes double and the blue half
    // starts at x 20 instead of 10. The points at y 30 are reached only if the height is scaled
    // too.
    EXPECT_TRUE(view->drawViewHierarchyInRect(CGRectMake(0, 0, 40, 40), true));
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    EXPECT_EQ(pixelAt(image, 15, 30), kRed);
    EXPECT_EQ(pixelAt(image, 25, 30), kBlue);
    // The image context has been ended, so there is nothing to draw into and the call reports
    // failure.
    EXPECT_FALSE(view->drawViewHierarchyInRect(CGRectMake(0, 0, 40, 40), false)) << "no current context";
}

TEST_F(RenderingTest, BezierPathsAndTextDrawIntoTheCurrentContext) {
    UIGraphicsBeginImageContextWithOptions(CGSizeMake(40, 40), true, 1);
    auto context = UIGraphicsGetCurrentContext();
    EXPECT_EQ(context->makeImage()->pixelAt(0, 0), (CGPixel{0, 0, 0, 255})) << "an opaque context starts black";
    context->setFillColor(UIColor::whiteColor());
    // Only the top-left corner is rounded. The point (1, 1) is cut off and keeps the black of the
    // empty page, while (39, 1) at the square corner is filled white.
    UIBezierPath::bezierPathWithRoundedRectByRoundingCorners(CGRectMake(0, 0, 40, 40), UIRectCornerTopLeft,
                                                             CGSizeMake(20, 20))
        ->fill();
    // The shift, the scaling, the clip and the red colour all have to go before the text is drawn;
    // saving here lets one restore undo them together.
    context->saveGState();
    context->translateCTM(0, 20);
    // Scaling after the shift leaves the shift itself undoubled: a point (x, y) lands at (2x, 20 +
    // 2y). In the other order the origin would move down by 40.
    context->scaleCTM(2, 2);
    UIBezierPath::bezierPathWithRect(CGRectMake(0, 0, 10, 10))->addClip();  // (0, 20, 20, 20) on the page
    context->setFillColor(UIColor::redColor());
    // On the page this rectangle covers all 40 by 40 points, so the clip alone keeps the red
    // within the lower left quarter.
    context->fillRect(CGRectMake(0, -10, 20, 20));
    context->restoreGState();
    NSAttributedString::create("ab", {{NSFontAttributeName, UIFont::systemFontOfSize(10)},
                                      {NSForegroundColorAttributeName, UIColor::blueColor()}})
        ->drawAtPoint(CGPointMake(20, 0));
    // The image has to be fetched before the context is ended, since the call reads the current
    // context.
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    EXPECT_EQ(pixelAt(image, 1, 1), (CGPixel{0, 0, 0, 255})) << "the rounded corner";
    EXPECT_EQ(pixelAt(image, 39, 1), kWhite) << "a square corner";
    EXPECT_EQ(pixelAt(image, 10, 30), kRed) << "inside the clip";
    EXPECT_EQ(pixelAt(image, 30, 30), kWhite) << "outside the clip";
    EXPECT_EQ(pixelAt(image, 22, 7), kBlue) << "the text's first character";
    // Ending the context leaves none behind, so a later test does not draw into it by accident.
    EXPECT_EQ(UIGraphicsGetCurrentContext(), nullptr);
}

}  // namespace
