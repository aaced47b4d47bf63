// The lottery's lists on the local server: every issue not drawn yet with
// the asker's copies, a person's own issues split into running and the last
// month's drawn ones, and the newest win, all agreeing with the detail reply
// and with a join made in between.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "App/ViedoRegistration.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DevServerTest.h"
#include "Digest.h"
#include "GiftReplies.h"
#include "UI/SnatchTreasure/ZUVTreasureModel.h"

namespace {

class LotteryListRepliesTest : public DevServerTest {
protected:
    void SetUp() override {
        DevServerTest::SetUp();
        registerResultTransforms();
        for (const auto& gift : GiftReplies::gifts())
            if (gift.goodsid > 0) goodsGift = &gift;
        ASSERT_TRUE(goodsGift);
    }
    static std::string token() { return ZUVLoginToken::getToken().value_or(""); }

    int64_t signInDevelopmentAccount() {
        auto login = callKey("LoginByPhone", {{"phone", kDevPhone}, {"pwd", Digest::md5Hex(kDevPassword)}});
        EXPECT_TRUE(login.result->success);
        const int64_t uid = login.result->dataOriginal().value("uid", int64_t{0});
        ZUVLoginToken::setLoginToken(login.result->dataOriginal().value("token", ""), uid);
        return uid;
    }
    Json allIssues() {
        auto call = callKey("GetAllDuobaoList", {{"token", token()}});
        EXPECT_TRUE(call.result->success);
        return call.result->dataOriginal().value("list", Json());
    }
    Json userIssues(int64_t uid) {
        auto call = callKey("GetUserDuobaoList", {{"token", token()}, {"uid", uid}});
        EXPECT_TRUE(call.result->success);
        return call.result->dataOriginal();
    }
    LotteryIssue running() {
        return server->withCatalogue(
            [&](Catalogue& catalogue) { return *catalogue.lottery().runningIssue(goodsGift->goodsid); });
    }

    const GiftReplies::Gift* goodsGift = nullptr;
};

TEST_F(LotteryListRepliesTest, AllIssuesAreTheUndrawnOnesWithTheAskersCopies) {
    signInDevelopmentAccount();
    const Json list = allIssues();
    ASSERT_TRUE(list.is_array());
    ASSERT_EQ(list.size(), 2u) << "the issue on sale and the one counting down: " << list.dump();
    EXPECT_EQ(list[0]["issue"], running().issue) << "newest first";
    EXPECT_EQ(list[0]["winState"], 0);
    EXPECT_EQ(list[0]["joinCnt"], 14);
    EXPECT_EQ(list[0]["remainCnt"], list[0]["totalCnt"].get<int64_t>() / 2);
    EXPECT_EQ(list[1]["winState"], 1);
    EXPECT_EQ(list[1]["remainCnt"], 0);
    EXPECT_EQ(list[1]["joinState"], false);
    EXPECT_GT(list[1]["endTime"].get<int64_t>(), 0);

    auto models = callKey("GetAllDuobaoList", {{"token", token()}});
    ASSERT_TRUE(models.result->data.isList()) << "the list transform reads this reply";
    ASSERT_EQ(models.result->data.list().size(), 2u);
    auto first = models.result->data.list()[0].objectAs<ZUVTreasureModel>();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->joinNumberLists().size(), 14u);
}

TEST_F(LotteryListRepliesTest, APersonsIssuesSplitIntoRunningAndTheLastMonthsDrawn) {
    const int64_t account = signInDevelopmentAccount();
    const Json mine = userIssues(account);
    ASSERT_EQ(mine["curList"].size(), 1u) << mine.dump();
    EXPECT_EQ(mine["curList"][0]["issue"], running().issue);
    EXPECT_EQ(mine["curList"][0]["joinCnt"], 14);
    ASSERT_EQ(mine["hisList"].size(), 1u) << "the prize's issue, which the account won";
    const Json& won = mine["hisList"][0];
    EXPECT_EQ(won["winState"], 2);
    EXPECT_EQ(won["winInfo"]["uid"], account);
    EXPECT_EQ(won["winInfo"]["luckyNumber"], won["luckyNumber"]);
    EXPECT_NE(won.value("joinNumbers", std::string()).find(std::to_string(won["luckyNumber"].get<int64_t>())),
              std::string::npos);

    auto models = callKey("GetUserDuobaoList", {{"token", token()}, {"uid", account}});
    ASSERT_TRUE(models.result->data.isList());
    ASSERT_EQ(models.result->data.list().size(), 2u);
    EXPECT_EQ(models.result->data.list()[0].list().size(), 1u);
    EXPECT_EQ(models.result->data.list()[1].list().size(), 1u);

    // A catalogue person's copies are theirs: the earlier drawn issues were
    // sold to the catalogue's people.
    const int64_t person = server->withCatalogue([](Catalogue& catalogue) { return catalogue.people().front().uid; });
    const Json theirs = userIssues(person);
    EXPECT_FALSE(theirs["hisList"].empty()) << theirs.dump();
    for (const Json& row : theirs["hisList"]) EXPECT_GE(row["joinCnt"].get<int64_t>(), 1);

    for (int64_t nobody : {int64_t{0}, int64_t{-4}, int64_t{987654321}}) {
        const Json none = userIssues(nobody);
        EXPECT_EQ(none["curList"], Json::array()) << nobody;
        EXPECT_EQ(none["hisList"], Json::array()) << nobody;
    }
}

TEST_F(LotteryListRepliesTest, AJoinShowsInBothListsAndTheNewestWinMatchesTheDetail) {
    const int64_t account = signInNewAccount();
    EXPECT_TRUE(userIssues(account)["curList"].empty());
    const int64_t person = server->withCatalogue([](Catalogue& catalogue) { return catalogue.people().front().uid; });
    server->withCatalogue([&](Catalogue& catalogue) { catalogue.setCoins(account, goodsGift->price * 2); });
    auto joined = callKey("RewardUser", {{"token", token()}, {"giftid", goodsGift->giftid}, {"uid", person}, {"count", 2}});
    ASSERT_TRUE(joined.result->success);

    EXPECT_EQ(allIssues()[0]["joinCnt"], 2);
    const Json mine = userIssues(account);
    ASSERT_EQ(mine["curList"].size(), 1u);
    EXPECT_EQ(mine["curList"][0]["joinCnt"], 2);
    EXPECT_EQ(mine["curList"][0]["joinState"], true);

    const int64_t developer = signInDevelopmentAccount();
    auto win = callKey("GetUserNewestWinInfo", {{"token", token()}});
    ASSERT_TRUE(win.result->success);
    const Json& prize = win.result->dataOriginal();
    auto detail = callKey("GetDuobaoDetailInfo", {{"token", token()}, {"issue", prize["issue"]}});
    ASSERT_TRUE(detail.result->success);
    for (const char* key : {"issue", "goodsName", "title", "img", "luckyNumber", "endTime", "joinCnt", "winState"})
        EXPECT_EQ(prize[key], detail.result->dataOriginal()[key]) << key;
    EXPECT_EQ(prize["winInfo"]["uid"], developer);
}

}  // namespace
