// The sign-in page: what the phone field keeps, the empty-field refusals
// and what a sign-in sends, the ways the page closes, its layout by screen
// and the screens it leads to.
#include <gtest/gtest.h>

#include <memory>

#include "DataCenter/Helpers/UIColor+Extend.h"
#include "Digest.h"
#include "SignInScreensTestFixture.h"
#include "UI/Account/ZUVLogin.h"
#include "UI/FindPassword/ZUVFirstFindPasswordController.h"
#include "UIApplication.h"
#include "UIMenuController.h"
#include "UIPasteboard.h"
#include "UIScreen.h"

namespace {

using Page = ZUVLoginController;

// The tests open the sign-in page modally over `navigation`, with a navigation controller of its
// own, and drive it by touch. Results are read from the fields, the toast, the sent bodies, the
// recorded `notes` and whether a screen is still presented. Replies and partner answers are set
// before the tap that needs them.
class LoginControllerTest : public SignInScreensTestFixture {
protected:
    // The line under a field shows the focus by its colour, so the tests follow the focus by
    // comparing the background with the idle or the focus colour.
    static bool lineIs(const std::shared_ptr<UIView>& line, uint32_t color) {
        return line->backgroundColor()->isEqual(*UIColor_Extend::colorWithRGBHex(color));
    }
};

// Covers the phone field's filter for typing and for pasting, then follows the focus from the
// phone field to the password field and away from both.
TEST_F(LoginControllerTest, ThePhoneFieldHoldsOnlyAOneAndTenMoreDigits) {
    auto page = openSignInPage();
    ASSERT_TRUE(page);
    auto phone = page->phoneNumTextFiled();
    EXPECT_EQ(phone->keyboardType(), UIKeyboardTypeNumberPad);
    EXPECT_EQ(phone->clearButtonMode(), UITextFieldViewModeWhileEditing);
    EXPECT_TRUE(lineIs(page->phoneBottomLine(), Page::kLineIdleColor));

    typeInto(phone, "2");
    EXPECT_EQ(phone->text(), "") << "a first digit other than 1 goes at once";
    EXPECT_TRUE(lineIs(page->phoneBottomLine(), Page::kLineFocusColor)) << "editing";
    // Goes to the field that already has the focus. Twelve digits are typed and the final 1 is
    // dropped.
    Finger::type("138000000001");
    EXPECT_EQ(phone->text(), "13800000000") << "a twelfth digit goes at once";

    // A paste of the number followed by letters keeps the eleven digits.
    phone->setText("");
    // The caret is set by hand because the text was replaced in code, and the paste goes in at the
    // selection.
    phone->setSelectedRange({0, 0});
    UIPasteboard::generalPasteboard()->setString("13912345678abc");
    finger.longPress(phone);
    ASSERT_TRUE(UIMenuController::sharedMenuController()->tapEntry("paste:"));
    EXPECT_EQ(phone->text(), "13912345678");

    // The password field has no limit here; moving to it moves the focus line.
    typeInto(page->passwordTextFiled(), "pass word!密码");
    // Spaces, punctuation and Chinese characters all stay, unlike in the phone field.
    EXPECT_EQ(page->passwordTextFiled()->text(), "pass word!密码");
    EXPECT_TRUE(lineIs(page->phoneBottomLine(), Page::kLineIdleColor));
    EXPECT_TRUE(lineIs(page->passwordBottomLine(), Page::kLineFocusColor));
    EXPECT_TRUE(page->passwordTextFiled()->isSecureTextEntry());

    // A touch beside the fields closes the keyboard.
    finger.tap(CGPointMake(187, 150));
    EXPECT_FALSE(page->passwordTextFiled()->isFirstResponder());
    EXPECT_TRUE(lineIs(page->passwordBottomLine(), Page::kLineIdleColor));
}

// The page itself refuses only empty fields, the phone before the password. Whether a number or
// password is right is left to the reply.
TEST_F(LoginControllerTest, OnlyEmptyFieldsAreRefusedAndTheTextsAreSentAsTheyStand) {
    auto page = openSignInPage();
    ASSERT_TRUE(page);
    finger.tap(page->loginBtn());
    EXPECT_EQ(toast(), Page::kPhoneEmptyToast);
    // Three digits are enough to pass the phone check, so the next complaint is about the
    // password.
    typeInto(page->phoneNumTextFiled(), "138");
    finger.tap(page->loginBtn());
    EXPECT_EQ(toast(), Page::kPasswordEmptyToast);
    EXPECT_TRUE(bodiesSentTo("LoginByPhone").empty());

    auto refused = StubbedReply::json({{"errcode", ZUVLoginService::kErrcodeWrongPassword}});
    // The second of delay lets the HUD be checked while the request is out; `advance(1.1)` then
    // goes just past the reply.
    refused.delay = 1;
    answer("LoginByPhone", refused);
    typeInto(page->passwordTextFiled(), "pw 1");
    finger.tap(page->loginBtn());
    EXPECT_TRUE(loadingShown());
    EXPECT_EQ(ZUVProgressHUD::createHud()->title(), Page::kSigningInStatus);
    EXPECT_TRUE(ZUVProgressHUD::createHud()->isDescendantOfView(page->view().get())) << "inside the page";
    advance(1.1);
    auto bodies = bodiesSentTo("LoginByPhone");
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0]["phone"], "138") << "a short number goes unchanged";
    // The digest is taken of the text with its space, so trimming the password before hashing
    // would fail here.
    EXPECT_EQ(bodies[0]["pwd"], Digest::md5Hex("pw 1"));
    EXPECT_FALSE(loadingShown()) << "the service ends the HUD";
    EXPECT_EQ(toast(), ZUVLoginService::kWrongPasswordToast);
    EXPECT_EQ(presentedSignInPage(), page) << "a refusal keeps the page";

    // A touch outside the fields also ends a HUD left on the page.
    ZUVProgressHUD::showProgressWithStatusInView(Page::kSigningInStatus, page->view());
    finger.tap(CGPointMake(187, 150));
    EXPECT_FALSE(loadingShown());
}

