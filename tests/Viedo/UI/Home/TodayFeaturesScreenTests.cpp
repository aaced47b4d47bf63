// The today's picks screen against a loopback API server: the load builds
// the deck and the ruler, a broken load ends in the network-failed state
// with a retry, the heart of a card stands only when the server accepted
// it (a refusal and a broken exchange both show their toast and give the
// heart back, leaving the record as it was), and play in a card plays a
// served clip over the card's cover.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../DataCenter/ZUVStatisticData/StatisticTest.h"
#include "Common/Base/ZUVLoadFailedView.h"
#include "Common/HUD/ZUVProgressHUD.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "LoopbackServer.h"
#include "NSNotificationCenter.h"
#include "Reachability.h"
#include "SampleMedia.h"
#include "TestFiles.h"
#include "ToastHUD.h"
#include "UI/Player/ZUVPlayerView.h"
#include "UsageAnalytics.h"
#include "UI/Home/TodayFeatures/ZUVTodayFeaturesCollectionViewCell.h"
#include "UI/Home/TodayFeatures/ZUVTodayFeaturesViewController.h"
#include "UINavigationController.h"
#include "UIWindow.h"

namespace {

constexpr const char* kTodayDone = R"({"errcode":0})";
constexpr const char* kTodayRefused = R"({"errcode":-1,"errmsg":"refused"})";
constexpr int64_t kTodayViewer = 501;

// Six picks, vids 7001.., the second already favoured.
std::string sixPicks() {
    Json list = Json::array();
    for (int64_t i = 0; i < 6; ++i)
        list.push_back({{"vid", 7001 + i},
                        {"uid", 800 + i},
                        {"userNick", "up" + std::to_string(i)},
                        {"title", "pick " + std::to_string(i)},
                        {"mp4Url", ""},
                        {"imgUrl", ""},
                        {"favorCount", 10 + i},
                        {"favorFlag", i == 1 ? 1 : 0},
                        {"commentCount", 2}});
    return Json{{"errcode", 0}, {"data", list}}.dump();
}

class TodayFeaturesScreenTest : public StatisticTest {
protected:
    void SetUp() override {
        StatisticTest::SetUp();
        setSetting(SettingsKey::apiBaseProduction, server.url("/qvapi"));
        server.replyJson("GET", "/qvapi/Statistics", kTodayDone);
        ZUVLoginToken::setLoginToken("tok-501", kTodayViewer);
        ZUVLoginToken::setLoginState(ZUVLoginStateSignedIn);
        auto myself = ZUVPersonInfo::create();
        myself->uid = kTodayViewer;
        ZUVPersonInfo::setMyself(myself);
        window = UIWindow::create(CGRectMake(0, 0, 375, 667));
        window->makeKeyAndVisible();
        navigation = UINavigationController::createWithRootViewController(UIViewController::create());
        window->setRootViewController(navigation);
        window->layoutIfNeeded();
    }

    void TearDown() override {
        NSNotificationCenter::defaultCenter()->removeObserver(this);
        screen.reset();
        navigation.reset();
        window.reset();
        advance(5);
        server.stop();
        StatisticTest::TearDown();
    }

    void open() {
        screen = ZUVTodayFeaturesViewController::create();
        navigation->pushViewController(screen, false);
        window->layoutIfNeeded();
        runUntilIdle();
        window->layoutIfNeeded();
    }

