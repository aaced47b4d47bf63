// The gold-coin exchange page against a real server on 127.0.0.1 and the
// partner's stand-in kit on the virtual clock: items and selection, the
// recharge hand-off, the exchange with its order report, the result page
// and the balances read again, the failures, the kit's silence, and an
// order never reported twice.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../Home/LoopbackPageTest.h"
#include "ButtonTitled.h"
#include "Common/Alert/ZUVAlert.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "LivePartnerKit.h"
#include "NSIndexPath.h"
#include "Common/HUD/ZUVProgressHUD.h"
#include "ToastHUD.h"
#include "UI/Live/Model/ZUVResult+Live.h"
#include "UI/Live/Model/ZUVRevadudCoinTradeInfo.h"
#include "UI/Live/Views/ZUVCoinTradeItemCell.h"
#include "UI/Live/Views/ZUVCoinTradeRuleCell.h"
#include "UI/Live/ZUVRevadudJinCoinTradeController.h"
#include "UI/Wallet/ZUVCoinBanlaceController.h"
#include "UI/Wallet/ZUVRechargeSuccessController.h"
#include "UIApplication.h"
#include "UINavigationController.h"
#include "UIScreen.h"

namespace {

// The uid that SetUp signs in and puts on the person object; an order's body has to carry it as
// "myuid".
constexpr int64_t kTrader = 20055;

// Each pair is {gold, price in coins}. {250, 50} goes out as "yzbcoin" 250 and "biAmount" 50, and
// the page shows it as "250金币" at "50Pivra币".
std::string items(const std::vector<std::pair<int64_t, int64_t>>& list) {
    // Started as an array, so that items({}) sends "list" as [] and not as null.
    Json made = Json::array();
    for (const auto& [gold, coins] : list) made.push_back({{"yzbcoin", gold}, {"biAmount", coins}});
    return Json({{"errcode", 0}, {"data", {{"list", made}}}}).dump();
}
// The partner's reply travels as a string inside "response", not as a nested object. dump()
// escapes it, so the outer reply stays valid JSON even when the inner text is broken, such as
// "{status:".
std::string orderReply(const std::string& response) {
    return Json({{"errcode", 0}, {"data", {{"response", response}}}}).dump();
}

class LiveCoinTradeTest : public LoopbackPageTest {
protected:
    // The list and the balances are in place before a test calls open(), which reads them. The
    // starting 10 coins are exactly the price of the first item, so a test that leaves both alone
    // can exchange at once.
    void SetUp() override {
        LoopbackPageTest::SetUp();
        ZUVResult_Live::registerLiveResultTransforms();
        ZUVLoginToken::setLoginToken("tok-trade", kTrader);
        ZUVLoginToken::setLoginState(ZUVLoginStateSignedIn);
        me = ZUVPersonInfo::create();
        me->uid = kTrader;
        ZUVPersonInfo::setMyself(me);
        server.replyJson("GET", "/qvapi/YzbExchangeCoinList", items({{50, 10}, {250, 50}, {500, 100}}));
        coins(10, 0);
    }
    // Both members are shared owners, the navigation controller of the page on its stack as well,
    // so both have to let go.
    void releasePages() override {
        page = nullptr;
        navigation = nullptr;
    }
    // Changes the coins both in memory and in the server's reply, but the gold only in the reply.
    // A later change of me->goldCoinAmount to that value therefore comes from the page and not
    // from this helper.
    void coins(int64_t biAmount, int64_t gold) {
        me->biAmount = biAmount;
        server.replyJson("GET", "/qvapi/GetUserCoins",
                         Json({{"errcode", 0}, {"data", {{"biAmount", biAmount}, {"goldCoinAmount", gold}}}}).dump());
    }
    // Requests are finished first, then a second of virtual time passes for animations and timers,
    // and the last run finishes the requests which that second started. A test that reads a
    // short-lived toast uses runUntilIdle() alone, so that the clock stands still.
    void settle() {
        runUntilIdle();
        advance(1);
        window->layoutIfNeeded();
        runUntilIdle();
    }
    // The page is pushed onto a plain root controller, so that the recharge page has a stack to
    // appear on. Replies the first load needs must be set before this call.
    void open() {
        navigation = UINavigationController::createWithRootViewController(UIViewController::create());
        window->setRootViewController(navigation);
        page = ZUVRevadudJinCoinTradeController::create();
        navigation->pushViewController(page, false);
        settle();
    }
    // The server keeps what it recorded since the start of the test, so a test that cares about
    // new requests takes the count before its step and compares afterwards.
    std::vector<LoopbackServer::RecordedRequest> requestsTo(const std::string& path) const {
        std::vector<LoopbackServer::RecordedRequest> found;
        for (const auto& request : server.requests())
            if (request.path == path) found.push_back(request);
        return found;
    }
    // Records are requests like others and may still be under way when the test asks, hence the
    // run until idle before looking.
    std::vector<QueryPairs> events(const std::string& event) {
        runUntilIdle();
        std::vector<QueryPairs> found;
        for (const auto& request : requestsTo("/qvapi/Statistics")) {
            auto query = queryPairs(request.query);
            if (queryValue(query, "e") == event) found.push_back(query);
        }
        return found;
    }
    // A hidden toast reads as "", so comparing with a text also checks that the toast is up.
    static std::string toast() { return ToastHUD::isVisible() ? ToastHUD::sharedHUD()->statusLabel()->text() : ""; }
    // createHud() has to hand out the same HUD the page shows for this to work. One that is off
    // the window counts as no text, whatever title it still holds.
    static std::string hudText() {
        auto hud = ZUVProgressHUD::createHud();
        return hud->window() ? hud->title() : "";
    }
    // Later subviews lie in front, so the last match is the topmost alert; null when there is
    // none.
    std::shared_ptr<ZUVAlert> alertOnTop() const {
        std::shared_ptr<ZUVAlert> newest;
        for (const auto& view : window->subviews())
            if (auto alert = std::dynamic_pointer_cast<ZUVAlert>(view)) newest = alert;
        return newest;
    }
    // Laid out first, because a cell exists only once its place is on screen. Null for a cell not
    // shown or of another class.
    std::shared_ptr<ZUVCoinTradeItemCell> item(int64_t index) {
        window->layoutIfNeeded();
        return std::dynamic_pointer_cast<ZUVCoinTradeItemCell>(page->collectionView()->cellForItemAtIndexPath(
            NSIndexPath::indexPathForItem(index, ZUVRevadudJinCoinTradeController::SectionItems)));
    }
    // The exchange tapped and the kit's answer, one second later, reported.
    void exchange() {
        page->tradeAction(nullptr);
        advance(LivePartnerKit::kExchangeSeconds);
        settle();
    }

