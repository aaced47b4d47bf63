// The join page against a server on 127.0.0.1: the people grid with one
// person marked, the copies field and stepper, the checks before anything
// is sent (sign-in, gift, person, price x copies against the balance), one
// "RewardUser" with the count, the pop-up "x<copies>" and one notification
// per success, and after a lost reply the server's balance and no
// notification.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../Home/LoopbackPageTest.h"
#include "App/ViedoRegistration.h"
#include "ButtonTitled.h"
#include "Common/Alert/ZUVAlert.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "FindView.h"
#include "Finger.h"
#include "JsonParsing.h"
#include "NSNotificationCenter.h"
#include "ToastHUD.h"
#include "UI/Reward/ZUVGiftView.h"
#include "UI/Reward/ZUVRewardPopView.h"
#include "UI/SnatchTreasure/ZUVRewardObjectCell.h"
#include "UI/SnatchTreasure/ZUVSelectRewardObjectController.h"
#include "UI/Wallet/ZUVCoinBanlaceController.h"
#include "UINavigationController.h"
#include "UIViewController.h"

namespace select_reward_object_tests {

using Page = ZUVSelectRewardObjectController;

constexpr const char* kRewardUserPath = "/qvapi/RewardUser";
constexpr const char* kCoinsPath = "/qvapi/GetUserCoins";
constexpr const char* kPeoplePath = "/qvapi/GetRewardUserList";
// signIn() builds the token from this id, so requests sent after it carry "tok-501".
constexpr int64_t kViewer = 501;
// Of the canned gifts just gift 5 carries this goods id, which is why a page opened for 31 starts
// with that gift chosen.
constexpr int64_t kGoods = 31;

// The server's replies are set up before a page opens, since the page asks for people and gifts as
// it loads. A test that needs other replies replaces them first, then calls signIn() and open(),
// and drives the page through give() or its controls.
class SelectRewardObjectTest : public LoopbackPageTest {
protected:
    void SetUp() override {
        LoopbackPageTest::SetUp();
        registerViedoClasses();
        registerResultTransforms();
        // Prices 1, 5 and 10 belong to gifts 1, 2 and 5. The tests mostly use gift 5, so a cost is
        // ten times the copies.
        Json gifts = Json::array();
        gifts.push_back(gift(1, 1, 0));
        gifts.push_back(gift(2, 5, 0));
        gifts.push_back(gift(5, 10, kGoods));
        server.replyJson("GET", "/qvapi/GetGiftList", Json{{"errcode", 0}, {"data", {{"giftList", gifts}}}}.dump());
        // These are defaults. A test calls the same helper again to replace them, as
        // answerPeople(0) does before the page opens.
        answerPeople(7);
        answerCoins(0);
        host = UIViewController::create();
        navigation = UINavigationController::createWithRootViewController(host);
        window->setRootViewController(navigation);
        window->layoutIfNeeded();
        // The block captures the fixture and counts successes, so the returned token is kept to
        // take the observer off again.
        notices = NSNotificationCenter::defaultCenter()->addObserverForName(
            Page::kRewardSuccessJoinDuobaoNotification, nullptr, [this](const auto&) { ++successNotices; });
    }
    // The observer goes first, because its block points into this fixture and must not run once
    // the fixture is being taken down.
    void TearDown() override {
        NSNotificationCenter::defaultCenter()->removeObserver(notices.get());
        notices = nullptr;
        LoopbackPageTest::TearDown();
    }
    // The fixture's own references keep the page and its navigation alive, so they are dropped
    // here.
    void releasePages() override {
        page = nullptr;
        host = nullptr;
        navigation = nullptr;
    }

