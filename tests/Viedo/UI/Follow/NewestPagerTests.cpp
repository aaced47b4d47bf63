// The full-screen pager of a suggested person's videos over a real server
// on 127.0.0.1 that serves a short clip: its pages (counts, marks, the
// dimming by place, the like with its rollback), the play flow (opening
// with and without a tapped video, autoplay and mobile data, the move to
// the next page at the end of a video), the overlay's answers, the share
// count and closing while delayed work is pending.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Common/Helpers/NSObject+prama.h"
#include "Common/Pager/UIPageVerticalCollectionView.h"
#include "DataCenter/Helpers/NotificationWrappers.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "Finger.h"
#include "SampleMedia.h"
#include "TestFiles.h"
#include "ToastHUD.h"
#include "UI/Feed/ZUVViedoActionView.h"
#include "UI/Follow/Pager/UIPageVerticalItemView.h"
#include "UI/Follow/Pager/ZUVNewestVideoInfoBottomView.h"
#include "UI/Follow/ZUVNewestPlayController.h"
#include "UI/Player/Foot/ZUVButtonView.h"
#include "UI/Player/ZUVPlayerConfig.h"
#include "UI/Player/ZUVPlayerView.h"
#include "Common/Alert/ZUVAlert.h"
#include "UIButton.h"
#include "UINavigationController.h"
#include "UIScreen.h"
#include "UITabBarController.h"
#include "../Home/LoopbackPageTest.h"
#include "ButtonTitled.h"

namespace {

constexpr const char* kClipPath = "/media/newest.mp4";

// Each test gets a fresh server, window and list from here, but the player, the reachability
// object and the player configuration are reached through shared or static calls. A test that
// depends on one of those sets it itself before it opens the pager.
class NewestPagerTest : public LoopbackPageTest {
protected:
    void SetUp() override {
        LoopbackPageTest::SetUp();
        // The reachability object is shared by the tests, and the mobile data test changes both of
        // these values, so they are set anew before each test.
        Reachability::sharedReachability()->setLocalConnectionStatus(ReachabilityStatusViaWiFi);
        Reachability::sharedReachability()->setCellularGeneration(ReachabilityCellular4G);
        SampleMediaOptions options;
        options.width = 90;
        options.height = 90;
        // The tests that wait for a video to end count on these two seconds: 1.5 seconds after the
        // start the clip still plays, and 3 seconds later the next page has taken over. A change
        // here means changing those waits too.
        options.durationSeconds = 2;
        options.framesPerSecond = 10;
        options.keyFrameIntervalSeconds = 1;
        std::shared_ptr<NSError> error;
        // An empty path means the clip could not be made. The assertion then leaves SetUp before
        // the list is filled, so the videos below exist only with a clip behind them.
        const std::string file = SampleMedia::cachedSample(mediaSamplesDir(), options, &error);
        ASSERT_FALSE(file.empty());
        clipUrl = server.replyFile(kClipPath, file, "video/mp4");
        // Ids start at 1 while pages and list positions start at 0, so videos[0] has vid 1. All
        // three share one clip address, which leaves the id as the way to tell them apart in
        // events and notifications.
        for (int64_t vid = 1; vid <= 3; ++vid) videos.push_back(video(vid));
    }
    // The shared player outlives the test and may still sit in one of the pager's pages, so it is
    // stopped first. The controllers are then let go from the inside out: the pager, the tab bar
    // that holds it as a child, and the navigation around both.
    void releasePages() override {
        ZUVPlayerView::sharedPlayerView()->stop();
        pager = nullptr;
        tabs = nullptr;
        navigation = nullptr;
    }

    // Price, counts and flags keep the defaults of a new record. A test that needs other values
    // sets them on the record afterwards.
    std::shared_ptr<ZUVViedoInfo> video(int64_t vid) {
        auto info = ZUVViedoInfo::create();
        info->vid = vid;
        info->mp4Url = clipUrl;
        info->des = "视频 " + std::to_string(vid);
        return info;
    }

