// The inline-play list base driven like a list screen: a table of shared
// video rows whose chosen row plays a served clip through the shared player.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "NSUserDefaults.h"
#include "PlayerViewTest.h"
#include "UITableView.h"
#include "Common/Base/ZUVBaseCell.h"
#include "UI/Feed/ZUVFollowViedoCell.h"
#include "UI/Player/UIPlayerViewController.h"
#include "UI/Player/ZUVPlayerConfig.h"

namespace {

// Rows 300 high in a 600-point table; each row's video image is 200 high
// (a 375 x 200 video) and lies some 60 points below the row's top, under
// the uploader strip.
constexpr double kRowHeight = 300;
constexpr double kTableHeight = 600;
constexpr double kImageHeight = 200;

// A list screen as the feeds build one: the hook plays the row's video
// through the play call, rows apply the reused-row rule.
class InlineListScreen : public UIPlayerViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    static std::shared_ptr<InlineListScreen> create() { return createObject<InlineListScreen>(); }

    void viewDidLoad() override {
        UIPlayerViewController::viewDidLoad();
        table = UITableView::create(CGRectMake(0, 0, 375, kTableHeight));
        auto self = std::static_pointer_cast<InlineListScreen>(shared_from_this());
        table->setDataSource(std::weak_ptr<UITableViewDataSource>(self));
        table->setDelegate(std::weak_ptr<UITableViewDelegate>(self));
        view()->addSubview(table);
        configAutoPlayTableView(table);
    }

    int64_t numberOfRowsInSection(const std::shared_ptr<UITableView>&, int64_t) override {
        return static_cast<int64_t>(videos.size());
    }
    double heightForRowAtIndexPath(const std::shared_ptr<UITableView>&, NSIndexPath) override { return kRowHeight; }
    bool implementsHeightForRowAtIndexPath() const override { return true; }
    UITableViewCellPtr cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                             NSIndexPath indexPath) override {
        auto cell = ZUVBaseCell::cellFromTableView<ZUVFollowViedoCell>(tableView);
        cell->setItem(videos[indexPath.row]);
        changeCellShowPlayView(cell, videos[indexPath.row]);
        return cell;
    }

    void gotoPlayViedoIndexPath(NSIndexPath indexPath, bool autoPlay) override {
        chosen.push_back(indexPath.row);
        auto cell = std::dynamic_pointer_cast<ZUVFollowViedoCell>(table->cellForRowAtIndexPath(indexPath));
        if (!cell) return;
        auto image = cell->imageViewViedo();
        playUrl(url, image->superview(), image->frame(), 0, "", cell->item(),
                autoPlay ? ZUVPlaySourceListAutoplay : ZUVPlaySourceUser);
    }
    double compareTableViewIgnoreHeight() override { return ignoreHeightOfTop; }
    void playVideoAlertFromWWANBegin() override { hooks.push_back("begin"); }
    void playVideoAlertFromWWANEnd() override { hooks.push_back("end"); }

    std::shared_ptr<UITableView> table;
    std::vector<std::shared_ptr<ZUVViedoInfo>> videos;
    std::optional<NSURL> url;
    std::vector<int64_t> chosen;
    std::vector<std::string> hooks;
    double ignoreHeightOfTop = 0;
};

class InlinePlayListTest : public PlayerViewTest {
protected:
    void SetUp() override {
        PlayerViewTest::SetUp();
        screen = InlineListScreen::create();
        for (int64_t vid = 1; vid <= 8; ++vid) screen->videos.push_back(sizedVideo(vid));
        screen->url = serve(portrait());
        window->setRootViewController(screen);
        window->layoutIfNeeded();
        runUntilIdle();
        // The geometry the cases below are worked out for.
        auto image = row(0)->imageViewViedo();
        CGRect inRow = image->convertRectToView(image->bounds(), row(0));
        ASSERT_DOUBLE_EQ(inRow.size.height, kImageHeight);
        ASSERT_GE(inRow.origin.y, 50);
        ASSERT_LE(inRow.origin.y, 70);
    }
    std::shared_ptr<ZUVViedoInfo> sizedVideo(int64_t vid) {
        auto record = video(vid);
        record->width = 375;
        record->height = kImageHeight;
        return record;
    }
    void TearDown() override {
        screen = nullptr;
        PlayerViewTest::TearDown();
    }

