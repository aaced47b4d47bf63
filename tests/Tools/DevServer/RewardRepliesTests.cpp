// Tipping on the local server: a tip takes the gift's price from the same
// balance "GetUserCoins" answers, shows among the video's rewarders and in
// the giver's history, is refused without a change when it cannot be paid
// or named, and all of it holds over a restart; one catalogue person is
// banned.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "App/ViedoRegistration.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DevServerTest.h"
#include "Digest.h"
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
    // The base fixture comes first, and the state file is named before the server is started, so
    // that tips are written where a later startServer(true) can find them. The transforms must be
    // registered before any reply is read, because the helpers below expect typed records rather
    // than raw JSON.
    void SetUp() override {
        DevServerTest::SetUp();
        registerResultTransforms();
        stateFile = Sandbox::temporaryDirectory() + "/server/state.json";
        startServer();
    }

    static std::string token() { return ZUVLoginToken::getToken().value_or(""); }

    // Asks through the client's request instead of reading the catalogue, so it checks the balance
    // a user would see. A missing amount gives -1, which no expected balance equals.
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
            // The first match is enough, since a giver's tips to one video are added up in a
            // single entry.
            if (info && info->rewardPersonInfo->uid == uid) return info->rewardPersonInfo->price;
        }
        return 0;
    }

    int64_t someVideo() {
        return server->withCatalogue([](Catalogue& catalogue) { return catalogue.videos().front().vid; });
    }
    // Counts tips booked since the catalogue was made. The fixed tips of catalogue people are not
    // among them, which is why the refusal test can expect 0.
    std::size_t bookings() {
        return server->withCatalogue([](Catalogue& catalogue) { return catalogue.rewards().size(); });
    }
};

TEST_F(RewardRepliesTest, ATipTakesItsPriceOnceAndShowsAmongTheRewarders) {
    const int64_t account = signInNewAccount();
    const int64_t vid = someVideo();
    // The later balances are written as the starting coins less what was spent, so the account has
    // to begin with exactly that amount.
    ASSERT_EQ(coins(), Catalogue::kStartingCoins);

    auto tip = callKey("RewardVideo", {{"token", token()}, {"giftid", 1}, {"vid", vid}});
    ASSERT_TRUE(tip.result->success) << tip.result->dataResponse().dump();
    // Gift 1 costs 1 coin. The reply's balance and a separate balance request must agree, or the
    // client would show one figure now and another later.
    EXPECT_EQ(tip.result->dataOriginal()["biAmount"], Catalogue::kStartingCoins - 1);
    EXPECT_EQ(coins(), Catalogue::kStartingCoins - 1);
    EXPECT_EQ(listedPrice(vid, account), 1);
    // A second tip adds to the same entry, with its gift named.
    auto again = callKey("RewardVideo", {{"token", token()}, {"giftid", 3}, {"vid", vid}});
    ASSERT_TRUE(again.result->success);
    // Gift 3 costs 5, so the two tips come to 1 + 5 = 6. The balance is down by 6 and the giver's
    // single entry in the list stands at 6.
    EXPECT_EQ(again.result->dataOriginal()["biAmount"], Catalogue::kStartingCoins - 6);
    EXPECT_EQ(listedPrice(vid, account), 6);

    // A person is tipped by uid.
    const int64_t person = server->withCatalogue([](Catalogue& catalogue) { return catalogue.people().front().uid; });
    auto user = callKey("RewardUser", {{"token", token()}, {"giftid", 1}, {"uid", person}});
    ASSERT_TRUE(user.result->success) << user.result->dataResponse().dump();
    // One more coin for the person makes 6 + 1 = 7 spent in all.
    EXPECT_EQ(coins(), Catalogue::kStartingCoins - 7);
    server->withCatalogue([&](Catalogue& catalogue) {
        // The list merges tips by giver, but the bookings do not: two to the video and one to the
        // person make three.
        ASSERT_EQ(catalogue.rewards().size(), 3u);
        EXPECT_EQ(catalogue.rewards().back().uid, person);
        // A video id of 0 marks a tip given to a person, whose id is then in uid.
        EXPECT_EQ(catalogue.rewards().back().vid, 0);
        EXPECT_EQ(catalogue.rewards().back().giver, account);
    });

    // The balance and the rewarders outlive a restart, and nothing is taken twice.
    startServer(true);
    EXPECT_EQ(coins(), Catalogue::kStartingCoins - 7);
    // Still 6 and not 7, because the coin tipped to the person does not belong to the video.
    EXPECT_EQ(listedPrice(vid, account), 6);
    EXPECT_EQ(bookings(), 3u);
}