    // Opens the pager over a tab bar controller, as the suggested users
    // page does.
    void open(std::shared_ptr<ZUVViedoInfo> selected) {
        // A test may call this several times: each call builds new controllers and replaces the
        // window's root. The list and the close counter carry over, so closes adds up across
        // openings. A null selection means that no video was tapped.
        tabs = UITabBarController::create();
        tabs->setViewControllers({UIViewController::create(), UIViewController::create()}, false);
        navigation = UINavigationController::createWithRootViewController(tabs);
        navigation->setNavigationBarHidden(true, false);
        window->setRootViewController(navigation);
        pager = ZUVNewestPlayController::create();
        pager->setRoute("A19:501:501");
        const CGSize screen = UIScreen::mainScreen()->bounds().size;
        pager->view()->setFrame(CGRectMake(0, 0, screen.width, screen.height));
        tabs->addChildViewController(pager);
        tabs->view()->addSubview(pager->view());
        pager->configItems(videos, std::move(selected));
        pager->setClickClosePlayAction([this] { ++closes; });
        window->layoutIfNeeded();
        // This runs the work that is already due but lets no delay pass. Without a selection the
        // first page has its player by now, while the start for a tapped video is still pending
        // and needs an advance() after this call.
        runUntilIdle();
    }
    std::shared_ptr<UIPageVerticalItemView> page(int64_t index) const { return pager->itemViewForIndex(index); }
    std::shared_ptr<ZUVPlayerView> player() const { return ZUVPlayerView::sharedPlayerView(); }
    // This looks at where the player is and which index the pager names, not at whether frames are
    // moving. A page without a view gives false instead of a crash.
    bool playsOnPage(int64_t index) const {
        auto shown = page(index);
        return shown && player()->superview() == shown->maskPlayView() && pager->indexPlay() == index;
    }
    std::shared_ptr<ZUVAlert> shownAlert() const {
        std::shared_ptr<ZUVAlert> newest;
        // Later subviews lie on top, so the last match is the alert shown most recently. The
        // result is null when the window has none.
        for (const auto& view : window->subviews())
            if (auto alert = std::dynamic_pointer_cast<ZUVAlert>(view)) newest = alert;
        return newest;
    }
    // A failed assertion in here leaves only this helper, and the calling test goes on. The waits
    // before and after the tap give the alert time to appear and to go away.
    void tapAlertButton(const std::string& title) {
        auto alert = shownAlert();
        ASSERT_TRUE(alert);
        advance(0.5);
        auto button = buttonTitled(alert, title);
        ASSERT_TRUE(button) << title;
        finger.tap(button);
        advance(0.5);
    }
    // The positions of the "e3007" events the server has received.
    std::vector<std::string> playStarts() {
        // Requests still on their way have to reach the server before its list is read. The result
        // covers the whole test, not just the time since the last call, and each entry joins
        // position and video, as in "A24:501:103 1" for vid 1.
        runUntilIdle();
        std::vector<std::string> positions;
        for (const auto& request : server.requests()) {
            if (request.path != "/qvapi/Statistics") continue;
            QueryPairs query = queryPairs(request.query);
            if (queryValue(query, "e") == "e3007")
                positions.push_back(queryValue(query, "pos") + " " + queryValue(query, "v"));
        }
        return positions;
    }
    static std::string toastText() {
        // The visibility check keeps the text of a toast that has already gone from being taken
        // for a current one.
        return ToastHUD::isVisible() ? ToastHUD::sharedHUD()->statusLabel()->text() : std::string();
    }
    // The page must have a view at this index, as the result is used without a null check. The
    // same holds for shareButton.
    std::shared_ptr<ZUVButtonView> likeButton(int64_t index) const {
        return page(index)->bottomView()->viewActions()->buttonNumberLove();
    }
    std::shared_ptr<ZUVButtonView> shareButton(int64_t index) const {
        return page(index)->bottomView()->viewActions()->buttonShare();
    }
    static bool sameColor(const UIColorPtr& color, uint32_t rgb) {
        return color && color->isEqual(*UIColor_Extend::colorWithRGBHex(rgb));
    }

