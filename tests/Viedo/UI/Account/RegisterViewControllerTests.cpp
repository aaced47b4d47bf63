// Registration: what each field keeps while typing and how the create
// button follows the password, the code request and its count-down on the
// virtual clock, the create checks, the replies with their error codes and
// analytics, the sign-in afterwards, leaving and the agreement page.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "App/Web/ZUVWebViewController.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "Digest.h"
#include "ScriptedWeb.h"
#include "Settings.h"
#include "SignInScreensTestFixture.h"

namespace {

using Registration = ZUVRegisterViewController;

// Registration can be reached in two ways, and the screen behaves differently in each. Pushed on
// the main navigation controller it stays open after the sign-in, and going back counts as a
// cancel. Opened from the presented sign-in page it closes together with that page, and going back
// only returns to it.
class RegisterViewControllerTest : public SignInScreensTestFixture {
protected:
    // Registration pushed on the app's main navigation controller, as the
    // pop-up does without the recording screens.
    std::shared_ptr<Registration> openOnMainNavigation() {
        // Pushed without animation and laid out at once, so that frames can be measured and
        // buttons tapped straight away.
        auto screen = Registration::create();
        navigation->pushViewController(screen, false);
        window->layoutIfNeeded();
        return screen;
    }

    // Registration pushed from the sign-in page.
    std::shared_ptr<Registration> openFromSignInPage() {
        auto page = openSignInPage();
        if (!page) return nullptr;
        // Goes through the real button. If the tap did not open registration, the cast below gives
        // null, which the callers check before they use the screen.
        finger.tap(page->registerBtn());
        settle();
        return std::dynamic_pointer_cast<Registration>(page->navigationController()->topViewController());
    }

    static bool titleColorIs(const std::shared_ptr<UIButton>& button, uint32_t color) {
        return button->titleColorForState(UIControlStateNormal)->isEqual(*UIColor_Extend::colorWithRGBHex(color));
    }

    // Fills the three fields by typing.
    void fill(const std::shared_ptr<Registration>& screen, const std::string& phone, const std::string& code,
              const std::string& password) {
        // Typing sends the text through each field's own checks and updates the create button, as
        // it does for a user.
        typeInto(screen->phoneTextFiled(), phone);
        typeInto(screen->verifyCodeTextFiled(), code);
        typeInto(screen->passwordTextField(), password);
    }

