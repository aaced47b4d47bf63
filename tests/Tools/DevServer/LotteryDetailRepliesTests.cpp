// An issue's details and a goods' past draws on the local server: a join
// shows up in the detail reply (the joiner's numbers, the join record and
// the contribution list) and stays there over a restart; a drawn issue
// carries its winner; the past draws page by rows held, newest first.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>

#include "App/ViedoRegistration.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DevServerTest.h"
#include "GiftReplies.h"
#include "LotteryDetailReplies.h"
#include "Sandbox.h"

namespace {

class LotteryDetailRepliesTest : public DevServerTest {
protected:
    void SetUp() override {
        DevServerTest::SetUp();
        registerResultTransforms();
        stateFile = Sandbox::temporaryDirectory() + "/server/state.json";
        startServer();
        for (const auto& gift : GiftReplies::gifts())
            if (gift.goodsid > 0) goodsGift = &gift;
        ASSERT_TRUE(goodsGift);
    }
    static std::string token() { return ZUVLoginToken::getToken().value_or(""); }
    Json detail(int64_t issue) {
        auto call = callKey("GetDuobaoDetailInfo", {{"token", token()}, {"issue", issue}});
        return {{"success", call.result->success}, {"errcode", call.result->errcode}, {"data", call.result->dataOriginal()}};
    }
    Json history(int64_t page, int64_t limit) {
        auto call = callKey("GetDuobaoHistoryList",
                            {{"token", token()}, {"goodsid", goodsGift->goodsid}, {"page", page}, {"limit", limit}});
        return call.result->success ? call.result->dataOriginal()["list"] : Json();
    }

    const GiftReplies::Gift* goodsGift = nullptr;
};

TEST_F(LotteryDetailRepliesTest, AJoinShowsInTheDetailsAndStaysOverARestart) {
    const int64_t account = signInNewAccount();
    const int64_t person = server->withCatalogue([](Catalogue& catalogue) { return catalogue.people().front().uid; });
    const int64_t issue = server->withCatalogue(
        [&](Catalogue& catalogue) { return catalogue.lottery().runningIssue(goodsGift->goodsid)->issue; });
    server->withCatalogue([&](Catalogue& catalogue) { catalogue.setCoins(account, goodsGift->price * 3); });
    auto joined = callKey("RewardUser", {{"token", token()}, {"giftid", goodsGift->giftid}, {"uid", person}, {"count", 3}});
    ASSERT_TRUE(joined.result->success);

    for (int run = 0; run < 2; ++run) {
        const Json reply = detail(issue);
        ASSERT_TRUE(reply["success"]) << reply.dump();
        const Json& data = reply["data"];
        EXPECT_EQ(data["issue"], issue);
        EXPECT_EQ(data["winState"], 0);
        EXPECT_EQ(data["joinState"], true);
        EXPECT_EQ(data["joinCnt"], 3);
        const std::string numbers = data.value("joinNumbers", std::string());
        EXPECT_EQ(std::count(numbers.begin(), numbers.end(), ','), 2) << numbers;
        ASSERT_FALSE(data["joinUserList"].empty());
        EXPECT_EQ(data["joinUserList"][0]["uid"], account) << "the newest purchase first";
        EXPECT_EQ(data["joinUserList"][0]["joinCnt"], 3);
        EXPECT_LE(data["richBang"].size(), 3u);
        bool credited = false;
        for (const Json& place : data["offerBang"]) credited = credited || place["uid"] == person;
        EXPECT_TRUE(credited) << data["offerBang"].dump();
        EXPECT_FALSE(data.contains("winInfo"));
        startServer(true);
    }
}

TEST_F(LotteryDetailRepliesTest, DrawnIssuesCarryTheirWinnerAndPageByRowsHeld) {
    signInNewAccount();
    const Json first = history(1, 2);
    ASSERT_TRUE(first.is_array());
    ASSERT_EQ(first.size(), 2u);
    const Json rest = history(2, 20);
    ASSERT_TRUE(rest.is_array());
    ASSERT_FALSE(rest.empty()) << "every goods has at least three drawn issues";
    std::set<int64_t> issues;
    int64_t lastEnd = INT64_MAX;
    for (const Json* list : {&first, &rest}) {
        for (const Json& row : *list) {
            EXPECT_TRUE(issues.insert(row["issue"].get<int64_t>()).second) << "no row twice";
            EXPECT_EQ(row["winState"], 2);
            EXPECT_LE(row["endTime"].get<int64_t>(), lastEnd) << "newest draw first";
            lastEnd = row["endTime"].get<int64_t>();
            EXPECT_GT(row.value("luckyNumber", int64_t{0}), 0);
            EXPECT_FALSE(row.value("sscIssue", std::string()).empty());
            EXPECT_GE(row.value("joinCnt", int64_t{0}), 1);
        }
    }
    EXPECT_TRUE(history(static_cast<int64_t>(issues.size()), 20).empty());

    const Json drawn = detail(first[0]["issue"].get<int64_t>());
    ASSERT_TRUE(drawn["success"]);
    ASSERT_TRUE(drawn["data"]["winInfo"].is_object());
    EXPECT_EQ(drawn["data"]["winInfo"]["luckyNumber"], first[0]["luckyNumber"]);
    EXPECT_EQ(drawn["data"]["winInfo"]["uid"], first[0]["uid"]);

    const Json unknown = detail(-5);
    EXPECT_FALSE(unknown["success"]);
    EXPECT_EQ(unknown["errcode"], LotteryDetailReplies::kUnknownIssue);
}

}  // namespace