    void answer(const std::string& key, const std::string& json) { server.replyJson("GET", "/qvapi/" + key, json); }
    void breakConnection(const std::string& key) {
        LoopbackServer::Reply cut;
        cut.body = kTodayDone;
        cut.cutAfter = 0;
        server.reply("GET", "/qvapi/" + key, cut);
    }
    std::size_t sentCount(const std::string& key) const {
        std::size_t count = 0;
        for (const auto& request : server.requests()) count += request.path == "/qvapi/" + key;
        return count;
    }
    // A short served clip (90 x 160, 3 s) and its address.
    std::string serveClip(const std::string& path) {
        SampleMediaOptions options;
        options.width = 90;
        options.height = 160;
        options.durationSeconds = 3;
        options.framesPerSecond = 10;
        options.keyFrameIntervalSeconds = 1;
        std::shared_ptr<NSError> error;
        const std::string file = SampleMedia::cachedSample(mediaSamplesDir(), options, &error);
        EXPECT_FALSE(file.empty()) << (error ? error->localizedDescription() : "");
        return server.replyFile(path, file, "video/mp4");
    }
    // The analytics queries of one event that reached the server.
    std::vector<QueryPairs> statisticsEvents(const std::string& code) const {
        std::vector<QueryPairs> found;
        for (const auto& request : server.requests()) {
            if (request.path != "/qvapi/Statistics") continue;
            auto pairs = queryPairs(request.query);
            if (queryValue(pairs, "e") == code) found.push_back(std::move(pairs));
        }
        return found;
    }
    std::string lastQuery(const std::string& key) const {
        std::string query;
        for (const auto& request : server.requests())
            if (request.path == "/qvapi/" + key) query = request.query;
        return query;
    }

    static std::string toast() { return ToastHUD::isVisible() ? ToastHUD::sharedHUD()->statusLabel()->text() : ""; }
    static bool loadingShown() { return ZUVProgressHUD::createHud()->superview() != nullptr; }

    std::shared_ptr<UICollectionView> deck() const { return screen->collectionView.lock(); }
    std::shared_ptr<ZUVTodayFeaturesCollectionViewCell> card(int64_t item) const {
        return std::dynamic_pointer_cast<ZUVTodayFeaturesCollectionViewCell>(
            deck()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(item, 0)));
    }
    std::string heartTitle(int64_t item) const { return card(item)->likeBtn->titleForState(UIControlStateNormal).value_or(""); }
    void tapHeart(int64_t item) { card(item)->likeBtn->sendActionsForControlEvents(UIControlEventTouchUpInside); }

    LoopbackServer server;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UINavigationController> navigation;
    std::shared_ptr<ZUVTodayFeaturesViewController> screen;
};

TEST_F(TodayFeaturesScreenTest, ThePicksBuildTheDeckTheRulerAndTheFirstColour) {
    answer("GetTodayRecommend", sixPicks());
    open();
    const std::string query = lastQuery("GetTodayRecommend");
    EXPECT_NE(query.find("from=0"), std::string::npos) << query;
    EXPECT_NE(query.find("cnt=30"), std::string::npos) << query;
    EXPECT_NE(query.find("token=tok-501"), std::string::npos) << query;
    EXPECT_FALSE(loadingShown());
    ASSERT_TRUE(deck());
    EXPECT_EQ(deck()->numberOfItemsInSection(0), 6);
    EXPECT_EQ(screen->dateList.size(), 3u);  // empty, today, yesterday
    EXPECT_EQ(screen->bar()->title(), "今日精选");
    ASSERT_TRUE(card(0));
    EXPECT_EQ(card(0)->titleLabel->text(), "up0");
    EXPECT_EQ(heartTitle(0), "10");
    EXPECT_TRUE(card(1)->likeBtn->isSelected());
    auto ruler = screen->scrollView.lock();
    ASSERT_TRUE(ruler);
    EXPECT_EQ(ruler->contentSize().width, 3 * 94 - 188 + 375);
    EXPECT_EQ(deck()->frame(), CGRectMake(0, 64, 375, 667 - 104));
    double red = 0, green = 0, blue = 0, alpha = 0;
    ASSERT_TRUE(screen->view()->backgroundColor()->getRed(red, green, blue, alpha));
    EXPECT_NEAR(red * 255, 0xe6, 0.5);
    EXPECT_NEAR(blue * 255, 0x3c, 0.5);
}

TEST_F(TodayFeaturesScreenTest, ABrokenLoadEndsInTheNetworkFailedStateAndItsRetryLoadsAgain) {
    breakConnection("GetTodayRecommend");
    open();
    EXPECT_FALSE(loadingShown());
    ASSERT_TRUE(screen->loadFailedView);
    EXPECT_TRUE(screen->loadFailedView->superview() != nullptr);
    EXPECT_EQ(screen->loadFailedView->labelDesc->text(), "找不到网络呢(T＿T)");
    EXPECT_FALSE(deck());

    answer("GetTodayRecommend", sixPicks());
    screen->loadFailedView->clickButtonAgain();
    runUntilIdle();
    EXPECT_FALSE(screen->loadFailedView);
    ASSERT_TRUE(deck());
    EXPECT_EQ(deck()->numberOfItemsInSection(0), 6);
}