// Takes the page through three endings: a phone sign-in, a partner sign-in and the close button
// with a sign-in still open. The first two close it without a tap on the close button; the last
// must also cancel.
TEST_F(LoginControllerTest, AnySignInClosesThePageAndClosingItCancels) {
    // A phone sign-in.
    auto page = openSignInPage();
    ASSERT_TRUE(page);
    // The page uses the default status bar style and the main screen the light one, so the style
    // is checked again after closing to see that it was put back.
    EXPECT_EQ(UIApplication::sharedApplication()->statusBarStyle(), UIStatusBarStyleDefault);
    answer("LoginByPhone", StubbedReply::json(AppConfigTest::configReply({{"uid", 7}, {"token", "tok-7"}})));
    typeInto(page->phoneNumTextFiled(), "13800000000");
    typeInto(page->passwordTextFiled(), "secret");
    finger.tap(page->loginBtn());
    runUntilIdle();
    settle();
    EXPECT_FALSE(navigation->presentedViewController());
    EXPECT_EQ(UIApplication::sharedApplication()->statusBarStyle(), UIStatusBarStyleLightContent);

    // A partner sign-in: no HUD of the page's, closed by the notification.
    ZUVLoginToken::setLoginState(ZUVLoginStateSignedOut);
    page = openSignInPage();
    ASSERT_TRUE(page);
    // The platform authorises at once with the user "wb-1". The same id has to turn up as "tpuid"
    // in the request to the app's own server.
    SocialPlatform::shared()->setSignInAnswer(
        SocialPlatformTypeSinaWeibo, {SocialPlatform::SignInAnswer::Authorised, SocialUser{"wb-1", "微", {}, 0}, ""});
    answer("LoginByThirdparty", StubbedReply::json(AppConfigTest::configReply({{"uid", 8}, {"token", "tok-8"}})));
    finger.tap(page->weiboButton());
    runUntilIdle();
    EXPECT_EQ(bodiesSentTo("LoginByThirdparty").back()["tpuid"], "wb-1");
    settle();
    EXPECT_FALSE(navigation->presentedViewController());

    // Closing while a partner sign-in still runs: flag cleared, one cancel.
    page = openSignInPage();
    ASSERT_TRUE(page);
    // With no answer from the platform the sign-in stays open, which is the state that the close
    // button has to clean up.
    SocialPlatform::shared()->setSignInAnswer(SocialPlatformTypeQQ, {SocialPlatform::SignInAnswer::NoAnswer, {}, ""});
    finger.tap(page->qqButton());
    EXPECT_TRUE(ZUVLogin::shareInstance()->isLogining);
    // Drops what was recorded up to here, so the exact comparison below counts only what the
    // closing posts, and a second cancel would fail it.
    notes.clear();
    finger.tap(page->closeBtn());
    settle();
    EXPECT_FALSE(ZUVLogin::shareInstance()->isLogining);
    EXPECT_EQ(notes, std::vector<std::string>{ZUVLoginService::kLoginCancelNotification});
    EXPECT_FALSE(navigation->presentedViewController());

    // A closed page is gone: a later sign-in does not reach it.
    std::weak_ptr<Page> closed = page;
    // The test's own pointer would keep the page alive, so it is dropped and pending work is run
    // before the weak pointer is checked.
    page.reset();
    runUntilIdle();
    EXPECT_TRUE(closed.expired());
}

