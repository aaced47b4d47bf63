// The play screen's rewards: the strip's pages and count from the video's
// rewarders, the strip's tap to the ranking, the gift button into the
// tipping flow, the strip's local update after the viewer's own tip (its
// table of cases) and the analytics of a tip and of a refusal.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DataCenter/Model/ZUVPersonInfo.h"
#include "PlayScreenTest.h"
#include "UI/Reward/Model/ZUVGiftMode.h"
#include "UI/Reward/Model/ZUVRewardInfo.h"
#include "UI/Reward/Model/ZUVRewardInfoManager.h"
#include "UI/Reward/UIViewController+Reward.h"
#include "UI/Reward/ZUVGiftView.h"
#include "UI/Reward/ZUVRewardTopListController.h"
#include "UI/Reward/ZUVRewardVideoView.h"

namespace {

// Lies outside the 30001.. range of the other rewarders, so the viewer's own entry can be told
// apart by uid alone.
constexpr int64_t kRewardsViewer = 501;

Json rewardsTestRewarder(int64_t uid, int64_t price) {
    return {{"uid", uid}, {"head", "http://127.0.0.1:9/a.jpg"}, {"nick", "打赏者"}, {"price", price}, {"type", 1},
            {"state", 0}, {"giftDes", "送出了鲜花"}, {"giftImg", ""}};
}

class PlayScreenRewardsTest : public PlayScreenTest {
protected:
    // The next "GetVideoRewards" answers these rewarders (uids 30001..) and total.
    void answerRewards(std::vector<int64_t> uids, int64_t total) {
        // Each rewarder gets price 10, the base the tip cases add to. The total is sent as given
        // and need not match the number of uids.
        Json list = Json::array();
        for (int64_t uid : uids) list.push_back(rewardsTestRewarder(uid, 10));
        stubs->stub(RequestStubs::pathIs("/qvapi/GetVideoRewards"),
                    StubbedReply::json({{"errcode", 0}, {"data", {{"vid", 3001}, {"rewardList", list}, {"total", total}}}}));
    }

    // Only the price matters to the strip's checks: a gift of 5 on an entry of 10 must give 15.
    static std::shared_ptr<ZUVGiftMode> gift(int64_t price) {
        auto gift = ZUVGiftMode::create();
        gift->giftid = 3;
        gift->price = price;
        return gift;
    }

    // The uids of the strip's first page.
    static std::vector<int64_t> firstPageUids(const std::shared_ptr<ZUVPlayController>& play) {
        std::vector<int64_t> uids;
        // The front element of rewardInfos is the page of heads, itself a list; the elements after
        // it are single rewarders. An empty result means either that there are no rewards or that
        // the front is not a list.
        if (play->rewardInfos.empty() || !play->rewardInfos.front().isList()) return uids;
        for (const Value& entry : play->rewardInfos.front().list())
            uids.push_back(entry.objectAs<ZUVRewardInfo>()->rewardPersonInfo->uid);
        return uids;
    }