    static Json gift(int64_t giftid, int64_t price, int64_t goodsid) {
        return {{"giftid", giftid}, {"name", "礼物" + std::to_string(giftid)}, {"img", ""}, {"price", price},
                {"goodsid", goodsid}, {"goodsDes", ""}};
    }
    // Uids run upwards from 30001, so the person at item 4 is 30005. A count of 0 gives an empty
    // array rather than a missing list. GET and POST get the same answer, so the tests don't
    // depend on the method used.
    void answerPeople(int count) {
        Json list = Json::array();
        for (int i = 0; i < count; ++i)
            list.push_back({{"uid", 30001 + i}, {"nick", "主播" + std::to_string(i + 1)}, {"head", ""}});
        server.replyJson("GET", kPeoplePath, Json{{"errcode", 0}, {"data", {{"list", list}}}}.dump());
        server.replyJson("POST", kPeoplePath, Json{{"errcode", 0}, {"data", {{"list", list}}}}.dump());
    }
    // This is the balance read on its own request, separate from the biAmount inside a
    // "RewardUser" reply. Tests give the two different values to tell which one ended up on the
    // user.
    void answerCoins(int64_t balance) {
        server.replyJson("GET", kCoinsPath, Json{{"errcode", 0}, {"data", {{"biAmount", balance}}}}.dump());
        server.replyJson("POST", kCoinsPath, Json{{"errcode", 0}, {"data", {{"biAmount", balance}}}}.dump());
    }
    // Sets the token, the signed-in state and the user's own record directly, with no request.
    // Calling it again in the middle of a test is how the local balance is put back to a known
    // amount.
    static void signIn(int64_t balance) {
        ZUVLoginToken::setLoginToken("tok-" + std::to_string(kViewer), kViewer);
        ZUVLoginToken::setLoginState(ZUVLoginStateSignedIn);
        auto myself = ZUVPersonInfo::create();
        myself->uid = kViewer;
        myself->biAmount = balance;
        ZUVPersonInfo::setMyself(myself);
    }
    // Reads the shared user record without a null check, so signIn() has to come first.
    static int64_t balance() { return ZUVPersonInfo::getMyself()->biAmount; }

    // The goods id is set before the push so that it is there when the page loads. The loop is
    // then run until the replies are in, and both the window and the gift panel's grid are laid
    // out, since a grid has no cells to inspect before its layout.
    void open(int64_t goods = kGoods) {
        page = Page::create();
        page->goodsId = goods;
        navigation->pushViewController(page, false);
        runUntilIdle();
        advance(1);
        window->layoutIfNeeded();
        page->giftView()->collectionView()->layoutIfNeeded();
        runUntilIdle();
    }
    // Presses the panel's give button and lets the loop settle, so a toast, an alert or an
    // answered request can be checked right after. A request the server holds back is still out on
    // return.
    void give() {
        page->giftView()->giveGiftBtn()->sendActionsForControlEvents(UIControlEventTouchUpInside);
        runUntilIdle();
    }
    // Matches on the path alone and keeps the order of arrival, so index 1 is the second request
    // sent there.
    std::vector<LoopbackServer::RecordedRequest> requestsTo(const std::string& path) const {
        std::vector<LoopbackServer::RecordedRequest> found;
        for (const auto& request : server.requests())
            if (request.path == path) found.push_back(request);
        return found;
    }
    // The HUD is shared and its label keeps the last text, so a test expecting the same toast
    // twice has to blank it in between.
    std::string toast() const { return ToastHUD::sharedHUD()->statusLabel()->text(); }
    // Gives null when nobody is chosen, and also when the panel's object is not a person.
    std::shared_ptr<ZUVPersonInfo> rewarded() const {
        return std::dynamic_pointer_cast<ZUVPersonInfo>(page->giftView()->rewardedObject());
    }
    // The marked cells' people among the cells on screen.
    std::vector<int64_t> markedUids() const {
        std::vector<int64_t> uids;
        // The flag reads backwards: cancelSelect() false means the cell is marked. People scrolled
        // off the grid have no visible cell and are left out.
        for (const auto& cell : page->collectionView()->visibleCells())
            if (auto person = std::dynamic_pointer_cast<ZUVRewardObjectCell>(cell); person && !person->cancelSelect())
                uids.push_back(person->userInfo()->uid);
        return uids;
    }

