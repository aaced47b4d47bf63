/*
 * Checks that an image view shows the right picture through its layer. What is displayed depends
 * on the still image, the playing animation frames, the highlighted image and the tint colour; the
 * tests change these and then look at the layer's contents or at rendered pixels. The animation
 * test moves time forward with advance, so its checks can be placed between frame changes.
 */
#include "NSRunLoop.h"
#include "UIImageView.h"
#include "UIKitTest.h"

namespace {

class ImageViewTest : public UIKitTest {
protected:
    std::vector<UIImagePtr> frames{UIImage::imageFilledWithColor(UIColor::redColor(), CGSizeMake(2, 2)),
                                   UIImage::imageFilledWithColor(UIColor::greenColor(), CGSizeMake(2, 2)),
                                   UIImage::imageFilledWithColor(UIColor::blueColor(), CGSizeMake(2, 2))};
    UIImagePtr still = UIImage::imageFilledWithColor(UIColor::whiteColor(), CGSizeMake(30, 20), 2);
};

TEST_F(ImageViewTest, AnImageViewTakesItsImagesSizeAndPlacesItByContentMode) {
    auto view = UIImageView::createWithImage(still);
    EXPECT_EQ(view->frame(), CGRectMake(0, 0, 30, 20));
    EXPECT_EQ(view->intrinsicContentSize(), CGSizeMake(30, 20));
    EXPECT_FALSE(view->isUserInteractionEnabled());
    EXPECT_EQ(view->layer()->contents(), still->cgImage());
    EXPECT_DOUBLE_EQ(view->layer()->contentsScale(), 2);

    view->setFrame(CGRectMake(0, 0, 60, 20));
    // The fit scale is the smaller of 60 / 30 and 20 / 20, so 1: the picture covers x 15 to 45,
    // with x 30 inside and x 5 left clear.
    view->setContentMode(UIViewContentModeScaleAspectFit);  // 30 x 20 shown at its size, centred
    auto image = render(view);
    EXPECT_EQ(pixelAt(image, 30, 10), (CGPixel{255, 255, 255, 255}));
    EXPECT_EQ(pixelAt(image, 5, 10), (CGPixel{0, 0, 0, 0}));
    view->setImage(nullptr);
    EXPECT_EQ(view->layer()->contents(), nullptr);
    EXPECT_EQ(view->intrinsicContentSize(), CGSizeMake(UIViewNoIntrinsicMetric, UIViewNoIntrinsicMetric));
}

TEST_F(ImageViewTest, AnimationImagesPlayOverTheDurationAndStop) {
    auto view = UIImageView::createWithImage(still);
    view->setAnimationImages(frames);
    // Three frames in 0.3 seconds give 0.1 each, and two passes end at 0.6. The later advances add
    // up to 0.65, just past that end.
    view->setAnimationDuration(0.3);
    view->setAnimationRepeatCount(2);
    view->startAnimating();
    EXPECT_TRUE(view->isAnimating());
    EXPECT_EQ(view->displayedImage(), frames[0]);
    advance(0.1);
    EXPECT_EQ(view->displayedImage(), frames[1]);
    EXPECT_EQ(view->layer()->contents(), frames[1]->cgImage());
    NSRunLoop::mainRunLoop().beginTracking();  // a finger on a list does not stop it
    advance(0.1);
    NSRunLoop::mainRunLoop().endTracking();
    EXPECT_EQ(view->displayedImage(), frames[2]);
    advance(0.1);
    EXPECT_EQ(view->displayedImage(), frames[0]) << "the second pass begins";
    advance(0.35);
    EXPECT_FALSE(view->isAnimating()) << "two passes played";
    EXPECT_EQ(view->displayedImage(), still);

    view->setAnimationRepeatCount(0);
    view->startAnimating();
    // A repeat count of 0 plays without end. 3.05 seconds is 30 whole frame steps, and the extra
    // 0.05 keeps the check away from a frame change.
    advance(3.05);
    EXPECT_TRUE(view->isAnimating());
    EXPECT_EQ(view->displayedImage(), frames[(30 % 3)]);
    view->stopAnimating();
    EXPECT_EQ(view->layer()->contents(), still->cgImage());
    view->startAnimating();
    view.reset();  // going away while playing stops the timer
    // Time goes on with the view gone, so a timer still calling it could show up here.
    advance(1);
}

TEST_F(ImageViewTest, TemplateImagesShowInTheTintColour) {
    auto parent = UIView::create(CGRectMake(0, 0, 10, 10));
    parent->setTintColor(UIColor::redColor());
    auto view = UIImageView::create(CGRectMake(0, 0, 10, 10));
    view->setImage(still->imageWithRenderingMode(UIImageRenderingModeAlwaysTemplate));
    parent->addSubview(view);
    // The view has no tint of its own, so it takes its parent's, and follows when that changes.
    EXPECT_EQ(pixelAt(render(parent), 5, 5), (CGPixel{255, 0, 0, 255}));
    parent->setTintColor(UIColor::blueColor());
    EXPECT_EQ(pixelAt(render(parent), 5, 5), (CGPixel{0, 0, 255, 255}));
    view->setImage(still);  // an original image ignores the tint
    EXPECT_EQ(pixelAt(render(parent), 5, 5), (CGPixel{255, 255, 255, 255}));
    view->setHighlightedImage(frames[1]);
    view->setHighlighted(true);
    EXPECT_EQ(pixelAt(render(parent), 5, 5), (CGPixel{0, 255, 0, 255}));
}

}  // namespace
