// Account binding: the page's four rows and their looks for each bound
// state, social binding through the social stand-in (refusal, success,
// transport failure, the platform's own failure and cancel, the processing
// HUD on return), and phone
// binding through the two phone screens with its pop target.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AccountPageTestFixture.h"
#include "ApplicationState.h"
#include "Digest.h"
#include "NSNotificationCenter.h"
#include "SocialPlatform.h"
#include "UI/Account/ZUVAccountBoundManager.h"
#include "UI/Account/ZUVBoundAccountCell.h"
#include "UI/Account/ZUVBoundAccountController.h"
#include "UI/FindPassword/ZUVFirstFindPasswordController.h"
#include "UI/FindPassword/ZUVSecondFindPasswordController.h"

namespace {

using BindingPage = ZUVBoundAccountController;
using Cell = ZUVBoundAccountCell;

// Runs the account binding page inside the signed-in navigation stack and follows a binding from
// the tap on a row to the request, the toast, the recorded event and the row's new look. A social
// binding first asks the shared social platform, whose answer a test sets beforehand, and then
// sends the user id it got to the server. A phone binding goes through two further screens instead
// and ends by popping back. Answers have to be in place before the tap, and `runUntilIdle` has to
// run before results are checked.
class BoundAccountTest : public AccountPageTestFixture {
protected:
    void TearDown() override {
        // The platform object is shared, so an answer left behind would decide the sign-in of a
        // later test.
        SocialPlatform::shared()->clearSignInAnswers();
        AccountPageTestFixture::TearDown();
    }

    // The page reads the bound states of `myself`, so a test fills `boundList` before calling
    // this.
    std::shared_ptr<BindingPage> openPage() {
        auto page = BindingPage::create();
        push(page);
        runUntilIdle();
        return page;
    }

    // Gives null when the table has no such cell or it is of another type. Fetch the row anew
    // after a reload, since the table may then show a different cell at that index.
    static std::shared_ptr<Cell> row(const std::shared_ptr<BindingPage>& page, int64_t index) {
        return std::dynamic_pointer_cast<Cell>(
            page->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(index, 0)));
    }

    // "e3044" records, oldest first: value and custom dimensions.
    std::vector<std::pair<std::string, Json>> bindEvents() {
        // The value is "1" for a binding that succeeded and "0" for one that was refused. The
        // dimensions then hold the binding type under `s0007` or the error code under `s0009`.
        std::vector<std::pair<std::string, Json>> events;
        for (const auto& query : eventQueries(ZUVAccountBoundManager::kBindEvent))
            events.emplace_back(queryValue(query, "v"), Json::parse(queryValue(query, "custom_dim")));
        return events;
    }

    // The uid given here is what the server request later carries as `bindId`.
    void authorise(int64_t platform, const std::string& uid) {
        SocialPlatform::SignInAnswer answer;
        answer.kind = SocialPlatform::SignInAnswer::Authorised;
        answer.user.uid = uid;
        SocialPlatform::shared()->setSignInAnswer(platform, answer);
    }
};

TEST_F(BoundAccountTest, FourRowsInTheirOrderWithTheLookOfEachState) {
    // The list mixes a number, a boolean and a zero and leaves out `weibo`, so one page covers
    // every form a state can take. Its order also differs from that of the rows, which shows that
    // the page sets the order itself.
    myself->boundList = {{"weixin", 1}, {"phone", true}, {"qq", 0}};
    auto page = openPage();
    ASSERT_EQ(page->tableView()->numberOfRowsInSection(0), 4);
    const char* titles[] = {"绑定手机号", "绑定微信", "绑定QQ", "绑定微博"};
    for (int64_t i = 0; i < 4; ++i) EXPECT_EQ(row(page, i)->titleLabel()->text(), titles[i]);

    // The phone is bound but its number unknown: "已绑定", disabled.
    auto phone = row(page, 0);
    EXPECT_FALSE(phone->bindButton()->isHidden());
    EXPECT_EQ(phone->bindButton()->currentTitle(), Cell::kBoundTitle);
    EXPECT_FALSE(phone->bindButton()->isEnabled());
    EXPECT_TRUE(row(page, 1)->status());
    // A missing key and a false value are unbound: a red "绑定".
    for (int64_t i : {2, 3}) {
        auto unbound = row(page, i);
        EXPECT_EQ(unbound->bindButton()->currentTitle(), Cell::kBindTitle);
        EXPECT_TRUE(unbound->bindButton()->isEnabled());
    }
    EXPECT_TRUE(row(page, 0)->bottomLine()->isHidden());
    EXPECT_FALSE(row(page, 3)->bottomLine()->isHidden()) << "the last row shows its bottom line";

    // With the number known, the row shows it instead of a button.
    myself->phone = "13912345678";
    // Called by hand because the page is already on screen; appearing is what makes it read the
    // user again.
    page->viewDidAppear(false);
    phone = row(page, 0);
    EXPECT_TRUE(phone->bindButton()->isHidden());
    EXPECT_FALSE(phone->phoneLabel()->isHidden());
    EXPECT_EQ(phone->phoneLabel()->text(), "13912345678");
    // The reloaded rows come from reused cells: each is measured anew, so
    // the number and the whole title show.
    window->layoutIfNeeded();
    EXPECT_GT(phone->phoneLabel()->frame().size.width, 0);
    EXPECT_EQ(phone->titleLabel()->frame().size.width, phone->titleLabel()->intrinsicContentSize().width);
}