// Opens the page afresh for each screen and compares frames with values worked out in the table.
// The installed app changes only the row of partner buttons.
TEST_F(LoginControllerTest, TheLayoutFollowsTheScreenAndTheInstalledApps) {
    struct Case {
        const char* name;
        double width, height;
        bool weChat;
        double logoTop, logoWidth, phoneTop, phoneHeight;
    };
    // The phone row's top is the logo's top plus its size plus a gap: 80 + 50 + 30 = 160 on 3.5
    // inches, 175 on 4 inches. Its height is 16/115 of the screen width less 30, so 345 gives 48
    // on 4.7 inches, while the tablet row has a fixed 50.
    const Case cases[] = {
        {"3.5-inch", 320, 480, false, 80, 50, 80 + 50 + 30, 290 * 16.0 / 115},
        {"4-inch", 320, 568, false, 80, 50, 80 + 50 + 45, 290 * 16.0 / 115},
        {"4.7-inch", 375, 667, true, 90, 105, 90 + 105 + 50, 345 * 16.0 / 115},
        {"tablet", 768, 1024, false, 90, 105, 90 + 105 + 50, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Screen size and installed app are set before the page is opened, since the layout
        // depends on both.
        useScreen(c.width, c.height);
        SocialPlatform::shared()->setWXAppInstalled(c.weChat);
        auto page = openSignInPage();
        ASSERT_TRUE(page);
        // Forces the pending layout; the frames read below would otherwise not be settled.
        page->view()->layoutIfNeeded();
        CGRect logo = page->logoView()->frame();
        EXPECT_NEAR(logo.origin.y, c.logoTop, 1e-6);
        EXPECT_NEAR(logo.size.width, c.logoWidth, 1e-6);
        EXPECT_NEAR(CGRectGetMidX(logo), c.width / 2, 1e-6);
        CGRect phone = page->phoneFatherView()->frame();
        EXPECT_NEAR(phone.origin.y, c.phoneTop, 1e-6);
        EXPECT_NEAR(phone.size.height, c.phoneHeight, 1e-6);
        EXPECT_EQ(page->passwordFatherView()->frame().size.height, phone.size.height);

        CGRect qq = page->qqButton()->frame();
        CGRect weibo = page->weiboButton()->frame();
        EXPECT_EQ(page->wechatLoginView()->isHidden(), !c.weChat);
        if (c.weChat) {
            EXPECT_NEAR(CGRectGetMidX(qq), c.width / 2, 1e-6) << "QQ in the middle";
            CGRect weChat = page->wechatLoginView()->frame();
            // The gap on the left of QQ equals the one on its right, so with QQ centred the three
            // buttons are evenly spread.
            EXPECT_NEAR(qq.origin.x - CGRectGetMaxX(weChat), weibo.origin.x - CGRectGetMaxX(qq), 1e-6);
        } else {
            // Both margins and the gap are (width - 120) / 3: 66.67 on 320.
            double margin = (c.width - 120) / 3;
            // On the tablet the same rule gives (768 - 120) / 3 = 216 for each margin and for the
            // gap.
            EXPECT_NEAR(qq.origin.x, margin, 1e-6);
            EXPECT_NEAR(weibo.origin.x - CGRectGetMaxX(qq), margin, 1e-6);
            EXPECT_NEAR(c.width - CGRectGetMaxX(weibo), margin, 1e-6);
        }
        // Everything lies on the screen, the buttons below the links.
        EXPECT_LE(CGRectGetMaxY(weibo), c.height);
        EXPECT_LE(CGRectGetMaxY(page->registerBtn()->frame()), page->qqButton()->frame().origin.y);
        // Removes the page without animation, so the next row opens a new one at its own screen
        // size.
        navigation->dismissViewControllerAnimated(false);
    }
}

// Two navigation controllers are in play: the page's own, which must receive both screens, and the
// main one beneath, which must not change.
TEST_F(LoginControllerTest, RecoveryAndRegistrationArePushedOnThePagesOwnNavigationController) {
    auto page = openSignInPage();
    ASSERT_TRUE(page);
    auto pageNavigation = page->navigationController();
    ASSERT_TRUE(pageNavigation);
    finger.tap(page->forgetPasswordBtn());
    settle();
    auto recovery = std::dynamic_pointer_cast<ZUVFirstFindPasswordController>(pageNavigation->topViewController());
    ASSERT_TRUE(recovery);
    EXPECT_FALSE(recovery->isBindPhone);
    // The sign-in page and the recovery step; a push onto any other controller would leave one.
    EXPECT_EQ(pageNavigation->viewControllers().size(), 2u);
    // Popped without animation, so the sign-in page is on top again for the next tap.
    pageNavigation->popViewControllerAnimated(false);

    finger.tap(page->registerBtn());
    settle();
    auto registration = std::dynamic_pointer_cast<ZUVRegisterViewController>(pageNavigation->topViewController());
    ASSERT_TRUE(registration);
    EXPECT_EQ(registration->storyboardIdentifier(), "registerVC");
    EXPECT_FALSE(pageNavigation->isNavigationBarHidden()) << "registration shows the bar";
    EXPECT_EQ(registration->title(), "注册");
    // The main controller still holds its single page, so the registration screen did not land
    // there.
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

}  // namespace
