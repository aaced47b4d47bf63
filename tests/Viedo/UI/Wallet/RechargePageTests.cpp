// The recharge page of paid viewing: its products (cheapest chosen
// whatever the lack), the amount and price lines, App Store switched off,
// and a purchase that presents the result page and leaves the stack.
#include <gtest/gtest.h>

#include "UI/Wallet/Views/ZUVChargeActionItemCell.h"
#include "UI/Wallet/Views/ZUVPriceListItemCell.h"
#include "UI/Wallet/Views/ZUVRechargeActionItemCell.h"
#include "UI/Wallet/Views/ZUVRechargeAmountCell.h"
#include "UI/Wallet/ZUVRechargeController.h"
#include "UI/Wallet/ZUVRechargeSuccessController.h"
#include "UINavigationController.h"
#include "WalletPageTest.h"

namespace {

// Each test pushes a real recharge page onto the wallet's navigation stack and reads it by asking
// for its cells. Section 0 holds the amount lines, 1 the products, 3 the price line and 4 the
// charge button. The amount and price follow the selected product, or the lacks given to open when
// there is none. Requests and events recorded by the base fixture show what the page sent.
class RechargePageTest : public WalletPageTest {
protected:
    // The route and both lacks are set before the push, so the page has them when it first loads.
    // The route is the prefix of the routes in the page's events.
    std::shared_ptr<ZUVRechargeController> open(int64_t coinsLacking, double moneyLacking) {
        auto page = ZUVRechargeController::create();
        page->route = "A10:111_A33:103";
        page->numberChargeLess = coinsLacking;
        page->numberMoneyLess = moneyLacking;
        return push(page);
    }

    // Asks the page itself for the cell, so the texts reflect its present state. Cell has to be
    // the type the page uses in that section, as any other gives null.
    template <class Cell>
    static std::shared_ptr<Cell> cell(const std::shared_ptr<ZUVRechargeController>& page, int64_t section,
                                      int64_t item = 0) {
        return std::dynamic_pointer_cast<Cell>(
            page->cellForItemAtIndexPath(page->collectionView(), NSIndexPath::indexPathForItem(item, section)));
    }

    // A star marks the selected product, so one comparison checks the order, the names and the
    // selection.
    static std::vector<std::string> productTexts(const std::shared_ptr<ZUVRechargeController>& page) {
        std::vector<std::string> texts;
        for (int64_t item = 0; item < page->collectionView()->numberOfItemsInSection(1); ++item) {
            auto product = cell<ZUVPriceListItemCell>(page, 1, item);
            texts.push_back(product->goodsLabel()->text() + (product->isSelectedItem() ? " *" : ""));
        }
        return texts;
    }
};

TEST_F(RechargePageTest, TheCheapestProductIsChosenWhateverTheLackAndTheLinesFollowTheChoice) {
    auto page = open(40, 4);
    EXPECT_EQ(page->title(), "充值");
    ASSERT_EQ(queriesSentTo("GetRechargeRankList").size(), 1u);
    EXPECT_EQ(queryValue(queriesSentTo("GetRechargeRankList")[0], "payTypes"), "[3]");
    EXPECT_EQ(productTexts(page), (std::vector<std::string>{"60Pivra币 *", "120Pivra币", "300Pivra币"}));
    EXPECT_EQ(page->collectionView()->numberOfItemsInSection(2), 0);
    auto amount = cell<ZUVRechargeAmountCell>(page, 0);
    EXPECT_EQ(amount->labelRecharge()->text(), "充值60Pivra币");
    // This line shows the lack of 40, not the 60 coins of the chosen product.
    EXPECT_EQ(amount->labelRechargeLess()->text(), "完成本次购买至少要充值40Pivra币");
    EXPECT_EQ(cell<ZUVRechargeActionItemCell>(page, 3)->priceLabel()->text(), "售价: 6元");

    page->didSelectItemAtIndexPath(page->collectionView(), NSIndexPath::indexPathForItem(1, 1));
    // The cells are fetched again after the selection, because the amount and price lines have to
    // follow it to the product of 120 coins at 12.
    EXPECT_EQ(cell<ZUVRechargeAmountCell>(page, 0)->labelRecharge()->text(), "充值120Pivra币");
    EXPECT_EQ(cell<ZUVRechargeActionItemCell>(page, 3)->priceLabel()->text(), "售价: 12元");
    auto shown = event("e3002", "A34");
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->route, "A10:111_A33:103_A34");
}