    // The custom dimensions of each "e1003" record, oldest first.
    std::vector<std::pair<std::string, Json>> registerEvents() {
        // Each pair holds the event's value and its dimensions. The value is the new account's uid
        // after a success and "0" after a failure.
        std::vector<std::pair<std::string, Json>> events;
        for (const auto& query : eventQueries(Registration::kRegisterEvent))
            events.emplace_back(queryValue(query, "v"), Json::parse(queryValue(query, "custom_dim")));
        return events;
    }
};

// First the filter of each field, then the two rules for the create button, which depend on
// whether the phone and code fields are empty.
TEST_F(RegisterViewControllerTest, FieldsKeepToTheirPatternsAndTheCreateButtonFollowsThePassword) {
    auto screen = openOnMainNavigation();
    EXPECT_EQ(screen->title(), "注册");
    EXPECT_EQ(screen->phoneTextFiled()->keyboardType(), UIKeyboardTypeNumberPad);
    // Phone row height (375 - 30) x 16 / 125 on a phone.
    EXPECT_NEAR(screen->phoneFatherView()->frame().size.height, 345 * 16.0 / 125, 1e-6);

    struct Case {
        std::shared_ptr<UITextField> field;
        std::string typed;
        std::string kept;
    };
    // The input is judged one character at a time. In "12a345" only the a is refused, 3 and 4
    // still get in, and 5 would be a fifth digit, which leaves "1234". A phone number has to begin
    // with 1, so a lone 9 is refused, and it ends at eleven digits.
    const Case cases[] = {
        {screen->phoneTextFiled(), "9", ""},
        {screen->phoneTextFiled(), "139123456789", "13912345678"},
        {screen->verifyCodeTextFiled(), "12a345", "1234"},
        {screen->passwordTextField(), "      ", ""},  // spaces are no word characters
        {screen->passwordTextField(), "abcdefghijklmnopq", "abcdefghijklmnop"},  // the 17th goes
        {screen->passwordTextField(), "密码_Ab1", "密码_Ab1"},  // word characters of any script
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Several cases share a field, so what the previous one kept has to go first.
        c.field->setText("");
        typeInto(c.field, c.typed);
        EXPECT_EQ(c.field->text(), c.kept);
    }

    // With the phone and code empty, a password change leaves the button.
    screen->phoneTextFiled()->setText("");
    screen->verifyCodeTextFiled()->setText("");
    screen->passwordTextField()->setText("");
    typeInto(screen->passwordTextField(), "a");
    // Removes the only character, so the password has changed twice and is empty again, yet the
    // button is still active.
    Finger::deleteBackward();
    EXPECT_TRUE(screen->createAccountBtn()->isUserInteractionEnabled());
    EXPECT_TRUE(titleColorIs(screen->createAccountBtn(), Registration::kActiveColor));

    // Otherwise it takes taps, in red, exactly while there is a password.
    typeInto(screen->phoneTextFiled(), "1");
    // With a digit in the phone field the other rule holds. Typing one character and deleting it
    // leads to an empty password by way of a change, which is what updates the button.
    typeInto(screen->passwordTextField(), "x");
    Finger::deleteBackward();
    EXPECT_FALSE(screen->createAccountBtn()->isUserInteractionEnabled());
    EXPECT_TRUE(titleColorIs(screen->createAccountBtn(), Registration::kInactiveColor));
    // The password field still has the focus, so this goes into it. One character is enough for
    // the button; the length is checked when it is tapped.
    Finger::type("y");
    EXPECT_TRUE(screen->createAccountBtn()->isUserInteractionEnabled());
    EXPECT_TRUE(titleColorIs(screen->createAccountBtn(), Registration::kActiveColor));
}

// Follows one count-down from start to end on the virtual clock while its request is refused, then
// a second one whose request never reaches the server.
TEST_F(RegisterViewControllerTest, ACodeRequestCountsDownSixtySecondsWhateverItsReply) {
    auto screen = openOnMainNavigation();
    auto button = screen->verifyCodeBtn();
    typeInto(screen->phoneTextFiled(), "1391234567");
    finger.tap(button);
    EXPECT_EQ(toast(), Registration::kInvalidPhoneToast) << "ten digits";
    EXPECT_TRUE(button->isUserInteractionEnabled());
    // A number that fails the check starts neither a request nor a count-down, so the user can
    // correct it and tap again at once.
    EXPECT_FALSE(screen->verifyTimer());

    auto refused = StubbedReply::json({{"errcode", Registration::kErrcodeTooFrequent}});
    // Late enough to look at the screen between the tap and the refusal, yet before the first tick
    // at one second.
    refused.delay = 0.5;
    answer(Registration::kSendCodeKey, refused);
    // The phone field still has the focus after the tap, so this adds the eleventh digit and makes
    // the number valid.
    Finger::type("8");
    typeInto(screen->verifyCodeTextFiled(), "99");
    finger.tap(button);
    EXPECT_FALSE(button->isUserInteractionEnabled());
    EXPECT_EQ(screen->verifyCodeTextFiled()->text(), "") << "the code field is cleared";
    // The count is set by the tap itself; the title changes only with the first tick, when 59 is
    // left.
    EXPECT_EQ(screen->downCount(), 60);

    advance(1);
    EXPECT_EQ(button->currentTitle(), "请59秒后重试");
    EXPECT_TRUE(titleColorIs(button, Registration::kInactiveColor));
    EXPECT_EQ(toast(), Registration::kTooFrequentToast);
    auto bodies = bodiesSentTo(Registration::kSendCodeKey);
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0]["phone"], "13912345678");
    EXPECT_EQ(bodies[0]["type"], 1);
    auto events = registerEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, "0");
    // s0009 carries the server's error code, here the one for asking too often.
    EXPECT_EQ(events[0].second, Json({{"s0007", "0"}, {"s0009", -11}}));

    // 1 s and 58 s make 59, so one second is left. The next one brings the count to 0 and frees
    // the button.
    advance(58);
    EXPECT_EQ(button->currentTitle(), "请1秒后重试") << "the refusal did not stop it";
    EXPECT_FALSE(button->isUserInteractionEnabled());
    advance(1);
    EXPECT_EQ(button->currentTitle(), Registration::kCodeAgainTitle);
    EXPECT_TRUE(titleColorIs(button, Registration::kActiveColor));
    EXPECT_TRUE(button->isUserInteractionEnabled());
    EXPECT_FALSE(screen->verifyTimer());
    // A timer that went on would have changed the title again by now.
    advance(3);
    EXPECT_EQ(button->currentTitle(), Registration::kCodeAgainTitle) << "the timer ended";

    // Another request starts another count-down; a transport failure is
    // counted with errcode 0.
    answer(Registration::kSendCodeKey, StubbedReply::failure(URLErrorKind::CannotConnectToHost));
    finger.tap(button);
    advance(1);
    EXPECT_EQ(button->currentTitle(), "请59秒后重试");
    ASSERT_FALSE(registerEvents().empty());
    // There is no server code when the connection fails, and the dimension is sent as 0, not left
    // out.
    EXPECT_EQ(registerEvents().back().second, Json({{"s0007", "0"}, {"s0009", 0}}));
    EXPECT_EQ(bodiesSentTo(Registration::kSendCodeKey).size(), 2u);

    // Its end lets the timer go, and with it the screen.
    std::weak_ptr<Registration> weakScreen = screen;
    navigation->popViewControllerAnimated(false);
    // The test's own references have to go as well, or they would keep the screen alive whatever
    // the timer does.
    screen.reset();
    button.reset();
    // With the second already passed this makes 60, the end of the second count-down.
    advance(59);
    EXPECT_TRUE(weakScreen.expired());
}