// Runs every refusal against one account and looks at the balance, the bookings and the rewarders
// only after the last, so a change made by any of them shows up there.
TEST_F(RewardRepliesTest, RefusedTipsChangeNothing) {
    const int64_t account = signInNewAccount();
    const int64_t vid = someVideo();
    const int64_t dearest = GiftReplies::gift(7)->price;
    // The first case is only short of coins while gift 7 costs more than a new account holds. If
    // prices or starting coins change, this fails before the case can mislead.
    ASSERT_GT(dearest, Catalogue::kStartingCoins);
    struct Case {
        const char* name;
        const char* key;
        Json parameters;
        int64_t errcode;
    };
    // Each row departs from a valid tip in one respect, so its code shows which check refused it.
    // The tokens are read while the table is built, which therefore has to come after the sign-in.
    // The visitor's row leaves the token out.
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
    // Page 1 is the start; a larger page is the number of rows already held, not a page number.
    // Success is expected here for every caller, so a history with no rows must come back as an
    // empty list and not as an error.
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
    // A tip to a person has no video, and the record's uid is the person who received it, not the
    // giver.
    EXPECT_FALSE(own[1]->video);
    EXPECT_EQ(own[1]->uid, person);
    EXPECT_EQ(own[1]->biAmount, GiftReplies::gift(3)->price);
    EXPECT_EQ(own[1]->rewardTime().size(), 16u) << own[1]->rewardTime();

    // A catalogue person's: their fixed tips to videos, to two people and for each lottery
    // copy they hold, newest first, paged by the rows held; each video tip is one the
    // video's rewarders list, and together they are the person's "rewardPrice".
    std::vector<std::shared_ptr<ZUVRewardRecordModel>> all = history(person, 1, 50);
    // A full first page of 50 is needed for the loop below to have anything further to fetch.
    ASSERT_EQ(all.size(), 50u) << "more than one page";
    // The next request uses the row count after the insert, because a for loop's step runs after
    // its body. With 120 rows the requests would be 1, 50, 100 and 120, and the empty answer to
    // the last one ends the loop.
    for (auto page = history(person, 50, 50); !page.empty(); page = history(person, static_cast<int64_t>(all.size()), 50))
        all.insert(all.end(), page.begin(), page.end());
    const std::size_t copiesHeld = server->withCatalogue([&](Catalogue& catalogue) {
        std::size_t held = 0;
        // Copies marked as the development account's are left out, even where the buyer's id
        // matches, so only the person's own purchases count.
        for (const auto& issue : catalogue.lottery().issues())
            held += std::count_if(issue.copies.begin(), issue.copies.end(), [&](const LotteryCopy& copy) {
                return !copy.developmentAccount && copy.buyer == person;
            });
        return held;
    });
    ASSERT_GT(copiesHeld, 0u);
    std::size_t people = 0;
    int64_t total = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        total += all[i]->biAmount;
        if (i > 0) {
            // The times are compared as text, which follows time order only while they have a
            // fixed width with the larger units first. Equal times are allowed, since tips can
            // share one.
            EXPECT_GE(all[i - 1]->rewardTime(), all[i]->rewardTime());
        }
        if (!all[i]->video) {
            ++people;
            continue;
        }
        // Ties the two views together: the amount in the person's history must equal their entry
        // in that video's list. This holds while a catalogue person tips a given video no more
        // than once.
        EXPECT_EQ(listedPrice(all[i]->video->vid, person), all[i]->biAmount);
    }
    // Rows without a video are the two tips to people plus one for each lottery copy held, so a
    // person with 3 copies has 5 such rows.
    EXPECT_EQ(people, 2 + copiesHeld) << "each copy the lottery was made with is a purchase of its own";
    EXPECT_EQ(callKey("GetUserDetailInfo", {{"uid", person}}).result->dataOriginal()["rewardPrice"], total);
    // Page 2 means two rows are held, so the answer starts at the third row, index 2, and not at
    // row 51.
    auto rest = history(person, 2, 50);
    ASSERT_FALSE(rest.empty());
    EXPECT_EQ(rest.front()->rewardTime(), all[2]->rewardTime());
    EXPECT_EQ(history(person, 1, 1).size(), 1u);
    // An unknown person has an empty history, and the request still succeeds.
    EXPECT_TRUE(history(999999999, 1, 20).empty());

    // The history outlives a restart.
    startServer(true);
    EXPECT_EQ(history(account, 1, 20).size(), 2u);
}

