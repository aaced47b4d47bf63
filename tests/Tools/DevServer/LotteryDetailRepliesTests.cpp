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
#include "Digest.h"
#include "GiftReplies.h"
#include "LotteryDetailReplies.h"
#include "PlayerReplies.h"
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

TEST_F(LotteryDetailRepliesTest, APersonsWinsAreTheDrawnIssuesTheyWonPagedByRowsHeld) {
    auto signedIn = callKey("LoginByPhone", {{"phone", kDevPhone}, {"pwd", Digest::md5Hex(kDevPassword)}});
    ASSERT_TRUE(signedIn.result->success);
    const int64_t developer = signedIn.result->dataOriginal()["uid"].get<int64_t>();
    auto wins = [&](int64_t uid, int64_t page, int64_t limit) {
        auto call = callKey("GetUserWinList", {{"uid", uid}, {"page", page}, {"limit", limit}});
        return call.result->success ? call.result->dataOriginal()["list"] : Json();
    };
    const Json all = wins(developer, 1, 50);
    ASSERT_TRUE(all.is_array());
    const auto prizes = server->withCatalogue([](Catalogue& catalogue) { return catalogue.prizes(); });
    ASSERT_EQ(all.size(), prizes.size()) << "the development account won every prize's issue";
    int64_t lastEnd = INT64_MAX;
    for (const Json& row : all) {
        EXPECT_EQ(row["winState"], 2);
        EXPECT_LE(row["endTime"].get<int64_t>(), lastEnd) << "newest draw first";
        lastEnd = row["endTime"].get<int64_t>();
        EXPECT_GE(row["joinCnt"].get<int64_t>(), 1);
        EXPECT_FALSE(row["title"].get<std::string>().empty());
        const Json drawn = detail(row["issue"].get<int64_t>());
        EXPECT_EQ(drawn["data"]["winInfo"]["uid"], developer);
        EXPECT_EQ(drawn["data"]["winInfo"]["luckyNumber"], row["luckyNumber"]);
    }
    const CataloguePrize newest = prizes.back();
    bool newestListed = false;
    for (const Json& row : all) newestListed = newestListed || row["issue"] == newest.issue;
    EXPECT_TRUE(newestListed) << "the newest win the app is told of is among them";
    if (all.size() > 1) {
        EXPECT_EQ(wins(developer, 1, 1).size(), 1u);
        EXPECT_EQ(wins(developer, 1, 1)[0], all[0]);
        EXPECT_EQ(wins(developer, 1 + 1, 50).size(), all.size() - 2) << "a larger page is the rows held";
        EXPECT_TRUE(wins(developer, static_cast<int64_t>(all.size()), 20).empty()) << "all rows held";
    }

    const Json history = callKey("GetDuobaoHistoryList", {{"goodsid", all[0]["goodsid"]}, {"page", 1}, {"limit", 50}})
                             .result->dataOriginal()["list"];
    std::set<int64_t> winners;
    for (const Json& row : history) winners.insert(row["uid"].get<int64_t>());
    winners.erase(developer);
    ASSERT_FALSE(winners.empty());
    const Json other = wins(*winners.begin(), 1, 20);
    ASSERT_FALSE(other.empty()) << "a catalogue person's wins";
    EXPECT_TRUE(wins(0, 1, 20).empty()) << "nobody";

    // The prize money a profile tells is what the listed wins are worth: every
    // copy of the issue at its goods' gift's price, in yuan.
    auto worth = [&](const Json& rows) {
        int64_t coins = 0;
        for (const Json& row : rows)
            coins += row["totalCnt"].get<int64_t>() * GiftReplies::giftOfGoods(row["goodsid"].get<int64_t>())->price;
        return coins / PlayerReplies::kCoinsPerYuan;
    };
    auto told = [&](int64_t uid) {
        return callKey("GetUserDetailInfo", {{"uid", uid}}).result->dataOriginal().value("winMoney", int64_t{-1});
    };
    EXPECT_GT(worth(all), 0);
    EXPECT_EQ(told(developer), worth(all));
    auto login = callKey("LoginByToken", {{"token", signedIn.result->dataOriginal()["token"]}});
    EXPECT_EQ(login.result->dataOriginal()["winMoney"], worth(all)) << "the sign-in tells the same";
    EXPECT_EQ(told(*winners.begin()), worth(wins(*winners.begin(), 1, 50)));
    const int64_t winless = server->withCatalogue([&](Catalogue& catalogue) {
        for (const auto& person : catalogue.people())
            if (!winners.count(person.uid)) return person.uid;
        return int64_t{0};
    });
    ASSERT_TRUE(wins(winless, 1, 50).empty());
    EXPECT_EQ(told(winless), 0);
}

}  // namespace
