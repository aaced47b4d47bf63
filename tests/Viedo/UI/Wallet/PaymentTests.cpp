// The coin purchase: the order, the store's product and payment, the
// pending row and the verification with its verdicts, against stubbed
// server replies and the store stand-in.
#include <gtest/gtest.h>

#include "../../DataCenter/Network/ApiClientTest.h"
#include "Base64.h"
#include "Common/Alert/ZUVAlert.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "NSFileManager.h"
#include "SKPaymentQueue.h"
#include "StoreReceipt.h"
#include "StoreSettings.h"
#include "ToastHUD.h"
#include "UI/Wallet/ZUVDbPayProductItem.h"
#include "UI/Wallet/ZUVPayment.h"
#include "UI/Wallet/ZUVPaymentFailedRepeat.h"
#include "UIWindow.h"

namespace {

constexpr const char* kPayOrderPath = "/qvapi/GetSignedOrderInfo";
constexpr const char* kPayVerifyPath = "/qvapi/VerifyPayReceiptOfIAP";
constexpr const char* kPayCoins60 = "coins.60";

// A purchase here runs the real ZUVPayment from payInPurchase to its completion, while the
// server's replies come from the stubs and the store's behaviour from settings and SKStoreScript.
// SetUp prepares the case in which everything succeeds, so a test overrides just the step it wants
// to go wrong. Nothing is settled until runUntilIdle has run; after that a test reads what was
// sent, what is still queued, which rows are pending and what the person was shown.
class PaymentTest : public ApiClientTest {
protected:
    // The order and verification stubs set here are defaults: 5 coins before the purchase and 60
    // bought make the 65 that the verification reports as the new balance.
    void SetUp() override {
        ApiClientTest::SetUp();
        window = UIWindow::create();
        window->makeKeyAndVisible();
        // The dollar entry is a product the store does know, so a purchase of it that fails is
        // refused for its currency and not for being absent.
        std::string catalogue = sandboxHome() + "/store-products.json";
        ASSERT_TRUE(NSFileManager::writeAtomically(catalogue, std::string(R"({"products": [
            {"productIdentifier": "coins.60", "price": 6, "currency": "CNY", "coins": 60},
            {"productIdentifier": "coins.usd", "price": 0.99, "currency": "USD", "coins": 60}]})")));
        setSetting(SettingsKey::storeCatalogue, catalogue);
        setSetting(SettingsKey::storeReceiptKey, "payment-test-key");
        auto me = ZUVPersonInfo::create();
        me->uid = 41;
        me->biAmount = 5;
        ZUVPersonInfo::setMyself(me);
        ZUVLoginToken::setLoginToken("tok-41", 41);
        ZUVLoginToken::setLoginState(ZUVLoginStateSignedIn);
        answer(kPayOrderPath, StubbedReply::json({{"errcode", 0}, {"data", {{"out_trade_no", "order-1"}}}}));
        answer(kPayVerifyPath, StubbedReply::json({{"errcode", 0},
                                                {"data", {{"result", 0}, {"addCoins", 60}, {"rechargeMoney", 6},
                                                          {"biAmount", 65}}}}));
    }

    // A later answer for the same path takes the place of the earlier one. The tests rely on this
    // to override the defaults of SetUp and to change a reply between two purchases.
    void answer(const char* path, const StubbedReply& reply) { stubs->stub(RequestStubs::pathIs(path), reply); }

    // The default values agree with the coins.60 entry of the catalogue. An id the catalogue
    // lacks, such as coins.gone, gives a product that the server lists but the store does not
    // have.
    static std::shared_ptr<ZUVRechargeListInfo> product(const char* id = kPayCoins60, int64_t coins = 60, double money = 6) {
        auto info = ZUVRechargeListInfo::create();
        info->productIdentifier = id;
        info->biAmount = coins;
        info->money = money;
        return info;
    }