    std::shared_ptr<UIViewController> host;
    std::shared_ptr<UINavigationController> navigation;
    std::shared_ptr<Page> page;
    std::shared_ptr<NSObject> notices;
    int successNotices = 0;
};

TEST_F(SelectRewardObjectTest, ThePeopleLoadOnceAndOnePersonIsMarked) {
    signIn(100);
    open();
    EXPECT_EQ(page->title(), "选择打赏对象");
    ASSERT_EQ(page->rewardObjects.size(), 7u);
    // Opening the page, laying it out and settling the loop must not ask for the people a second
    // time.
    EXPECT_EQ(requestsTo(kPeoplePath).size(), 1u);
    ASSERT_TRUE(rewarded());
    EXPECT_EQ(rewarded()->uid, 30001) << "the first person is marked";
    EXPECT_EQ(markedUids(), std::vector<int64_t>{30001});
    ASSERT_TRUE(page->giftView()->selectedGift);
    EXPECT_EQ(page->giftView()->selectedGift->giftid, 5) << "the goods' gift is chosen";

    // The fifth chosen stays the one marked when the grid scrolls and back.
    page->didSelectItemAtIndexPath(page->collectionView(), NSIndexPath::indexPathForItem(4, 0));
    // Cells that leave the screen are reused for other people. A mark remembered by the cell
    // instead of the page would come back on the wrong person.
    page->collectionView()->setContentOffset(CGPointMake(0, 200));
    page->collectionView()->layoutIfNeeded();
    page->collectionView()->setContentOffset(CGPointMake(0, 0));
    page->collectionView()->layoutIfNeeded();
    EXPECT_EQ(rewarded()->uid, 30005);
    for (const auto& cell : page->collectionView()->visibleCells()) {
        auto person = std::dynamic_pointer_cast<ZUVRewardObjectCell>(cell);
        ASSERT_TRUE(person);
        // Checks both sides: 30005 is marked, the other visible people are not, and the mark's
        // view is hidden exactly where the flag says unmarked.
        EXPECT_EQ(person->cancelSelect(), person->userInfo()->uid != 30005);
        EXPECT_EQ(person->selectView()->isHidden(), person->cancelSelect());
    }
}

TEST_F(SelectRewardObjectTest, WithNeitherAGiftNorAPersonOnlyTheGiftIsAskedFor) {
    // Has to precede open(), which is when the people are fetched.
    answerPeople(0);
    signIn(100);
    // No canned gift has goods id 999, so the panel opens with nothing chosen.
    open(999);
    EXPECT_FALSE(page->giftView()->selectedGift);
    EXPECT_FALSE(rewarded());
    // Both the gift and the person are missing here, and the gift toast shows that the gift is
    // checked first. Once a gift is picked, the same press gets as far as the missing person.
    give();
    EXPECT_EQ(toast(), "你还没有选中任何礼物！");
    page->giftView()->didSelectItemAtIndexPath(page->giftView()->collectionView(), NSIndexPath::indexPathForItem(0, 0));
    give();
    EXPECT_EQ(toast(), "你还没有选择打赏对象！");
    EXPECT_TRUE(requestsTo(kRewardUserPath).empty());
    EXPECT_EQ(successNotices, 0);
}

// Ten copies at 10 coins cost exactly the 100 in hand. A cost equal to the balance passes; the
// next test shows that one copy more does not.
TEST_F(SelectRewardObjectTest, TenCopiesAtTenCoinsSendTheCountAndShowTheCopies) {
    server.replyJson("POST", kRewardUserPath, R"({"errcode":0,"data":{"biAmount":0}})");
    signIn(100);
    open();
    page->countTextFiled()->setText("10");
    give();
    auto sent = requestsTo(kRewardUserPath);
    ASSERT_EQ(sent.size(), 1u);
    const Json body = JsonParsing::parse(sent[0].body);
    EXPECT_EQ(body["token"], "tok-501");
    EXPECT_EQ(body["giftid"], 5);
    EXPECT_EQ(body["uid"], 30001);
    EXPECT_EQ(body["count"], 10);
    EXPECT_EQ(balance(), 0);
    EXPECT_EQ(successNotices, 1) << "posted once, while the pop-up shows";
    // Looked up before the clock is advanced, while the pop-up is still on the page.
    auto pop = findView<ZUVRewardPopView>(page->view());
    ASSERT_TRUE(pop);
    EXPECT_EQ(pop->count(), 10);
    EXPECT_EQ(pop->countLabel()->text(), "x10");
    EXPECT_EQ(pop->title(), "礼物5");
    advance(2);
    EXPECT_EQ(page->giftView()->userBiAmmount(), 0) << "the panel shows the new balance after the pop-up";
    EXPECT_EQ(page->countTextFiled()->text(), "10") << "the page keeps its copies";
    EXPECT_EQ(successNotices, 1);

    // An emptied field gives one copy.
    server.replyJson("POST", kRewardUserPath, R"({"errcode":0,"data":{"biAmount":90}})");
    // The first gift left a balance of 0, so it is put back to 100. Otherwise one copy at 10 coins
    // would already be refused and no second request would go out.
    signIn(100);
    page->countTextFiled()->setText("");
    give();
    ASSERT_EQ(requestsTo(kRewardUserPath).size(), 2u);
    // An empty field still sends an explicit count of 1.
    EXPECT_EQ(JsonParsing::parse(requestsTo(kRewardUserPath)[1].body)["count"], 1);
    EXPECT_EQ(findView<ZUVRewardPopView>(page->view())->count(), 1);
    EXPECT_EQ(successNotices, 2);
}

// Eleven copies at 10 coins cost 110 against 100, so the purchase stops at the alert and the
// recharge page is told that 10 coins are missing.
TEST_F(SelectRewardObjectTest, ElevenCopiesOfferTheRechargePageWithTheCoinsMissing) {
    signIn(100);
    open();
    page->countTextFiled()->setText("11");
    give();
    EXPECT_TRUE(requestsTo(kRewardUserPath).empty());
    // The alert is searched for from the window, not from the page's own view.
    auto alert = findView<ZUVAlert>(window);
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), std::optional<std::string>("您的Pivra币不足，请前往充值"));
    ASSERT_TRUE(buttonTitled(alert, "我要充值"));
    buttonTitled(alert, "我要充值")->sendActionsForControlEvents(UIControlEventTouchUpInside);
    runUntilIdle();
    advance(1);
    auto recharge = std::dynamic_pointer_cast<ZUVCoinBanlaceController>(navigation->topViewController());
    ASSERT_TRUE(recharge);
    EXPECT_EQ(recharge->needBiAmount, 10);
    EXPECT_EQ(recharge->route, "A33:104") << "an unset page route leaves the position alone";
    EXPECT_EQ(successNotices, 0);
    // Goes back to the join page, so that the recharge page found on top below is a newly pushed
    // one.
    navigation->popViewControllerAnimated(false);
    advance(1);

    // The panel's own recharge button asks for one copy's shortfall.
    signIn(50);
    page->giftView()->plusBanlaceBtn()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    advance(1);
    recharge = std::dynamic_pointer_cast<ZUVCoinBanlaceController>(navigation->topViewController());
    ASSERT_TRUE(recharge);
    EXPECT_EQ(recharge->needBiAmount, 0);
    EXPECT_EQ(recharge->route, "A33:103");
}

