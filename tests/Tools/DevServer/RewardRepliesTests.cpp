// Tipping on the local server: a tip takes the gift's price from the same
// balance "GetUserCoins" answers, shows among the video's rewarders and in
// the giver's history, is refused without a change when it cannot be paid
// or named, and all of it holds over a restart; one catalogue person is
// banned.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "App/ViedoRegistration.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DevServerTest.h"
#include "GiftReplies.h"
#include "PlayScreenReplies.h"
#include "RewardReplies.h"
#include "Sandbox.h"
#include "UI/Reward/Model/ZUVRewardInfo.h"
#include "UI/Reward/Model/ZUVRewardPersonInfo.h"
#include "UI/Reward/Model/ZUVRewardRecordModel.h"
#include "DataCenter/Model/ZUVViedoInfo.h"

namespace {

class RewardRepliesTest : public DevServerTest {
protected:
    void SetUp() override {
        DevServerTest::SetUp();
        registerResultTransforms();
        stateFile = Sandbox::temporaryDirectory() + "/server/state.json";
        startServer();
    }

    static std::string token() { return ZUVLoginToken::getToken().value_or(""); }

    int64_t coins() {
        auto call = callKey("GetUserCoins", {{"token", token()}});
        EXPECT_TRUE(call.result->success) << call.result->dataResponse().dump();
        return call.result->dataOriginal().value("biAmount", int64_t{-1});
    }

    // The price the video's rewarders list shows for `uid`; 0 when absent.
    int64_t listedPrice(int64_t vid, int64_t uid) {
        auto call = callKey("GetVideoRewards", {{"vid", vid}, {"from", 0}, {"cnt", 100}});
        EXPECT_TRUE(call.result->data.isList());
        if (!call.result->data.isList()) return 0;
        for (const Value& entry : call.result->data.list()) {
            auto info = entry.objectAs<ZUVRewardInfo>();
            if (info && info->rewardPersonInfo->uid == uid) return info->rewardPersonInfo->price;
        }
        return 0;
    }