    // Starts a purchase whose store payment goes as `outcome` says.
    void pay(const std::shared_ptr<ZUVRechargeListInfo>& info,
             SKStoreOutcome outcome = {SKStoreOutcome::Purchased, 0}) {
        // The outcome is scripted for the next payment of this product id, so it has to be set
        // before the purchase starts.
        SKStoreScript::shared()->setNextPaymentOutcome(info->productIdentifier, outcome);
        ZUVPayment::sharedPayment()->payInPurchase(info, [this](bool success, const std::shared_ptr<ZUVPayResponse>& r) {
            outcomes.push_back(success);
            response = r;
        });
    }

    // Returns the bodies in the order the requests were made. A request without a body reads as
    // JSON null, and one that is not JSON gives a discarded value instead of throwing, so the test
    // fails on its expectation.
    std::vector<Json> sent(const char* path) {
        std::vector<Json> bodies;
        for (const auto& request : stubs->requests())
            if (request.url.path() == path)
                bodies.push_back(Json::parse(request.body.readAll().value_or("null"), nullptr, false));
        return bodies;
    }

    // A hidden HUD reads as an empty text, so a label still holding an old message does not count
    // as a toast.
    static std::string toast() { return ToastHUD::isVisible() ? ToastHUD::sharedHUD()->statusLabel()->text() : ""; }
    // Returns the first alert among the window's subviews. An alert left over from an earlier
    // purchase would therefore hide a newer one, so a test with several purchases has to remove
    // each alert after checking it.
    std::string alert() const {
        for (const auto& view : window->subviews())
            if (auto shown = std::dynamic_pointer_cast<ZUVAlert>(view)) return shown->message().value_or("");
        return "";
    }
    // Counts the purchases still waiting for a verdict, the same list the re-sender works from.
    static size_t rows() { return ZUVDbPayProductItem::itemFailedForRepeat().size(); }