TEST_F(SelectRewardObjectTest, TheCopiesFieldTakesFiveDigitsAndTheStepperNeverGoesBelowOne) {
    signIn(100);
    open();
    auto field = page->countTextFiled();
    EXPECT_EQ(field->text(), "1");
    struct Step {
        const char* before;
        bool plus;
        const char* after;
    };
    // Edge rows: minus stops at 1, plus stops at the five-digit maximum 99999, plus on an empty
    // field gives 1 rather than 2, and text that is no number becomes 1.
    for (const Step& step : {Step{"1", false, "1"}, Step{"2", false, "1"}, Step{"3", false, "2"}, Step{"1", true, "2"},
                             Step{"", true, "1"}, Step{"99999", true, "99999"}, Step{"abc", false, "1"}}) {
        SCOPED_TRACE(std::string(step.before) + (step.plus ? " +" : " -"));
        field->setText(step.before);
        (step.plus ? page->plusButton() : page->minusButton())->sendActionsForControlEvents(UIControlEventTouchUpInside);
        EXPECT_EQ(field->text(), step.after);
    }
    // The field's text is set first because the check judges the text as it would be after the
    // edit. Adding a digit to "1234" makes five and passes; adding one to "12345" makes six and
    // fails.
    field->setText("1234");
    EXPECT_TRUE(page->shouldChangeCharactersInRange(field, NSMakeRange(4, 0), "5"));
    field->setText("12345");
    EXPECT_FALSE(page->shouldChangeCharactersInRange(field, NSMakeRange(5, 0), "6")) << "a sixth digit";
    // Replacing all five digits with one leaves a single digit, so a full field can still be
    // edited.
    EXPECT_TRUE(page->shouldChangeCharactersInRange(field, NSMakeRange(0, 5), "9"));
    EXPECT_FALSE(page->shouldChangeCharactersInRange(field, NSMakeRange(0, 5), "1.5")) << "pasted text";
    EXPECT_FALSE(page->shouldChangeCharactersInRange(field, NSMakeRange(0, 5), "-3"));

    // Text that is not a plain number from 1 to 99999 counts as one copy. Too large a number is
    // not cut to the maximum: "100000" gives 1, not 99999. A leading space is not trimmed either.
    for (const auto& [text, copies] : std::vector<std::pair<std::string, int64_t>>{
             {"", 1}, {"0", 1}, {"00", 1}, {"7", 7}, {"99999", 99999}, {"100000", 1}, {"1e3", 1}, {" 5", 1}, {"二", 1}})
        EXPECT_EQ(Page::copiesOfText(text), copies) << text;
}