TEST_F(RechargePageTest, WithAppStoreOffNothingIsAskedAndTheLackIsShown) {
    // The bits have to be set before the page opens, since it decides on loading whether to ask
    // for products.
    payBits("110");
    auto page = open(40, 4.5);
    EXPECT_TRUE(queriesSentTo("GetRechargeRankList").empty());
    EXPECT_EQ(page->collectionView()->numberOfItemsInSection(1), 0);
    // Without a product the lines fall back on the two lacks: 40 coins and a price of 4.5.
    EXPECT_EQ(cell<ZUVRechargeAmountCell>(page, 0)->labelRecharge()->text(), "充值40Pivra币");
    EXPECT_EQ(cell<ZUVRechargeActionItemCell>(page, 3)->priceLabel()->text(), "售价: 4.5元");
    // With nothing selected a tap must not create an order, yet it is still recorded as an event,
    // with 0 in its dimension.
    page->chargeAction(nullptr);
    EXPECT_TRUE(bodiesSentTo("GetSignedOrderInfo").empty());
    auto tapped = event("e3001", "A34:102");
    ASSERT_TRUE(tapped);
    EXPECT_EQ(tapped->dimensions["s0015"], 0);

    // A negative lack would read as a charge: it shows as 0.
    auto odd = open(-5, -1);
    EXPECT_EQ(cell<ZUVRechargeAmountCell>(odd, 0)->labelRechargeLess()->text(), "完成本次购买至少要充值0Pivra币");
    EXPECT_EQ(cell<ZUVRechargeActionItemCell>(odd, 3)->priceLabel()->text(), "售价: 0元");
}

TEST_F(RechargePageTest, APurchasePresentsTheResultPageAndTakesThePageOffTheStack) {
    auto page = open(40, 4);
    // The third product is chosen, not the preselected one, so the 300 coins on the result page
    // prove that the selection reached the purchase.
    page->didSelectItemAtIndexPath(page->collectionView(), NSIndexPath::indexPathForItem(2, 1));
    auto button = cell<ZUVChargeActionItemCell>(page, 4)->chargeButton();
    button->sendActionsForControlEvents(UIControlEventTouchUpInside);
    // Checked before the purchase runs: the button is off while it is under way, so a second tap
    // cannot start another, and comes back on afterwards.
    EXPECT_FALSE(button->isEnabled());
    runUntilIdle();
    advance(1);
    EXPECT_TRUE(button->isEnabled());
    // The result page is presented inside a navigation controller of its own, above the stack the
    // recharge page was on.
    auto presented = std::dynamic_pointer_cast<UINavigationController>(navigation->presentedViewController());
    ASSERT_TRUE(presented);
    auto result = std::dynamic_pointer_cast<ZUVRechargeSuccessController>(presented->topViewController());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->newAddPivraCoin, 300);
    EXPECT_EQ(navigation->viewControllers().size(), 1u) << "the recharge page is gone beneath the result";
    EXPECT_EQ(navigation->topViewController(), root);
    ASSERT_TRUE(levelUp());
    EXPECT_EQ(levelUp()->labelTitle()->text(), "成功升级为VIP3");
    auto outcome = event("e3027", "A34:102");
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->value, "1");
    // The outcome event extends the page's route with the page and item of the tap.
    EXPECT_EQ(outcome->route, "A10:111_A33:103_A34:102");

    // Finishing dismisses the result and shows the root at once, because the recharge page has
    // already left the stack.
    result->rechargeFinish();
    advance(1);
    EXPECT_FALSE(navigation->presentedViewController());
    EXPECT_EQ(navigation->topViewController(), root);
}

TEST_F(RechargePageTest, AFailedProductRequestKeepsTheHeaderAndTheNextAppearanceAsksAgain) {
    // The failing reply has to be in place before the page opens, as opening sends the first
    // request.
    answerProducts({{"errcode", -1}});
    auto page = open(40, 4);
    EXPECT_EQ(page->collectionView()->numberOfItemsInSection(1), 0);
    EXPECT_EQ(cell<ZUVRechargeActionItemCell>(page, 3)->priceLabel()->text(), "售价: 4元");
    answerProducts(productsReply());
    // Covering the page with another and popping that one makes it appear again without being
    // rebuilt, which is what has to trigger the second request.
    navigation->pushViewController(ZUVBaseViewController::create(), false);
    navigation->popViewControllerAnimated(false);
    runUntilIdle();
    advance(1);
    // One request for the failed load and one for the second appearance; the three products show
    // that the later reply was used.
    EXPECT_EQ(queriesSentTo("GetRechargeRankList").size(), 2u);
    EXPECT_EQ(productTexts(page).size(), 3u);
}

}  // namespace