    // The very object given to setMyself(), so the tests read here the balances the page writes.
    std::shared_ptr<ZUVPersonInfo> me;
    std::shared_ptr<UINavigationController> navigation;
    std::shared_ptr<ZUVRevadudJinCoinTradeController> page;
};

TEST_F(LiveCoinTradeTest, ThreeItemsShareOneRowTheFirstSelectedAndATapSelectsAnotherAlone) {
    open();
    ASSERT_EQ(page->tradeGoldCoinLists.size(), 3u);
    ASSERT_TRUE(item(0) && item(1) && item(2));
    // The first and the third at the same height means that all three share the row.
    EXPECT_DOUBLE_EQ(item(0)->frame().origin.y, item(2)->frame().origin.y);
    EXPECT_TRUE(item(0)->isSelectedItem());
    EXPECT_EQ(item(1)->goodsLabel()->text(), "250金币");
    EXPECT_EQ(item(1)->priceLabel()->text(), "售价: 50Pivra币");
    page->didSelectItemAtIndexPath(page->collectionView(),
                                   NSIndexPath::indexPathForItem(2, ZUVRevadudJinCoinTradeController::SectionItems));
    window->layoutIfNeeded();
    EXPECT_FALSE(item(0)->isSelectedItem());
    EXPECT_TRUE(item(2)->isSelectedItem());
    // Pointers are compared: the selection is the list's own object, not an equal copy.
    EXPECT_EQ(page->infoSelected(), page->tradeGoldCoinLists[2]);
    auto shown = events("e3002");
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(queryValue(shown.back(), "pos"), "A38");
}

TEST_F(LiveCoinTradeTest, ShortCoinsAskToRechargeWithTheCoinsMissing) {
    // Five coins against the first item's price of 10: 10 - 5 = 5 are missing, and that number is
    // what the recharge page receives as needBiAmount.
    coins(5, 0);
    open();
    page->tradeAction(nullptr);
    settle();
    auto alert = alertOnTop();
    ASSERT_TRUE(alert);
    auto tap = events("e3001");
    ASSERT_FALSE(tap.empty());
    EXPECT_EQ(queryValue(tap.back(), "pos"), "A38:102");
    // custom_dim is itself JSON text, so the dimension is looked for as a piece of that text.
    EXPECT_NE(queryValue(tap.back(), "custom_dim").find("\"s0020\":0"), std::string::npos);
    alert->buttonClick(buttonTitled(alert, ZUVRevadudJinCoinTradeController::kRechargeGo));
    settle();
    auto recharge = std::dynamic_pointer_cast<ZUVCoinBanlaceController>(navigation->topViewController());
    ASSERT_TRUE(recharge);
    EXPECT_EQ(recharge->needBiAmount, 5);
    EXPECT_EQ(recharge->route, "A38:102");
    EXPECT_TRUE(requestsTo("/qvapi/YzbExchangeCoinOrder").empty());
}

TEST_F(LiveCoinTradeTest, AnExchangeIsReportedOnceAndShowsTheResultWithTheNewGoldBalance) {
    coins(50, 0);
    open();
    page->didSelectItemAtIndexPath(page->collectionView(),
                                   NSIndexPath::indexPathForItem(1, ZUVRevadudJinCoinTradeController::SectionItems));
    server.replyJson("POST", "/qvapi/YzbExchangeCoinOrder", orderReply(R"({"status":"success","goldcoin":250})"));
    page->tradeAction(nullptr);
    // Read before the clock moves, while the kit's answer is still outstanding.
    EXPECT_EQ(hudText(), "正在兑换") << "a balance equal to the price is enough";
    // open() has read the balances already, so only a count above this one shows a new read after
    // the exchange.
    const std::size_t coinReads = requestsTo("/qvapi/GetUserCoins").size();
    // Only after the tap: with 0 coins beforehand the price of 50 would not be covered, and the
    // tap would end in the recharge alert.
    coins(0, 250);
    advance(LivePartnerKit::kExchangeSeconds);
    settle();

    auto orders = requestsTo("/qvapi/YzbExchangeCoinOrder");
    ASSERT_EQ(orders.size(), 1u);
    const Json sent = Json::parse(orders[0].body);
    EXPECT_EQ(sent["myuid"], kTrader);
    EXPECT_EQ(sent["token"], "tok-trade");
    // Both amounts go out as strings, while the uid above is a number.
    EXPECT_EQ(sent["virtualcoin"], "50");
    EXPECT_EQ(sent["goldcoin"], "250");
    EXPECT_EQ(sent["status"], "success");
    const std::string orderid = sent["yzborderid"];
    EXPECT_TRUE(orderid.starts_with("dev-order-"));

    EXPECT_EQ(me->goldCoinAmount, 250);
    EXPECT_EQ(me->biAmount, 0) << "the balances were read again";
    EXPECT_GT(requestsTo("/qvapi/GetUserCoins").size(), coinReads);
    // The result page is presented inside a navigation controller of its own, so it is found in
    // two steps.
    auto presented = std::dynamic_pointer_cast<UINavigationController>(page->presentedViewController());
    ASSERT_TRUE(presented);
    auto result = std::dynamic_pointer_cast<ZUVRechargeSuccessController>(presented->topViewController());
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->isTradeGoldCoin);
    EXPECT_EQ(result->pivraCoinAmount, 50);
    EXPECT_EQ(result->goldCoinAmount, 250);
    auto done = events("e3035");
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(queryValue(done[0], "v"), "250");
    EXPECT_EQ(hudText(), "");

