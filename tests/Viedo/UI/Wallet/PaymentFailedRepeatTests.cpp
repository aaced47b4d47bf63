// The pending receipts and their re-sender: a walk at once and every 120 s,
// the rows that end a walk, and the server's verdicts on a re-sent receipt.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../DataCenter/Network/ApiClientTest.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "NSFileManager.h"
#include "Sandbox.h"
#include "StoreReceipt.h"
#include "UI/Wallet/ZUVDbPayProductItem.h"
#include "UI/Wallet/ZUVPayment.h"
#include "UI/Wallet/ZUVPaymentFailedRepeat.h"

namespace {

constexpr const char* kVerifyPath = "/qvapi/VerifyPayReceiptOfIAP";

// Fills the table of pending receipts for a signed-in user and reads back what the re-sender sent
// and which rows it left.
class PaymentFailedRepeatTest : public ApiClientTest {
protected:
    void SetUp() override {
        ApiClientTest::SetUp();
        signIn(41);
    }

    // User record, token and login state are set together, as the re-sender needs a signed-in
    // state and a real user. The token is built from the uid, so a request shows whose it is: 41
    // sends tok-41. The balance starts again at 5.
    static void signIn(int64_t uid) {
        auto me = ZUVPersonInfo::create();
        me->uid = uid;
        me->biAmount = 5;
        ZUVPersonInfo::setMyself(me);
        ZUVLoginToken::setLoginToken("tok-" + std::to_string(uid), uid);
        ZUVLoginToken::setLoginState(ZUVLoginStateSignedIn);
    }

    // The store id is derived from the order unless one is given, so calling this twice with the
    // same order produces the same pair of ids and replaces the row. Purchases that share an empty
    // order id need a storeTransaction of their own to stay apart. The returned product can be
    // passed to deleteProduct later.
    static std::shared_ptr<ZUVProduct> pending(const std::string& order, const std::string& receipt = "UkVDRUlQVA==",
                                               const std::string& storeTransaction = "") {
        auto product = ZUVProduct::create();
        product->transaction_id_apple = storeTransaction.empty() ? "store-" + order : storeTransaction;
        product->transaction_id_server = order;
        product->product_id = "coins_60";
        product->money = 6;
        product->uid = 999;  // the table keeps the signed-in user instead
        product->receiptString = receipt;
        ZUVDbPayProductItem::insertProduct(product);
        return product;
    }

    // Reads through the same query that feeds a walk, so it shows the rows of the user signed in
    // at that moment, in their order.
    static std::vector<std::string> pendingOrders() {
        std::vector<std::string> orders;
        for (const auto& product : ZUVDbPayProductItem::itemFailedForRepeat())
            orders.push_back(product->transaction_id_server);
        return orders;
    }

    // The old stub is removed first, so the new reply is the one in force. Requests already
    // recorded are kept: counts continue across a change of reply.
    void answerVerifications(const StubbedReply& reply) {
        stubs->removeAll();
        stubs->stub(RequestStubs::pathIs(kVerifyPath), reply);
    }

    // The bodies of the re-sent receipts, in order.
    std::vector<Json> sentBodies() {
        // Other paths are skipped. Parsing is told not to throw, so a malformed body gives a
        // discarded value and does not end the test.
        std::vector<Json> bodies;
        for (const auto& request : stubs->requests())
            if (request.url.path() == kVerifyPath)
                bodies.push_back(Json::parse(request.body.readAll().value_or("null"), nullptr, false));
        return bodies;
    }

    // An order id that was not sent at all shows as "?", which keeps it apart from one sent as "".
    std::vector<std::string> sentOrders() {
        std::vector<std::string> orders;
        for (const auto& body : sentBodies()) orders.push_back(body.value("out_trade_no", "?"));
        return orders;
    }
};

using Orders = std::vector<std::string>;

TEST_F(PaymentFailedRepeatTest, TheTableKeepsOneRowPerPurchaseForTheSignedInUser) {
    auto first = pending("order-1", "first");
    pending("order-1", "second");
    pending("order-2");
    signIn(42);
    pending("order-3");
    EXPECT_EQ(pendingOrders(), Orders{"order-3"}) << "another user's rows stay out of the walk";
    signIn(41);
    auto rows = ZUVDbPayProductItem::itemFailedForRepeat();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->receiptString, "second") << "the same pair of ids replaces the row";
    EXPECT_EQ(rows[0]->uid, 41);
    EXPECT_EQ(rows[0]->money, 6);
    EXPECT_EQ(rows[0]->product_id, "coins_60");