// The stepper and the field as a finger meets them on a page laid out at
// the screen's width.
TEST_F(SelectRewardObjectTest, AFingerOnTheStepperAndInTheFieldChangesTheCopies) {
    signIn(100);
    open();
    // The fixed tap at (187, 100) further down relies on this width.
    ASSERT_EQ(page->view()->bounds().size.width, 375);
    auto field = page->countTextFiled();
    Finger finger;
    finger.tap(page->plusButton());
    EXPECT_EQ(field->text(), "2");
    finger.tap(page->plusButton());
    EXPECT_EQ(field->text(), "3");
    finger.tap(page->minusButton());
    EXPECT_EQ(field->text(), "2");

    finger.tap(field);
    runUntilIdle();
    // Without focus the typed keys below would not reach the field.
    ASSERT_TRUE(field->isFirstResponder());
    // The field holds "2" from the stepper. Without this deletion the typed digits would be added
    // to it instead of giving "12".
    Finger::deleteBackward();
    Finger::type("12");
    EXPECT_EQ(field->text(), "12");
    // A tap above the keyboard puts it away; the stepper goes on from the typed count.
    finger.tap(CGPointMake(187, 100));
    runUntilIdle();
    EXPECT_FALSE(field->isFirstResponder());
    finger.tap(page->minusButton());
    EXPECT_EQ(field->text(), "11");
}

TEST_F(SelectRewardObjectTest, TheKeyboardsCoverClosesItOnATap) {
    signIn(100);
    open();
    // Calls the page's keyboard handler directly, with the keyboard's height and the animation's
    // duration. The second call stands for a height change while a cover is already up, and must
    // replace the first cover instead of stacking another.
    page->keyboardWillShowHeight(216, 0.25);
    auto first = page->dimissKeyBoardView();
    ASSERT_TRUE(first);
    page->keyboardWillShowHeight(216, 0.25);
    auto cover = page->dimissKeyBoardView();
    EXPECT_NE(cover, first);
    EXPECT_EQ(first->superview(), nullptr) << "one cover at a time";
    // The cover is 387 points high, so it leaves the keyboard's 216 points free.
    EXPECT_EQ(cover->frame(), CGRectMake(0, 0, 375, 667 - 216 - 64));
    Finger().tap(CGPointMake(187, 100));
    runUntilIdle();
    // Closing must both clear the page's reference and take the view out of the hierarchy.
    EXPECT_FALSE(page->dimissKeyBoardView());
    EXPECT_EQ(cover->superview(), nullptr);
}

