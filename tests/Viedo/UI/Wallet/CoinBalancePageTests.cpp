// The coin balance page: the product list it asks for and shows with the
// product covering the lack chosen, the refresh header's life, the
// recharge button (no product, the 1 s pause), and a purchase's outcomes:
// the result page, the new balance, the level-up and the delegate.
#include <gtest/gtest.h>

#include "Common/Refresh/ZUVRefreshHeader.h"
#include "UI/Wallet/Views/ZUVBanlaceItemCell.h"
#include "UI/Wallet/Views/ZUVChargeActionItemCell.h"
#include "UI/Wallet/Views/ZUVPriceListItemCell.h"
#include "UI/Wallet/ZUVChargeRecordController.h"
#include "UI/Wallet/ZUVCoinBanlaceController.h"
#include "UI/Wallet/ZUVRechargeSuccessController.h"
#include "UINavigationController.h"
#include "WalletPageTest.h"

namespace {

// Keeps the outcomes in the order they were told. An empty list means that the delegate was not
// called, which differs from being told false.
class RechargeListener : public ZUVCoinBanlaceControllerDelegate {
public:
    void rechargeSuccess(ZUVCoinBanlaceController&, bool success) override { told.push_back(success); }
    std::vector<bool> told;
};

class CoinBalancePageTest : public WalletPageTest {
protected:
    // Route, need and delegate are set before the push, so the page has them when it first loads.
    // Each call makes a new listener, and the fixture then holds the one of the page opened last;
    // it can still be read after that page is gone.
    std::shared_ptr<ZUVCoinBanlaceController> open(int64_t need = 0) {
        auto page = ZUVCoinBanlaceController::create();
        page->route = "A05:110";
        page->needBiAmount = need;
        listener = std::make_shared<RechargeListener>();
        page->setDelegate(listener);
        return push(page);
    }

    // Section 0 holds the account, 1 the products, 2 the pay ways and 3 the recharge button. The
    // result is null when the cell at that place is not of the class asked for.
    template <class Cell>
    static std::shared_ptr<Cell> cell(const std::shared_ptr<ZUVCoinBanlaceController>& page, int64_t section,
                                      int64_t item = 0) {
        return std::dynamic_pointer_cast<Cell>(
            page->cellForItemAtIndexPath(page->collectionView(), NSIndexPath::indexPathForItem(item, section)));
    }

    // Turns the product section into one text per item, with " *" after the chosen one, so that a
    // single comparison checks order, prices and choice.
    static std::vector<std::string> productTexts(const std::shared_ptr<ZUVCoinBanlaceController>& page) {
        std::vector<std::string> texts;
        for (int64_t item = 0; item < page->collectionView()->numberOfItemsInSection(1); ++item) {
            auto product = cell<ZUVPriceListItemCell>(page, 1, item);
            texts.push_back(product->priceLabel()->text() + (product->isSelectedItem() ? " *" : ""));
        }
        return texts;
    }

    // The header is looked for among the direct subviews of the collection view, so a header that
    // was removed counts as absent.
    static bool hasHeader(const std::shared_ptr<ZUVCoinBanlaceController>& page) {
        for (const auto& view : page->collectionView()->subviews())
            if (std::dynamic_pointer_cast<ZUVRefreshHeader>(view)) return true;
        return false;
    }

    // Goes through the button's own touch event, not chargeAction, so the wiring of the button is
    // tested too. A failed assertion here leaves this helper but not the test that called it.
    void tapRecharge(const std::shared_ptr<ZUVCoinBanlaceController>& page) {
        auto action = cell<ZUVChargeActionItemCell>(page, 3);
        ASSERT_TRUE(action);
        action->chargeButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    }

    std::shared_ptr<RechargeListener> listener;
};

TEST_F(CoinBalancePageTest, ItListsTheProductsCheapestFirstWithTheOneCoveringTheLackChosen) {
    // With 100 coins lacking, the 60 coins for 6 yuan are too few and the 120 for 12 yuan are the
    // first to cover it. The star is therefore expected on the second product.
    auto page = open(100);
    auto sent = queriesSentTo("GetRechargeRankList");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(queryValue(sent[0], "payTypes"), "[3]");
    EXPECT_FALSE(hasKey(sent[0], "token"));
    EXPECT_EQ(page->title(), "Pivra币");
    ASSERT_EQ(page->collectionView()->numberOfSections(), 4);
    EXPECT_EQ(productTexts(page), (std::vector<std::string>{"售价: 6元", "售价: 12元 *", "售价: 30元"}));
    auto chosen = cell<ZUVPriceListItemCell>(page, 1, 1);
    EXPECT_EQ(chosen->goodsLabel()->text(), "120Pivra币");
    EXPECT_FALSE(chosen->selectLine()->isHidden());
    EXPECT_EQ(page->collectionView()->numberOfItemsInSection(2), 0) << "App Store alone lists no pay way";
    auto layout = page->collectionView()->collectionViewLayout();
    EXPECT_EQ(page->referenceSizeForFooterInSection(page->collectionView(), layout, 2)->height, 20)
        << "the empty pay-way section keeps its gap";
    auto account = cell<ZUVBanlaceItemCell>(page, 0);
    EXPECT_EQ(account->balanceLabel()->text(), "10");
    EXPECT_FALSE(account->buttonVip()->isHidden());
    // The three bytes at the end are U+FFFC, the character that holds the place of an attachment
    // in attributed text.
    EXPECT_EQ(cell<ZUVChargeActionItemCell>(page, 3)->labelVip()->text(), "再充值1100个Pivra币就可以成为\xEF\xBF\xBC");
    EXPECT_FALSE(hasHeader(page)) << "App Store alone: the header goes after the first load";
    auto shown = event("e3002", "A35");
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->route, "A05:110_A35");