    std::shared_ptr<UIWindow> window;
    // One entry for each call of the completion, so comparing with a vector of one value checks
    // both the result and that it was called exactly once.
    std::vector<bool> outcomes;
    std::shared_ptr<ZUVPayResponse> response;
};

// Runs two purchases on one fixture: the first loses its verification after the store has charged,
// which lets the test see the saved row, and the second goes through to the credit.
TEST_F(PaymentTest, APurchaseIsOrderedPaidSavedFinishedAndCredited) {
    // The verification is lost: what was saved before it stays.
    answer(kPayVerifyPath, StubbedReply::failure(URLErrorKind::TimedOut));
    pay(product());
    runUntilIdle();
    ASSERT_EQ(sent(kPayOrderPath).size(), 1u);
    Json order = sent(kPayOrderPath)[0];
    EXPECT_EQ(order["payType"], 3);
    EXPECT_EQ(order["myuid"], 41);
    EXPECT_EQ(order["subject"], "60Pivra币");
    // The amount is sent as text with two decimals, so a price of 6 becomes 6.00.
    EXPECT_EQ(order["total_amount"], "6.00");
    EXPECT_EQ(order["token"], "tok-41");
    ASSERT_EQ(rows(), 1u) << "saved before the verification was sent";
    EXPECT_TRUE(SKPaymentQueue::defaultQueue()->transactions().empty()) << "and finished";
    ASSERT_EQ(sent(kPayVerifyPath).size(), 1u);
    Json verify = sent(kPayVerifyPath)[0];
    EXPECT_EQ(verify["out_trade_no"], "order-1");
    EXPECT_EQ(verify["product_id"], kPayCoins60);
    auto receipt = NSFileManager::contentsAtPath(StoreReceipt::path());
    ASSERT_TRUE(receipt);
    // The receipt is sent as the Base64 text of the whole receipt file, not of a single entry.
    EXPECT_EQ(verify["receipt"], *Base64::encode(*receipt));
    // The row keeps the store's own transaction id, which ties it to one entry of the receipt.
    EXPECT_EQ(ZUVDbPayProductItem::itemFailedForRepeat().at(0)->transaction_id_apple,
              StoreReceipt::storedEntries().at(0).transactionId);
    EXPECT_EQ(outcomes, std::vector<bool>{false});
    EXPECT_EQ(alert(), ZUVPayment::kNetworkText);
    EXPECT_EQ(rows(), 1u) << "a lost verification keeps the row";

    // The next purchase is credited.
    ZUVDbPayProductItem::deleteProduct(ZUVDbPayProductItem::itemFailedForRepeat()[0]);
    // With the first row deleted and the outcomes emptied, the expectations below speak of the
    // second purchase alone.
    outcomes.clear();
    answer(kPayOrderPath, StubbedReply::json({{"errcode", 0}, {"data", {{"out_trade_no", "order-2"}}}}));
    answer(kPayVerifyPath, StubbedReply::json({{"errcode", 0},
                                            {"data", {{"result", 0}, {"addCoins", 60}, {"rechargeMoney", 6},
                                                      {"biAmount", 65}}}}));
    pay(product());
    runUntilIdle();
    EXPECT_EQ(outcomes, std::vector<bool>{true});
    ASSERT_TRUE(response);
    EXPECT_EQ(response->addCoins, 60);
    EXPECT_EQ(response->rechargeMoney, 6);
    // The id must be that of the second order; order-1 here would mean that state of the first
    // purchase had survived.
    EXPECT_EQ(response->product->transaction_id_server, "order-2");
    EXPECT_EQ(ZUVPersonInfo::getMyself()->biAmount, 65);
    EXPECT_EQ(rows(), 0u);
    // The payment object is shared between purchases, so the product in progress has to be gone
    // once the purchase has ended.
    EXPECT_FALSE(ZUVPayment::sharedPayment()->infoPurchaseProduct);
}

// Each case breaks one step ahead of the payment, and all of them must end alike: one failed
// completion, a toast, nothing in the store's queue and no pending row.
TEST_F(PaymentTest, EachFailureBeforeThePaymentToastsAndFailsOnce) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::shared_ptr<ZUVRechargeListInfo> info;
        const char* toast;
    };
    // A product id of one blank counts as no id. A product priced in dollars gets the same toast
    // as one the store does not have, while the lookup's cancel code is told apart from its other
    // errors.
    const std::vector<Case> cases = {
        {"no product id", [] {}, product(" "), "数据异常"},
        {"payments not allowed",
         [this] { setSetting(SettingsKey::storeCanMakePayments, false); }, product(), "购买功能不支持"},
        {"order refused",
         [this] {
             // The refused order still carries an order id, so the error code alone has to stop
             // the purchase.
             answer(kPayOrderPath, StubbedReply::json({{"errcode", -3}, {"data", {{"out_trade_no", "x"}}}}));
         },
         product(), "订单生成失败"},
        {"order without id",
         [this] { answer(kPayOrderPath, StubbedReply::json({{"errcode", 0}, {"data", {{"a", 1}}}})); },
         product(), "订单生成失败"},
        {"priced in dollars", [] {}, product("coins.usd"), "产品信息获取失败,稍后重试"},
        {"not in the store", [] {}, product("coins.gone"), "产品信息获取失败,稍后重试"},
        {"lookup cancelled",
         [] { SKStoreScript::shared()->setNextProductsRequestError(SKErrorPaymentCancelled); }, product(),
         "购买取消"},
        {"lookup failed", [] { SKStoreScript::shared()->setNextProductsRequestError(0); }, product(),
         "购买失败"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        outcomes.clear();
        // Undoes what an earlier case arranged: null clears the payment switch, and the good order
        // reply replaces the refused or incomplete one. Both have to come before arrange, which
        // would otherwise be overwritten.
        setSetting(SettingsKey::storeCanMakePayments, nullptr);
        answer(kPayOrderPath, StubbedReply::json({{"errcode", 0}, {"data", {{"out_trade_no", "order-1"}}}}));
        c.arrange();
        // Calls the payment directly instead of through pay, since no case gets as far as a store
        // payment and there is no outcome to script.
        ZUVPayment::sharedPayment()->payInPurchase(c.info, [this](bool success, const auto&) { outcomes.push_back(success); });
        runUntilIdle();
        EXPECT_EQ(outcomes, std::vector<bool>{false});
        EXPECT_EQ(toast(), c.toast);
        EXPECT_TRUE(SKPaymentQueue::defaultQueue()->transactions().empty()) << "no payment added";
    }
    EXPECT_EQ(rows(), 0u);
}

