// The snatch treasure's newest win: only the account that won it hears of
// it, so a new installation opens on the home tab and the development
// account's sign-in shows the prize.
#include <gtest/gtest.h>
#include <httplib.h>

#include "DevServerTest.h"
#include "Digest.h"
#include "PrizeReplies.h"

namespace {

using PrizeRepliesTest = DevServerTest;

TEST_F(PrizeRepliesTest, OnlyTheWinningAccountHearsOfItsPrize) {
    EXPECT_EQ(callKey("GetUserNewestWinInfo").result->dataOriginal(), Json::object()) << "a visitor";
    signInNewAccount();
    auto newAccount = callKey("GetUserNewestWinInfo", {{"token", ZUVLoginToken::getToken().value_or("")}});
    ASSERT_TRUE(newAccount.result->success);
    EXPECT_EQ(newAccount.result->dataOriginal().value("issue", int64_t{0}), 0);

    auto signedIn = callKey("LoginByPhone", {{"phone", kDevPhone}, {"pwd", Digest::md5Hex(kDevPassword)}});
    ASSERT_TRUE(signedIn.result->success);
    auto won = callKey("GetUserNewestWinInfo", {{"token", signedIn.result->dataOriginal()["token"]}});
    ASSERT_TRUE(won.result->success);
    const Json& prize = won.result->dataOriginal();
    const CataloguePrize expected = server->withCatalogue([](Catalogue& c) { return c.prizes().back(); });
    EXPECT_EQ(prize["issue"], expected.issue);
    EXPECT_EQ(prize["goodsName"], expected.goodsName);
    // The client's detail header reads "第N期" and the title: the title itself names no issue.
    EXPECT_EQ(prize["title"], expected.goodsName);
    const std::string picture = prize["img"];
    httplib::Client client("127.0.0.1", server->port());
    auto served = client.Get(picture.substr(server->webSiteBase().size()).c_str());
    ASSERT_TRUE(served);
    EXPECT_EQ(served->status, 200) << picture;
    EXPECT_LT(prize["endTime"], Clock::wallTime());
}

}  // namespace
