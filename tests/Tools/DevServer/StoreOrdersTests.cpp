// The server's side of coin purchases, on the wire: the store stand-in buys
// and writes its receipt, the client's own API calls take it to the server.
#include <gtest/gtest.h>

#include "StoreServerTest.h"

namespace {

using StoreOrdersTest = StoreServerTest;

TEST_F(StoreOrdersTest, TheProductListHoldsTheYuanProductsCheapestFirstWhenAppStoreIsAsked) {
    auto reply = callKey("GetRechargeRankList", {{"payTypes", "[1,2,3]"}});
    ASSERT_TRUE(reply.result->success);
    // The catalogue lists 300 coins before 60, and the reply turns them round by price. Of the two
    // dollar products only the one with a "money" of 100 appears, under that amount and not its
    // 14.99; the other has no yuan price and is left out.
    Json expected = Json::array({{{"type", 3},
                                  {"mcList",
                                   {{{"money", 6}, {"biAmount", 60}, {"productIdentifier", kStoreCoins60}},
                                    {{"money", 30}, {"biAmount", 300}, {"productIdentifier", kStoreCoins300}},
                                    {{"money", 100}, {"biAmount", 1000}, {"productIdentifier", "test.coins.usd2"}}}}}});
    EXPECT_EQ(reply.result->dataOriginal(), expected);
    // A list without type 3, an empty one, text that is no JSON and a nested list are answered
    // alike: an empty array, not an error.
    for (const char* types : {"[1,2]", "[]", "three", "[[3]]"})
        EXPECT_EQ(callKey("GetRechargeRankList", {{"payTypes", types}}).result->dataOriginal(), Json::array()) << types;
}

TEST_F(StoreOrdersTest, AReceiptVerifiedTwiceIsCreditedOnce) {
    // Balances are compared with this starting value, so the test does not depend on what a new
    // account is given.
    const int64_t before = coins();
    std::string id = order();
    EXPECT_EQ(id.rfind("QV", 0), 0u);
    EXPECT_NE(order(), id) << "every order is new";
    std::string receipt = buy(kStoreCoins60);

    Json first = verify(id, kStoreCoins60, receipt);
    EXPECT_EQ(first.value("result", -1), 0);
    EXPECT_EQ(first.value("addCoins", -1), 60);
    EXPECT_EQ(first.value("biAmount", -1), before + 60);
    EXPECT_EQ(first.value("rechargeMoney", -1.0), 6.0);
    EXPECT_GT(first.value("growValue", 0), 0);
    EXPECT_TRUE(first.contains("maxDownCount") && first.contains("MaxVideoUploadNumPerDay"));

    // Again, and again without the order: nothing more.
    for (const std::string& again : {id, std::string()}) {
        // The second round sends an empty order number. The receipt's purchase is already
        // credited, so both rounds succeed with result 0, add 0 coins and report the balance as it
        // stands.
        Json repeat = verify(again, kStoreCoins60, receipt);
        EXPECT_EQ(repeat.value("result", -1), 0);
        EXPECT_EQ(repeat.value("addCoins", -1), 0);
        EXPECT_EQ(repeat.value("biAmount", -1), before + 60);
    }
    EXPECT_EQ(coins(), before + 60);

    auto history = callKey("GetRechageHistroy", signedIn({{"uid", account}, {"from", 0}, {"cnt", 20}}));
    // The two repeats leave no entries of their own; only the verification that added coins is in
    // the history.
    ASSERT_EQ(history.result->dataOriginal().size(), 1u);
    EXPECT_EQ(history.result->dataOriginal()[0].value("addedCoins", 0), 60);
}

TEST_F(StoreOrdersTest, TwoVerificationsAtOnceCreditOnce) {
    const int64_t before = coins();
    std::string id = order();
    std::string receipt = buy(kStoreCoins60);
    int replies = 0;
    int64_t added = 0;
    // Both requests are started before the run loop turns. The verify() helper would not do, as it
    // waits for its reply and the two could not overlap.
    for (int i = 0; i < 2; ++i)
        ZUVDataManager::sharedDataManager()->getDataFromKey(
            "VerifyPayReceiptOfIAP", verifyParameters(id, kStoreCoins60, receipt),
            [&](bool exchanged, const std::shared_ptr<ZUVResult>& result, const std::shared_ptr<NSError>&) {
                ++replies;
                EXPECT_TRUE(exchanged && result && result->success);
                // Which of the two requests gets the coins is left open; the sum has to be 60
                // either way.
                if (result) added += result->dataOriginal().value("addCoins", 0);
            });
    runUntilIdle();
    EXPECT_EQ(replies, 2);
    EXPECT_EQ(added, 60);
    EXPECT_EQ(coins(), before + 60);
}

TEST_F(StoreOrdersTest, AnOrderlessVerificationCreditsTheOldestPurchaseOfTheProductOnce) {
    const int64_t before = coins();
    buy(kStoreCoins60);
    buy(kStoreCoins300);
    // The receipt of the last payment also lists the earlier ones, so this single text serves for
    // all three purchases.
    std::string receipt = buy(kStoreCoins60);
    EXPECT_EQ(verify("", kStoreCoins60, receipt).value("addCoins", -1), 60);
    EXPECT_EQ(verify("", kStoreCoins60, receipt).value("addCoins", -1), 60) << "the second purchase of it";
    // Both purchases of 60 are used up by now, and the 300 in the same receipt does not count for
    // this product. With the next line the account gains 60 + 60 + 0 + 300 = 420.
    EXPECT_EQ(verify("", kStoreCoins60, receipt).value("addCoins", -1), 0);
    EXPECT_EQ(verify("", kStoreCoins300, receipt).value("addCoins", -1), 300);
    EXPECT_EQ(coins(), before + 420);
    // Newest first the history reads 300, 60, 60, so skipping one entry and taking one gives a 60.
    auto history = callKey("GetRechageHistroy", signedIn({{"uid", account}, {"from", 1}, {"cnt", 1}}));
    ASSERT_EQ(history.result->dataOriginal().size(), 1u);
    EXPECT_EQ(history.result->dataOriginal()[0].value("addedCoins", 0), 60) << "newest first, paged";
}

TEST_F(StoreOrdersTest, HostileReceiptsGetTheirVerdictsAndCreditNothing) {
    const int64_t before = coins();
    std::string good = buy(kStoreCoins60);
    // Well formed in every part but signed with a different key, so it gets past the format checks
    // and is turned down for its signature with 21003, not 21002.
    auto forged = Json::parse(StoreReceipt::signedText({{"9", kStoreCoins60, 1}}, "another key"));
    auto encoded = [](const std::string& text) {
        return *Base64::encode(std::vector<uint8_t>(text.begin(), text.end()));
    };
    // What cannot be read as a receipt gets 21002: bad Base64, cut-off or deeply nested JSON, a
    // numeric transaction id, and values that are not strings at all.
    const std::pair<Json, int64_t> cases[] = {
        {"not base64 !!", 21002},
        {encoded("{\"in_app\": ["), 21002},
        {encoded(std::string(100, '[') + std::string(100, ']')), 21002},
        {encoded(R"({"in_app": [{"transaction_id": 1}], "signature": "x"})"), 21002},
        {42, 21002},
        {Json::array({good}), 21002},
        {nullptr, 21002},
        {encoded(forged.dump()), 21003},
    };
    for (const auto& [receipt, verdict] : cases) EXPECT_EQ(verify("", kStoreCoins60, receipt).value("result", -1), verdict);
    // A valid receipt without a purchase of the product named.
    EXPECT_EQ(verify("", kStoreCoins300, good).value("result", -1), 21000);
    // The receipt itself is valid, so a product nobody bought or the catalogue does not know gets
    // 21000 rather than one of the format or signature verdicts.
    EXPECT_EQ(verify("", "test.unknown", good).value("result", -1), 21000);
    EXPECT_EQ(coins(), before);
    // Signed out: refused outright.
    ZUVLoginToken::setLoginToken("", 0);
    // The purchase in this receipt is still uncredited, so the refusal comes from the missing
    // login. callKey is used directly because verify() expects a successful reply.
    auto anonymous = callKey("VerifyPayReceiptOfIAP", {{"out_trade_no", ""}, {"product_id", kStoreCoins60}, {"receipt", good}});
    EXPECT_FALSE(anonymous.result->success);
}

TEST_F(StoreOrdersTest, CreditsOutliveARestartOfTheServer) {
    stateFile = sandboxHome() + "/server-state.json";
    startServer(true);
    // A fresh account is signed in on the server that now runs with the state file, so that its
    // purchases are recorded there.
    account = signInNewAccount();
    std::string id = order();
    std::string receipt = buy(kStoreCoins60);
    EXPECT_EQ(verify(id, kStoreCoins60, receipt).value("addCoins", -1), 60);
    const int64_t after = coins();
    startServer(true);
    // No sign-in follows the second start: the account, its balance and the token it was given
    // have to come back from the state file.
    EXPECT_EQ(coins(), after);
    // The credited transaction is remembered too; otherwise the same receipt would add its 60
    // coins again after a restart.
    EXPECT_EQ(verify("", kStoreCoins60, receipt).value("addCoins", -1), 0);
    EXPECT_NE(order(), id) << "order numbers go on";
}

TEST_F(StoreOrdersTest, TheDevelopmentSwitchAnswersAFixedVerdictARefusalOrNothing) {
    std::string receipt = buy(kStoreCoins60);
    // serverOptions() reads this field when a server starts, so each new answer needs a start and
    // then a new account on that server.
    verifyAnswer = 21001;
    startServer(true);
    account = signInNewAccount();
    // The fixed verdict is the whole reply, with no added coins or balance beside it.
    EXPECT_EQ(verify("", kStoreCoins60, receipt), Json({{"result", 21001}}));
    verifyAnswer = "refuse";
    startServer(true);
    account = signInNewAccount();
    auto refused = callKey("VerifyPayReceiptOfIAP", verifyParameters("", kStoreCoins60, receipt));
    // A refusal is still a completed exchange: the reply arrives and only its result says no. With
    // "none" below the exchange itself fails.
    EXPECT_TRUE(refused.success);
    EXPECT_FALSE(refused.result->success);
    verifyAnswer = "none";
    startServer(true);
    account = signInNewAccount();
    auto lost = callKey("VerifyPayReceiptOfIAP", verifyParameters("", kStoreCoins60, receipt));
    EXPECT_FALSE(lost.success);
}

}  // namespace