    // Another product chosen by a tap; a later appearance reloads without asking again.
    page->didSelectItemAtIndexPath(page->collectionView(), NSIndexPath::indexPathForItem(2, 1));
    EXPECT_EQ(productTexts(page), (std::vector<std::string>{"售价: 6元", "售价: 12元", "售价: 30元 *"}));
    // Opening the records and coming back makes the page appear a second time. The query count
    // must still be 1 afterwards.
    page->rechargeRecord(nullptr);
    runUntilIdle();
    ASSERT_TRUE(std::dynamic_pointer_cast<ZUVChargeRecordController>(navigation->topViewController()));
    navigation->popViewControllerAnimated(false);
    runUntilIdle();
    EXPECT_EQ(queriesSentTo("GetRechargeRankList").size(), 1u);
}

TEST_F(CoinBalancePageTest, TheHeaderStaysWhileAnotherPayTypeIsOnAndFromTheUserCentreTheCheapestIsChosen) {
    // The first and the third bit are on, which gives the pay types [1,3]. With type 1 beside the
    // App Store the header has to stay after the load.
    payBits("101");
    // No need is given, so the first and cheapest product already covers it.
    auto page = open();
    EXPECT_EQ(queryValue(queriesSentTo("GetRechargeRankList").at(0), "payTypes"), "[1,3]");
    EXPECT_EQ(productTexts(page), (std::vector<std::string>{"售价: 6元 *", "售价: 12元", "售价: 30元"}));
    EXPECT_TRUE(hasHeader(page));
}

TEST_F(CoinBalancePageTest, WithoutUsableProductsThePageStaysBlankAndTheNextAppearanceAsksAgain) {
    // Three ways to end up without products: an entry with no more than a price and a coin amount,
    // data that is text, and a refusal. The page must treat them alike.
    for (const Json& reply :
         {Json{{"errcode", 0}, {"data", {{{"type", 3}, {"mcList", {{{"money", 6}, {"biAmount", 60}}}}}}}},
          Json{{"errcode", 0}, {"data", "not a list"}}, Json{{"errcode", -1}}}) {
        SCOPED_TRACE(reply.dump());
        answerProducts(reply);
        auto page = open();
        EXPECT_EQ(page->collectionView()->numberOfSections(), 0);
        EXPECT_TRUE(hasHeader(page));
        EXPECT_FALSE(page->infoSelected());
        // There is no product to buy and no cell to tap, so the action is called directly and must
        // answer with the toast.
        page->chargeAction(nullptr);
        EXPECT_EQ(toast(), ZUVCoinBanlaceController::kNoProductText);
        // The count is taken afresh in each pass because requests of earlier passes remain in the
        // record; the check below is for one more, not for a fixed total.
        const auto asked = queriesSentTo("GetRechargeRankList").size();
        // Covering the page and uncovering it again gives it a new appearance, which is what
        // triggers the second request.
        navigation->pushViewController(ZUVBaseViewController::create(), false);
        navigation->popViewControllerAnimated(false);
        runUntilIdle();
        advance(1);
        EXPECT_EQ(queriesSentTo("GetRechargeRankList").size(), asked + 1);
        // Takes this pass's page off the stack before the next reply is tried.
        navigation->popToRootViewControllerAnimated(false);
        runUntilIdle();
    }
}

TEST_F(CoinBalancePageTest, TheRechargeButtonPausesForASecondAfterATap) {
    // A cancelled payment keeps a result page from getting in the way of the button. The outcome
    // is set for coins.60 because a page opened without a need chooses the cheapest product.
    SKStoreScript::shared()->setNextPaymentOutcome("coins.60", {SKStoreOutcome::Cancelled, 0});
    auto page = open();
    auto button = cell<ZUVChargeActionItemCell>(page, 3)->chargeButton();
    button->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_FALSE(button->isEnabled());
    // 0.9 s is still inside the pause, and 0.9 + 0.2 = 1.1 s is past it, so the two checks bracket
    // the one second.
    advance(0.9);
    EXPECT_FALSE(button->isEnabled());
    advance(0.2);
    EXPECT_TRUE(button->isEnabled());
    auto tapped = event("e3001", "A35:102");
    ASSERT_TRUE(tapped);
    EXPECT_EQ(tapped->route, "A05:110_A35:102");
    EXPECT_EQ(tapped->dimensions["s0015"], 3);
}