    // The analytics records of one event, as (value, dimensions).
    std::vector<std::pair<std::string, Json>> events(const std::string& code) {
        // Lets pending work finish first, so records still on their way are counted. The records
        // add up over a whole test: a second call with the same code returns the earlier ones
        // again, followed by the new. A record without custom_dim gets a null Json.
        runUntilIdle();
        std::vector<std::pair<std::string, Json>> found;
        for (const auto& query : statisticsQueries())
            if (queryValue(query, "e") == code)
                found.emplace_back(queryValue(query, "v"),
                                   hasKey(query, "custom_dim") ? Json::parse(queryValue(query, "custom_dim")) : Json());
        return found;
    }
};

// Four rewarders with a total of 12 keep the two numbers apart: the count shown must come from the
// reply's total, not from the length of the list.
TEST_F(PlayScreenRewardsTest, TheStripShowsTheRewardersPagesAndCount) {
    answerRewards({30001, 30002, 30003, 30004}, 12);
    auto play = openLoaded();
    // The strip is the second row of the info section; without rewards that section has one row.
    EXPECT_EQ(rows(play, ZUVPlayController::SectionInfo), 2);
    EXPECT_EQ(play->rewardVideoView()->totalReawardPerson(), 12);
    EXPECT_DOUBLE_EQ(play->rewardVideoView()->duration(), 1.5);
    EXPECT_TRUE(play->rewardVideoView()->isAutoScroll());
    EXPECT_EQ(play->rewardVideoView()->mode(), 1);
    ASSERT_EQ(play->rewardInfos.size(), 4u) << "the heads, then the first three singly";
    EXPECT_EQ(firstPageUids(play), (std::vector<int64_t>{30001, 30002, 30003, 30004}));
    // Index 0 is the page of heads, so index 3 holds the third rewarder. The fourth, 30004,
    // appears among the heads only.
    EXPECT_EQ(play->rewardInfos[3].objectAs<ZUVRewardInfo>()->rewardPersonInfo->uid, 30003);
    auto cell = play->cellForRowAtIndexPath(play->tableView(), NSIndexPath::indexPathForRow(1, 0));
    EXPECT_EQ(play->rewardVideoView()->superview(), cell->contentView());
    EXPECT_EQ(play->rewardVideoView()->rewardInfoArr().size(), 4u);

    // Asked without a token, the first page of 20.
    bool asked = false;
    // The loop checks matching requests only and would pass with none at all, which is why the
    // flag is asserted afterwards.
    for (const auto& request : stubs->requests()) {
        if (request.url.path() != "/qvapi/GetVideoRewards") continue;
        auto pairs = queryPairs(request.url.query());
        EXPECT_EQ(queryValue(pairs, "vid"), "3001");
        EXPECT_EQ(queryValue(pairs, "from"), "0");
        EXPECT_EQ(queryValue(pairs, "cnt"), "20");
        EXPECT_FALSE(hasKey(pairs, "token"));
        asked = true;
    }
    EXPECT_TRUE(asked);
}

TEST_F(PlayScreenRewardsTest, AReplyWithoutRewardersOrAFailureLeavesTheStripHidden) {
    // A successful reply with no rewardList key, as opposed to an empty list.
    stubs->stub(RequestStubs::pathIs("/qvapi/GetVideoRewards"),
                StubbedReply::json({{"errcode", 0}, {"data", {{"vid", 3001}, {"total", 0}}}}));
    auto play = openLoaded();
    EXPECT_EQ(rows(play, ZUVPlayController::SectionInfo), 1);
    EXPECT_TRUE(play->rewardInfos.empty());

    // The stub is replaced before a second screen is opened, so the failure is met by a fresh
    // controller and not by one that already holds a reply.
    stubs->stub(RequestStubs::pathIs("/qvapi/GetVideoRewards"), StubbedReply::failure(URLErrorKind::TimedOut));
    auto second = openLoaded();
    EXPECT_EQ(rows(second, ZUVPlayController::SectionInfo), 1);
}

// The viewer tips 5 in each case. On a short first page a new entry is appended and the count goes
// from 9 to 10, while an existing entry grows from 10 to 15 and the count stays. A first page of
// six is left alone, even when the viewer is on it with 10.
TEST_F(PlayScreenRewardsTest, TheViewersTipUpdatesTheStripInPlace) {
    struct Case {
        const char* name;
        std::vector<int64_t> rewarders;  // none: no reward list at all
        std::vector<int64_t> firstPageAfter;
        int64_t countAfter;
        int64_t myPriceAfter;  // 0: no entry of mine on the first page
    };
    const Case cases[] = {
        {"the first tip of the video", {}, {kRewardsViewer}, 1, 5},
        {"a second tip of mine on a short first page", {30001, kRewardsViewer, 30002}, {30001, kRewardsViewer, 30002}, 9, 15},
        {"a first tip of mine on a short first page", {30001, 30002}, {30001, 30002, kRewardsViewer}, 10, 5},
        {"a first page of six stays", {30001, 30002, 30003, 30004, 30005, 30006}, {30001, 30002, 30003, 30004, 30005, 30006}, 9, 0},
        {"a first page of six with mine stays", {30001, 30002, 30003, 30004, kRewardsViewer, 30006},
         {30001, 30002, 30003, 30004, kRewardsViewer, 30006}, 9, 10},
    };
    // Signed in before any tip, because the entry the strip adds or raises is found by the
    // viewer's uid.
    signInAccount(kRewardsViewer);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With the request failing there is no page to extend, so the tip itself has to create the
        // first page, with a count of 1.
        if (c.rewarders.empty())
            stubs->stub(RequestStubs::pathIs("/qvapi/GetVideoRewards"), StubbedReply::failure(URLErrorKind::TimedOut));
        else
            answerRewards(c.rewarders, 9);
        // A new screen for each case, so no entry or count carries over from the one before.
        auto play = openLoaded();
        play->rewardSuccessHandle(gift(5));
        EXPECT_EQ(firstPageUids(play), c.firstPageAfter);
        EXPECT_EQ(play->rewardVideoView()->totalReawardPerson(), c.countAfter);
        std::shared_ptr<ZUVRewardPersonInfo> mine;
        for (const Value& entry : play->rewardInfos.front().list())
            if (auto info = entry.objectAs<ZUVRewardInfo>(); info->rewardPersonInfo->uid == kRewardsViewer) mine = info->rewardPersonInfo;
        // Here the point is that the viewer was not added to a full page, so there is no price to
        // compare.
        if (c.myPriceAfter == 0) {
            EXPECT_FALSE(mine);
            continue;
        }
        ASSERT_TRUE(mine);
        EXPECT_EQ(mine->price, c.myPriceAfter);
        // Only a new entry of mine makes its entrance.
        EXPECT_EQ(mine->isNeedAnimation, c.myPriceAfter == 5);
    }
    // One record for each tip, including those that left a full page unchanged. Checked after the
    // loop because the records accumulate over the cases.
    EXPECT_EQ(events("e3043").size(), std::size(cases));
}