// A failed payment is finished and reported to the page. A restored or deferred one shows its
// toast but never calls the completion.
TEST_F(PaymentTest, TheStoresOutcomeDecidesWhatThePersonHears) {
    pay(product(), {SKStoreOutcome::Failed, 0});
    runUntilIdle();
    EXPECT_EQ(outcomes, std::vector<bool>{false});
    EXPECT_EQ(toast(), "购买失败");
    EXPECT_TRUE(SKPaymentQueue::defaultQueue()->transactions().empty()) << "finished";

    // Cleared once for both purchases that follow, so the list must stay empty through the
    // restored and the deferred one.
    outcomes.clear();
    pay(product(), {SKStoreOutcome::Restored, 0});
    runUntilIdle();
    EXPECT_TRUE(outcomes.empty());
    EXPECT_EQ(toast(), "该商品已经购买");

    pay(product(), {SKStoreOutcome::Deferred, 0});
    runUntilIdle();
    EXPECT_TRUE(outcomes.empty());
    EXPECT_EQ(toast(), "购买异常,稍后重试");
    // The single transaction left is the deferred one, which also shows that the restored one was
    // finished.
    EXPECT_EQ(SKPaymentQueue::defaultQueue()->transactions().size(), 1u) << "a deferred one is not finished";
    EXPECT_EQ(rows(), 0u);
}

