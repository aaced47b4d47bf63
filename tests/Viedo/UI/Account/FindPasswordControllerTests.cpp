// Password recovery: the phone step with its next button and hand-over, the
// code sent as the second step loads and its count-down, the finish checks
// in order, and what the reset's replies do.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DataCenter/Helpers/UIColor+Extend.h"
#include "Digest.h"
#include "SignInScreensTestFixture.h"
#include "UI/FindPassword/ZUVFirstFindPasswordController.h"
#include "UI/FindPassword/ZUVSecondFindPasswordController.h"

namespace {

using FirstStep = ZUVFirstFindPasswordController;
using SecondStep = ZUVSecondFindPasswordController;

// The fixture reaches each step as a user does: sign-in page, "forgot password", phone number,
// next button. The helpers build on each other and return null when a screen is not reached, so a
// test asserts the result before using it. The second step sends its code request on loading, so
// the reply for `kSendCodeKey` must be set before openSecondStep runs.
class FindPasswordTest : public SignInScreensTestFixture {
protected:
    static bool titleColorIs(const std::shared_ptr<UIButton>& button, uint32_t color) {
        return button->titleColorForState(UIControlStateNormal)->isEqual(*UIColor_Extend::colorWithRGBHex(color));
    }

    // The first step, from the sign-in page's "forgot password".
    std::shared_ptr<FirstStep> openFirstStep() {
        auto page = openSignInPage();
        if (!page) return nullptr;
        finger.tap(page->forgetPasswordBtn());
        settle();
        // The cast gives null when another screen is on top, which turns a failed push into a
        // failed assertion in the test.
        return std::dynamic_pointer_cast<FirstStep>(page->navigationController()->topViewController());
    }

    // The second step for a number, through the first.
    std::shared_ptr<SecondStep> openSecondStep(const std::string& phone = "13912345678") {
        auto first = openFirstStep();
        if (!first) return nullptr;
        // The number passes through the first step's own filter and check. Anything but eleven
        // digits beginning with 1 stays on that step, and the result is then null.
        typeInto(first->phoneTextFiled(), phone);
        finger.tap(first->nextBtn());
        settle();
        return std::dynamic_pointer_cast<SecondStep>(first->navigationController()->topViewController());
    }

    // Sets the texts directly instead of typing them. The tests then call `finishBtnAction`
    // themselves, so the finish button's touch state plays no part in the checks.
    void fill(const std::shared_ptr<SecondStep>& screen, const std::string& code, const std::string& password,
              const std::string& again) {
        screen->verifyCodeTextField()->setText(code);
        screen->changePassword()->setText(password);
        screen->ensureNewPassword()->setText(again);
    }
};

// Walks one field from empty to complete and taps next at each stage. The number is judged at the
// tap, not by the button's state, and only the full number reaches the second step.
TEST_F(FindPasswordTest, TheFirstStepHandsOnlyElevenDigitsOn) {
    answer(SecondStep::kSendCodeKey, StubbedReply::json({{"errcode", 0}, {"data", Json::object()}}));
    auto first = openFirstStep();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->title(), FirstStep::kRecoveryTitle);
    EXPECT_FALSE(first->nextBtn()->isUserInteractionEnabled());

    // A first digit other than 1 is removed, yet the button followed it.
    typeInto(first->phoneTextFiled(), "9");
    EXPECT_EQ(first->phoneTextFiled()->text(), "");
    EXPECT_TRUE(first->nextBtn()->isUserInteractionEnabled());
    EXPECT_TRUE(titleColorIs(first->nextBtn(), FirstStep::kActiveColor));
    finger.tap(first->nextBtn());
    EXPECT_EQ(toast(), FirstStep::kInvalidPhoneToast);

    // Ten digits with a valid first one: only the length is wrong, and the page must stay on top.
    typeInto(first->phoneTextFiled(), "1391234567");
    finger.tap(first->nextBtn());
    EXPECT_EQ(toast(), FirstStep::kInvalidPhoneToast) << "ten digits";
    EXPECT_EQ(first->navigationController()->topViewController(), first);