// Each case breaks one rule only, so the toast shows which check stopped the registration. None of
// them may show the HUD or send a request.
TEST_F(RegisterViewControllerTest, CreateChecksThePhoneLengthAndThePassword) {
    struct Case {
        const char* phone;
        const char* password;
        const char* toast;
    };
    const Case cases[] = {
        {"1391234567", "secret1", Registration::kPhoneFormatToast},
        {"13912345678", "", Registration::kPasswordEmptyToast},
        {"13912345678", "abcde", Registration::kPasswordShortToast},
    };
    auto screen = openOnMainNavigation();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.toast);
        screen->phoneTextFiled()->setText(c.phone);
        screen->passwordTextField()->setText(c.password);
        // Called directly, since the button takes no taps while a phone number is there and the
        // password is empty, as in the second case.
        screen->createAccountButton();
        EXPECT_EQ(toast(), c.toast);
        EXPECT_FALSE(loadingShown());
    }
    EXPECT_TRUE(bodiesSentTo(Registration::kRegisterKey).empty());
}

// Sends the same form again for each error code and for a failed connection. Each time the HUD
// must go, the matching toast must show and one failure must be counted.
TEST_F(RegisterViewControllerTest, RefusalsAndFailuresAreToldAndCounted) {
    struct Case {
        StubbedReply reply;
        std::string toast;
        int64_t counted;
    };
    // The code -3 stands for those without a text of their own: no toast is shown, but it is still
    // counted. A failed connection has its own toast and is counted as 0.
    const Case cases[] = {
        {StubbedReply::json({{"errcode", -11}}), Registration::kTooFrequentToast, -11},
        {StubbedReply::json({{"errcode", -6}}), Registration::kWrongCodeToast, -6},
        {StubbedReply::json({{"errcode", -10}}), Registration::kPhoneTakenToast, -10},
        {StubbedReply::json({{"errcode", -3}}), "", -3},
        {StubbedReply::failure(URLErrorKind::CannotConnectToHost), Registration::kServerFailedToast, 0},
    };
    auto screen = openOnMainNavigation();
    // The code is left empty to show that the screen does not check it; that is left to the
    // server.
    fill(screen, "13912345678", "", "secret1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.counted);
        // A toast left over from the previous case would hide that the code -3 shows none.
        ToastHUD::dismiss();
        auto reply = c.reply;
        reply.delay = 0.5;
        answer(Registration::kRegisterKey, reply);
        finger.tap(screen->createAccountBtn());
        EXPECT_TRUE(loadingShown());
        EXPECT_EQ(ZUVProgressHUD::createHud()->title(), Registration::kRegisteringStatus);
        // Just past the reply's 0.5 s, so the HUD seen after the tap must be gone now.
        advance(0.6);
        ASSERT_FALSE(registerEvents().empty());
        EXPECT_FALSE(loadingShown());
        EXPECT_EQ(toast(), c.toast);
        EXPECT_EQ(registerEvents().back(), std::make_pair(std::string("0"), Json({{"s0007", "0"}, {"s0009", c.counted}})));
    }
    // The empty code went as it stands; the password only as its digest.
    Json sent = bodiesSentTo(Registration::kRegisterKey).back();
    EXPECT_EQ(sent["phone"], "13912345678");
    EXPECT_EQ(sent["pwd"], Digest::md5Hex("secret1"));
    EXPECT_EQ(sent["code"], "");
    // A registration that failed must not go on to the sign-in that follows a successful one.
    EXPECT_TRUE(bodiesSentTo("LoginByPhone").empty());
    EXPECT_FALSE(ZUVLoginToken::getLoginState());
}