    int64_t someVideo() {
        return server->withCatalogue([](Catalogue& catalogue) { return catalogue.videos().front().vid; });
    }
    std::size_t bookings() {
        return server->withCatalogue([](Catalogue& catalogue) { return catalogue.rewards().size(); });
    }
};

TEST_F(RewardRepliesTest, ATipTakesItsPriceOnceAndShowsAmongTheRewarders) {
    const int64_t account = signInNewAccount();
    const int64_t vid = someVideo();
    ASSERT_EQ(coins(), Catalogue::kStartingCoins);

    auto tip = callKey("RewardVideo", {{"token", token()}, {"giftid", 1}, {"vid", vid}});
    ASSERT_TRUE(tip.result->success) << tip.result->dataResponse().dump();
    EXPECT_EQ(tip.result->dataOriginal()["biAmount"], Catalogue::kStartingCoins - 1);
    EXPECT_EQ(coins(), Catalogue::kStartingCoins - 1);
    EXPECT_EQ(listedPrice(vid, account), 1);
    // A second tip adds to the same entry, with its gift named.
    auto again = callKey("RewardVideo", {{"token", token()}, {"giftid", 3}, {"vid", vid}});
    ASSERT_TRUE(again.result->success);
    EXPECT_EQ(again.result->dataOriginal()["biAmount"], Catalogue::kStartingCoins - 6);
    EXPECT_EQ(listedPrice(vid, account), 6);

    // A person is tipped by uid.
    const int64_t person = server->withCatalogue([](Catalogue& catalogue) { return catalogue.people().front().uid; });
    auto user = callKey("RewardUser", {{"token", token()}, {"giftid", 1}, {"uid", person}});
    ASSERT_TRUE(user.result->success) << user.result->dataResponse().dump();
    EXPECT_EQ(coins(), Catalogue::kStartingCoins - 7);
    server->withCatalogue([&](Catalogue& catalogue) {
        ASSERT_EQ(catalogue.rewards().size(), 3u);
        EXPECT_EQ(catalogue.rewards().back().uid, person);
        EXPECT_EQ(catalogue.rewards().back().vid, 0);
        EXPECT_EQ(catalogue.rewards().back().giver, account);
    });

    // The balance and the rewarders outlive a restart, and nothing is taken twice.
    startServer(true);
    EXPECT_EQ(coins(), Catalogue::kStartingCoins - 7);
    EXPECT_EQ(listedPrice(vid, account), 6);
    EXPECT_EQ(bookings(), 3u);
}

TEST_F(RewardRepliesTest, RefusedTipsChangeNothing) {
    const int64_t account = signInNewAccount();
    const int64_t vid = someVideo();
    const int64_t dearest = GiftReplies::gift(7)->price;
    ASSERT_GT(dearest, Catalogue::kStartingCoins);
    struct Case {
        const char* name;
        const char* key;
        Json parameters;
        int64_t errcode;
    };
    const Case cases[] = {
        {"short of coins", "RewardVideo", {{"token", token()}, {"giftid", 7}, {"vid", vid}}, RewardReplies::kShortOfCoins},
        {"an unknown gift", "RewardVideo", {{"token", token()}, {"giftid", 999}, {"vid", vid}}, RewardReplies::kUnknownGift},
        {"no gift", "RewardVideo", {{"token", token()}, {"vid", vid}}, RewardReplies::kUnknownGift},
        {"an unknown video", "RewardVideo", {{"token", token()}, {"giftid", 1}, {"vid", 999999999}}, RewardReplies::kUnknownTarget},
        {"no video", "RewardVideo", {{"token", token()}, {"giftid", 1}}, RewardReplies::kUnknownTarget},
        {"an unknown person", "RewardUser", {{"token", token()}, {"giftid", 1}, {"uid", 999999999}}, RewardReplies::kUnknownTarget},
        {"oneself", "RewardUser", {{"token", token()}, {"giftid", 1}, {"uid", account}}, RewardReplies::kUnknownTarget},
        {"a visitor", "RewardVideo", {{"giftid", 1}, {"vid", vid}}, RewardReplies::kSignInNeeded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto call = callKey(c.key, c.parameters);
        EXPECT_FALSE(call.result->success);
        EXPECT_EQ(call.result->errcode, c.errcode);
    }
    EXPECT_EQ(coins(), Catalogue::kStartingCoins);
    EXPECT_EQ(bookings(), 0u);
    EXPECT_EQ(listedPrice(vid, account), 0);

    // Exactly the balance is enough.
    server->withCatalogue([&](Catalogue& catalogue) { catalogue.setCoins(account, dearest); });
    auto exact = callKey("RewardVideo", {{"token", token()}, {"giftid", 7}, {"vid", vid}});
    ASSERT_TRUE(exact.result->success);
    EXPECT_EQ(exact.result->dataOriginal()["biAmount"], 0);
    EXPECT_EQ(coins(), 0);
}

TEST_F(RewardRepliesTest, APersonsHistoryPagesTheirTipsNewestFirstWithTheirVideos) {
    const int64_t account = signInNewAccount();
    const int64_t vid = someVideo();
    const int64_t person = server->withCatalogue([](Catalogue& catalogue) { return catalogue.people().front().uid; });
    ASSERT_TRUE(callKey("RewardVideo", {{"token", token()}, {"giftid", 1}, {"vid", vid}}).result->success);
    ASSERT_TRUE(callKey("RewardUser", {{"token", token()}, {"giftid", 3}, {"uid", person}}).result->success);
    auto history = [&](int64_t uid, int64_t page, int64_t limit) {
        auto call = callKey("GetUserRewardHistory", {{"token", token()}, {"uid", uid}, {"page", page}, {"limit", limit}});
        EXPECT_TRUE(call.result->success) << call.result->dataResponse().dump();
        std::vector<std::shared_ptr<ZUVRewardRecordModel>> records;
        if (call.result->data.isList())
            for (const Value& entry : call.result->data.list()) records.push_back(entry.objectAs<ZUVRewardRecordModel>());
        return records;
    };
    // The account's own, booked in the same second: in the order they were booked.
    auto own = history(account, 1, 20);
    ASSERT_EQ(own.size(), 2u);
    ASSERT_TRUE(own[0]->video);
    EXPECT_EQ(own[0]->video->vid, vid);
    EXPECT_EQ(own[0]->biAmount, 1);
    EXPECT_FALSE(own[1]->video);
    EXPECT_EQ(own[1]->uid, person);
    EXPECT_EQ(own[1]->biAmount, GiftReplies::gift(3)->price);
    EXPECT_EQ(own[1]->rewardTime().size(), 16u) << own[1]->rewardTime();

    // A catalogue person's: their fixed tips to videos and to two people, newest first,
    // paged by the rows held; each video tip is one the video's rewarders list.
    auto all = history(person, 1, 50);
    ASSERT_GT(all.size(), 2u);
    int people = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (i > 0) {
            EXPECT_GE(all[i - 1]->rewardTime(), all[i]->rewardTime());
        }
        if (!all[i]->video) {
            ++people;
            continue;
        }
        EXPECT_EQ(listedPrice(all[i]->video->vid, person), all[i]->biAmount);
    }
    EXPECT_EQ(people, 2);
    auto rest = history(person, 2, 50);
    ASSERT_EQ(rest.size(), all.size() - 2);
    EXPECT_EQ(rest.front()->rewardTime(), all[2]->rewardTime());
    EXPECT_EQ(history(person, 1, 1).size(), 1u);
    EXPECT_TRUE(history(person, static_cast<int64_t>(all.size()), 20).empty());
    EXPECT_TRUE(history(999999999, 1, 20).empty());

    // The history outlives a restart.
    startServer(true);
    EXPECT_EQ(history(account, 1, 20).size(), 2u);
}

TEST_F(RewardRepliesTest, OneCataloguePersonIsMarkedBannedAmongTheRewarders) {
    const int64_t banned = server->withCatalogue([](Catalogue& catalogue) { return PlayScreenReplies::bannedRewarder(catalogue); });
    ASSERT_NE(banned, 0);
    const auto videos = server->withCatalogue([](Catalogue& catalogue) { return catalogue.videos(); });
    int seen = 0;
    for (const auto& video : videos) {
        auto call = callKey("GetVideoRewards", {{"vid", video.vid}, {"from", 0}, {"cnt", 100}});
        ASSERT_TRUE(call.result->data.isList());
        for (const Value& entry : call.result->data.list()) {
            auto person = entry.objectAs<ZUVRewardInfo>()->rewardPersonInfo;
            EXPECT_EQ(person->state, person->uid == banned ? 1 : 0);
            seen += person->uid == banned;
        }
        // A ranking names each rewarder once.
        std::set<int64_t> uids;
        for (const Value& entry : call.result->data.list()) uids.insert(entry.objectAs<ZUVRewardInfo>()->rewardPersonInfo->uid);
        EXPECT_EQ(uids.size(), call.result->data.list().size()) << video.vid;
    }
    EXPECT_GT(seen, 0);
}

}  // namespace