    // The object passed in still has the receipt "first" while the row holds "second"; the row is
    // found by its ids, so it goes all the same.
    EXPECT_TRUE(ZUVDbPayProductItem::deleteProduct(first));
    EXPECT_EQ(pendingOrders(), Orders{"order-2"});
    // Deleting null counts as done and leaves the rows alone.
    EXPECT_TRUE(ZUVDbPayProductItem::deleteProduct(nullptr));

    // Purchases that reached the app outside a running purchase share the
    // order id "": a row goes by its own pair of ids alone.
    auto orphan = pending("", "UkVDRUlQVA==", "1000000000000001");
    // The order id of a single space comes back from the table as "", so this row and the one
    // before differ in their store id alone.
    pending(" ", "UkVDRUlQVA==", "1000000000000002");
    EXPECT_EQ(pendingOrders(), (Orders{"order-2", "", ""}));
    EXPECT_TRUE(ZUVDbPayProductItem::deleteProduct(orphan));
    rows = ZUVDbPayProductItem::itemFailedForRepeat();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->transaction_id_server, "order-2");
    EXPECT_EQ(rows[1]->transaction_id_apple, "1000000000000002");
}

TEST_F(PaymentFailedRepeatTest, WalksAtOnceAndEveryTwoMinutesUntilAVerdict) {
    // A timeout is no verdict, so the row has to survive the first two walks.
    answerVerifications(StubbedReply::failure(URLErrorKind::TimedOut));
    pending("order-1");
    auto repeat = ZUVPaymentFailedRepeat::sharedFailedRepeat();
    EXPECT_EQ(ZUVPaymentFailedRepeat::sharedFailedRepeat(), repeat);
    runUntilIdle();
    ASSERT_EQ(sentBodies().size(), 1u) << "the first walk runs at creation";
    Json body = sentBodies().front();
    EXPECT_EQ(body["out_trade_no"], "order-1");
    EXPECT_EQ(body["product_id"], "coins_60");
    EXPECT_EQ(body["receipt"], "UkVDRUlQVA==");
    EXPECT_EQ(body["myuid"], 41);
    EXPECT_EQ(body["token"], "tok-41");

    // The timer is checked on both sides of its mark: after 119 s there is still one request, and
    // one second later, at 120 s, the second.
    advance(119);
    EXPECT_EQ(sentBodies().size(), 1u);
    advance(1);
    EXPECT_EQ(sentBodies().size(), 2u) << "a lost connection keeps the row";
    EXPECT_EQ(pendingOrders(), Orders{"order-1"});

    // The third walk, at 240 s, gets a verdict: the row goes and the balance of 5 is replaced by
    // the server's 65. The walk at 360 s finds an empty table, so the count stays at 3.
    answerVerifications(StubbedReply::json({{"errcode", 0}, {"data", {{"result", 0}, {"biAmount", 65}}}}));
    advance(120);
    EXPECT_EQ(pendingOrders(), Orders{});
    EXPECT_EQ(ZUVPersonInfo::getMyself()->biAmount, 65) << "the credit shows in the user record";
    advance(120);
    EXPECT_EQ(sentBodies().size(), 3u) << "nothing left to send";
}

TEST_F(PaymentFailedRepeatTest, ARowWithoutReceiptOrOrderIsSentAllTheSame) {
    answerVerifications(StubbedReply::failure(URLErrorKind::NotConnectedToInternet));
    pending("A");
    pending("B", "");
    pending("C");
    ZUVPaymentFailedRepeat::sharedFailedRepeat();
    runUntilIdle();
    // A row that lacks its receipt is passed over without ending the walk, since C is still sent
    // after it. B also stays in the table for the next round.
    EXPECT_EQ(sentOrders(), (Orders{"A", "C"})) << "without an application receipt B waits";
    EXPECT_EQ(pendingOrders(), (Orders{"A", "B", "C"}));

    // Once the receipt can be read, the row takes it.
    NSFileManager::createDirectoryAtPath(Sandbox::libraryPath() + "/StoreKit", true);
    ASSERT_TRUE(NSFileManager::writeAtomically(StoreReceipt::path(), std::string("RECEIPT")));
    advance(120);
    // The first walk sent two receipts and this one sends three, which makes five. Index 3 is
    // therefore B, second in the new walk.
    ASSERT_EQ(sentBodies().size(), 5u);
    EXPECT_EQ(sentBodies()[3]["out_trade_no"], "B");
    EXPECT_EQ(sentBodies()[3]["receipt"], "UkVDRUlQVA==");

    // A row without server order id goes with "": the server credits the
    // receipt's purchase of the product itself.
    pending(" ");
    advance(120);
    // The new row comes last in the walk, so its empty order id is the last one sent. With the
    // connection still down, the four rows remain.
    EXPECT_EQ(sentOrders().back(), "");
    EXPECT_EQ(pendingOrders().size(), 4u);
}