TEST_F(CoinBalancePageTest, APurchaseShowsTheResultPageTheNewBalanceAndTheLevelUp) {
    // 200 coins are more than the products of 60 and 120 give, so the one with 300 coins for 30
    // yuan is chosen. The starting balance of 10 then becomes 310.
    auto page = open(200);
    tapRecharge(page);
    runUntilIdle();
    advance(1);
    // The result page comes inside a navigation controller of its own, so it has to be unwrapped
    // before its values can be read.
    auto presented = std::dynamic_pointer_cast<UINavigationController>(page->presentedViewController());
    ASSERT_TRUE(presented);
    auto result = std::dynamic_pointer_cast<ZUVRechargeSuccessController>(presented->topViewController());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->rechargeMoney, 30);
    EXPECT_EQ(result->newAddPivraCoin, 300);
    EXPECT_EQ(navigation->topViewController(), page) << "the page stays under the result page";
    EXPECT_EQ(cell<ZUVBanlaceItemCell>(page, 0)->balanceLabel()->text(), "310");
    ASSERT_TRUE(levelUp());
    EXPECT_EQ(levelUp()->labelTitle()->text(), "成功升级为VIP3");
    EXPECT_EQ(listener->told, std::vector<bool>{true});
    auto outcome = event("e3027", "A35:102");
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->value, "1");
    EXPECT_EQ(outcome->route, "A05:110_A35:102");
    // The event carries the money as text with two decimals, while the page keeps the number 30.
    EXPECT_EQ(outcome->dimensions["s0013"], "30.00");

    // Finishing on the result page has to close the whole presentation and bring the balance page
    // back to the front.
    result->rechargeFinish();
    advance(1);
    EXPECT_FALSE(page->presentedViewController());
}

TEST_F(CoinBalancePageTest, APurchaseThatKeepsTheLevelShowsNoPopUpAndAFailureTellsTheDelegateNo) {
    // The cheapest product adds 60 to the balance of 10, hence 70. This reply has no growValue,
    // and the level stays as it was.
    answer("VerifyPayReceiptOfIAP", StubbedReply::json({{"errcode", 0},
                                                        {"data", {{"result", 0}, {"addCoins", 60},
                                                                  {"rechargeMoney", 6}, {"biAmount", 70}}}}));
    auto page = open();
    tapRecharge(page);
    runUntilIdle();
    advance(1);
    EXPECT_TRUE(page->presentedViewController());
    EXPECT_FALSE(levelUp());
    // The result page of the first purchase is closed before the second one starts on the same
    // page.
    page->dismissViewControllerAnimated(false);
    runUntilIdle();

    SKStoreScript::shared()->setNextPaymentOutcome("coins.60", {SKStoreOutcome::Failed, 0});
    // Leaves time for the button's pause to run out, as a tap on a disabled button would start no
    // second purchase.
    advance(1);
    tapRecharge(page);
    runUntilIdle();
    advance(1);
    // The same page and listener serve both purchases, so the two outcomes appear here in order.
    EXPECT_EQ(listener->told, (std::vector<bool>{true, false}));
    // The first purchase recorded the same event with value 1, so the queries are searched for one
    // that has both the event name and value 0.
    bool failureRecorded = false;
    for (const auto& query : statisticsQueries())
        failureRecorded = failureRecorded || (queryValue(query, "e") == "e3027" && queryValue(query, "v") == "0");
    EXPECT_TRUE(failureRecorded);
}

TEST_F(CoinBalancePageTest, APurchaseAnsweredAfterThePageWasPoppedTouchesNoPageButCreditsTheCoins) {
    StubbedReply slow = StubbedReply::json({{"errcode", 0},
                                            {"data", {{"result", 0}, {"addCoins", 300}, {"rechargeMoney", 30},
                                                      {"biAmount", 310}, {"growValue", 1900}}}});
    // The reply takes 3 s while the page is popped after 0.5 s, so the answer arrives when the
    // page no longer exists. Advancing by 4 s afterwards goes well past it.
    slow.delay = 3;
    answer("VerifyPayReceiptOfIAP", slow);
    auto page = open(200);
    tapRecharge(page);
    advance(0.5);
    // The test's own pointer is cleared below, as it would otherwise keep the page alive. If the
    // weak one has expired, neither the navigation stack nor the purchase in progress still owns
    // the page.
    std::weak_ptr<ZUVCoinBanlaceController> gone = page;
    navigation->popViewControllerAnimated(false);
    page = nullptr;
    runUntilIdle();
    advance(4);
    EXPECT_TRUE(gone.expired());
    EXPECT_FALSE(root->presentedViewController());
    EXPECT_FALSE(levelUp());
    EXPECT_TRUE(listener->told.empty());
    // The coins go to the user record, so they arrive even though there is no page left to show
    // them.
    EXPECT_EQ(ZUVPersonInfo::getMyself()->biAmount, 310);
}

}  // namespace