// The store charges in every case, and only the server's verdict differs. None of them is a
// success for the page; what varies is whether the row stays for the re-sender and which alert
// appears.
TEST_F(PaymentTest, TheVerdictDecidesTheRowAndTheAlert) {
    struct Case {
        const char* name;
        StubbedReply reply;
        bool rowStays;
        const char* alert;
    };
    // Only 21002 removes the row. A reply that gives no clear verdict, such as a result sent as
    // the text 0 or data that is an array, keeps it and counts as a delay. In the last case the
    // error code outweighs a result of 0.
    const std::vector<Case> cases = {
        {"refused", StubbedReply::json({{"errcode", 0}, {"data", {{"result", 21002}}}}), false, ZUVPayment::kRefusedText},
        {"later", StubbedReply::json({{"errcode", 0}, {"data", {{"result", 21001}}}}), true, ZUVPayment::kDelayText},
        {"sandbox", StubbedReply::json({{"errcode", 0}, {"data", {{"result", 21007}}}}), true, ZUVPayment::kDelayText},
        {"result as text", StubbedReply::json({{"errcode", 0}, {"data", {{"result", "0"}}}}), true,
         ZUVPayment::kDelayText},
        {"data no object", StubbedReply::json({{"errcode", 0}, {"data", Json::array()}}), true, ZUVPayment::kDelayText},
        {"server error", StubbedReply::json({{"errcode", -1}, {"data", {{"result", 0}}}}), true, ZUVPayment::kNetworkText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        outcomes.clear();
        answer(kPayVerifyPath, c.reply);
        pay(product());
        runUntilIdle();
        EXPECT_EQ(outcomes, std::vector<bool>{false});
        EXPECT_EQ(rows(), c.rowStays ? 1u : 0u);
        EXPECT_EQ(alert(), c.alert);
        // Alerts and rows outlive a purchase, so both are removed here; otherwise the next case
        // would read this case's alert and count its row.
        for (const auto& view : window->subviews())
            if (std::dynamic_pointer_cast<ZUVAlert>(view)) view->removeFromSuperview();
        for (const auto& row : ZUVDbPayProductItem::itemFailedForRepeat()) ZUVDbPayProductItem::deleteProduct(row);
    }
}

// Payments are added straight to the queue without ZUVPayment, so there is neither an order nor an
// observer, as after a run that ended before it handled them.
TEST_F(PaymentTest, PurchasesAnEarlierRunLeftUnfinishedAreSavedAndSentByTheResender) {
    // Two purchases the store charged for while nobody listened.
    for (int i = 0; i < 2; ++i) {
        // Each purchase is scripted and run to its end before the next, so the transaction at
        // index 1 is surely the later one.
        SKStoreScript::shared()->setNextPaymentOutcome(kPayCoins60, {SKStoreOutcome::Purchased, 0});
        SKPaymentQueue::defaultQueue()->addPayment(SKPayment::paymentWithProductIdentifier(kPayCoins60));
        runUntilIdle();
    }
    ASSERT_EQ(SKPaymentQueue::defaultQueue()->transactions().size(), 2u);
    // Read now because the re-sender finishes both transactions and leaves the queue empty.
    const std::string second = SKPaymentQueue::defaultQueue()->transactions()[1]->transactionIdentifier();
    // The first receipt sent is credited, every later one times out.
    int verifications = 0;
    // The counter decides by arrival: verification 1 is credited, and verification 2 and later
    // ones time out. One purchase is thereby settled and the other left pending.
    stubs->stubWithResponder(RequestStubs::pathIs(kPayVerifyPath), [&verifications](const URLRequest&) {
        return ++verifications == 1
                   ? StubbedReply::json({{"errcode", 0}, {"data", {{"result", 0}, {"biAmount", 65}}}})
                   : StubbedReply::failure(URLErrorKind::TimedOut);
    });
    // The launch: the re-sender starts observing; both arrive in one update.
    ZUVPaymentFailedRepeat::sharedFailedRepeat();
    runUntilIdle();
    EXPECT_TRUE(SKPaymentQueue::defaultQueue()->transactions().empty());
    auto bodies = sent(kPayVerifyPath);
    // At least two, as the purchase that timed out may have been sent again; the checks below look
    // at the last body.
    ASSERT_GE(bodies.size(), 2u);
    EXPECT_EQ(bodies.back()["out_trade_no"], "");
    EXPECT_EQ(bodies.back()["product_id"], kPayCoins60);
    EXPECT_FALSE(bodies.back()["receipt"].get<std::string>().empty());
    EXPECT_TRUE(outcomes.empty()) << "no page's completion";
    // This reply has no addCoins, so the 65 must come from the balance the server states and not
    // from adding coins locally.
    EXPECT_EQ(ZUVPersonInfo::getMyself()->biAmount, 65);
    // Both were kept with the order id ""; crediting the first takes only its own row.
    auto pending = ZUVDbPayProductItem::itemFailedForRepeat();
    ASSERT_EQ(pending.size(), 1u) << "the purchase whose verification timed out stays pending";
    // Both rows have the same product and the same order id, so the store's transaction id is the
    // only thing that tells them apart. Deleting by order id would have lost this purchase too.
    EXPECT_EQ(pending[0]->transaction_id_apple, second);
    EXPECT_EQ(pending[0]->transaction_id_server, "");

    answer(kPayVerifyPath, StubbedReply::json({{"errcode", 0}, {"data", {{"result", 0}, {"biAmount", 125}}}}));
    // Replaces no step by hand: passing one repeat interval has to make the re-sender send the
    // remaining row, delete it on the credit and take over the balance, 65 and 60 more making 125.
    advance(ZUVPaymentFailedRepeat::kRepeatInterval);
    EXPECT_EQ(rows(), 0u);
    EXPECT_EQ(ZUVPersonInfo::getMyself()->biAmount, 125);
}

}  // namespace