    // The same partner order again (a kit that answers twice) is not reported again.
    page->sendREvadudDataToserve(
        {{"data", {{"orderid", orderid}, {"money", 50}}}, {"goldCoin", 250}, {"status", "success"}});
    settle();
    // Still the one report from before: the order id was sent already, so the repeat stops before
    // any request.
    EXPECT_EQ(requestsTo("/qvapi/YzbExchangeCoinOrder").size(), 1u);
}

// Each case runs a whole exchange with the kit succeeding, so the failure lies in the answer to
// the report alone. Wherever it lies, the wait ends, the gold stays at 7, the balances are read
// again and no result page appears.
TEST_F(LiveCoinTradeTest, FailedReportsShowTheirToastAndReadTheBalancesAgain) {
    struct Case {
        const char* what;
        std::string reply;
        int status;
        const char* toast;
    };
    // All of them arrive with HTTP 200. The first is refused by its errcode, and the toast is the
    // page's own text, not the "x" of errmsg. The others have errcode 0 and fail only in the inner
    // "response": a failed status, text that does not parse, 600 nested arrays, and a success that
    // names no gold.
    const std::vector<Case> cases = {
        {"refused", R"({"errcode":-1,"errmsg":"x"})", 200, "请求错误"},
        {"partner failed", orderReply(R"({"status":"failed"})"), 200, "兑换失败"},
        {"response no JSON", orderReply("{status:"), 200, "请求错误"},
        {"nested too deep", orderReply(std::string(600, '[') + std::string(600, ']')), 200, "请求错误"},
        {"no goldcoin", orderReply(R"({"status":"success"})"), 200, "请求错误"},
    };
    // Ten coins pay for the selected first item in every round, as no failure changes the balance
    // the server reports.
    coins(10, 7);
    open();
    for (const Case& c : cases) {
        me->goldCoinAmount = 7;
        server.replyJson("POST", "/qvapi/YzbExchangeCoinOrder", c.reply, c.status);
        const std::size_t coinReads = requestsTo("/qvapi/GetUserCoins").size();
        page->tradeAction(nullptr);
        advance(LivePartnerKit::kExchangeSeconds);
        // Not settle(): its extra second would use up part of the toast's time.
        runUntilIdle();
        EXPECT_EQ(toast(), c.toast) << c.what;
        EXPECT_EQ(hudText(), "") << c.what;
        EXPECT_EQ(me->goldCoinAmount, 7) << c.what;
        EXPECT_GT(requestsTo("/qvapi/GetUserCoins").size(), coinReads) << c.what;
        EXPECT_FALSE(page->presentedViewController()) << c.what;
        // Gives the toast time to go, since several cases expect the same text and a leftover one
        // would pass for the next.
        advance(3);
    }
    // A partner result without "data" cannot be booked: nothing is sent.
    const std::size_t reports = requestsTo("/qvapi/YzbExchangeCoinOrder").size();
    // Without "data" there is neither an order id nor the money paid, which the report needs.
    page->sendREvadudDataToserve({{"goldCoin", 50}, {"status", "success"}});
    runUntilIdle();
    EXPECT_EQ(toast(), "兑换失败");
    EXPECT_EQ(requestsTo("/qvapi/YzbExchangeCoinOrder").size(), reports);
}