    // A drag of the list by `distance` points that rests before the lift,
    // so the list stops where the finger left it.
    void dragListBy(double distance) {
        finger.drag(CGPointMake(187, 450), CGPointMake(187, 450 - distance), 0.2, 10, 0.3);
        runUntilIdle();
    }
    std::shared_ptr<ZUVFollowViedoCell> row(int64_t index) {
        return std::dynamic_pointer_cast<ZUVFollowViedoCell>(screen->table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(index, 0)));
    }
    // The row whose video host holds the shared player.
    bool playsInRow(int64_t index) {
        auto cell = row(index);
        return cell && player->superview() == cell->imageViewViedo()->superview() &&
               screen->currentPlayVideoInfo() == screen->videos[index];
    }
    void setNetwork(ReachabilityStatus status, ReachabilityStatus local = ReachabilityStatusViaWiFi) {
        Reachability::sharedReachability()->setLocalConnectionStatus(local);
        Reachability::sharedReachability()->setStatus(status);
        runUntilIdle();
    }
    bool nothingPlays() const {
        return !player->superview() && !screen->currentPlayVideoInfo() && !screen->hasPlayed;
    }

    std::shared_ptr<InlineListScreen> screen;
};

using PlayerConfigTest = QuavelTest;

TEST_F(PlayerConfigTest, AutoplaySettingAndDecisionByConnection) {
    auto defaults = NSUserDefaults::standardUserDefaults();
    EXPECT_TRUE(ZUVPlayerConfig::viedoAutoPlayInWifi()) << "nothing stored: autoplay on";
    ZUVPlayerConfig::configViedoAutoPlayInWifi(false);
    EXPECT_TRUE(defaults->boolForKey("_key_not_autoplayviedo_wifi")) << "the negation is stored";
    EXPECT_FALSE(ZUVPlayerConfig::viedoAutoPlayInWifi());

    struct Case {
        bool setting;
        ReachabilityStatus status;
        ReachabilityStatus local;
        bool autoPlay;
    };
    const Case cases[] = {
        {true, ReachabilityStatusViaWiFi, ReachabilityStatusViaWiFi, true},
        {false, ReachabilityStatusViaWiFi, ReachabilityStatusViaWiFi, false},
        {true, ReachabilityStatusViaWWAN, ReachabilityStatusViaWWAN, false},
        {true, ReachabilityStatusNotDetermined, ReachabilityStatusViaWiFi, false},
        // The probe failed while the device still sits on Wi-Fi.
        {true, ReachabilityStatusNotReachable, ReachabilityStatusViaWiFi, true},
        {true, ReachabilityStatusNotReachable, ReachabilityStatusViaWWAN, false},
        {true, ReachabilityStatusNotReachable, ReachabilityStatusNotReachable, false},
    };
    auto reachability = Reachability::sharedReachability();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.setting << " " << c.status << " " << c.local);
        ZUVPlayerConfig::configViedoAutoPlayInWifi(c.setting);
        reachability->setStatus(c.status);
        reachability->setLocalConnectionStatus(c.local);
        EXPECT_EQ(ZUVPlayerConfig::isAutoPlay(), c.autoPlay);
    }

    const std::pair<int64_t, const char*> labels[] = {
        {0, "NotReachable"}, {1, "手机网"}, {2, "WiFi"}, {-1, "Unknown"}, {3, "Unknown"}};
    for (const auto& [status, label] : labels) EXPECT_EQ(ZUVPlayerConfig::stringForNetConnectStatus(status), label);
}

