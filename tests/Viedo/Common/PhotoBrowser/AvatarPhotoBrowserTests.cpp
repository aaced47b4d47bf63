// An avatar grows to full screen, zooms with two fingers and shrinks back
// into its place on a tap.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Common/PhotoBrowser/ZUVAvatarPhotoBrowser.h"
#include "Finger.h"
#include "UIImageView.h"
#include "UIKitTest.h"
#include "UIPanGestureRecognizer.h"
#include "UIPinchGestureRecognizer.h"
#include "UIScrollView.h"
#include "UITapGestureRecognizer.h"
#include "UIWindow.h"

namespace {

class AvatarPhotoBrowserTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        window = UIWindow::create();
        window->makeKeyAndVisible();
        // Tests use the shared browser rather than one of their own, so the frame it remembers and
        // its last pinch scale belong to that one object.
        browser = ZUVAvatarPhotoBrowser::shareInstance();
    }

    // The view is put into the window because the browser grows the picture from the avatar's
    // place there. The default frame is the one the first test expects at both the start and the
    // end.
    std::shared_ptr<UIImageView> avatar(CGSize imageSize, CGRect frame = CGRectMake(20, 80, 60, 60)) {
        auto view = UIImageView::create(frame);
        view->setImage(UIImage::imageFilledWithColor(UIColor::redColor(), imageSize));
        window->addSubview(view);
        return view;
    }
    // The overlays the browser laid over the window, oldest first.
    std::vector<UIViewPtr> backdrops() const {
        std::vector<UIViewPtr> found;
        for (const auto& view : window->subviews()) {
            // An overlay is recognised by two signs together: it contains a view with the picture
            // tag and it covers the whole window. Avatars themselves match neither.
            if (view->viewWithTag(ZUVAvatarPhotoBrowser::kPictureTag) && view->frame() == window->bounds()) {
                found.push_back(view);
            }
        }
        return found;
    }
    static UIViewPtr pictureOf(const UIViewPtr& backdrop) { return backdrop->viewWithTag(ZUVAvatarPhotoBrowser::kPictureTag); }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<ZUVAvatarPhotoBrowser> browser;
    Finger finger;
};

TEST_F(AvatarPhotoBrowserTest, ThePictureFillsTheScreenWidthCentredVertically) {
    EXPECT_EQ(ZUVAvatarPhotoBrowser::shareInstance(), browser);
    struct Case {
        CGSize image;
        CGRect opened;
    };
    // The width always becomes 375 and the height follows the picture's proportions. For 400 by
    // 100 that is 375 * 100 / 400 = 93.75, with its top at (667 - 93.75) / 2 = 286.625. For 100 by
    // 400 the height is 1500, taller than the screen, so the top is negative: -416.5.
    for (const Case& c : {Case{{200, 200}, {{0, 146}, {375, 375}}}, Case{{400, 100}, {{0, 286.625}, {375, 93.75}}},
                          Case{{100, 400}, {{0, -416.5}, {375, 1500}}}}) {
        SCOPED_TRACE(c.image.width);
        auto view = avatar(c.image);
        browser->showImage(view);
        auto overlays = backdrops();
        ASSERT_EQ(overlays.size(), 1u);
        auto backdrop = overlays[0];
        auto picture = pictureOf(backdrop);
        // The presentation layer holds what is on screen at this moment, while the view's own
        // frame may already be the animation's target. Only the former can show that the growth
        // begins at the avatar.
        EXPECT_EQ(picture->layer()->presentationLayer()->frame(), CGRectMake(20, 80, 60, 60)) << "it starts at the avatar";
        EXPECT_EQ(backdrop->layer()->presentationLayer()->opacity(), 0);
        EXPECT_EQ(std::static_pointer_cast<UIImageView>(picture)->image(), view->image());
        EXPECT_TRUE(picture->isUserInteractionEnabled());
        EXPECT_TRUE(picture->isMultipleTouchEnabled());

        advance(ZUVAvatarPhotoBrowser::kAnimationDuration + 0.05);
        EXPECT_EQ(picture->layer()->presentationLayer()->frame(), c.opened);
        EXPECT_EQ(backdrop->alpha(), 1);
        // The tall picture covers the corner pixel, so black is expected there only when a gap is
        // left above the picture.
        if (c.opened.origin.y > 0) {
            EXPECT_EQ(render(window)->cgImage()->pixelAt(5, 5), (CGPixel{0, 0, 0, 255})) << "black above the picture";
        }

        // A tap on the picture closes too: it shrinks back, then the
        // overlay goes.
        finger.tap(CGPointMake(187, 333));
        // Halfway through the shrinking the overlay must still be there; it is removed only once
        // the animation has ended.
        advance(ZUVAvatarPhotoBrowser::kAnimationDuration / 2);
        EXPECT_EQ(backdrops().size(), 1u);
        advance(ZUVAvatarPhotoBrowser::kAnimationDuration);
        EXPECT_TRUE(backdrops().empty());
        // The local pointer keeps the picture alive after its overlay has left the window, so its
        // final frame can still be read.
        EXPECT_EQ(picture->frame(), CGRectMake(20, 80, 60, 60));
        view->removeFromSuperview();
    }
}