TEST_F(LiveCoinTradeTest, NoReplyToTheReportIsAnInterruption) {
    open();
    // The connection itself fails here, so there is no reply to judge. That has its own text,
    // unlike the "请求错误" of a reply that cannot be used.
    answerByStubs("/qvapi/YzbExchangeCoinOrder",
                  [](const auto&) { return StubbedReply::failure(URLErrorKind::CannotConnectToHost); });
    exchange();
    EXPECT_EQ(toast(), "网络连接中断");
    EXPECT_EQ(hudText(), "");
}

TEST_F(LiveCoinTradeTest, APartnerThatNeverAnswersEndsTheWaitAfterAMinuteAndALateResultIsStillReported) {
    LivePartnerKit::shared()->setExchangeAnswer(LivePartnerKit::ExchangeAnswer::Never);
    open();
    page->tradeAction(nullptr);
    // One second short of the limit the HUD must still be up; the next second ends the wait.
    // Together the two steps pin the limit from both sides.
    advance(ZUVRevadudJinCoinTradeController::kExchangeWaitSeconds - 1);
    runUntilIdle();
    EXPECT_EQ(hudText(), "正在兑换");
    advance(1);
    runUntilIdle();
    EXPECT_EQ(toast(), "兑换超时");
    EXPECT_FALSE(page->isExchanging());
    advance(3);
    coins(0, 50);
    server.replyJson("POST", "/qvapi/YzbExchangeCoinOrder", orderReply(R"({"status":"success","goldcoin":50})"));
    // Handed in directly, as the kit never answers in this test. The page no longer waits, yet the
    // partner may have taken the coins, so the order is reported and the new gold balance read.
    page->sendREvadudDataToserve({{"data", {{"orderid", "late-1"}, {"money", 10}}}, {"goldCoin", 50}, {"status", "success"}});
    settle();
    EXPECT_EQ(requestsTo("/qvapi/YzbExchangeCoinOrder").size(), 1u);
    EXPECT_EQ(me->goldCoinAmount, 50);
}