TEST_F(BoundAccountTest, ASocialBindingIsRefusedThenSucceedsAndTheRowsFollowTheReply) {
    myself->boundList = Json::object();
    authorise(SocialPlatformTypeWechat, "wx-77");
    // Error -30 has a message of its own on the page, and the server's `errmsg` is not what the
    // toast shows.
    answer(ZUVAccountBoundManager::kBindKey, StubbedReply::json({{"errcode", -30}, {"errmsg", "taken"}}));
    auto page = openPage();
    finger.tap(row(page, 1)->bindButton());
    runUntilIdle();
    EXPECT_EQ(toast(), "绑定失败，该微信账号已经被其他账号绑定");
    auto sent = bodiesSentTo(ZUVAccountBoundManager::kBindKey);
    ASSERT_EQ(sent.size(), 1u);
    // The request has its own numbering for binding types: 2 stands for WeChat here, and the phone
    // test below sends 0.
    EXPECT_EQ(sent[0]["type"], 2);
    EXPECT_EQ(sent[0]["bindId"], "wx-77");
    EXPECT_EQ(sent[0]["myuid"], kUid);
    EXPECT_EQ(sent[0]["token"], kToken);
    // The verification code belongs to phone bindings, so a social one must leave the key out
    // altogether.
    EXPECT_FALSE(sent[0].contains("yzm"));
    ASSERT_EQ(bindEvents().size(), 1u);
    // A refusal is counted with value "0" and the server's error code.
    EXPECT_EQ(bindEvents()[0], std::make_pair(std::string("0"), Json({{"s0009", -30}})));

    // Replaces the server's answer for the same key. The WeChat sign-in answer set above is still
    // in force, so the second tap needs no new one.
    answer(ZUVAccountBoundManager::kBindKey,
           StubbedReply::json({{"errcode", 0}, {"data", {{"weixin", 1}, {"phone", 0}, {"qq", 0}, {"weibo", 0}}}}));
    finger.tap(row(page, 1)->bindButton());
    runUntilIdle();
    // The reply's `data` becomes the user's bound list, and the rows are drawn from that list, so
    // the page needs no reopening.
    EXPECT_EQ(myself->boundList["weixin"], 1);
    EXPECT_EQ(row(page, 1)->bindButton()->currentTitle(), Cell::kBoundTitle) << "refreshed at once";
    EXPECT_FALSE(loadingShown());
    ASSERT_EQ(bindEvents().size(), 2u);
    EXPECT_EQ(bindEvents()[1], std::make_pair(std::string("1"), Json({{"s0007", 2}})));

    // Without a reply nothing is known of who holds the account, and
    // nothing is counted.
    authorise(SocialPlatformTypeQQ, "qq-1");
    answer(ZUVAccountBoundManager::kBindKey, StubbedReply::failure(URLErrorKind::CannotConnectToHost));
    finger.tap(row(page, 2)->bindButton());
    runUntilIdle();
    EXPECT_EQ(toast(), BindingPage::kRequestFailedToast);
    EXPECT_FALSE(loadingShown());
    // Still the two events from WeChat: one refusal and one success.
    EXPECT_EQ(bindEvents().size(), 2u);
    EXPECT_EQ(row(page, 2)->bindButton()->currentTitle(), Cell::kBindTitle);
}