TEST_F(TodayFeaturesScreenTest, ARefusedLoadBuildsAnEmptyDeck) {
    answer("GetTodayRecommend", kTodayRefused);
    open();
    EXPECT_FALSE(loadingShown());
    ASSERT_TRUE(deck());
    EXPECT_EQ(deck()->numberOfItemsInSection(0), 0);
    EXPECT_EQ(screen->dateList, std::vector<std::string>{""});
}

TEST_F(TodayFeaturesScreenTest, AnAcceptedHeartChangesTheRecordOnceAndIsAnnounced) {
    answer("GetTodayRecommend", sixPicks());
    answer("VideoFavor", kTodayDone);
    open();
    std::vector<ValueMap> notes;
    NSNotificationCenter::defaultCenter()->addObserver(this, "KeyNotification_CountFavor",
                                                       [&](const auto& note) { notes.push_back(note->userInfo()); });
    tapHeart(0);
    EXPECT_TRUE(card(0)->likeBtn->isSelected());
    runUntilIdle();
    advance(0.5);
    EXPECT_NE(lastQuery("VideoFavor").find("vid=7001"), std::string::npos);
    EXPECT_EQ(toast(), "点赞成功");
    const auto video = screen->viewModel->videoInfoList[0];
    EXPECT_TRUE(video->favorFlag);
    EXPECT_EQ(video->favorCount, 11);  // once, though the screen also hears its own notification
    EXPECT_TRUE(card(0)->likeBtn->isSelected());
    EXPECT_EQ(heartTitle(0), "11");
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].at("KeyInfo_Vid").json(), Json(7001));
    EXPECT_EQ(notes[0].at("KeyInfo_IsFavor").json(), Json(true));

    // Taking it back: the count drops at once, and the server's yes keeps it.
    answer("VideoUnFavor", kTodayDone);
    advance(3);
    tapHeart(0);
    EXPECT_EQ(heartTitle(0), "10");
    runUntilIdle();
    EXPECT_EQ(toast(), "取消点赞成功");
    EXPECT_FALSE(video->favorFlag);
    EXPECT_EQ(video->favorCount, 10);
    EXPECT_FALSE(card(0)->likeBtn->isSelected());
}

TEST_F(TodayFeaturesScreenTest, ARefusedOrBrokenHeartShowsItsToastAndGivesTheHeartBack) {
    struct Case {
        bool broken;
        int64_t item;  // 0 favours, 1 (favoured) unfavours
        const char* toastText;
    };
    const Case cases[] = {{false, 0, "点赞失败"}, {true, 0, "点赞失败"}, {false, 1, "取消点赞失败"}, {true, 1, "取消点赞失败"}};
    answer("GetTodayRecommend", sixPicks());
    open();
    int notes = 0;
    NSNotificationCenter::defaultCenter()->addObserver(this, "KeyNotification_CountFavor",
                                                       [&](const auto&) { ++notes; });
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.toastText) + (c.broken ? " broken" : " refused"));
        advance(3);
        const std::string key = c.item == 1 ? "VideoUnFavor" : "VideoFavor";
        if (c.broken)
            breakConnection(key);
        else
            answer(key, kTodayRefused);
        const auto video = screen->viewModel->videoInfoList[static_cast<std::size_t>(c.item)];
        const bool flagBefore = video->favorFlag;
        const int64_t countBefore = video->favorCount;
        const std::size_t sentBefore = sentCount(key);
        tapHeart(c.item);
        EXPECT_NE(card(c.item)->likeBtn->isSelected(), flagBefore);
        runUntilIdle();
        advance(0.5);
        EXPECT_EQ(sentCount(key), sentBefore + 1);
        EXPECT_EQ(toast(), c.toastText);
        EXPECT_EQ(video->favorFlag, flagBefore);
        EXPECT_EQ(video->favorCount, countBefore);
        EXPECT_EQ(card(c.item)->likeBtn->isSelected(), flagBefore);
        EXPECT_EQ(heartTitle(c.item), std::to_string(countBefore));
        EXPECT_FALSE(video->favorIng);
    }
    EXPECT_EQ(notes, 0);
}