    // The 8 completes the eleven digits and the 9 would be the twelfth, so the number handed over
    // ends in 8.
    Finger::type("89");
    EXPECT_EQ(first->phoneTextFiled()->text(), "13912345678") << "the twelfth digit goes";
    finger.tap(first->nextBtn());
    settle();
    auto second = std::dynamic_pointer_cast<SecondStep>(first->navigationController()->topViewController());
    ASSERT_TRUE(second);
    EXPECT_EQ(second->phoneNum, "13912345678");
    EXPECT_FALSE(second->isBindPhone);
}

// Compares two ways for a code request to fail. A refusal from the server ends the count-down at
// once and frees the button, while a transport failure shows a toast and lets the count run to its
// end.
TEST_F(FindPasswordTest, TheCodeGoesOutOnLoadAndARefusalEndsTheCountDown) {
    auto refused = StubbedReply::json({{"errcode", SecondStep::kErrcodeTooFrequent}});
    // Late enough to come after the push has settled.
    refused.delay = 2;
    answer(SecondStep::kSendCodeKey, refused);
    auto screen = openSecondStep();
    ASSERT_TRUE(screen);
    auto button = screen->sendVerifyCodeBtn();
    EXPECT_EQ(screen->title(), SecondStep::kTitle);
    EXPECT_EQ(button->currentTitle(), "请59秒后重试") << "the first tick fires at once";
    EXPECT_TRUE(titleColorIs(button, SecondStep::kInactiveColor));
    // The whole body is compared, so an added or missing field fails the test as well as a wrong
    // value.
    auto bodies = bodiesSentTo(SecondStep::kSendCodeKey);
    ASSERT_EQ(bodies.size(), 1u) << "sent without a tap";
    // Nobody is signed in: the data manager's "myuid" is 0.
    EXPECT_EQ(bodies[0], Json({{"phone", "13912345678"}, {"type", SecondStep::kCodeTypeRecovery}, {"myuid", 0}}));

    // The delayed refusal arrives now: the timer is gone and the button has its first title again,
    // not the "send again" one that follows a full count-down.
    advance(2);
    EXPECT_EQ(toast(), SecondStep::kTooFrequentToast);
    EXPECT_EQ(button->currentTitle(), SecondStep::kSendCodeTitle);
    EXPECT_TRUE(titleColorIs(button, SecondStep::kActiveColor));
    EXPECT_TRUE(button->isUserInteractionEnabled());
    EXPECT_FALSE(screen->verifyTimer());

    // A re-send starts another count-down; a transport failure leaves it running.
    answer(SecondStep::kSendCodeKey, StubbedReply::failure(URLErrorKind::CannotConnectToHost));
    // The field is given some text first, so that the empty field after the tap proves the
    // clearing.
    typeInto(screen->verifyCodeTextField(), "12");
    finger.tap(button);
    EXPECT_FALSE(button->isUserInteractionEnabled());
    EXPECT_EQ(screen->verifyCodeTextField()->text(), "") << "the code field is cleared";
    advance(1);
    EXPECT_EQ(toast(), SecondStep::kRequestFailedToast);
    EXPECT_EQ(button->currentTitle(), "请59秒后重试");
    // One second after the tap the title shows 59, so 58 more bring it to 1 and one more ends the
    // count: sixty seconds in all.
    advance(58);
    EXPECT_EQ(button->currentTitle(), "请1秒后重试");
    advance(1);
    EXPECT_EQ(button->currentTitle(), SecondStep::kSendAgainTitle);
    EXPECT_TRUE(button->isUserInteractionEnabled());
    // The counter is back at its full value, ready for another send.
    EXPECT_EQ(screen->downCount(), SecondStep::kCountDownSeconds);
}

