/*
 * Shows toasts and panels in a key window and checks their duration, layout, touches and removal.
 * Toast calls are static and act on one shared HUD, so a later call changes what an earlier one
 * put on screen; panels belong to a host view and are found again through it. An animated hide has
 * two stages: the HUD first counts as hidden, then leaves its superview when the fade ends. The
 * tests therefore check the shown state and superview() separately, with advance() moving time
 * between them.
 */
#include <memory>
#include <string>

#include "PanelHUD.h"
#include "ToastHUD.h"
#include "UIButton.h"
#include "UIImageView.h"
#include "UIKitTest.h"
#include "UIWindow.h"

namespace {

class HUDTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        window = UIWindow::create();
        // A toast is given no view to appear in, so the window has to be key and visible before
        // one is shown.
        window->makeKeyAndVisible();
        // The button fills the window, so a hit test at any point has something beneath the HUD to
        // find.
        button = UIButton::create(window->bounds());
        window->addSubview(button);
        icon = UIImage::imageFilledWithColor(UIColor::redColor(), CGSizeMake(28, 28));
    }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIButton> button;
    UIImagePtr icon;
};

TEST_F(HUDTest, ToastDurationGrowsWithTheTextWithinTheLimits) {
    ToastHUD::setMinimumDismissTimeInterval(1.2);
    struct Case {
        std::string text;
        double seconds;
    };
    // The expected values fit 0.5 s plus 0.06 s per UTF-16 unit, with 1.2 s as the least. Twenty
    // digits give 1.7; five give 0.8, raised to 1.2; twelve Chinese characters give 1.22. Each of
    // the eight emoji takes two units, so 16 units give 1.46.
    for (const Case& c : {Case{"12345678901234567890", 1.7}, Case{"12345", 1.2}, Case{"", 1.2},
                          Case{"网络不给力，请稍后再试试", 1.22}, Case{"😀😀😀😀😀😀😀😀", 1.46}}) {
        EXPECT_NEAR(ToastHUD::displayDurationForString(c.text), c.seconds, 1e-9) << c.text;
    }
    ToastHUD::setMaximumDismissTimeInterval(1.5);
    // The same twenty digits would give 1.7 s and are cut to the maximum.
    EXPECT_DOUBLE_EQ(ToastHUD::displayDurationForString("12345678901234567890"), 1.5);
}

TEST_F(HUDTest, ADarkToastShowsCentredLetsTouchesThroughAndGoesAwayByItself) {
    ToastHUD::setDefaultStyle(ToastHUDStyleDark);
    ToastHUD::setMinimumDismissTimeInterval(1.2);
    ToastHUD::showImage(icon, "12345678901234567890");  // stays 1.7 s
    auto hud = ToastHUD::sharedHUD();
    ASSERT_EQ(hud->superview(), window);
    EXPECT_EQ(window->subviews().back(), hud) << "over everything in the window";
    EXPECT_TRUE(ToastHUD::isVisible());
    EXPECT_DOUBLE_EQ(hud->alpha(), 1);
    CGRect panel = hud->panelView()->frame();
    // The centre of the 375 x 667 window is 187.5, 333.5. Half a point of tolerance leaves room
    // for a panel frame on whole points.
    EXPECT_NEAR(CGRectGetMidX(panel), 187.5, 0.5);
    EXPECT_NEAR(CGRectGetMidY(panel), 333.5, 0.5);
    EXPECT_TRUE(hud->panelView()->backgroundColor()->isEqual(*UIColor::blackColor()));
    EXPECT_TRUE(hud->statusLabel()->textColor()->isEqual(*UIColor::whiteColor()));
    EXPECT_EQ(hud->statusLabel()->text(), "12345678901234567890");
    // The icon itself is red. Only as a template does it take the tint colour, which the dark
    // style sets to white.
    EXPECT_EQ(hud->imageView()->image()->renderingMode(), UIImageRenderingModeAlwaysTemplate);
    EXPECT_TRUE(hud->imageView()->tintColor()->isEqual(*UIColor::whiteColor())) << "a white image";

    EXPECT_EQ(window->hitTest(CGPointMake(187.5, 333.5), nullptr), button)
        << "a tap on the panel reaches the button beneath";

    // The two steps end at 1.69 s and 1.71 s, on either side of the 1.7 s this text stays.
    advance(1.69);
    EXPECT_TRUE(ToastHUD::isVisible());
    advance(0.02);
    EXPECT_FALSE(ToastHUD::isVisible());
    advance(ToastHUD::kFadeOutDuration);
    EXPECT_EQ(hud->superview(), nullptr) << "gone once faded";
    ToastHUD::dismiss();  // nothing shown: harmless
    EXPECT_FALSE(ToastHUD::isVisible());
}

TEST_F(HUDTest, ANewToastReplacesTheOneOnScreenAndStartsItsOwnTime) {
    ToastHUD::setMinimumDismissTimeInterval(1.2);
    ToastHUD::showImage(icon, "first");
    advance(1.0);
    ToastHUD::showImage(nullptr, "second");
    auto hud = ToastHUD::sharedHUD();
    int toasts = 0;
    // Each comparison adds 0 or 1, so this counts how often the shared HUD is in the window.
    // Showing it again must not insert it twice.
    for (const auto& view : window->subviews()) toasts += view == hud;
    EXPECT_EQ(toasts, 1);
    EXPECT_EQ(hud->statusLabel()->text(), "second");
    EXPECT_TRUE(hud->imageView()->isHidden()) << "no image this time";
    // This is 2.1 s after the first toast, whose 1.2 s are long over, but only 1.1 s after the
    // second. The next step reaches 1.3 s and ends that one too.
    advance(1.1);
    EXPECT_TRUE(ToastHUD::isVisible()) << "the first toast's time no longer counts";
    advance(0.2);
    EXPECT_FALSE(ToastHUD::isVisible());

    ToastHUD::showImage(icon, "third");
    ToastHUD::dismiss();
    // The third toast is half faded when the fourth appears. Its fade would have ended during the
    // next step, so removal at the end of that fade must be called off when a new toast is shown.
    advance(ToastHUD::kFadeOutDuration / 2);
    ToastHUD::showImage(icon, "fourth");  // while the third fades out
    advance(ToastHUD::kFadeOutDuration);
    EXPECT_EQ(hud->superview(), window) << "the fade of the old toast does not take the new one away";
    EXPECT_TRUE(ToastHUD::isVisible());
}

