/*
 * Shows and dismisses the progress indicator, the toasts and the image panel over a test window,
 * checking the resulting views, frames, touches and timing. The indicator is one shared object: a
 * show call changes it, and createHud() then hands it out for inspection, so a pointer taken
 * earlier still sees later showings and dismissals. The toast is a separate shared object with a
 * life of its own. Nothing waits for real time; advance() moves the clock, and finger.tap() sends
 * a touch whose receiver is read from screenTaps.
 */
#include <cmath>
#include <memory>
#include <string>

#include "../OverlayTest.h"
#include "Common/HUD/PanelHUD+ImageHUD.h"
#include "Common/HUD/ZUVProgressHUD.h"
#include "ToastHUD.h"
#include "UIApplication.h"
#include "UIButton.h"
#include "UIWindow.h"

namespace {

// Relies on the window, finger, screenTaps and clock set up by OverlayTest. overlays() needs an
// open window, so it has no place after closeWindow().
class ZUVProgressHUDTest : public OverlayTest {
protected:
    // Views in the window other than the screen itself.
    std::vector<UIViewPtr> overlays() const {
        // The list is a copy, so erasing from it leaves the window alone. The screen has to be the
        // first, lowest subview; erasing from an empty list would be undefined.
        std::vector<UIViewPtr> views = window->subviews();
        views.erase(views.begin());
        return views;
    }
};

TEST_F(ZUVProgressHUDTest, ShowingTwiceLeavesOneHUDOverOneShadeWithTheSecondText) {
    ZUVProgressHUD::showProgressWithStatus("加载中");
    // Plain auto copies the pointer, which keeps the first shade alive after the second showing
    // replaces it, so its superview can still be asked below.
    auto firstShade = ZUVProgressHUD::createHud()->shadeView();
    ZUVProgressHUD::showProgressWithStatus("正在上传");
    auto hud = ZUVProgressHUD::createHud();
    // Comparing the whole list checks count and order at once: subviews run from back to front, so
    // the shade has to come before the HUD, and a leftover from the first showing would make the
    // list too long.
    ASSERT_EQ(overlays(), (std::vector<UIViewPtr>{hud->shadeView(), hud})) << "the HUD above its shade";
    EXPECT_NE(hud->shadeView(), firstShade) << "a fresh shade each showing";
    EXPECT_EQ(firstShade->superview(), nullptr);
    EXPECT_EQ(hud->label()->text(), "正在上传");
    EXPECT_EQ(hud->title(), "正在上传");
    EXPECT_FALSE(hud->isHidden());

    const auto& shade = hud->shadeView();
    EXPECT_EQ(shade->frame(), CGRectMake(0, 0, 375, 667));
    EXPECT_TRUE(shade->backgroundColor()->isEqual(*UIColor::blackColor()));
    EXPECT_DOUBLE_EQ(shade->alpha(), 0.4);
    EXPECT_DOUBLE_EQ(hud->alpha(), 0.9);
    EXPECT_DOUBLE_EQ(hud->layer()->cornerRadius(), 15);
    EXPECT_EQ(hud->rotationImageView()->image()->name(), "myCenterRefresh");

    ZUVProgressHUD::dismissProgress();
    // Shade and HUD both have to leave the window; the HUD object itself lives on, hidden, ready
    // for the next showing.
    EXPECT_TRUE(overlays().empty());
    EXPECT_TRUE(hud->isHidden());
}

TEST_F(ZUVProgressHUDTest, TheBoxWidensForLongTextsAndStaysOnTheScreenCentre) {
    struct Case {
        std::string text;  // 13-point CJK characters are 13 wide in the test engine
        double width;
    };
    // The box is the text width plus 20, but at least 110. Four characters are 52 wide, and 72 is
    // below the minimum, so 110; nine are 117, giving 137; twelve are 156, giving 176. The empty
    // text comes last to show that a wide box shrinks back to 110.
    for (const Case& c : {Case{"正在加载", 110},                 // 52
                          Case{"正在上传视频请稍候", 137},       // 117
                          Case{"正在上传视频请稍候马上好", 176},  // 156
                          Case{"", 110}}) {
        SCOPED_TRACE(c.text);
        ZUVProgressHUD::showProgressWithStatus(c.text);
        auto hud = ZUVProgressHUD::createHud();
        // Frames are only settled by a layout pass, so it has to run before any of them is read.
        window->layoutIfNeeded();
        CGRect box = hud->frame();
        EXPECT_DOUBLE_EQ(box.size.width, c.width);
        EXPECT_DOUBLE_EQ(box.size.height, 100);
        // The centre of the 375 x 667 window, whatever the width of the box.
        EXPECT_DOUBLE_EQ(CGRectGetMidX(box), 187.5);
        EXPECT_DOUBLE_EQ(CGRectGetMidY(box), 333.5);
        // Frames inside the HUD are in its own coordinates: for a box 137 wide the image starts at
        // (137 - 30) / 2 = 53.5. The text ends at 80, leaving 20 points below it in the 100-point
        // box, as much as there is above the image.
        EXPECT_EQ(hud->rotationImageView()->frame(), CGRectMake((c.width - 30) / 2, 20, 30, 30));
        CGRect text = hud->label()->frame();
        EXPECT_DOUBLE_EQ(CGRectGetMaxY(text), 80);
        EXPECT_DOUBLE_EQ(CGRectGetMidX(text), c.width / 2);
    }
}

TEST_F(ZUVProgressHUDTest, TheWindowShadeSwallowsTapsAndTheInViewHUDDoesNot) {
    ZUVProgressHUD::showProgressWithStatus("加载中");
    // The point lies far outside the centred box, which is 110 wide and starts at x = 132.5, so it
    // is the shade and not the HUD that is being tested.
    finger.tap(CGPointMake(20, 20));
    EXPECT_EQ(screenTaps->calls.size(), 0u) << "the shade takes the tap";

    // A screen of its own with a button in its corner.
    auto host = UIView::create(window->bounds());
    // The host goes in above the shade of the first showing. A tap reaching its button would
    // therefore not prove that the shade is gone, which is why the shade's superview is checked
    // separately.
    window->addSubview(host);
    auto hostButton = UIButton::create(CGRectMake(0, 0, 60, 60));
    host->addSubview(hostButton);
    hostButton->addTarget(screenTaps, "hostTapped:", UIControlEventTouchUpInside);
    ZUVProgressHUD::showProgressWithStatusInView("加载中", host);
    auto hud = ZUVProgressHUD::createHud();
    EXPECT_EQ(hud->superview(), host);
    EXPECT_EQ(hud->shadeView()->superview(), nullptr) << "the window showing is gone, shade and all";
    // The same point as before now falls on the 60 x 60 button in the host's corner.
    finger.tap(CGPointMake(20, 20));
    EXPECT_EQ(screenTaps->count("hostTapped:"), 1u) << "no shade: the screen stays usable";
    EXPECT_DOUBLE_EQ(CGRectGetMidX(hud->frame()), 187.5);

    // A missing host still ends the showing before it: the HUD leaves the old host and goes
    // nowhere else.
    ZUVProgressHUD::showProgressWithStatusInView("加载中", nullptr);  // no host: nothing shown
    EXPECT_EQ(hud->superview(), nullptr);
}

TEST_F(ZUVProgressHUDTest, DismissingWithNothingShownIsHarmlessAndTheSpinStopsWithTheHUD) {
    ZUVProgressHUD::dismissProgress();
    ZUVProgressHUD::dismissProgress();
    EXPECT_TRUE(overlays().empty());

    ZUVProgressHUD::showProgressWithStatus("加载中");
    // Keep the layer itself, so that its animations can still be looked at after the dismissal.
    auto spinner = ZUVProgressHUD::createHud()->rotationImageView()->layer();
    ASSERT_NE(spinner->animationForKey("animation"), nullptr);
    advance(0.125);
    // In a plain rotation b is the sine of the angle, so a quarter turn gives 1. A quarter in
    // 0.125 s makes a full turn 0.5 s.
    EXPECT_NEAR(spinner->presentationLayer()->affineTransform().b, 1, 1e-4) << "a quarter turn in 0.125 s";
    advance(100.25);
    // 100.375 s have now passed, which is 200.75 turns; three quarters of a turn has the sine -1.
    // An animation that had ended would not stand there.
    EXPECT_NEAR(spinner->presentationLayer()->affineTransform().b, -1, 1e-3) << "still turning long after";
    ZUVProgressHUD::dismissProgress();
    EXPECT_TRUE(spinner->animationKeys().empty());
}

TEST_F(ZUVProgressHUDTest, ToastsStayForTheirTextsTimeAndLeaveTheIndicatorAlone) {
    ZUVProgressHUD::showProgressWithStatus("加载中");
    auto hud = ZUVProgressHUD::createHud();
    struct Case {
        bool error;
        std::string text;
        double seconds;
    };
    // The texts of four and five characters both get 1.2 s, while the one of twenty gets 1.7 s.
    for (const Case& c : {Case{true, "12345678901234567890", 1.7}, Case{false, "删除成功", 1.2},
                          Case{true, "12345", 1.2}}) {
        SCOPED_TRACE(c.text);
        if (c.error) ZUVProgressHUD::showErrorMessageWithStatus(c.text);
        else ZUVProgressHUD::showSuccessMessageWithStatus(c.text);
        auto toast = ToastHUD::sharedHUD();
        EXPECT_EQ(ToastHUD::defaultStyle(), ToastHUDStyleDark);
        EXPECT_EQ(toast->statusLabel()->text(), c.text);
        EXPECT_EQ(toast->imageView()->image()->name(), c.error ? "error" : "success");
        EXPECT_EQ(toast->superview(), window);
        EXPECT_EQ(hud->superview(), window) << "a toast does not take the indicator away";
        // The two steps close in on the end from both sides: for 1.2 s the toast is looked at
        // after 1.19 s and again after 1.21 s.
        advance(c.seconds - 0.01);
        EXPECT_TRUE(ToastHUD::isVisible());
        advance(0.02);
        EXPECT_FALSE(ToastHUD::isVisible());
        // isVisible() turns false when the fade begins; the view leaves the window only once the
        // fade has run.
        advance(ToastHUD::kFadeOutDuration);
        EXPECT_EQ(toast->superview(), nullptr);
    }
    ZUVProgressHUD::showErrorMessageWithStatus("网络不给力");
    ZUVProgressHUD::dismissProgress();
    EXPECT_TRUE(ToastHUD::isVisible()) << "dismissing the indicator leaves the toast";
    // The toast stands in the middle of the screen and the indicator's shade is gone, so this tap
    // has to reach the screen underneath. It is the first one in this test, hence the count of 1.
    finger.tap(CGPointMake(187.5, 333.5));
    EXPECT_EQ(screenTaps->calls.size(), 1u) << "the toast takes no touch";
}

TEST_F(ZUVProgressHUDTest, WithoutAKeyWindowTheIndicatorShowsNothingAndToastsStillEnd) {
    // The key window has to be gone before the first show call, since that is where the indicator
    // would go.
    closeWindow();
    ASSERT_EQ(UIApplication::sharedApplication()->keyWindow(), nullptr);
    ZUVProgressHUD::showProgressWithStatus("加载中");
    auto hud = ZUVProgressHUD::createHud();
    EXPECT_EQ(hud->superview(), nullptr);
    EXPECT_EQ(hud->shadeView(), nullptr);
    ZUVProgressHUD::showErrorMessageWithStatus("网络不给力");
    // This five-character text lasts 1.2 s, so 1.3 s is past its end even though there was no
    // window to show it in.
    advance(1.3);
    EXPECT_FALSE(ToastHUD::isVisible());
    // Dismissing has to cope with a HUD that has neither superview nor shade.
    ZUVProgressHUD::dismissProgress();
}

TEST_F(ZUVProgressHUDTest, TheImagePanelShowsATintedImageAndHidesAfterItsDelay) {
    auto host = UIView::create(window->bounds());
    window->addSubview(host);
    // After the image name and text come the font size 10, the tint, the panel colour, the least
    // panel size, the host, the delay of 1.5 s, the offset from the centre and the corner radius
    // 8. The checks below follow each of them to its view.
    auto hud = PanelHUD_ImageHUD::showHUDWithImage("success", "美颜开启", 10, UIColor::whiteColor(),
                                                   UIColor::colorWithWhite(0, 0.7), CGSizeMake(90, 90), host, 1.5,
                                                   CGPointMake(0, -60), 8);
    ASSERT_TRUE(hud);
    hud->layoutIfNeeded();
    EXPECT_EQ(hud->superview(), host);
    EXPECT_EQ(hud->mode(), PanelHUDModeCustomView);
    auto image = std::dynamic_pointer_cast<UIImageView>(hud->customView());
    ASSERT_TRUE(image);
    // A tint colour only shows on an image drawn as a template; otherwise the picture would keep
    // its own colours.
    EXPECT_EQ(image->image()->renderingMode(), UIImageRenderingModeAlwaysTemplate);
    EXPECT_TRUE(image->tintColor()->isEqual(*UIColor::whiteColor()));
    EXPECT_EQ(hud->label()->text(), "美颜开启");
    EXPECT_DOUBLE_EQ(hud->label()->font()->pointSize(), 10);
    EXPECT_TRUE(hud->bezelView()->color()->isEqual(*UIColor::colorWithWhite(0, 0.7)));
    EXPECT_DOUBLE_EQ(hud->bezelView()->layer()->cornerRadius(), 8);
    EXPECT_DOUBLE_EQ(hud->margin(), 0);
    CGRect panel = hud->bezelView()->frame();
    // The given size is a minimum, as the text may need more room, so the width is not compared
    // exactly.
    EXPECT_GE(panel.size.width, 90);
    EXPECT_NEAR(CGRectGetMidY(panel), 333.5 - 60, 0.5) << "the caller's offset";

    advance(1.49);
    EXPECT_TRUE(hud->isShown());
    // 1.51 s have passed, just over the delay, and the fade has to finish before the panel leaves
    // its host.
    advance(0.02 + PanelHUD::kFadeDuration);
    EXPECT_EQ(hud->superview(), nullptr);

    auto lasting = PanelHUD_ImageHUD::showHUDWithImage("success", "", 10, UIColor::whiteColor(), UIColor::blackColor(),
                                                       CGSizeMake(90, 90), host, 0, CGPointMake(0, 0), 0);
    advance(30);
    EXPECT_TRUE(lasting->isShown()) << "no delay: it stays until hidden";
    EXPECT_EQ(PanelHUD_ImageHUD::showHUDWithImage("success", "", 10, UIColor::whiteColor(), UIColor::blackColor(),
                                                  CGSizeMake(90, 90), nullptr, 1, CGPointMake(0, 0), 0),
              nullptr);
    // Without animation the panel goes at once, so no fade is left pending when the test ends.
    lasting->hideAnimated(false);
}

}  // namespace