TEST_F(InlinePlayListTest, SettledDragPlaysTheMostVisibleRowAndTiesGoToTheUpperOne) {
    // Rows 1 and 2 then show all of their video images: the upper one wins.
    dragListBy(300);
    ASSERT_DOUBLE_EQ(screen->table->contentOffset().y, 300);
    ASSERT_EQ(screen->chosen, std::vector<int64_t>{1});
    EXPECT_TRUE(playsInRow(1));
    EXPECT_EQ(player->tag(), ZUVPlayerView::kHostTag);
    EXPECT_EQ(player->frame(), row(1)->imageViewViedo()->frame());
    EXPECT_EQ(player->sourceVideo, ZUVPlaySourceListAutoplay);
    EXPECT_EQ(player->controllerPlay(), screen);
    EXPECT_FALSE(player->isPagePlay());
    EXPECT_FALSE(player->isCloseVolume());
    advance(ZUVPlayerView::kBufferingRetrySeconds);
    EXPECT_EQ(player->state(), ZUVPlayerStatePlaying) << "the clip really plays";

    // A later end of deceleration before the next drag does not choose again.
    screen->scrollViewDidEndDecelerating(screen->table);
    EXPECT_EQ(screen->chosen.size(), 1u);

    // The playing row is still partly visible (some 150 of its image under the
    // top edge) while row 2 shows all of its image: it keeps playing.
    dragListBy(100);
    EXPECT_EQ(screen->chosen.size(), 1u);
    EXPECT_TRUE(playsInRow(1));

    // A screen that wants more of a cut image to show: some 130 is too little,
    // the video stops as the row goes and row 2 takes over.
    screen->ignoreHeightOfTop = 145;
    dragListBy(20);
    ASSERT_DOUBLE_EQ(screen->table->contentOffset().y, 420);
    EXPECT_EQ(screen->chosen, (std::vector<int64_t>{1, 2}));
    EXPECT_TRUE(playsInRow(2));
}

TEST_F(InlinePlayListTest, ARowScrolledAwayStopsEvenWithAutoplayOffWhichNeverChooses) {
    ZUVPlayerConfig::configViedoAutoPlayInWifi(false);
    screen->gotoPlayViedoIndexPath(NSIndexPath::indexPathForRow(0, 0), false);  // the user's tap
    runUntilIdle();
    ASSERT_TRUE(playsInRow(0)) << "a tapped video plays on Wi-Fi whatever the setting";
    EXPECT_EQ(player->sourceVideo, ZUVPlaySourceUser);
    EXPECT_FALSE(shownAlert());

    dragListBy(100);
    EXPECT_TRUE(playsInRow(0)) << "half of its image still shows";
    dragListBy(200);
    EXPECT_TRUE(nothingPlays());
    EXPECT_EQ(player->state(), ZUVPlayerStateStopped);
    EXPECT_EQ(screen->chosen, std::vector<int64_t>{0}) << "no row is chosen by scrolling";
    Finger::tapStatusBar();
    advance(1);
    EXPECT_EQ(screen->chosen, std::vector<int64_t>{0}) << "nor by the scroll to the top";
}

TEST_F(InlinePlayListTest, AVideoTappedDuringADragIsNotReplacedWhenTheDragEnds) {
    finger.down(CGPointMake(187, 450));
    finger.moveTo(CGPointMake(187, 150), 0.2, 10);
    runUntilIdle();
    screen->gotoPlayViedoIndexPath(NSIndexPath::indexPathForRow(2, 0), false);
    advance(0.3);
    finger.up();
    runUntilIdle();
    EXPECT_EQ(screen->chosen, std::vector<int64_t>{2});
    EXPECT_TRUE(playsInRow(2));
}

