// The recording screens' small parts: the segment bar (pieces, gaps,
// marks, growth by display refreshes), the processing bar, the frame
// helpers and the dark base screen's buttons.
#include <gtest/gtest.h>

#include <cmath>

#include "UIButton.h"
#include "UIBarButtonItem.h"
#include "UIImage.h"
#include "UIKitTest.h"
#include "UINavigationController.h"
#include "UIScreen.h"
#include "UI/Recording/ZUVCaptureProgressBar.h"
#include "UI/Recording/ZUVHandlingProgressBar.h"
#include "UI/Viedo/Model/ZUVCaptureToolKit.h"
#include "UI/Viedo/ZUVVideoBaseViewController.h"

namespace {

class CaptureBarsTest : public UIKitTest {
protected:
    static std::shared_ptr<ZUVCaptureProgressBar> makeBar() {
        auto bar = ZUVCaptureProgressBar::create();
        // The 5 counts minutes: a full bar stands for 300 seconds, so each second adds 375 / 300 =
        // 1.25 points.
        bar->setMaxVideoDuration(5);
        bar->setFrame(CGRectMake(0, 0, 375, 5));
        return bar;
    }
    static bool colourIs(const UIViewPtr& view, int red, int green, int blue) {
        auto colour = view->backgroundColor();
        // A view without a background colour matches nothing.
        if (!colour) return false;
        // Components run from 0 to 1 and are scaled to 255. The tolerance of 0.6 forgives rounding
        // but not a neighbouring level, which is a whole 1 away.
        auto near = [](double a, int b) { return std::abs(a * 255 - b) < 0.6; };
        auto parts = colour->components();
        return near(parts.red, red) && near(parts.green, green) && near(parts.blue, blue);
    }
};

TEST_F(CaptureBarsTest, APieceRecordedThirtySecondsIsAboutAtenthOfTheWidth) {
    auto bar = makeBar();
    EXPECT_EQ(bar->videoCount(), 0);
    bar->startRecording();
    // The extra millisecond lets the refresh due at 30 seconds run in spite of rounding.
    advance(30.001);
    bar->pauseRecording();
    ASSERT_EQ(bar->videoCount(), 1);
    // 30 s x 30 steps x 2 x 375 / 18000.
    EXPECT_NEAR(bar->progressViewArray()[0]->frame().size.width, 37.5, 0.2);
    EXPECT_DOUBLE_EQ(bar->progressViewArray()[0]->frame().size.height, 5);
    EXPECT_TRUE(colourIs(bar->progressViewArray()[0], 221, 46, 47));
    const double width = bar->progressViewArray()[0]->frame().size.width;
    advance(1);
    EXPECT_DOUBLE_EQ(bar->progressViewArray()[0]->frame().size.width, width) << "paused pieces stop growing";
}

TEST_F(CaptureBarsTest, PiecesHaveOnePointGapsAndTheLastCanBeMarkedAndDeleted) {
    auto bar = makeBar();
    for (double seconds : {2.0, 1.0, 1.0}) {
        bar->startRecording();
        advance(seconds + 0.001);
        bar->pauseRecording();
    }
    ASSERT_EQ(bar->videoCount(), 3);
    const auto& pieces = bar->progressViewArray();
    const double firstRecorded = 2 * 30 * 2 * 375 / 18000.0;
    // Two seconds make 2.5 points, and the gap is taken from the piece itself, leaving 1.5. The
    // single piece in the test before keeps its full width, so the point goes only once another
    // piece follows. The tolerance is a little more than one refresh, 1.25 / 30 = 0.042 points.
    EXPECT_NEAR(pieces[0]->frame().size.width, firstRecorded - 1, 0.05);
    for (int i = 1; i < 3; ++i)
        EXPECT_DOUBLE_EQ(pieces[i]->frame().origin.x, CGRectGetMaxX(pieces[i - 1]->frame()) + 1);

    bar->setLastProgressToStyle(1);
    EXPECT_TRUE(colourIs(pieces[2], 234, 104, 101));
    bar->setLastProgressToStyle(2);
    EXPECT_TRUE(colourIs(pieces[2], 234, 104, 101)) << "other styles change nothing";
    bar->setLastProgressToStyle(0);
    EXPECT_TRUE(colourIs(pieces[2], 221, 46, 47));

    // Measured before the delete, because the piece that becomes the last one must keep this width
    // and does not get its gap point back.
    const double secondWidth = pieces[1]->frame().size.width;
    bar->deleteLastProgress();
    EXPECT_EQ(bar->videoCount(), 2);
    // The piece's view has to leave the bar together with its entry in the array.
    EXPECT_EQ(bar->barView()->subviews().size(), 2u);
    EXPECT_DOUBLE_EQ(bar->progressViewArray()[1]->frame().size.width, secondWidth);
    // Two pieces are left and three deletes follow, so the third meets an empty bar and must do
    // nothing.
    bar->deleteLastProgress();
    bar->deleteLastProgress();
    bar->deleteLastProgress();
    EXPECT_EQ(bar->videoCount(), 0);
    bar->setLastProgressToStyle(1);  // nothing to mark
}

TEST_F(CaptureBarsTest, TheProcessingBarFillsWholePointsAndFollowsItsLayout) {
    auto bar = ZUVHandlingProgressBar::create(CGRectMake(0, 0, 345, 15));
    bar->updateProgress(0.5);
    bar->layoutIfNeeded();
    // Half of 345 is 172.5, cut to whole points.
    EXPECT_DOUBLE_EQ(bar->proView()->frame().size.width, 172);
    bar->updateProgress(1.01);
    bar->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(bar->proView()->frame().size.width, 172) << "beyond 1 is ignored";
    bar->updateProgress(1.0);
    bar->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(bar->proView()->frame().size.width, 345);

    // Made without a frame: no fill until it has a width, then full height.
    auto later = ZUVHandlingProgressBar::create();
    later->updateProgress(0.5);
    EXPECT_DOUBLE_EQ(later->proView()->bounds().size.width, 0);
    later->setFrame(CGRectMake(0, 0, 100, 15));
    // Progress is given again now that there is a width: 100 x 0.25 = 25, with nothing left of the
    // earlier 0.5.
    later->updateProgress(0.25);
    later->layoutIfNeeded();
    EXPECT_EQ(later->proView()->frame(), CGRectMake(0, 0, 25, 15));
}

TEST_F(CaptureBarsTest, TheFrameHelpersChangeOneMeasure) {
    auto view = UIView::create(CGRectMake(3, 4, 5, 6));
    SBCaptureToolKit::setViewToSizeWidth(view, 50);
    EXPECT_EQ(view->frame(), CGRectMake(3, 4, 50, 6));
    SBCaptureToolKit::setViewToOriginX(view, 30);
    // The second helper starts from the frame the first one left, so the new width of 50 must
    // survive the move.
    EXPECT_EQ(view->frame(), CGRectMake(30, 4, 50, 6));
}

TEST_F(CaptureBarsTest, TheBaseScreensButtonsTakeTheTitleStyleWhenTheyHaveATitle) {
    auto screen = ZUVVideoBaseViewController::create();
    // Another base screen lies underneath, so the back button has somewhere to return to and the
    // stack ends with one controller.
    auto navigation = UINavigationController::createWithRootViewController(ZUVVideoBaseViewController::create());
    navigation->pushViewController(screen, false);
    screen->setupUI();
    ASSERT_TRUE(screen->backBtn());
    EXPECT_EQ(screen->backBtn()->frame().size, CGSizeMake(25, 25));
    auto left = screen->navigationItem()->leftBarButtonItems();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_TRUE(left[0]->isFixedSpace());
    // A negative fixed space in front of the button pulls it 9 points towards the screen's edge.
    EXPECT_DOUBLE_EQ(left[0]->width(), -9);

    auto image = UIImage::imageNamed("shootBtn");
    ASSERT_TRUE(image);
    auto titled = screen->buildCustomButton(std::string("完成"), image, "backAction:");
    EXPECT_EQ(titled->frame().size, CGSizeMake(50, 25));
    EXPECT_EQ(titled->currentTitle(), "完成");
    EXPECT_EQ(titled->imageForState(UIControlStateNormal), nullptr) << "the image is ignored";
    EXPECT_TRUE(titled->backgroundImageForState(UIControlStateNormal));
    EXPECT_TRUE(titled->clipsToBounds());
    auto pictured = screen->buildCustomButton(std::nullopt, image, "backAction:");
    EXPECT_EQ(pictured->frame().size, image->size());
    auto plain = screen->buildCustomButton(std::nullopt, nullptr, "backAction:");
    // With neither a title nor a picture the button gets no target, although an action was named.
    EXPECT_TRUE(plain->allTargets().empty());

    // An old item is put there first, so that replacing can be told from adding: adding would
    // leave three items.
    screen->navigationItem()->setRightBarButtonItems({UIBarButtonItem::createWithTitle("旧", UIBarButtonItemStylePlain, nullptr, "")});
    auto right = screen->buildRightItem(std::string("下一步"), nullptr, "backAction:");
    auto items = screen->navigationItem()->rightBarButtonItems();
    ASSERT_EQ(items.size(), 2u) << "the right items are replaced";
    EXPECT_TRUE(items[0]->isFixedSpace());
    EXPECT_EQ(items[1]->customView(), right);

    // The back button pops the screen.
    right->setEnabled(false);
    screen->backBtn()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    // Time passes so the pop can finish before the stack is counted.
    advance(1);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

}  // namespace