// Goes through the button to get the panel and its completion, then calls the completion by hand
// with each outcome in place of a real payment.
TEST_F(PlayScreenRewardsTest, TheGiftButtonTipsTheVideoAndReportsBothOutcomes) {
    answerRewards({30001}, 1);
    auto play = openLoaded();
    signInAccount(kRewardsViewer);
    play->buttonGiftList(nullptr);
    auto completion = UIViewController_Reward::rewardCompletion(*play);
    ASSERT_TRUE(completion);
    auto panel = UIViewController_Reward::giftView(*play);
    ASSERT_TRUE(panel);
    // The completion takes only the outcome, so the gift has to be chosen on the panel before it
    // is called.
    panel->selectedGift = gift(7);
    // The refusal comes first, while the strip still holds 30001 alone, so a wrongly added viewer
    // would show at once.
    completion(false);
    EXPECT_EQ(firstPageUids(play), std::vector<int64_t>{30001});
    completion(true);
    EXPECT_EQ(firstPageUids(play), (std::vector<int64_t>{30001, kRewardsViewer}));

    runUntilIdle();
    // One matching record is enough; others may share the event code with a different pos.
    bool clicked = false;
    for (const auto& query : statisticsQueries())
        clicked = clicked || (queryValue(query, "e") == "e3001" && queryValue(query, "pos") == "A10:113");
    EXPECT_TRUE(clicked);
    auto tips = events("e3043");
    // Exactly one, although the completion ran twice: completion(false) records no e3043 by
    // itself. The dimensions checked below are the vid, uid and userNick of the default
    // PlayScreenReply.
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0].first, "1");
    EXPECT_EQ(tips[0].second["s0004"], 3001);
    EXPECT_EQ(tips[0].second["s0022"], 20001);
    EXPECT_EQ(tips[0].second["s0023"], "上传者");

    // A refusal is reported through this separate call with its error code. The list then holds
    // both records, so index 1 is the refusal, with value 0 where the success had 1. The network
    // name follows from the Wi-Fi status set in SetUp.
    play->rewWardFailReportToServe(-31);
    tips = events("e3043");
    ASSERT_EQ(tips.size(), 2u);
    EXPECT_EQ(tips[1].first, "0");
    EXPECT_EQ(tips[1].second["s0009"], -31);
    EXPECT_EQ(tips[1].second["s0005"], "wifi");
    EXPECT_EQ(tips[1].second["s0004"], 3001);
}

TEST_F(PlayScreenRewardsTest, TheStripsTapOpensTheRankingAndThePlayerGoesOn) {
    answerRewards({30001}, 1);
    auto play = openLoaded();
    // Taken after loading, so stops posted while the screen was opening do not count against the
    // tap.
    const int stopsBefore = playerStops;
    play->tapRewardVideoView(play->rewardVideoView());
    advance(0.5);
    auto list = top<ZUVRewardTopListController>();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->videoInfo(), play->infoViedo());
    // The flag is up while the ranking covers the screen, and no stop may have been posted by
    // then.
    EXPECT_TRUE(play->isNeedBackGoOnPaly);
    EXPECT_EQ(playerStops, stopsBefore);
    navigation->popViewControllerAnimated(false);
    advance(0.5);
    EXPECT_FALSE(play->isNeedBackGoOnPaly) << "cleared when the screen is back";
}

}  // namespace