TEST_F(LiveCoinTradeTest, NothingIsExchangedWithoutAnItemAndACancelEndsTheWait) {
    // With an empty list nothing is selected, so the tap ends in a toast before the HUD or the kit
    // comes into play.
    server.replyJson("GET", "/qvapi/YzbExchangeCoinList", items({}));
    open();
    page->tradeAction(nullptr);
    runUntilIdle();
    EXPECT_EQ(toast(), "请选择兑换项");
    EXPECT_EQ(hudText(), "");

    server.replyJson("GET", "/qvapi/YzbExchangeCoinList", items({{50, 10}}));
    // The one-item list is read before the cancel is tried, so that the second tap has something
    // to exchange.
    page->refreshHeader();
    settle();
    LivePartnerKit::shared()->setExchangeAnswer(LivePartnerKit::ExchangeAnswer::Cancel);
    exchange();
    EXPECT_EQ(hudText(), "");
    EXPECT_TRUE(requestsTo("/qvapi/YzbExchangeCoinOrder").empty());
}

TEST_F(LiveCoinTradeTest, TheRulesGrowTallerOnANarrowerScreen) {
    UIScreen::mainScreen()->setBounds(CGRectMake(0, 0, 375, 667));
    const double wide = ZUVCoinTradeRuleCell::heightForItemCell();
    UIScreen::mainScreen()->setBounds(CGRectMake(0, 0, 200, 667));
    const double narrow = ZUVCoinTradeRuleCell::heightForItemCell();
    // The main screen is shared with other tests, so its width is put back before the results are
    // compared.
    UIScreen::mainScreen()->setBounds(CGRectMake(0, 0, 375, 667));
    EXPECT_GT(wide, 0);
    EXPECT_GT(narrow, wide);
}

}  // namespace