TEST_F(BoundAccountTest, ACancelledSocialBindingSendsNothingAndLeavesTheRowUnbound) {
    myself->boundList = Json::object();
    SocialPlatform::SignInAnswer cancelled;
    cancelled.kind = SocialPlatform::SignInAnswer::Cancelled;
    SocialPlatform::shared()->setSignInAnswer(SocialPlatformTypeQQ, cancelled);
    auto page = openPage();
    auto manager = ZUVAccountBoundManager::defaultManager();
    finger.tap(row(page, 2)->bindButton());
    runUntilIdle();
    // The platform was asked once, and for QQ. The cancel therefore came from its answer, not from
    // a tap that did nothing.
    EXPECT_EQ(SocialPlatform::shared()->signInRequests(), std::vector<int64_t>{998});
    EXPECT_EQ(toast(), "取消绑定");
    // The flag is set while the platform is being asked, and the page looks at it on returning to
    // the foreground. A cancel has to clear it, or the HUD would come up with no answer left to
    // take it down.
    EXPECT_FALSE(manager->isBinding) << "a later return to the foreground shows no HUD";
    NSNotificationCenter::defaultCenter()->postNotificationName(UIApplicationWillEnterForegroundNotification, nullptr);
    EXPECT_FALSE(loadingShown());
    EXPECT_TRUE(bodiesSentTo(ZUVAccountBoundManager::kBindKey).empty());
    EXPECT_TRUE(bindEvents().empty());
    // A cancelled sign-in must not leave a user tied to the platform either.
    EXPECT_TRUE(SocialPlatform::shared()->associatedUsers().empty());
    EXPECT_EQ(row(page, 2)->bindButton()->currentTitle(), Cell::kBindTitle);
}

TEST_F(BoundAccountTest, ThePlatformsOwnFailureAndTheReturnToTheForeground) {
    SocialPlatform::SignInAnswer failed;
    failed.kind = SocialPlatform::SignInAnswer::Failed;
    SocialPlatform::shared()->setSignInAnswer(SocialPlatformTypeSinaWeibo, failed);
    auto page = openPage();
    auto manager = ZUVAccountBoundManager::defaultManager();
    // The bind button's call, without running the loop: the platform has not
    // answered yet when the app comes back to the foreground.
    page->boundAccountCell(row(page, 3));
    // The flag is set within the call itself, before the loop has delivered any answer.
    EXPECT_TRUE(manager->isBinding);
    NSNotificationCenter::defaultCenter()->postNotificationName(UIApplicationWillEnterForegroundNotification, nullptr);
    EXPECT_TRUE(loadingShown());
    EXPECT_EQ(ZUVProgressHUD::createHud()->title(), BindingPage::kProcessingStatus);
    // The notification clears the flag, not the answer, which is still waiting in the loop. One
    // binding thus raises the HUD at most once.
    EXPECT_FALSE(manager->isBinding);
    // Now the platform's failure arrives. It must still be handled although the flag is already
    // cleared: it shows the toast and takes the HUD down.
    runUntilIdle();
    EXPECT_EQ(toast(), "微博绑定失败");
    EXPECT_FALSE(loadingShown());
    // A failure on the platform's side ends the binding before the server is involved, so there is
    // neither a request nor an event.
    EXPECT_TRUE(bodiesSentTo(ZUVAccountBoundManager::kBindKey).empty());
    EXPECT_TRUE(bindEvents().empty());

    // Without a binding under way the foreground shows nothing.
    NSNotificationCenter::defaultCenter()->postNotificationName(UIApplicationWillEnterForegroundNotification, nullptr);
    EXPECT_FALSE(loadingShown());
}