    Finger finger;
    std::string clipUrl;
    std::vector<std::shared_ptr<ZUVViedoInfo>> videos;
    std::shared_ptr<UITabBarController> tabs;
    std::shared_ptr<UINavigationController> navigation;
    std::shared_ptr<ZUVNewestPlayController> pager;
    int closes = 0;
};

// The page view is tested by itself here, without a pager or any playing, so its alphas come only
// from the calls made below.
TEST_F(NewestPagerTest, APageShowsItsCountsMarksAndDimmingByPlace) {
    auto item = UIPageVerticalItemView::create(CGRectMake(0, 0, 375, 415));
    auto free = video(1);
    // A description made of nothing but white space has to show as empty text.
    free->des = "  \n ";
    item->setItem(free);
    auto actions = item->bottomView()->viewActions();
    // A count of zero shows the action's name instead of a number.
    EXPECT_EQ(actions->buttonNumberDiscuss()->label()->text(), "评论");
    EXPECT_EQ(actions->buttonNumberLove()->label()->text(), "点赞");
    EXPECT_EQ(actions->buttonShare()->label()->text(), "分享");
    EXPECT_EQ(item->labelDescViedo()->text(), "");
    EXPECT_EQ(item->imageViewPlay()->image(), UIImage::imageNamed("play_hud"));
    EXPECT_TRUE(item->labelHasPayed()->isHidden());
    EXPECT_DOUBLE_EQ(item->bottomView()->alpha(), 0.4);

    struct Case {
        int64_t price;
        bool bought;
    };
    // The sign of the price tells the two paid states apart: 5 is for sale and not bought, -5 is
    // bought. Both get the paid play image, but only the negative price shows the label. Its text
    // is set either way, so hiding is what makes the difference.
    for (const Case& c : {Case{5, false}, Case{-5, true}}) {
        auto paid = video(2);
        paid->price = c.price;
        paid->des = "好看[/d83dde00/]";
        item->setItem(paid);
        EXPECT_EQ(item->imageViewPlay()->image(), UIImage::imageNamed("play_hud_pivrabi"));
        EXPECT_EQ(item->labelHasPayed()->isHidden(), !c.bought) << c.price;
        EXPECT_EQ(item->labelHasPayed()->text(), "已购买视频");
        // The bracketed hex digits are a UTF-16 surrogate pair. D83D gives 0x3D * 0x400 = 0xF400,
        // DE00 adds 0x200, and with the base of 0x10000 that makes U+1F600.
        EXPECT_EQ(item->labelDescViedo()->text(), "好看\U0001F600");
    }

    // Progress is held between 0 and 1: 1.2 acts as 1 and -1 as 0. The cell's mask gets 1 minus
    // the progress and the description gets the progress itself, so the two move in opposite
    // directions.
    item->setProgressAppear(1.2);
    EXPECT_DOUBLE_EQ(item->maskCellView()->alpha(), 0);
    EXPECT_DOUBLE_EQ(item->imageViewMaskDesc()->alpha(), 1);
    item->setProgressAppear(-1);
    EXPECT_DOUBLE_EQ(item->maskCellView()->alpha(), 1);
    EXPECT_DOUBLE_EQ(item->imageViewMaskDesc()->alpha(), 0);
    // While the pager has faded the description, the place leaves it alone.
    item->item()->newestAlphaVideoDesc = true;
    // The mask still follows to 0.5, but the description keeps the 0 from the step before instead
    // of rising to 0.5.
    item->setProgressAppear(0.5);
    EXPECT_DOUBLE_EQ(item->maskCellView()->alpha(), 0.5);
    EXPECT_DOUBLE_EQ(item->imageViewMaskDesc()->alpha(), 0);
}

TEST_F(NewestPagerTest, ALikeShowsAtOnceAndARefusedOneRollsBack) {
    // The replies come a second late: the first refuses, the next accepts.
    int likes = 0;
    answerByStubs("/qvapi/LikeVideo", [&likes](const URLRequest&) {
        return jsonAfter(1, ++likes == 1 ? R"({"errcode":1})" : R"({"errcode":0})");
    });
    // With autoplay off the tapped video only waits in the middle, so no playback runs alongside
    // the likes.
    ZUVPlayerConfig::configViedoAutoPlayInWifi(false);
    open(videos[0]);
    auto love = likeButton(0);
    finger.tap(love->buttonClick());
    // No time has passed since the tap and the reply is a second away, so the count, colour and
    // image come from the tap alone.
    EXPECT_EQ(love->label()->text(), "1");
    EXPECT_TRUE(sameColor(love->label()->textColor(), 0xE6453C));
    EXPECT_EQ(love->imageView()->image(), UIImage::imageNamed("videolike_sel"));
    // A second tap while the request is out only says so.
    finger.tap(love->buttonClick());
    EXPECT_EQ(toastText(), "点赞中...");
    advance(1);
    // After the rollback the label reads "0", not the word that a page with a zero count shows
    // when it is first filled.
    EXPECT_EQ(love->label()->text(), "0");
    EXPECT_TRUE(sameColor(love->label()->textColor(), 0xFFFFFF));
    EXPECT_EQ(love->imageView()->image(), UIImage::imageNamed("videolike_nor_white"));
    EXPECT_FALSE(videos[0]->likeFlag);
    EXPECT_FALSE(videos[0]->likeIng);
    // A single request shows that the second tap sent nothing. The cleared likeIng flag is what
    // lets the next tap through.
    EXPECT_EQ(likes, 1);

    // An accepted like stays.
    finger.tap(love->buttonClick());
    advance(1);
    EXPECT_EQ(love->label()->text(), "1");
    EXPECT_TRUE(videos[0]->likeFlag);
}

TEST_F(NewestPagerTest, OpeningStartsByTheTappedVideoTheSettingAndTheConnection) {
    struct Case {
        const char* name;
        int64_t selected;  // -1: none, 9: a video not in the list
        bool autoplaySetting;
        int64_t playing;
        int64_t middle;
        uint64_t source;
    };
    const Case cases[] = {
        {"no selection plays the first as tapped", -1, false, 0, 0, ZUVPlaySourceUser},
        {"a tapped video plays where autoplay is allowed", 1, true, 1, 1, ZUVPlaySourceListAutoplay},
        {"with autoplay off it waits in the middle", 1, false, -1, 1, 0},
        {"a video not in the list plays nothing", 9, true, -1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The setting has to be in place before the pager opens. The first case has it off and
        // still plays, because without a selection the start counts as the user's own.
        ZUVPlayerConfig::configViedoAutoPlayInWifi(c.autoplaySetting);
        // -1 opens without a selection, 0 to 2 pick a record from the list, and 9 makes a new
        // record whose id matches none in it.
        open(c.selected < 0 ? nullptr : c.selected < 3 ? videos[static_cast<std::size_t>(c.selected)] : video(9));
        // The start for a tapped video is delayed, and 0.3 seconds is enough for it to happen.
        advance(0.3);
        EXPECT_EQ(pager->indexPlay(), c.playing);
        EXPECT_EQ(pager->pageView()->currentIndex(), c.middle);
        if (c.playing >= 0) {
            EXPECT_TRUE(playsOnPage(c.playing));
            EXPECT_EQ(player()->sourceVideo, c.source);
            EXPECT_EQ(player()->controllerPlay(), pager);
        } else {
            EXPECT_FALSE(player()->superview());
        }
        // The middle page is clear, its neighbours dimmed (a video not in
        // the list leaves the pages as they were made).
        if (c.selected <= 2) {
            EXPECT_DOUBLE_EQ(page(c.middle)->maskCellView()->alpha(), 0);
            // The next page reaches 20 points into the centre band, so its progress is 20 / 375,
            // about 0.053, and its mask about 0.947 instead of a full 1.
            EXPECT_NEAR(page(c.middle + 1)->maskCellView()->alpha(), 1 - 20.0 / 375, 1e-9);
        }
        pager->closeDismissViewController();
        // This lets delayed work of the closed pager run out before the next case opens another
        // one on the same shared player.
        advance(1);
    }
    // Each of the four cases reports its closing exactly once, including those in which nothing
    // played.
    EXPECT_EQ(closes, 4);
}

TEST_F(NewestPagerTest, AnEmptyListShowsNothingAndStillCloses) {
    // The list must be emptied before open(), which hands it to the pager.
    videos.clear();
    open(nullptr);
    advance(1);
    EXPECT_EQ(pager->indexPlay(), -1);
    EXPECT_TRUE(pager->pageView()->baseScrollView()->subviews().empty());
    finger.tap(pager->buttonClose());
    EXPECT_EQ(closes, 1);
}

TEST_F(NewestPagerTest, OnMobileDataEveryStartAsksAndTheEventComesFirst) {
    Reachability::sharedReachability()->setStatus(ReachabilityStatusViaWWAN);
    Reachability::sharedReachability()->setLocalConnectionStatus(ReachabilityStatusViaWWAN);
    open(nullptr);
    auto alert = shownAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->titleDesc(), "4G流量提醒");
    // The event is already out while the question is still unanswered, so a start that is then
    // cancelled has been counted too.
    EXPECT_EQ(playStarts(), (std::vector<std::string>{"A24:501:103 1"}));
    tapAlertButton("取消");
    // Cancelling takes the index back to -1, so the middle page no longer counts as playing and a
    // tap on it can start it again.
    EXPECT_EQ(pager->indexPlay(), -1);
    EXPECT_FALSE(player()->superview());

    // A tap on the middle page asks again; going on plays it.
    Reachability::sharedReachability()->setCellularGeneration(ReachabilityCellular3G);
    pager->collectionViewDidClickIndex(0);
    ASSERT_TRUE(shownAlert());
    EXPECT_EQ(shownAlert()->titleDesc(), "3G流量提醒");
    tapAlertButton("继续观看");
    EXPECT_TRUE(playsOnPage(0));
    // One event belongs to each question. Going on after the second question adds no third.
    EXPECT_EQ(playStarts().size(), 2u);
}

TEST_F(NewestPagerTest, TheOverlayAsksThePagerForItsBarAndButton) {
    open(videos[0]);
    EXPECT_EQ(pager->alphaControlViewBottomProgress(false), 0.0);
    struct Case {
        bool fullScreen;
        bool bottomClose;
        uint64_t hud;
        double alpha;
    };
    // Without bottomClose the alpha is 1 in both modes. With it the alpha is 0, except outside
    // full screen with hud 1, where it is 0.4.
    for (const Case& c : {Case{false, false, 4, 1}, Case{true, false, 1, 1}, Case{true, true, 1, 0},
                          Case{false, true, 4, 0}, Case{false, true, 1, 0.4}})
        EXPECT_EQ(pager->alphaControlViewFullScreen(c.fullScreen, c.bottomClose, c.hud), c.alpha)
            << c.fullScreen << c.bottomClose << c.hud;
    EXPECT_TRUE(pager->keepStatusBarWithNoAnimation());
}

TEST_F(NewestPagerTest, TheEndOfAVideoMovesOnAndTheDescriptionFadesWhilePlaying) {
    // Two videos remain, so the second is also the last and the end of the list comes within a few
    // seconds.
    videos.pop_back();
    open(nullptr);
    ASSERT_TRUE(playsOnPage(0));
    advance(1.5);
    EXPECT_EQ(player()->state(), ZUVPlayerStatePlaying);
    EXPECT_DOUBLE_EQ(page(0)->imageViewMaskDesc()->alpha(), 1);
    advance(3);
    // The first video has ended and the second plays, its description shown.
    EXPECT_TRUE(videos[0]->newestAlphaVideoDesc == false);
    EXPECT_EQ(pager->pageView()->currentIndex(), 1);
    EXPECT_TRUE(playsOnPage(1));
    // A move made by the pager itself counts as autoplay, although the first video was started as
    // the user's.
    EXPECT_EQ(player()->sourceVideo, ZUVPlaySourceListAutoplay);
    advance(3.5);
    EXPECT_TRUE(videos[1]->newestAlphaVideoDesc);
    // The flag on the record and the alpha of the view have to agree: the flag is what keeps a
    // later change of place from showing the description again.
    EXPECT_DOUBLE_EQ(page(1)->imageViewMaskDesc()->alpha(), 0);
    // The last video's end leaves the pager where it is.
    advance(3);
    EXPECT_EQ(pager->pageView()->currentIndex(), 1);
    EXPECT_EQ(pager->indexPlay(), 1);
}

TEST_F(NewestPagerTest, TheShareCountGoesUpByOneOnThePlayingPageOnly) {
    struct Case {
        int64_t from;
        const char* shown;
        const char* after;
    };
    // Up to 10000 the number is shown in full. 15000 is shown in units of ten thousand with two
    // decimals, and 15001 rounds to the same 1.50, so only the stored count reveals the step. Zero
    // shows the word until the first share.
    for (const Case& c : {Case{9999, "9999", "10000"}, Case{15000, "1.50万", "1.50万"}, Case{0, "分享", "1"}}) {
        videos[0]->shareCount = c.from;
        open(nullptr);
        ASSERT_EQ(pager->indexPlay(), 0);
        EXPECT_EQ(shareButton(0)->label()->text(), c.shown);
        // Vid 2 is in the list but its page is not the playing one, so this first notification
        // must change neither record.
        PostNotification("KeyNotification_ShareVideoSuccess", {{"vid", Value(Json(2))}});
        PostNotification("KeyNotification_ShareVideoSuccess", {{"vid", Value(Json(1))}});
        EXPECT_EQ(shareButton(0)->label()->text(), c.after);
        // The exact step of one would also fail if a pager closed in an earlier case still counted
        // on the same record.
        EXPECT_EQ(videos[0]->shareCount, c.from + 1);
        EXPECT_EQ(videos[1]->shareCount, 0);
        pager->closeDismissViewController();
        advance(1);
    }
    // A list that counted the share on the same record first: still one.
    videos[0]->shareCount = 4;
    open(nullptr);
    // The record goes from 4 to 5 before the notification arrives, and the pager must then show 5
    // and not count on to 6.
    videos[0]->shareCount = 5;
    PostNotification("KeyNotification_ShareVideoSuccess", {{"vid", Value(Json(1))}});
    EXPECT_EQ(shareButton(0)->label()->text(), "5");
    EXPECT_EQ(videos[0]->shareCount, 5);

    // Paid videos are not shared.
    videos[1]->price = 3;
    // The price was set after the pages were made, and the refusal still comes, so the tap goes by
    // the record's current price.
    pager->buttonShareClick(shareButton(1)->buttonClick());
    EXPECT_EQ(toastText(), "付费视频不支持分享~");
}

TEST_F(NewestPagerTest, ClosingDuringTheDelayedStartStartsNothing) {
    open(videos[1]);
    pager->closeDismissViewController();
    // The wait goes well past the moment when the start would have come. Checking right after the
    // close would prove nothing.
    advance(1);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(pager->indexPlay(), -1);
    EXPECT_FALSE(player()->superview());
    EXPECT_TRUE(playStarts().empty());
}

TEST_F(NewestPagerTest, ATapOnANeighbourMovesThereAndADragPlaysTheNextPage) {
    open(nullptr);
    ASSERT_TRUE(playsOnPage(0));
    // A tap on the playing page leaves it to the player.
    pager->collectionViewDidClickIndex(0);
    EXPECT_TRUE(playsOnPage(0));
    // Below the middle page lies the next one.
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    // Ten points above the bottom edge lies in the next page, since the middle page does not fill
    // the height of the screen.
    finger.tap(CGPointMake(screen.width / 2, screen.height - 10));
    advance(0.2);
    EXPECT_FALSE(playsOnPage(1)) << "the start waits for the move";
    advance(0.5);
    EXPECT_EQ(pager->pageView()->currentIndex(), 1);
    EXPECT_TRUE(playsOnPage(1));

    // A drag up one page plays the third; the page above it lies outside
    // the centre band (which reaches 20 points into the page below).
    const double middle = screen.height / 2;
    // The finger travels 300 points upwards, which must settle exactly one page further on.
    finger.drag(CGPointMake(100, middle + 150), CGPointMake(100, middle - 150), 0.3);
    advance(1);
    EXPECT_EQ(pager->pageView()->currentIndex(), 2);
    EXPECT_TRUE(playsOnPage(2));
    EXPECT_DOUBLE_EQ(page(1)->maskCellView()->alpha(), 1);
    EXPECT_DOUBLE_EQ(page(2)->maskCellView()->alpha(), 0);
}

TEST_F(NewestPagerTest, AStaleButtonParameterDoesNothing) {
    open(videos[0]);
    auto stale = UIButton::buttonWithType(UIButtonTypeCustom);
    // The buttons carry their page index as a parameter. "1" would name a real page but is a
    // string, 7 lies past the three videos, and -1 lies before the first.
    for (const Value& parameter : {Value(Json("1")), Value(Json(7)), Value(Json(-1))}) {
        NSObject_prama::setParameter(*stale, parameter);
        pager->clickDiscussCommentViedo(stale);
        pager->clickLikeViedo(stale);
        pager->buttonShareClick(stale);
    }
    // A like sent by mistake needs the chance to reach the server, or the check of its requests
    // would pass too early.
    runUntilIdle();
    // The tab bar controller is still alone on the stack, so the comment action has pushed no
    // page.
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_FALSE(ToastHUD::isVisible());
    for (const auto& request : server.requests()) EXPECT_NE(request.path, "/qvapi/LikeVideo");
}

}  // namespace