TEST_F(AvatarPhotoBrowserTest, ThePictureReturnsToAnAvatarInAScrolledList) {
    auto list = UIScrollView::create(CGRectMake(0, 64, 375, 603));
    list->setContentSize(CGSizeMake(375, 2000));
    window->addSubview(list);
    auto view = UIImageView::create(CGRectMake(15, 500, 50, 50));
    view->setImage(UIImage::imageFilledWithColor(UIColor::redColor(), CGSizeMake(80, 80)));
    list->addSubview(view);
    list->setContentOffset(CGPointMake(0, 300));

    browser->showImage(view);
    // The start frame is in window coordinates: the list's top at 64, plus 500 inside it, less the
    // 300 scrolled away, gives 264.
    EXPECT_EQ(browser->startFrame(), CGRectMake(15, 264, 50, 50));
    advance(1);
    // The square picture opens from 146 to 521, so this tap lands on the backdrop above it, which
    // must close the browser as well.
    finger.tap(CGPointMake(30, 30));
    advance(1);
    EXPECT_TRUE(backdrops().empty());
}

TEST_F(AvatarPhotoBrowserTest, PinchesZoomFromWhereTheLastOneLeft) {
    auto view = avatar(CGSizeMake(200, 200));
    browser->showImage(view);
    advance(1);
    auto picture = pictureOf(backdrops().at(0));

    // Two real fingers from 100 to 200 points apart: each step of the
    // pinch's scale (0.1 here) multiplies the picture by 1.1.
    finger.pinch(CGPointMake(187, 333), 100, 200);
    runUntilIdle();
    const double pinched = picture->transform().a;
    // Ten steps of 1.1 multiply to about 2.59, more than the factor of 2 by which the fingers
    // parted, because the steps compound.
    EXPECT_GT(pinched, 2.5);
    EXPECT_DOUBLE_EQ(picture->transform().d, pinched);

    // The ended pinch left a last scale of 1: a new one counts from there
    // and goes on from the zoom the picture has.
    auto pinch = UIPinchGestureRecognizer::create();
    picture->addGestureRecognizer(pinch);
    // Against the last scale of 1, a scale of 1.2 is a step of 0.2 and multiplies the zoom by 1.2.
    // The following 1.5 is a step of 0.3 from there and multiplies by 1.3, so the total is 1.56
    // and not 1.5.
    pinch->setScale(1.2);
    browser->scaleImage(pinch);
    EXPECT_NEAR(picture->transform().a, pinched * 1.2, 1e-9);
    pinch->setScale(1.5);
    browser->scaleImage(pinch);
    EXPECT_NEAR(picture->transform().a, pinched * 1.2 * 1.3, 1e-9);
    EXPECT_EQ(backdrops().size(), 1u) << "pinching does not close";
}

TEST_F(AvatarPhotoBrowserTest, ThePinchRunsWithEveryGestureButPans) {
    auto pinch = UIPinchGestureRecognizer::create();
    EXPECT_TRUE(browser->shouldRecognizeSimultaneouslyWithGestureRecognizer(pinch, UITapGestureRecognizer::create()));
    // The pan comes as the first argument here, so the refusal cannot depend on the pinch being
    // the one that asks.
    EXPECT_FALSE(browser->shouldRecognizeSimultaneouslyWithGestureRecognizer(UIPanGestureRecognizer::create(), pinch));
}

TEST_F(AvatarPhotoBrowserTest, NothingToShowShowsNothing) {
    auto empty = UIImageView::create(CGRectMake(0, 0, 50, 50));
    window->addSubview(empty);
    browser->showImage(empty);
    // An image of zero width has no usable proportions: fitting it to the screen width would
    // divide by zero. It must be turned away like a view with no image and a null view.
    browser->showImage(avatar(CGSizeMake(0, 40)));
    browser->showImage(nullptr);
    EXPECT_TRUE(backdrops().empty());

    // A second showing over a shown overlay: both close to the newer place.
    browser->showImage(avatar(CGSizeMake(50, 50), CGRectMake(10, 10, 40, 40)));
    browser->showImage(avatar(CGSizeMake(50, 50), CGRectMake(300, 600, 40, 40)));
    advance(1);
    auto overlays = backdrops();
    ASSERT_EQ(overlays.size(), 2u);
    // One tap for each overlay. At a height of 100 both fall above the pictures, which start at
    // 146.
    finger.tap(CGPointMake(187, 100));
    finger.tap(CGPointMake(187, 100));
    advance(1);
    EXPECT_TRUE(backdrops().empty());
    // The vector still owns the removed overlays, so their pictures can be checked. The older one
    // also ends at the second avatar's frame, since the browser keeps a single start frame that
    // the later showing replaced.
    for (const auto& backdrop : overlays) EXPECT_EQ(pictureOf(backdrop)->frame(), CGRectMake(300, 600, 40, 40));
}

}  // namespace