TEST_F(BoundAccountTest, APhoneBindingReturnsToTheBindingPage) {
    myself->boundList = Json::object();
    // Set before the phone screens open, because the code request has already been sent by the
    // time the second screen is checked.
    answer(ZUVSecondFindPasswordController::kSendCodeKey, StubbedReply::json({{"errcode", 0}, {"data", Json::object()}}));
    auto page = openPage();
    finger.tap(row(page, 0)->bindButton());
    finishSlide();
    // The phone row leads to the first password-recovery screen, which serves binding too and is
    // told apart by its title.
    auto first = std::dynamic_pointer_cast<ZUVFirstFindPasswordController>(top());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->title(), ZUVFirstFindPasswordController::kBindPhoneTitle);
    first->phoneTextFiled()->setText("13912340000");
    first->nextBtnAction();
    finishSlide();
    auto second = std::dynamic_pointer_cast<ZUVSecondFindPasswordController>(top());
    ASSERT_TRUE(second);
    // The first screen has to pass the binding mode on; the second one chooses the code type and
    // its way back by it.
    EXPECT_TRUE(second->isBindPhone);
    EXPECT_EQ(bodiesSentTo(ZUVSecondFindPasswordController::kSendCodeKey).back()["type"],
              ZUVSecondFindPasswordController::kCodeTypeBindPhone);

    second->verifyCodeTextField()->setText("2468");
    second->changePassword()->setText("pass1");
    second->ensureNewPassword()->setText("pass1");
    // Only a wrong code is told apart among refusals; no reply at all
    // says only that the request failed.
    struct Case {
        StubbedReply reply;
        const char* toast;
    };
    // Error -6 is the wrong code, while -10 stands for the other refusals. An `errcode` of 0 does
    // not count as success by itself: without an object in `data` it is treated as a refusal. The
    // last case has no reply at all.
    const Case cases[] = {
        {StubbedReply::json({{"errcode", -6}}), ZUVSecondFindPasswordController::kWrongBindCodeToast},
        {StubbedReply::json({{"errcode", -10}}), ZUVSecondFindPasswordController::kPhoneBoundElsewhereToast},
        {StubbedReply::json({{"errcode", 0}, {"data", "not a list"}}),
         ZUVSecondFindPasswordController::kPhoneBoundElsewhereToast},
        {StubbedReply::failure(URLErrorKind::TimedOut), ZUVSecondFindPasswordController::kRequestFailedToast},
    };
    // All cases run on the same screen, which is possible because a failure leaves it on top with
    // its fields filled in.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toast);
        answer(ZUVAccountBoundManager::kBindKey, c.reply);
        second->finishBtnAction();
        runUntilIdle();
        EXPECT_EQ(toast(), c.toast);
        EXPECT_FALSE(loadingShown());
        EXPECT_EQ(top(), second);
    }
    // Four attempts give three events: -6, -10 and the reply with unusable data.
    EXPECT_EQ(bindEvents().size(), 3u) << "refusals counted, the transport failure not";
    Json sent = bodiesSentTo(ZUVAccountBoundManager::kBindKey).back();
    EXPECT_EQ(sent["type"], 0);
    EXPECT_EQ(sent["bindId"], "13912340000");
    EXPECT_EQ(sent["yzm"], "2468");
    // The password goes out as its MD5 hex text, not as typed.
    EXPECT_EQ(sent["pwd"], Digest::md5Hex("pass1"));
    EXPECT_EQ(sent["token"], kToken);

    answer(ZUVAccountBoundManager::kBindKey,
           StubbedReply::json({{"errcode", 0}, {"data", {{"phone", 1}, {"qq", 0}, {"weixin", 0}, {"weibo", 0}}}}));
    second->finishBtnAction();
    // The order matters: the reply has to arrive first, since it starts the pop, and then the
    // slide has to finish before the page below has appeared and read its rows again.
    runUntilIdle();
    finishSlide();
    // Both phone screens are popped together, so the user does not pass the number entry again on
    // the way back.
    EXPECT_EQ(top(), page) << "back on the binding page, above the opener";
    // The number comes from what was entered, since the reply's `data` holds nothing but bound
    // states.
    EXPECT_EQ(myself->phone, "13912340000");
    EXPECT_EQ(row(page, 0)->phoneLabel()->text(), "13912340000") << "rows read again on showing";
    EXPECT_EQ(bindEvents().back(), std::make_pair(std::string("1"), Json({{"s0007", 0}})));
}

// The stack here is root, opener and the second phone screen, with no binding page to look for.
TEST_F(BoundAccountTest, APhoneBindingWithoutTheBindingPageBelowReturnsToTheRoot) {
    answer(ZUVSecondFindPasswordController::kSendCodeKey, StubbedReply::json({{"errcode", 0}, {"data", Json::object()}}));
    answer(ZUVAccountBoundManager::kBindKey, StubbedReply::json({{"errcode", 0}, {"data", {{"phone", 1}}}}));
    auto second = ZUVSecondFindPasswordController::create();
    // The first screen normally hands over the mode and the number. It is skipped here, so both
    // are set by hand before the push.
    second->isBindPhone = true;
    second->phoneNum = "13912340000";
    push(second);
    second->verifyCodeTextField()->setText("2468");
    second->changePassword()->setText("pass1");
    second->ensureNewPassword()->setText("pass1");
    second->finishBtnAction();
    runUntilIdle();
    finishSlide();
    // With no binding page to stop at, the pop goes past the opener directly beneath and ends at
    // the bottom of the stack.
    EXPECT_EQ(top(), root);
}

}  // namespace