TEST_F(InlinePlayListTest, ARecycledRowNeverShowsThePlayerOfAnotherItem) {
    screen->gotoPlayViedoIndexPath(NSIndexPath::indexPathForRow(0, 0), false);
    runUntilIdle();
    ASSERT_TRUE(playsInRow(0));
    auto playing = screen->videos[0];
    auto cell = row(0);

    screen->changeCellShowPlayView(cell, screen->videos[3]);
    EXPECT_TRUE(player->isHidden()) << "the row now shows another item";
    screen->changeCellShowPlayView(cell, playing);
    EXPECT_FALSE(player->isHidden()) << "back to the playing item";

    // A reload that gives every row a new record hides the player wherever
    // its host row went.
    auto originals = screen->videos;
    for (auto& record : screen->videos) record = sizedVideo(record->vid + 100);
    screen->table->reloadData();
    window->layoutIfNeeded();
    EXPECT_TRUE(player->isHidden());
    screen->videos = originals;
    screen->table->reloadData();
    window->layoutIfNeeded();
    std::shared_ptr<ZUVFollowViedoCell> holder;
    for (auto view = player->superview(); view && !holder; view = view->superview())
        holder = std::dynamic_pointer_cast<ZUVFollowViedoCell>(view);
    ASSERT_TRUE(holder);
    EXPECT_EQ(player->isHidden(), holder->item() != playing);

    // The next play shows the view again in its new row.
    screen->gotoPlayViedoIndexPath(NSIndexPath::indexPathForRow(1, 0), false);
    runUntilIdle();
    EXPECT_TRUE(playsInRow(1));
    EXPECT_FALSE(player->isHidden());
}

TEST_F(InlinePlayListTest, MobileDataAsksFirstTitledByGenerationAndCancelLeavesNothingPlaying) {
    const std::pair<ReachabilityCellularGeneration, const char*> titles[] = {{ReachabilityCellular4G, "4G流量提醒"},
                                                                           {ReachabilityCellular3G, "3G流量提醒"},
                                                                           {ReachabilityCellular2G, "2G流量提醒"},
                                                                           {ReachabilityCellularUnknown, "流量提醒"}};
    for (const auto& [generation, title] : titles) {
        SCOPED_TRACE(title);
        // Something plays on Wi-Fi; the connection turns to mobile data.
        setNetwork(ReachabilityStatusViaWiFi);
        screen->gotoPlayViedoIndexPath(NSIndexPath::indexPathForRow(0, 0), false);
        runUntilIdle();
        ASSERT_TRUE(playsInRow(0));
        Reachability::sharedReachability()->setCellularGeneration(generation);
        setNetwork(ReachabilityStatusViaWWAN, ReachabilityStatusViaWWAN);
        if (shownAlert()) tapAlertButton("继续观看");  // the player's own question about the switch
        screen->hooks.clear();

        screen->gotoPlayViedoIndexPath(NSIndexPath::indexPathForRow(1, 0), false);
        runUntilIdle();
        auto alert = shownAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->titleDesc(), title);
        EXPECT_EQ(alert->message(), "您正在使用蜂窝移动网络，继续使用可能产生流量费用，土豪请忽略。");
        EXPECT_TRUE(nothingPlays()) << "the video playing before stops while the alert asks";
        EXPECT_EQ(screen->hooks, std::vector<std::string>{"begin"});
        tapAlertButton("取消");
        EXPECT_FALSE(shownAlert());
        EXPECT_TRUE(nothingPlays());
        EXPECT_EQ(screen->hooks, (std::vector<std::string>{"begin", "end"}));
    }

    // Every play call asks again; consent plays it and notes mobile data in the player.
    screen->gotoPlayViedoIndexPath(NSIndexPath::indexPathForRow(1, 0), false);
    runUntilIdle();
    tapAlertButton("继续观看");
    EXPECT_TRUE(playsInRow(1));
    EXPECT_EQ(player->currentNetStatus, ZUVPlayerView::kNetworkMobile);
    advance(ZUVPlayerView::kBufferingRetrySeconds);
    EXPECT_EQ(player->state(), ZUVPlayerStatePlaying);
    EXPECT_FALSE(shownAlert()) << "the player does not ask a second time";

    // The local connection alone on mobile data asks too.
    screen->stop();
    setNetwork(ReachabilityStatusViaWiFi, ReachabilityStatusViaWWAN);
    screen->gotoPlayViedoIndexPath(NSIndexPath::indexPathForRow(0, 0), false);
    runUntilIdle();
    EXPECT_TRUE(shownAlert());
    tapAlertButton("取消");
}