TEST_F(HUDTest, ACustomViewPanelHidesItselfAfterTheDelay) {
    auto host = UIView::create(CGRectMake(0, 0, 375, 667));
    window->addSubview(host);
    auto hud = PanelHUD::showHUDAddedTo(host, true);
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->frame(), host->bounds());
    EXPECT_EQ(PanelHUD::HUDForView(host), hud);
    hud->setMode(PanelHUDModeCustomView);
    auto image = UIImageView::create();
    // As a template the icon follows the content colour set further down, as the label does.
    image->setImage(icon->imageWithRenderingMode(UIImageRenderingModeAlwaysTemplate));
    hud->setCustomView(image);
    hud->bezelView()->setStyle(PanelHUDBackgroundStyleSolidColor);
    hud->bezelView()->setColor(UIColor::colorWithWhite(0, 0.8));
    hud->bezelView()->layer()->setCornerRadius(8);
    hud->backgroundView()->setColor(UIColor::clearColor());
    hud->setMinSize(CGSizeMake(90, 90));
    hud->setMargin(0);
    hud->setOffset(CGPointMake(0, -60));
    hud->label()->setFont(UIFont::systemFontOfSize(10));
    hud->label()->setText("美颜开启");  // 40 x 12
    hud->setContentColor(UIColor::whiteColor());
    hud->layoutIfNeeded();

    // Centring gives x = (375 - 90) / 2 = 142.5 and y = 333.5 - 60 - 45 = 228.5; the expected
    // frame has both rounded up to whole points.
    EXPECT_EQ(hud->bezelView()->frame(), CGRectMake(143, 229, 90, 90)) << "the minimum size, 60 above the centre";
    // 28 + 4 + 12 = 44 of content, centred in 90.
    EXPECT_EQ(image->frame(), CGRectMake(31, 23, 28, 28));
    // The image starts at (90 - 44) / 2 = 23 and ends at 51; with the gap of 4 the label begins at
    // 55. Across, (90 - 40) / 2 = 25.
    EXPECT_EQ(hud->label()->frame(), CGRectMake(25, 55, 40, 12));
    EXPECT_TRUE(image->tintColor()->isEqual(*UIColor::whiteColor()));
    EXPECT_TRUE(hud->label()->textColor()->isEqual(*UIColor::whiteColor()));
    // The point lies far outside the bezel, so the whole HUD takes touches, unlike a toast, which
    // lets them through.
    EXPECT_EQ(window->hitTest(CGPointMake(10, 10), nullptr)->isDescendantOfView(hud.get()), true)
        << "the HUD stands between the finger and the host";

    int completions = 0;
    hud->completionBlock = [&completions] { ++completions; };
    hud->hideAnimatedAfterDelay(true, 1);
    advance(0.99);
    EXPECT_TRUE(hud->isShown());
    advance(0.02);
    EXPECT_FALSE(hud->isShown());
    EXPECT_EQ(PanelHUD::HUDForView(host), nullptr) << "going away";
    EXPECT_EQ(hud->superview(), host) << "still fading";
    advance(PanelHUD::kFadeDuration);
    EXPECT_EQ(hud->superview(), nullptr);
    // The block runs once for the complete hide, not once for the end of the delay and again for
    // the end of the fade.
    EXPECT_EQ(completions, 1);
}

TEST_F(HUDTest, ATextPanelGrowsWithItsTextAndHidesForItsView) {
    auto hud = PanelHUD::showHUDAddedTo(window, false);
    hud->setMode(PanelHUDModeText);
    hud->setCustomView(UIImageView::createWithImage(icon));  // not shown in text mode
    hud->setMargin(10);
    hud->setMinSize(CGSizeMake(60, 40));
    hud->setOffset(CGPointMake(0, 20));
    hud->label()->setFont(UIFont::systemFontOfSize(10));
    hud->label()->setText("成功保存到草稿箱成功保存到草稿箱");  // 160 wide
    hud->layoutIfNeeded();
    EXPECT_EQ(hud->customView()->superview(), nullptr);
    // The width is 160 of text plus two margins of 10. The text with its margins is lower than 40,
    // so the minimum height applies. The origin 97.5, 333.5 is rounded up as in the panel above.
    EXPECT_EQ(hud->bezelView()->frame(), CGRectMake(98, 334, 180, 40)) << "20 below the centre";
    EXPECT_DOUBLE_EQ(hud->alpha(), 1) << "shown at once without animation";

    EXPECT_TRUE(PanelHUD::hideHUDForView(window, false));
    EXPECT_EQ(hud->superview(), nullptr) << "without animation it goes at once";
    // The result tells whether there was a HUD to hide, so a second call returns false.
    EXPECT_FALSE(PanelHUD::hideHUDForView(window, false));
    EXPECT_FALSE(PanelHUD::showHUDAddedTo(nullptr, true));
}

}  // namespace
