/*
 * Exercises the custom navigation bar by placing it on a screen in a key window and reading its
 * slots, frames, pixels and taps. The left, middle and right slots each show one item at a time,
 * and setting a new item takes the old one out of the bar. Taps go to a recorder when the bar has
 * a target and otherwise travel up to the screen. Layout is forced before frames are read or
 * buttons are tapped.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "ActionRecorder.h"
#include "Common/Base/ZUVNavigationBar.h"
#include "ControllerLog.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DeviceFacts.h"
#include "Finger.h"
#include "UIKitTest.h"
#include "UIVisualEffectView.h"
#include "UIWindow.h"

namespace {

// A view that fits itself to a size the test chooses.
class NavBarFittedView : public UIView {
public:
    static std::shared_ptr<NavBarFittedView> create(CGSize fitted) {
        auto view = createObject<NavBarFittedView>();
        view->fitted = fitted;
        return view;
    }
    // Ignores the size offered and returns the chosen one, so any limit seen in a frame was set by
    // the bar.
    CGSize sizeThatFits(CGSize) const override { return fitted; }
    CGSize fitted;
};

// A screen that takes the bar's actions when they travel the responder chain.
class NavBarChainController : public UIViewController {
public:
    static std::shared_ptr<NavBarChainController> create() { return createObject<NavBarChainController>(); }
    std::vector<std::string> received;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override {
        if (name != "closeTapped") return UIViewController::lookupAction(name, handler);
        // The handler may be null when the caller asks only whether the action exists, so it is
        // filled in only when given, and the answer is true either way.
        if (handler) *handler = [this](const NSObjectPtr&) { received.push_back("closeTapped"); };
        return true;
    }
};

class NavigationBarTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        screen = NavBarChainController::create();
        window = showInKeyWindow(screen);
        bar = ZUVNavigationBar::create(CGRectMake(0, 0, 375, 64));
        screen->view()->addSubview(bar);
        recorder = ActionRecorder::create();
    }

    void layout() { window->layoutIfNeeded(); }
    // Looks at the direct parent only and gives false for null, so a view taken out of the bar
    // does not count even while it still exists.
    bool inBar(const UIViewPtr& view) const { return view && view->superview() == bar; }

    std::shared_ptr<NavBarChainController> screen;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<ZUVNavigationBar> bar;
    std::shared_ptr<ActionRecorder> recorder;
    Finger finger;
};

TEST_F(NavigationBarTest, ANewBarShowsOnlyItsDarkColour) {
    EXPECT_EQ(UIColor_Extend::hex(*bar->backgroundColor()), 0x272729u);
    // Subviews are listed from back to front, so this also fixes the drawing order: picture, mask,
    // hairline.
    EXPECT_EQ(bar->subviews(), (std::vector<UIViewPtr>{bar->backgroundImageView, bar->navMaskView, bar->bottomLine}));
    EXPECT_EQ(bar->backgroundImageView->frame(), CGRectMake(0, 0, 375, 64));
    EXPECT_EQ(bar->backgroundImageView->contentMode(), UIViewContentModeScaleAspectFill);
    EXPECT_DOUBLE_EQ(bar->backgroundImageView->alpha(), 0);
    EXPECT_DOUBLE_EQ(bar->navMaskView->alpha(), 0);
    // The hairline takes the last half point of the bar: 63.5 + 0.5 = 64.
    EXPECT_EQ(bar->bottomLine->frame(), CGRectMake(0, 63.5, 375, 0.5));
    EXPECT_TRUE(bar->bottomLine->isHidden());
    EXPECT_EQ(bar->leftView(), nullptr);
    EXPECT_EQ(bar->middleView(), nullptr);
    EXPECT_EQ(bar->rightView(), nullptr);

    auto image = render(bar);
    // The last point lies between 63.5 and 64, inside the hairline's strip, so it would show
    // another colour if the hidden line were drawn.
    for (CGPoint point : {CGPointMake(5, 5), CGPointMake(187, 42), CGPointMake(370, 63.8)}) {
        EXPECT_TRUE(PixelNear(pixelAt(image, point.x, point.y), CGPixel{0x27, 0x27, 0x29, 255}))
            << point.x << "," << point.y;
    }
}

TEST_F(NavigationBarTest, TitleAndTitleViewTakeTurnsInTheMiddleSlot) {
    bar->setTitle("我的关注");
    layout();
    auto label = bar->labelTitle();
    EXPECT_EQ(bar->middleView(), label);
    EXPECT_EQ(bar->titleView(), label);
    EXPECT_EQ(label->text(), "我的关注");
    // 0.6 of 375 is 225, which leaves 75 on each side. The 44 points of height start at 20 and end
    // at the bar's lower edge, 64.
    EXPECT_EQ(label->frame(), CGRectMake((375 - 225) / 2.0, 20, 225, 44)) << "0.6 of the screen, under the status bar";
    EXPECT_EQ(UIColor_Extend::hex(*label->textColor()), 0xFFFFFFu);

    auto custom = NavBarFittedView::create(CGSizeMake(120, 30));
    bar->setTitleView(custom);
    EXPECT_FALSE(inBar(label));
    EXPECT_EQ(bar->middleView(), custom);
    // The item area runs from 20 to 64, so its middle is 42, and a view 30 points tall starts at
    // 42 - 15 = 27.
    EXPECT_EQ(custom->frame(), CGRectMake(187.5 - 60, 27, 120, 30)) << "centred on the item area's middle line";

    // The label was only taken out of the bar, not thrown away, so the same object comes back with
    // the new text.
    bar->setTitle("又一个");
    EXPECT_FALSE(inBar(custom));
    EXPECT_TRUE(inBar(label));
    EXPECT_EQ(bar->title(), "又一个");

    auto tall = NavBarFittedView::create(CGSizeMake(80, 60));
    bar->setTitleView(tall);
    // The fitted height of 60 is cut to the 44 of the item area, while the width of 80 stays as it
    // was.
    EXPECT_EQ(tall->frame(), CGRectMake(187.5 - 40, 20, 80, 44)) << "no taller than the item area";

    bar->setTitleView(nullptr);
    EXPECT_FALSE(inBar(tall));
    EXPECT_EQ(bar->middleView(), nullptr);
}

TEST_F(NavigationBarTest, TheLeftButtonChangesLookAndKeepsEveryAction) {
    // The target is set before any action is added; without one an action goes to the responder
    // chain instead.
    bar->setTarget(recorder);
    bar->addLeftBackAction("backTapped");
    layout();
    auto button = bar->buttonLeftAction();
    EXPECT_EQ(bar->leftView(), button);
    ASSERT_NE(button->imageForState(UIControlStateNormal), nullptr);
    EXPECT_EQ(button->imageForState(UIControlStateNormal)->name(), "bar_backdirection");
    EXPECT_EQ(button->contentEdgeInsets(), UIEdgeInsetsMake(0, 15, 0, 0));
    EXPECT_EQ(button->contentHorizontalAlignment(), UIControlContentHorizontalAlignmentLeft);
    CGRect frame = button->frame();
    EXPECT_DOUBLE_EQ(frame.origin.x, 0);
    EXPECT_DOUBLE_EQ(frame.origin.y, 20);
    EXPECT_DOUBLE_EQ(frame.size.height, 44);
    EXPECT_GE(frame.size.width, 60);

    bar->addLeftTitle("关闭", "closeTapped");
    layout();
    EXPECT_EQ(button->imageForState(UIControlStateNormal), nullptr) << "the back image goes";
    EXPECT_EQ(button->titleForState(UIControlStateNormal), "关闭");
    EXPECT_EQ(button->contentEdgeInsets(), UIEdgeInsetsMake(0, 10, 0, 0));
    EXPECT_TRUE(inBar(button));
    auto subviews = bar->subviews();
    // Adding to the left slot again reuses the button, which must not end up among the subviews
    // twice.
    EXPECT_EQ(std::count(subviews.begin(), subviews.end(), button), 1);

    finger.tap(button);
    // A new look does not detach the earlier action, so one tap calls both, in the order they were
    // added. A caller that changes the button's purpose still gets the old call.
    ASSERT_EQ(recorder->calls.size(), 2u) << "both actions stay attached";
    EXPECT_EQ(recorder->calls[0].action, "backTapped");
    EXPECT_EQ(recorder->calls[1].action, "closeTapped");

    auto picture = UIImage::imageFilledWithColor(UIColor::redColor(), CGSizeMake(20, 20));
    bar->addLeftImage(picture, "imageTapped");
    // The title is unset and not just blank: the state has no title at all once a picture takes
    // over.
    EXPECT_EQ(button->titleForState(UIControlStateNormal), std::nullopt);
    EXPECT_EQ(button->imageForState(UIControlStateNormal), picture);
}

TEST_F(NavigationBarTest, TheRightSlotShowsTheButtonOrTheCallersView) {
    bar->setTarget(recorder);
    auto button = bar->ww_addRightTitle("发布", "publishTapped");
    layout();
    EXPECT_EQ(button, bar->buttonRightAction());
    EXPECT_EQ(bar->rightView(), button);
    EXPECT_DOUBLE_EQ(CGRectGetMaxX(button->frame()), 375);
    EXPECT_EQ(button->contentEdgeInsets(), UIEdgeInsetsMake(0, 0, 0, 10));
    button->setEnabled(false);
    EXPECT_DOUBLE_EQ(UIColor_Extend::alpha(*button->currentTitleColor()), 0.6) << "a disabled title is dimmed";
    finger.tap(button);
    // A disabled button sends nothing, so the single call counted below comes from the second tap
    // alone.
    EXPECT_TRUE(recorder->calls.empty());
    button->setEnabled(true);
    finger.tap(button);
    ASSERT_EQ(recorder->calls.size(), 1u);
    EXPECT_EQ(recorder->calls[0].action, "publishTapped");

    auto custom = UIView::create();
    bar->addRightBauttonWithCustomView(custom);
    layout();
    EXPECT_FALSE(inBar(button));
    EXPECT_EQ(bar->rightView(), custom);
    // The view was created without a size and gets 50 by 25 from the bar, ending 10 points before
    // the right edge, so its left edge is at 315.
    EXPECT_EQ(custom->frame(), CGRectMake(375 - 10 - 50, 29, 50, 25));

    bar->addRightTitle("完成", "doneTapped");
    EXPECT_FALSE(inBar(custom)) << "a caller's view goes as well";
    EXPECT_TRUE(inBar(button));
}

TEST_F(NavigationBarTest, AnActionAddedWithoutTargetTravelsTheResponderChain) {
    bar->addLeftTitle("关闭", "closeTapped");
    layout();
    // No target was set, so the tap climbs from the button through the bar and the screen's view
    // to the controller, whose lookupAction accepts the name.
    finger.tap(bar->buttonLeftAction());
    EXPECT_EQ(screen->received, (std::vector<std::string>{"closeTapped"}));
}

TEST_F(NavigationBarTest, BackgroundImageAndBlur) {
    auto picture = UIImage::imageFilledWithColor(UIColor::blueColor(), CGSizeMake(10, 10));
    bar->setBackgroundImage(picture);
    EXPECT_EQ(bar->backgroundImageView->image(), picture);
    EXPECT_DOUBLE_EQ(bar->backgroundImageView->alpha(), 0) << "the screen fades it in itself";
    bar->setBackgroundImage(nullptr);
    // The property and the image view part ways here: the bar reports no picture, while the view
    // behind it keeps the old one.
    EXPECT_EQ(bar->backgroundImage(), nullptr);
    EXPECT_EQ(bar->backgroundImageView->image(), picture) << "the last picture stays";

    DeviceFacts::shared()->setSystemVersion("7.1");
    bar->addBlurveEffect();
    // Only the three views from creation remain, so the call did nothing on 7.1.
    EXPECT_EQ(bar->subviews().size(), 3u) << "no blur before 8.0";

    DeviceFacts::shared()->setSystemVersion("9.3");
    bar->addBlurveEffect();
    bar->setTitle("标题");
    layout();
    auto subviews = bar->subviews();
    // Three views from creation, the blur and the title label make five. The blur stands at index
    // 3, behind the label that was added after it.
    ASSERT_EQ(subviews.size(), 5u);
    auto blur = std::dynamic_pointer_cast<UIVisualEffectView>(subviews[3]);
    ASSERT_NE(blur, nullptr) << "over the picture, mask and hairline, under later items";
    EXPECT_EQ(blur->effect()->style(), UIBlurEffectStyleDark);
    EXPECT_EQ(blur->frame(), CGRectMake(0, 0, 375, 64));
}

}  // namespace
