#include <memory>
#include <string>
#include <vector>

#include "../OverlayTest.h"
#include "Common/PopView/ZUVPopTool.h"
#include "NSNotificationCenter.h"
#include "UIApplication.h"
#include "UIButton.h"
#include "UIWindow.h"

namespace {

class ZUVPopToolTest : public OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        tool = ZUVPopTool::shareInstance();
    }

    void TearDown() override {
        NSNotificationCenter::defaultCenter()->removeObserver(this);
        OverlayTest::TearDown();
    }

    // The sign-in pop-up's way: a view with a button of its own that closes
    // the pop-up with a block.
    UIViewPtr makePopView(std::shared_ptr<UIButton>* ownButton = nullptr) {
        auto view = UIView::create(CGRectMake(0, 0, 300, 200));
        view->setBackgroundColor(UIColor::whiteColor());
        auto button = UIButton::create(CGRectMake(100, 150, 100, 40));
        button->addTarget(screenTaps, "popButtonTapped:", UIControlEventTouchUpInside);
        view->addSubview(button);
        if (ownButton) *ownButton = button;
        return view;
    }

    std::shared_ptr<ZUVPopTool> tool;
};

TEST_F(ZUVPopToolTest, TheViewSitsCentredInItsFrameWithTheCloseButtonOnACorner) {
    auto view = makePopView();
    tool->showPopView(view, false);
    auto frame = tool->containerView();
    auto shade = tool->styleView();
    ASSERT_TRUE(frame && shade);
    EXPECT_EQ(tool->window(), window);
    EXPECT_EQ(shade->superview(), window);
    EXPECT_EQ(shade->frame(), CGRectMake(0, 0, 375, 667));
    EXPECT_EQ(frame->superview(), shade);
    // 187.5 - 167 and 333.5 - 117, rounded.
    EXPECT_EQ(frame->frame(), CGRectMake(21, 217, 334, 234));
    EXPECT_EQ(view->superview(), frame);
    EXPECT_EQ(view->frame(), CGRectMake(17, 17, 300, 200));

    auto style = frame->styleLayer();
    ASSERT_TRUE(style);
    EXPECT_EQ(style->frame(), CGRectMake(12, 12, 310, 210)) << "5 beyond the view on each side";
    EXPECT_TRUE(style->backgroundColor()->isEqual(*UIColor::colorWithWhite(0, 0.5)));
    EXPECT_DOUBLE_EQ(style->cornerRadius(), 4);
    EXPECT_DOUBLE_EQ(style->borderWidth(), 0.5);

    struct Case {
        int64_t type;
        bool hidden;
        double x;
    };
    for (const Case& c : {Case{2, false, 301}, Case{0, true, -1}, Case{1, false, 0}, Case{9, false, 0}}) {
        tool->setCloseButtonType(c.type);
        auto button = tool->closeButton();
        EXPECT_EQ(button->isHidden(), c.hidden) << c.type;
        if (!c.hidden) {
            EXPECT_EQ(button->frame(), CGRectMake(c.x, 0, 32, 32)) << c.type;
        }
    }
    EXPECT_EQ(tool->closeButton()->currentBackgroundImage()->name(), "close");
    tool->hideAnimated(false, nullptr);
    EXPECT_EQ(shade->superview(), nullptr);
    EXPECT_EQ(frame->superview(), nullptr);
}

TEST_F(ZUVPopToolTest, TheCloseButtonPostsTheCancelBeforeHidingAndDismissingPostsNothing) {
    std::vector<bool> shownWhenPosted;
    NSNotificationCenter::defaultCenter()->addObserver(this, "kLoginCancelNotification",
                                                       [&](const std::shared_ptr<NSNotification>&) {
                                                           auto frame = ZUVPopTool::shareInstance()->containerView();
                                                           shownWhenPosted.push_back(frame && frame->window());
                                                       });
    tool->setCloseButtonType(ZUVPopTool::kCloseButtonTopRight);
    tool->showPopView(makePopView(), true);
    advance(ZUVPopTool::kShowDuration);
    auto shade = tool->styleView();
    finger.tap(tool->closeButton());
    finger.tap(tool->closeButton());  // again while it fades
    EXPECT_EQ(shownWhenPosted, (std::vector<bool>{true})) << "posted once, while the pop-up was still up";
    advance(ZUVPopTool::kHideDuration);
    EXPECT_EQ(shade->superview(), nullptr);
    EXPECT_EQ(tool->containerView(), nullptr);

    std::shared_ptr<UIButton> own;
    tool->showPopView(makePopView(&own), true);
    advance(ZUVPopTool::kShowDuration);
    finger.tap(own);
    EXPECT_EQ(screenTaps->count("popButtonTapped:"), 1u);
    std::vector<bool> blockSawItGone;
    auto frame = tool->containerView();
    tool->dismissWithBlock([&] { blockSawItGone.push_back(frame->superview() == nullptr); });
    advance(ZUVPopTool::kHideDuration);
    EXPECT_EQ(blockSawItGone, (std::vector<bool>{true})) << "the block runs once the views are gone";
    EXPECT_EQ(shownWhenPosted.size(), 1u) << "dismissing posts nothing";
}