TEST_F(SelectRewardObjectTest, ALostReplyLeavesTheServersBalanceAndPostsNothing) {
    LoopbackServer::Reply reply;
    reply.body = R"({"errcode":0,"data":{"biAmount":1}})";
    // The reply is cut short, so its biAmount of 1 must not become the balance.
    reply.cutAfter = 3;
    reply.headers.set("Content-Type", "application/json");
    server.reply("POST", kRewardUserPath, reply);
    // Three copies at 10 coins take 100 down to 70, as if the server had booked the gift although
    // its reply was lost. The page learns this by asking for the coins again.
    answerCoins(70);
    signIn(100);
    open();
    page->countTextFiled()->setText("3");
    give();
    advance(1);
    EXPECT_EQ(requestsTo(kRewardUserPath).size(), 1u) << "never sent again";
    EXPECT_EQ(toast(), "网络失败");
    EXPECT_EQ(balance(), 70) << "the server's balance, read again";
    EXPECT_EQ(successNotices, 0);
    EXPECT_FALSE(page->rewardInFlight());

    // Three copies cost 30 and the local balance is 70, so the page's own check passes and the
    // refusal comes from the server. The toast differs from the lost reply's, but the balance is
    // read again here too.
    server.replyJson("POST", kRewardUserPath, R"({"errcode":-33,"errmsg":"Pivra币不足","data":null})");
    answerCoins(65);
    give();
    advance(1);
    EXPECT_EQ(toast(), "打赏失败");
    EXPECT_EQ(balance(), 65);
    EXPECT_EQ(successNotices, 0);

    // While a request is out, nothing more goes out.
    LoopbackServer::Reply held;
    held.neverAnswer = true;
    server.reply("POST", kRewardUserPath, held);
    answerCoins(60);
    give();
    ASSERT_TRUE(page->rewardInFlight());
    EXPECT_TRUE(page->giftView()->rewardInFlight());
    // Tries both ways in, the page's method and the panel's button, while the request is out. The
    // count stays at three: the lost one, the refused one and the held one.
    page->giveGift();
    give();
    EXPECT_EQ(requestsTo(kRewardUserPath).size(), 3u);
    // Long enough for the unanswered request to be given up. That clears the flag, sends nothing
    // again and reads the balance of 60.
    advance(30);
    EXPECT_FALSE(page->rewardInFlight());
    EXPECT_EQ(requestsTo(kRewardUserPath).size(), 3u);
    EXPECT_EQ(balance(), 60);
    EXPECT_EQ(successNotices, 0);
}

TEST_F(SelectRewardObjectTest, BadPeopleRepliesShowAToastOrNothing) {
    struct Case {
        const char* name;
        std::string reply;
        const char* toast;
        std::size_t people;
    };
    // In the last case three entries arrive: one without a uid, a valid one and a bare number.
    // Just 30009 is kept. Its null toast means that no text is compared.
    const Case cases[] = {
        {"a list that is no array", R"({"errcode":0,"data":{"list":{"uid":1}}})", "获取打赏对象为空", 0},
        {"no list", R"({"errcode":0,"data":{}})", "获取打赏对象为空", 0},
        {"a refusal", R"({"errcode":-1,"errmsg":"no","data":null})", "获取打赏对象失败", 0},
        {"people without uid", R"({"errcode":0,"data":{"list":[{"nick":"a"},{"uid":30009,"nick":"b"},5]}})", nullptr, 1},
    };
    signIn(100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first two cases expect the same toast, so text left from one could pass for the
        // other.
        ToastHUD::sharedHUD()->statusLabel()->setText("");
        server.replyJson("GET", kPeoplePath, c.reply);
        server.replyJson("POST", kPeoplePath, c.reply);
        open();
        EXPECT_EQ(page->rewardObjects.size(), c.people);
        if (c.toast) {
            EXPECT_EQ(toast(), c.toast);
        }
        // The pages share one navigation stack, so this one is popped before the next case pushes
        // its own.
        navigation->popViewControllerAnimated(false);
        advance(1);
    }
}

}  // namespace select_reward_object_tests