// The development account holds lottery copies from the start: its history
// shows what they cost, a join since adds its own booked tip and nothing
// more, and the centre and the sign-in tell the same total, over a restart.
TEST_F(RewardRepliesTest, TheCoinsAPersonTippedAreTheSumOfTheirHistory) {
    // The password travels as its MD5 hex digest, as the sign-in request expects, not as plain
    // text.
    auto signIn = callKey("LoginByPhone", {{"phone", kDevPhone}, {"pwd", Digest::md5Hex(kDevPassword)}});
    ASSERT_TRUE(signIn.result->success) << signIn.result->dataResponse().dump();
    const int64_t account = signIn.result->dataOriginal().value("uid", int64_t{0});
    // This account exists already, so its token and signed-in state are stored by hand; token()
    // returns an empty string until that is done.
    ZUVLoginToken::setLoginToken(signIn.result->dataOriginal().value("token", ""), account);
    ZUVLoginToken::setLoginState(ZUVLoginStateSignedIn);
    const GiftReplies::Gift* goodsGift = nullptr;
    // There is no break, so the last gift with a goodsid above 0 is the one used. Any such gift
    // will do, as the sums below use its own price.
    for (const auto& gift : GiftReplies::gifts())
        if (gift.goodsid > 0) goodsGift = &gift;
    ASSERT_TRUE(goodsGift);
    const int64_t person = server->withCatalogue([](Catalogue& catalogue) { return catalogue.people().front().uid; });

    // Returns the coins and the number of rows over all pages. With 70 rows it asks for page 1,
    // then 50, then 70, and stops at the empty answer.
    auto historyTotal = [&] {
        int64_t total = 0;
        std::size_t rows = 0;
        // A page past the first is the number of rows held; 1 would be the start again.
        for (int64_t page = 1;; page = static_cast<int64_t>(rows)) {
            auto call = callKey("GetUserRewardHistory", {{"token", token()}, {"uid", account}, {"page", page}, {"limit", 50}});
            if (!call.result->data.isList() || call.result->data.list().empty()) break;
            for (const Value& entry : call.result->data.list()) total += entry.objectAs<ZUVRewardRecordModel>()->biAmount;
            rows += call.result->data.list().size();
            // After a single row the next page would be 1, which is the start again, and the loop
            // would add that row without end.
            if (rows < 2) break;
        }
        return std::make_pair(total, rows);
    };
    // Checks that sign-in by token and the detail page give the same total, then returns it. A
    // missing total gives -1, which no sum of tips matches.
    auto told = [&] {
        auto detail = callKey("GetUserDetailInfo", {{"token", token()}, {"uid", account}});
        auto login = callKey("LoginByToken", {{"token", token()}});
        EXPECT_EQ(login.result->dataOriginal()["rewardPrice"], detail.result->dataOriginal()["rewardPrice"]);
        return detail.result->dataOriginal().value("rewardPrice", int64_t{-1});
    };

    const auto [before, rowsBefore] = historyTotal();
    EXPECT_GT(before, 0) << "the copies the account was made holding";
    EXPECT_EQ(told(), before);

    // Gives the account exactly the price of two shares, so the join can be paid whatever the
    // account held before.
    server->withCatalogue([&](Catalogue& catalogue) { catalogue.setCoins(account, goodsGift->price * 2); });
    // With a count of 2 the join costs twice the gift's price but is booked once, so the sum grows
    // by both shares and the history by one row.
    auto joined = callKey("RewardUser", {{"token", token()}, {"giftid", goodsGift->giftid}, {"uid", person}, {"count", 2}});
    ASSERT_TRUE(joined.result->success) << joined.result->dataResponse().dump();
    const auto [after, rowsAfter] = historyTotal();
    EXPECT_EQ(after, before + goodsGift->price * 2);
    EXPECT_EQ(rowsAfter, rowsBefore + 1) << "the join is one tip";
    EXPECT_EQ(told(), after);

    // The total must come out the same when the copies held from the start and the booked join are
    // both read after a restart.
    startServer(true);
    EXPECT_EQ(historyTotal().first, after);
    EXPECT_EQ(told(), after);
}

TEST_F(RewardRepliesTest, OneCataloguePersonIsMarkedBannedAmongTheRewarders) {
    // Takes the id from the same function the server's side offers, so the test does not depend on
    // which person that is. 0 would mean there is none.
    const int64_t banned = server->withCatalogue([](Catalogue& catalogue) { return PlayScreenReplies::bannedRewarder(catalogue); });
    ASSERT_NE(banned, 0);
    const auto videos = server->withCatalogue([](Catalogue& catalogue) { return catalogue.videos(); });
    int seen = 0;
    for (const auto& video : videos) {
        auto call = callKey("GetVideoRewards", {{"vid", video.vid}, {"from", 0}, {"cnt", 100}});
        ASSERT_TRUE(call.result->data.isList());
        for (const Value& entry : call.result->data.list()) {
            auto person = entry.objectAs<ZUVRewardInfo>()->rewardPersonInfo;
            // Every rewarder's state is checked, so marking the wrong person fails as well as
            // leaving the banned one unmarked.
            EXPECT_EQ(person->state, person->uid == banned ? 1 : 0);
            seen += person->uid == banned;
        }
        // A ranking names each rewarder once.
        std::set<int64_t> uids;
        // A set drops repeated ids, so it is as large as the list only if no rewarder appears
        // twice.
        for (const Value& entry : call.result->data.list()) uids.insert(entry.objectAs<ZUVRewardInfo>()->rewardPersonInfo->uid);
        EXPECT_EQ(uids.size(), call.result->data.list().size()) << video.vid;
    }
    // Without this the test would pass even if the banned person appeared in no list at all.
    EXPECT_GT(seen, 0);
}

}  // namespace