TEST_F(RegisterViewControllerTest, ANewAccountSignsInAndClosesTheSignInScreens) {
    answer(Registration::kRegisterKey, StubbedReply::json({{"errcode", 0}, {"data", {{"uid", 9001}}}}));
    answer("LoginByPhone",
           StubbedReply::json(AppConfigTest::configReply({{"uid", 9001}, {"token", "tok-9001"}, {"nick", "新用户"}})));
    auto screen = openFromSignInPage();
    ASSERT_TRUE(screen);
    fill(screen, "13912345678", "2468", "secret1");
    finger.tap(screen->createAccountBtn());
    runUntilIdle();
    settle();

    auto events = registerEvents();
    ASSERT_EQ(events.size(), 1u);
    // After a success the value is the new uid and there is no s0009, as there is no error to
    // report.
    EXPECT_EQ(events[0], std::make_pair(std::string("9001"), Json({{"s0007", "0"}})));
    // The sign-in after registration uses the phone and password already typed, so the user does
    // not enter them again.
    Json signIn = bodiesSentTo("LoginByPhone").back();
    EXPECT_EQ(signIn["phone"], "13912345678");
    EXPECT_EQ(signIn["pwd"], Digest::md5Hex("secret1"));
    EXPECT_EQ(ZUVLoginToken::getToken(), "tok-9001");
    EXPECT_EQ(toast(), Registration::kSignedInToast);
    EXPECT_FALSE(loadingShown());
    EXPECT_FALSE(navigation->presentedViewController()) << "the sign-in page and registration closed";
    // The screens close because the sign-in succeeded, and that must not be reported as the user
    // giving up.
    EXPECT_EQ(std::count(notes.begin(), notes.end(), ZUVLoginService::kLoginCancelNotification), 0);
}

TEST_F(RegisterViewControllerTest, OnTheMainNavigationItStaysAndLeavingItCancels) {
    answer(Registration::kRegisterKey, StubbedReply::json({{"errcode", 0}, {"data", {{"uid", 9002}}}}));
    answer("LoginByPhone", StubbedReply::json(AppConfigTest::configReply({{"uid", 9002}, {"token", "tok-9002"}})));
    auto screen = openOnMainNavigation();
    fill(screen, "13912345678", "2468", "secret1");
    finger.tap(screen->createAccountBtn());
    runUntilIdle();
    settle();
    EXPECT_TRUE(ZUVLoginToken::getLoginState());
    EXPECT_EQ(navigation->topViewController(), screen) << "the main navigation controller is not presented";

    // Drops what the registration and sign-in posted, so that only the effect of leaving is seen.
    notes.clear();
    screen->backAction();
    settle();
    EXPECT_EQ(navigation->topViewController(), root);
    // The cancel goes out although an account is signed in by now: on this path it depends on
    // leaving the screen, not on the login state.
    EXPECT_EQ(notes, std::vector<std::string>{ZUVLoginService::kLoginCancelNotification});

    // Back to the sign-in page: no cancel.
    auto fromPage = openFromSignInPage();
    ASSERT_TRUE(fromPage);
    notes.clear();
    fromPage->backAction();
    settle();
    auto page = presentedSignInPage();
    ASSERT_TRUE(page);
    // Only registration was popped; the sign-in page is still presented and the user can go on
    // there, so nothing has been cancelled.
    EXPECT_EQ(page->navigationController()->topViewController(), page);
    EXPECT_TRUE(notes.empty());
}

// The page's address is put together from the web site setting and a fixed path, and a scripted
// page answers for it, so no network is needed.
TEST_F(RegisterViewControllerTest, TheAgreementOpensInTheWebPage) {
    auto web = ScriptedWeb::install();
    web->addPage("https://www.quavel.test/static/zi_rerirez.html", ScriptedPage::titled("用户协议"));
    setSetting(SettingsKey::webSiteBase, "https://www.quavel.test");
    auto screen = openOnMainNavigation();
    auto title = screen->registProtocolBtn()->currentAttributedTitle();
    ASSERT_TRUE(title);
    EXPECT_EQ(title->string(), Registration::kProtocolTitle);
    finger.tap(screen->registProtocolBtn());
    settle();
    // The agreement is pushed on the controller that holds registration, so going back returns to
    // the form.
    auto page = std::dynamic_pointer_cast<ZUVWebViewController>(navigation->topViewController());
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->url());
    EXPECT_EQ(page->url()->absoluteString(), "https://www.quavel.test/static/zi_rerirez.html");
    EXPECT_EQ(page->title(), Registration::kProtocolPageTitle);
}

}  // namespace