TEST_F(TodayFeaturesScreenTest, ASecondHeartWhileTheFirstIsWithTheServerIsRefusedAndLeavesTheCard) {
    answer("GetTodayRecommend", sixPicks());
    answer("VideoFavor", kTodayDone);
    open();
    tapHeart(0);
    ASSERT_TRUE(card(0)->likeBtn->isSelected());
    tapHeart(0);  // before the reply
    EXPECT_TRUE(card(0)->likeBtn->isSelected()) << "the card does not turn back";
    EXPECT_EQ(toast(), ZUVTodayFeaturesCollectionViewCell::kHeartBusyText);
    runUntilIdle();
    advance(0.5);
    EXPECT_EQ(sentCount("VideoFavor"), 1u);
    EXPECT_EQ(sentCount("VideoUnFavor"), 0u);
    EXPECT_TRUE(card(0)->likeBtn->isSelected());
    EXPECT_EQ(heartTitle(0), "11");

    // The same while taking it back.
    answer("VideoUnFavor", kTodayDone);
    advance(3);
    tapHeart(0);
    tapHeart(0);
    EXPECT_FALSE(card(0)->likeBtn->isSelected());
    EXPECT_EQ(toast(), ZUVTodayFeaturesCollectionViewCell::kUnheartBusyText);
    runUntilIdle();
    EXPECT_EQ(sentCount("VideoUnFavor"), 1u);
    EXPECT_EQ(sentCount("VideoFavor"), 1u);
    EXPECT_EQ(heartTitle(0), "10");
}

TEST_F(TodayFeaturesScreenTest, CountsBelowZeroShowAsZero) {
    Json picks = Json::parse(sixPicks());
    picks["data"][0]["favorCount"] = -2147483649LL;
    picks["data"][0]["playCount"] = -5;
    answer("GetTodayRecommend", picks.dump());
    open();
    EXPECT_EQ(heartTitle(0), "0");
    EXPECT_NE(card(0)->timeLabel->text().find("0次播放"), std::string::npos) << card(0)->timeLabel->text();
    EXPECT_EQ(card(0)->timeLabel->text().find("-5"), std::string::npos) << card(0)->timeLabel->text();
}

TEST_F(TodayFeaturesScreenTest, SignedOutTheHeartSendsNothingAndStaysAsItWas) {
    answer("GetTodayRecommend", sixPicks());
    open();
    ZUVLoginToken::setLoginState(ZUVLoginStateSignedOut);
    tapHeart(0);
    runUntilIdle();
    EXPECT_EQ(sentCount("VideoFavor"), 0u);
    EXPECT_FALSE(card(0)->likeBtn->isSelected());
    EXPECT_EQ(heartTitle(0), "10");
}