TEST_F(InlinePlayListTest, APlayCallWhoseHostIsGoneStartsNothing) {
    auto url = player->urlViedo();
    screen->playUrl(screen->url, nullptr, CGRectMake(0, 60, 375, kImageHeight), 0, "", screen->videos[0], ZUVPlaySourceUser);
    runUntilIdle();
    EXPECT_TRUE(nothingPlays());
    EXPECT_EQ(player->urlViedo(), url) << "nothing is loaded";

    setNetwork(ReachabilityStatusViaWWAN, ReachabilityStatusViaWWAN);
    auto host = UIView::create(CGRectMake(0, 0, 10, 10));
    std::weak_ptr<UIView> weakHost = host;
    host = nullptr;
    screen->playUrl(screen->url, weakHost.lock(), CGRectMake(0, 60, 375, kImageHeight), 0, "", screen->videos[0], ZUVPlaySourceUser);
    runUntilIdle();
    EXPECT_FALSE(shownAlert()) << "nothing to ask about";
    EXPECT_TRUE(nothingPlays());
}

TEST_F(InlinePlayListTest, ComingBackResumesThePausedVideoButAnotherRowLoadsItsOwn) {
    screen->gotoPlayViedoIndexPath(NSIndexPath::indexPathForRow(0, 0), false);
    runUntilIdle();
    advance(ZUVPlayerView::kBufferingRetrySeconds + 1);
    ASSERT_EQ(player->state(), ZUVPlayerStatePlaying);
    screen->pauseAndHidden();
    EXPECT_EQ(player->state(), ZUVPlayerStatePaused);
    EXPECT_TRUE(player->isHidden());
    screen->resumeAndShow();
    EXPECT_FALSE(player->isHidden());
    EXPECT_EQ(player->state(), ZUVPlayerStatePaused) << "showing does not resume";
    double pausedAt = position();
    ASSERT_GT(pausedAt, 0);

    // Back into another frame of another host: the same video goes on.
    auto host = UIView::create(CGRectMake(0, 0, 375, 300));
    screen->view()->addSubview(host);
    auto item = player->playerItem();
    screen->goonPlayDependView(host, CGRectMake(0, 10, 375, 200), 0, "");
    runUntilIdle();
    EXPECT_EQ(player->superview(), host);
    EXPECT_EQ(player->frame(), CGRectMake(0, 10, 375, 200));
    EXPECT_EQ(player->playerItem(), item) << "resumed, not reloaded";
    EXPECT_GE(position(), pausedAt);

    // Paused again, a tap on another row plays that row's video, not the
    // paused one in the wrong place.
    screen->pause();
    auto otherUrl = serve(portrait(), "/media/other.mp4");
    screen->url = otherUrl;
    screen->gotoPlayViedoIndexPath(NSIndexPath::indexPathForRow(1, 0), false);
    runUntilIdle();
    EXPECT_TRUE(playsInRow(1));
    EXPECT_EQ(player->urlViedo(), otherUrl);
    EXPECT_NE(player->playerItem(), item);
}

TEST_F(InlinePlayListTest, DestructionStopsThePlayerUnlessIgnoreDealloc) {
    for (bool ignore : {true, false}) {
        SCOPED_TRACE(ignore ? "ignoreDealloc" : "plain");
        screen->gotoPlayViedoIndexPath(NSIndexPath::indexPathForRow(0, 0), false);
        runUntilIdle();
        ASSERT_TRUE(playsInRow(0));
        // A screen that played once, now owned by none of its own.
        auto other = InlineListScreen::create();
        other->ignoreDealloc = ignore;
        other = nullptr;
        if (ignore) {
            EXPECT_TRUE(playsInRow(0)) << "the owner keeps its video";
            EXPECT_EQ(player->controllerPlay(), screen);
        } else {
            EXPECT_FALSE(player->superview());
            EXPECT_EQ(player->state(), ZUVPlayerStateStopped);
            EXPECT_FALSE(player->controllerPlay());
        }
    }
}

}  // namespace