TEST_F(PaymentFailedRepeatTest, TheReceiptOfTheRunningPurchaseIsLeftToIt) {
    answerVerifications(StubbedReply::failure(URLErrorKind::TimedOut));
    pending("A");
    auto purchasing = pending("B");
    pending("C");
    // The running purchase is a copy, so the walk has to recognise the row by its values and not
    // by the object.
    ZUVPayment::sharedPayment()->infoPurchaseProduct = purchasing->copy();
    ZUVPaymentFailedRepeat::sharedFailedRepeat();
    runUntilIdle();
    // Unlike a row without a receipt, the row of the running purchase ends the walk: C is not sent
    // in this round either, and the three rows stay.
    EXPECT_EQ(sentOrders(), (Orders{"A"}));
    EXPECT_EQ(pendingOrders(), (Orders{"A", "B", "C"}));
}

TEST_F(PaymentFailedRepeatTest, NothingIsSentWithoutASignedInUser) {
    answerVerifications(StubbedReply::json({{"errcode", 0}, {"data", {{"result", 0}}}}));
    pending("A");
    // The user record still has uid 41 here; the signed-out state alone must hold the walk back.
    // The second half tests the reverse, a signed-in state with uid 0.
    ZUVLoginToken::setLoginState(ZUVLoginStateSignedOut);
    ZUVPaymentFailedRepeat::sharedFailedRepeat();
    runUntilIdle();
    signIn(0);
    advance(120);
    EXPECT_TRUE(sentBodies().empty());
    // The table is read per user, so 41 has to be signed in again before the untouched row can be
    // seen.
    signIn(41);
    EXPECT_EQ(pendingOrders(), Orders{"A"});
}

TEST_F(PaymentFailedRepeatTest, TheVerdictDecidesWhetherTheRowStays) {
    struct Case {
        const char* name;
        StubbedReply reply;
        bool rowStays;
    };
    // A row goes when the purchase was credited or when the receipt itself was turned down,
    // because sending it again would change nothing. It stays when the reply leaves the matter
    // open. The result must be a number, so the text "0" does not count as credited, and a
    // negative coin amount keeps the row despite result 0.
    const std::vector<Case> cases = {
        {"credited", StubbedReply::json({{"errcode", 0}, {"data", {{"result", 0}}}}), false},
        {"no result counts as credited", StubbedReply::json({{"errcode", 0}, {"data", Json::object()}}), false},
        {"receipt unreadable", StubbedReply::json({{"errcode", 0}, {"data", {{"result", 21000}}}}), false},
        {"receipt malformed", StubbedReply::json({{"errcode", 0}, {"data", {{"result", 21002}}}}), false},
        {"receipt not authentic", StubbedReply::json({{"errcode", 0}, {"data", {{"result", 21003}}}}), false},
        {"sandbox receipt", StubbedReply::json({{"errcode", 0}, {"data", {{"result", 21007}}}}), true},
        {"store unavailable", StubbedReply::json({{"errcode", 0}, {"data", {{"result", 21001}}}}), true},
        {"data not an object", StubbedReply::json({{"errcode", 0}, {"data", "ok"}}), true},
        {"result as text", StubbedReply::json({{"errcode", 0}, {"data", {{"result", "0"}}}}), true},
        {"absurd coins", StubbedReply::json({{"errcode", 0}, {"data", {{"result", 0}, {"addCoins", -60}}}}), true},
        {"server refused", StubbedReply::json({{"errcode", -3}, {"data", {{"result", 0}}}}), true},
        {"no connection", StubbedReply::failure(URLErrorKind::NotConnectedToInternet), true},
    };
    // The re-sender is created while the table is empty, so its first walk sends nothing and the
    // cases below start their own.
    auto repeat = ZUVPaymentFailedRepeat::sharedFailedRepeat();
    runUntilIdle();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answerVerifications(c.reply);
        auto product = pending("order");
        // Starts a walk by hand, so the cases need not wait for the 120 s timer.
        repeat->beginOneFailedRepeatRequest();
        runUntilIdle();
        EXPECT_EQ(pendingOrders().size(), c.rowStays ? 1u : 0u);
        // Removes the row if the verdict kept it, so the next case starts with an empty table and
        // its count of 0 or 1 is its own.
        ZUVDbPayProductItem::deleteProduct(product);
    }
}

}  // namespace