TEST_F(TodayFeaturesScreenTest, PlayInACardPlaysItsVideoOverTheCoverAndIsReported) {
    Reachability::sharedReachability()->setStatus(ReachabilityStatusViaWiFi);
    Json picks = Json::parse(sixPicks());
    picks["data"][1]["mp4Url"] = serveClip("/media/pick 2.mp4");
    answer("GetTodayRecommend", picks.dump());
    open();
    screen->route = "A01";
    // The second card centred: the deck is one pitch (375 - 30) along.
    deck()->setContentOffset(CGPointMake(345, 0));
    window->layoutIfNeeded();
    auto shown = card(1);
    ASSERT_TRUE(shown);
    const auto video = screen->viewModel->videoInfoList[1];
    const std::size_t usageBefore = UsageAnalytics::shared()->events().size();
    shown->playButton->sendActionsForControlEvents(UIControlEventTouchUpInside);
    runUntilIdle();
    advance(ZUVPlayerView::kBufferingRetrySeconds);

    auto player = ZUVPlayerView::sharedPlayerView();
    EXPECT_EQ(player->superview(), deck()) << "the player lies in the deck and scrolls with it";
    // Over the cover of the enlarged card: 325 wide at scale 1.05, centred
    // on the card's middle (25 + 345 + 325 / 2 in the deck).
    const CGRect cover = shown->videoView->convertRectToView(shown->videoView->bounds(), deck());
    EXPECT_EQ(player->frame(), cover);
    EXPECT_NEAR(CGRectGetMidX(player->frame()), 532.5, 0.01);
    EXPECT_NEAR(player->frame().size.width, 325 * 1.05, 0.01);
    ASSERT_TRUE(player->urlViedo());
    EXPECT_EQ(player->urlViedo()->absoluteString(), server.url("/media/pick%202.mp4"));
    EXPECT_EQ(player->infoPlay(), video);
    EXPECT_EQ(player->sourceVideo, uint64_t(ZUVPlaySourceUser));
    EXPECT_EQ(player->state(), ZUVPlayerStatePlaying);

    const auto plays = statisticsEvents("e3007");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(queryValue(plays[0], "v"), "7002");
    EXPECT_EQ(queryValue(plays[0], "pos"), "A13:502:103");
    EXPECT_EQ(queryValue(plays[0], "route"), "A01_A13:502:103");
    const auto usage = UsageAnalytics::shared()->events();
    ASSERT_EQ(usage.size(), usageBefore + 1);
    EXPECT_EQ(usage.back().eventId, "UMe3007");
    EXPECT_EQ(usage.back().label, "");

    // The deck coming to rest pauses the card's play.
    screen->scrollViewDidEndDecelerating(deck());
    runUntilIdle();
    EXPECT_EQ(player->state(), ZUVPlayerStatePaused);
    player->stop();
    runUntilIdle();
}

TEST_F(TodayFeaturesScreenTest, TheRulerAndTheDeckComeToRestOnTheSameDay) {
    answer("GetTodayRecommend", sixPicks());
    open();
    auto ruler = screen->scrollView.lock();
    ASSERT_TRUE(ruler);
    // The ruler let go a little past day 1: it settles on the day, and the
    // deck centres that day's first card (item 4, four pitches along).
    ruler->setContentOffset(CGPointMake(100, 0));
    screen->scrollViewDidEndDecelerating(ruler);
    advance(1);
    EXPECT_EQ(ruler->contentOffset().x, 94);
    EXPECT_EQ(deck()->contentOffset().x, 4 * 345);

    // The deck at rest on card 1 brings the ruler back to day 0.
    deck()->setContentOffset(CGPointMake(345, 0));
    screen->scrollViewDidEndDecelerating(deck());
    advance(1);
    EXPECT_EQ(ruler->contentOffset().x, 0);
}

TEST_F(TodayFeaturesScreenTest, FavoursMadeElsewhereReachTheDeckOnTheNextAppearance) {
    answer("GetTodayRecommend", sixPicks());
    open();
    NSNotificationCenter::defaultCenter()->postNotificationName(
        "KeyNotification_CountFavor", nullptr, {{"KeyInfo_Vid", Value(Json(7003))}, {"KeyInfo_IsFavor", Value(Json(true))}});
    NSNotificationCenter::defaultCenter()->postNotificationName(
        "KeyNotification_CountComment", nullptr, {{"KeyInfo_Vid", Value(Json(7003))}});
    const auto video = screen->viewModel->videoInfoList[2];
    EXPECT_TRUE(video->favorFlag);
    EXPECT_EQ(video->favorCount, 13);
    EXPECT_EQ(video->commentCount, 3);
    EXPECT_TRUE(screen->needReloadData);
    screen->viewWillAppear(false);
    EXPECT_FALSE(screen->needReloadData);
    // A second favour of a favoured record changes nothing.
    NSNotificationCenter::defaultCenter()->postNotificationName(
        "KeyNotification_CountFavor", nullptr, {{"KeyInfo_Vid", Value(Json(7003))}, {"KeyInfo_IsFavor", Value(Json(true))}});
    EXPECT_EQ(video->favorCount, 13);
    EXPECT_FALSE(screen->needReloadData);
}

}  // namespace