TEST_F(FindPasswordTest, FinishChecksRunInOrderAndTheFieldsKeepToTheirPatterns) {
    answer(SecondStep::kSendCodeKey, StubbedReply::json({{"errcode", 0}, {"data", Json::object()}}));
    auto screen = openSecondStep();
    ASSERT_TRUE(screen);
    struct Case {
        const char* code;
        const char* password;
        const char* again;
        const char* toast;
    };
    // Each row satisfies the checks before the one it names. The first lacks code and password and
    // has unequal passwords, yet only the code is reported. "ab" matches its repeat but is too
    // short; "abc" is long enough and fails only the comparison.
    const Case cases[] = {
        {"", "", "x", SecondStep::kCodeEmptyToast},
        {"1234", "", "", SecondStep::kPasswordEmptyToast},
        {"1234", "ab", "ab", SecondStep::kPasswordLengthToast},
        {"1234", "abc", "abd", SecondStep::kPasswordMismatchToast},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.toast);
        fill(screen, c.code, c.password, c.again);
        screen->finishBtnAction();
        EXPECT_EQ(toast(), c.toast);
        EXPECT_FALSE(loadingShown());
    }
    // The refusals end before the request: four attempts have sent nothing.
    EXPECT_TRUE(bodiesSentTo(SecondStep::kChangePasswordKey).empty());

    // Removes the last row's texts, so the limits below apply to typed characters alone.
    fill(screen, "", "", "");
    // The letter is dropped, 3 and 4 fill the field up to four digits, and the 5 finds no room.
    typeInto(screen->verifyCodeTextField(), "12a345");
    EXPECT_EQ(screen->verifyCodeTextField()->text(), "1234");
    // Seventeen letters are typed and sixteen stay, so the "q" is lost.
    typeInto(screen->changePassword(), "abcdefghijklmnopq");
    EXPECT_EQ(screen->changePassword()->text(), "abcdefghijklmnop");
    EXPECT_FALSE(screen->finishBtn()->isUserInteractionEnabled()) << "the second password is empty";
    // One character is enough to make the button touchable, although it neither matches the
    // password nor has its length. Those rules are applied only when finishing.
    typeInto(screen->ensureNewPassword(), "a");
    EXPECT_TRUE(screen->finishBtn()->isUserInteractionEnabled());
    EXPECT_TRUE(titleColorIs(screen->finishBtn(), SecondStep::kActiveColor));
}

TEST_F(FindPasswordTest, TheResetsRepliesAreToldAndASuccessReturnsToTheSignInPage) {
    answer(SecondStep::kSendCodeKey, StubbedReply::json({{"errcode", 0}, {"data", Json::object()}}));
    auto screen = openSecondStep();
    ASSERT_TRUE(screen);
    struct Case {
        StubbedReply reply;
        std::string toast;
    };
    // The two known refusals have toasts of their own, the errcode -3 has none, and a transport
    // failure has the general one. In all four the HUD must go.
    const Case cases[] = {
        {StubbedReply::json({{"errcode", -4}}), SecondStep::kUnknownUserToast},
        {StubbedReply::json({{"errcode", -6}}), SecondStep::kWrongCodeToast},
        {StubbedReply::json({{"errcode", -3}}), ""},
        {StubbedReply::failure(URLErrorKind::CannotConnectToHost), SecondStep::kRequestFailedToast},
    };
    fill(screen, "2468", "abc", "abc");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.toast);
        // The -3 row expects no toast and comes right after one that shows a toast, so the old one
        // is removed before each attempt.
        ToastHUD::dismiss();
        auto reply = c.reply;
        // Half a second leaves time to see the HUD before the reply; the 0.6 seconds below then
        // pass it.
        reply.delay = 0.5;
        answer(SecondStep::kChangePasswordKey, reply);
        screen->finishBtnAction();
        EXPECT_TRUE(loadingShown());
        EXPECT_EQ(ZUVProgressHUD::createHud()->title(), SecondStep::kWaitStatus);
        advance(0.6);
        EXPECT_FALSE(loadingShown());
        EXPECT_EQ(toast(), c.toast);
    }
    // The last of the four bodies is compared in full. The password travels as its MD5 hex digest,
    // never as typed, and the repeat is not sent.
    EXPECT_EQ(bodiesSentTo(SecondStep::kChangePasswordKey).back(),
              Json({{"phone", "13912345678"}, {"pwd", Digest::md5Hex("abc")}, {"code", "2468"}, {"myuid", 0}}));

    // This reply has no delay: `runUntilIdle` delivers it and `settle` lets the screen changes end
    // before the sign-in page is looked up.
    answer(SecondStep::kChangePasswordKey, StubbedReply::json({{"errcode", 0}, {"data", Json::object()}}));
    screen->finishBtnAction();
    runUntilIdle();
    settle();
    EXPECT_EQ(toast(), SecondStep::kResetToast);
    auto page = presentedSignInPage();
    ASSERT_TRUE(page);
    // Both recovery steps are off the stack, with the sign-in page itself on top again.
    EXPECT_EQ(page->navigationController()->topViewController(), page);
    EXPECT_FALSE(ZUVLoginToken::getLoginState()) << "nobody was signed in";
}

}  // namespace