TEST_F(ZUVPopToolTest, TheShadeTakesTapsAndDoesNothingWithThem) {
    tool->showPopView(makePopView(), false);
    finger.tap(CGPointMake(5, 5));
    advance(1);
    EXPECT_NE(tool->containerView(), nullptr);
    EXPECT_EQ(tool->containerView()->window(), window);
    EXPECT_TRUE(screenTaps->calls.empty()) << "nothing beneath the shade is reached";
    tool->hideAnimated(true, nullptr);
    advance(ZUVPopTool::kHideDuration);
    finger.tap(CGPointMake(5, 5));
    EXPECT_EQ(screenTaps->count("screenTapped:"), 1u);
}

TEST_F(ZUVPopToolTest, AnimatedShowingFadesInAndHidingWithoutAnimationStillRunsTheBlock) {
    tool->showPopView(makePopView(), true);
    auto frame = tool->containerView();
    EXPECT_NEAR(frame->layer()->presentationLayer()->opacity(), 0, 1e-6);
    advance(ZUVPopTool::kShowDuration);
    EXPECT_NEAR(frame->layer()->presentationLayer()->opacity(), 1, 1e-6);
    EXPECT_NEAR(tool->styleView()->layer()->presentationLayer()->opacity(), 1, 1e-6);

    int ran = 0;
    tool->hideAnimated(false, [&ran] { ++ran; });
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(frame->superview(), nullptr);
}

TEST_F(ZUVPopToolTest, OnePopUpAtATimeAndALateHideLeavesTheNewOneAlone) {
    tool->showPopView(makePopView(), false);
    auto firstShade = tool->styleView();
    tool->showPopView(makePopView(), false);
    EXPECT_EQ(firstShade->superview(), nullptr) << "the earlier pop-up is not left behind";

    auto fading = tool->styleView();
    tool->dismissWithBlock(nullptr);
    advance(ZUVPopTool::kHideDuration / 2);
    tool->showPopView(makePopView(), false);
    auto newShade = tool->styleView();
    advance(ZUVPopTool::kHideDuration);
    EXPECT_EQ(fading->superview(), nullptr);
    EXPECT_EQ(newShade->superview(), window) << "the fade of the old pop-up removes only its own views";
    EXPECT_EQ(tool->containerView()->superview(), newShade);
}

TEST_F(ZUVPopToolTest, TheShadeIsFlatOrDarkensTowardsTheEdges) {
    auto shade = ShadeView::create(CGRectMake(0, 0, 375, 667));
    tool->shadeBackgroundType = ZUVPopTool::kShadeFlat;
    auto flat = render(shade);
    EXPECT_TRUE(PixelNear(pixelAt(flat, 187, 333), {0, 0, 0, 140}, 2));
    EXPECT_TRUE(PixelNear(pixelAt(flat, 2, 2), {0, 0, 0, 140}, 2));

    tool->shadeBackgroundType = 0;
    auto radial = render(shade);
    EXPECT_TRUE(PixelNear(pixelAt(radial, 187.5, 333.5), {0, 0, 0, 77}, 3)) << "0.3 at the centre";
    // The corner lies 381 of 667 along the radius: 0.3 + 0.5 x 0.571.
    EXPECT_TRUE(PixelNear(pixelAt(radial, 0.5, 0.5), {0, 0, 0, 149}, 4));
}

TEST_F(ZUVPopToolTest, WithoutAKeyWindowNothingIsShown) {
    closeWindow();
    ASSERT_EQ(UIApplication::sharedApplication()->keyWindow(), nullptr);
    tool->showPopView(makePopView(), true);
    EXPECT_EQ(tool->containerView(), nullptr);
    int ran = 0;
    tool->dismissWithBlock([&ran] { ++ran; });
    EXPECT_EQ(ran, 1) << "nothing to hide: the block runs at once";
}

}  // namespace
