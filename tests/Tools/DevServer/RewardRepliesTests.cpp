// Tipping on the local server: a tip takes the gift's price from the same
// balance "GetUserCoins" answers, shows among the video's rewarders, is
// refused without a change when it cannot be paid or named, and all of it
// holds over a restart.
#include <gtest/gtest.h>

#include <string>

#include "App/ViedoRegistration.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DevServerTest.h"
#include "GiftReplies.h"
#include "PlayScreenReplies.h"
#include "RewardReplies.h"
#include "Sandbox.h"
#include "UI/Reward/Model/ZUVRewardInfo.h"
#include "UI/Reward/Model/ZUVRewardPersonInfo.h"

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

}  // namespace
