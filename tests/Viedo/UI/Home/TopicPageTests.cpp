// The topic page against a real server on 127.0.0.1: the topic with its
// first videos and the topic ads, later pages counting videos only, the one
// immediate retry of the topic, the failure placeholder and its retry, the
// share notification redrawing only the first matching row, and the header
// picture and the bar while the list is pulled down or scrolled.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "App/Ads/ZUVAdInfo.h"
#include "Common/Base/ZUVLoadFailedView.h"
#include "Common/Base/ZUVNavigationBar.h"
#include "Common/Layout/UITableViewScaleView.h"
#include "Common/Refresh/ZUVRefreshDownHeader.h"
#include "DataCenter/Helpers/NotificationWrappers.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "Finger.h"
#include "LoopbackPageTest.h"
#include "LoopbackServer.h"
#include "Reachability.h"
#include "RefreshFooter.h"
#include "TextLayoutEngine.h"
#include "UI/Feed/ZUVFollowViedoCell.h"
#include "UI/Home/Model/ZUVHomeTopicModel.h"
#include "UI/Home/Rows/ZUVVideoRowsSync.h"
#include "UI/Home/ZUVThemeCarouselCell.h"
#include "UI/Home/ZUVThemeCarouselController.h"
#include "UI/Player/ZUVPlayerView.h"
#include "UIColor.h"
#include "UILabel.h"
#include "UINavigationController.h"
#include "UIScrollView+Refresh.h"
#include "UIViewController.h"
#include "UIWindow.h"

namespace {

// Both paths serve twice: to register the replies and to pick out the recorded requests, so a
// count covers exactly the endpoint that was answered.
constexpr const char* kTopicPath = "/qvapi/GetHomeTopicWithFirstPage";
constexpr const char* kTopicVideosPath = "/qvapi/GetTopicVideos";

// Where a view shows on the screen.
CGRect topicOnScreen(const UIViewPtr& view) { return view->convertRectToView(view->bounds(), nullptr); }

// A missing colour counts as fully transparent, so the checks at rest hold whether the bar has no
// background or a clear one.
double topicAlphaOf(const UIColorPtr& color) { return color ? color->alpha() : 0; }

// Runs the real page inside a navigation controller against the loopback server. A test registers
// a reply, opens the page or triggers a load, calls settle, and then reads the page and the
// recorded requests.
class TopicPageTest : public LoopbackPageTest {
protected:
    // Drops the fixture's references to the page and its navigation controller when the base class
    // asks for it.
    void releasePages() override {
        navigation = nullptr;
        page = nullptr;
    }

    // The share count starts at 7, which is what the share test counts up from.
    static Json video(int64_t vid) {
        return {{"vid", vid}, {"uid", 20001}, {"userNick", "up"}, {"width", 720}, {"height", 900},
                {"desc", "视频 " + std::to_string(vid)}, {"shareCount", 7}};
    }
    // The anchor goes out as y and is the vid of the video the ad follows: ad(9041, 3002) comes
    // right after video 3002.
    static Json ad(int64_t adid, int64_t anchor) {
        return {{"adid", adid}, {"area", ZUVAdAreaTopic}, {"y", anchor}, {"title", "推广"}, {"nick", "广告主"}};
    }
    // Ids run on without gaps, so videos(3001, 20) ends at 3020 and a following page can start at
    // 3021 without duplicates.
    static Json videos(int64_t first, int64_t count) {
        Json list = Json::array();
        for (int64_t i = 0; i < count; ++i) list.push_back(video(first + i));
        return list;
    }
    // The ads travel beside the topic in adInfo, not inside data, while the first videos are part
    // of the topic itself.
    void answerTopic(const Json& vinfoList, const Json& ads) {
        Json topic = {{"tid", 501}, {"name", "旅行日记"}, {"des", "走走看看"}, {"vinfoList", vinfoList}};
        server.replyJson("GET", kTopicPath, Json{{"errcode", 0}, {"data", topic}, {"adInfo", ads}}.dump());
    }
    void answerVideos(const Json& list, const Json& ads = Json::array()) {
        server.replyJson("GET", kTopicVideosPath, Json{{"errcode", 0}, {"data", list}, {"adInfo", ads}}.dump());
    }

    // The reply must be registered before this call, since it already waits for the first load.
    // The page is given only the tid, so a title or description seen later came from the server.
    void openPage() {
        page = ZUVThemeCarouselController::create();
        auto topic = ZUVHomeTopicModel::create();
        topic->tid = 501;
        page->setInfoTopic(topic);
        navigation = UINavigationController::createWithRootViewController(page);
        window->setRootViewController(navigation);
        window->layoutIfNeeded();
        settle();
    }
    // The order matters: first the requests finish, then a second passes for animations and
    // timers, and last the layout takes in the rows they brought.
    void settle() {
        runUntilIdle();
        advance(1);
        window->layoutIfNeeded();
    }
    // Counts over the whole test, not since the last look, so expected numbers add up from one
    // step to the next.
    std::vector<QueryPairs> queriesOf(const std::string& path) const {
        std::vector<QueryPairs> queries;
        for (const auto& request : server.requests())
            if (request.path == path) queries.push_back(queryPairs(request.query));
        return queries;
    }
    // Writes the rows in order as v or a plus the id, so one string comparison checks both the
    // order and the kind of the entries.
    std::string shown() const {
        std::string text;
        for (const Value& entry : page->arrayViedos()) {
            if (!text.empty()) text += " ";
            if (auto item = entry.objectAs<ZUVViedoInfo>()) text += "v" + std::to_string(item->vid);
            else if (auto item = entry.objectAs<ZUVAdInfo>()) text += "a" + std::to_string(item->adid);
        }
        return text;
    }

    std::shared_ptr<UINavigationController> navigation;
    std::shared_ptr<ZUVThemeCarouselController> page;
};

TEST_F(TopicPageTest, LoadsTheTopicThenPagesVideosWithTheTopicAds) {
    // 20 videos and 3 ads make the 23 entries expected below, each ad anchored to a video on this
    // first page.
    answerTopic(videos(3001, 20), Json::array({ad(9041, 3002), ad(9042, 3005), ad(9043, 3009)}));
    openPage();
    ASSERT_TRUE(page->hasLoadInfo());
    EXPECT_EQ(page->title(), "旅行日记");
    // Section 0 holds the description and section 1 the videos, which is why the first video is
    // looked up at row 0 of section 1.
    EXPECT_EQ(page->tableView()->numberOfSections(), 2);
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 1) << "the description row";
    EXPECT_EQ(page->arrayViedos().size(), 23u);
    // The first 17 characters are three five-character entries and two spaces, enough to show the
    // first ad directly behind its anchor.
    EXPECT_EQ(shown().substr(0, 17), "v3001 v3002 a9041");
    EXPECT_EQ(page->tableView()->tableFooterView(), nullptr);
    EXPECT_EQ(queriesOf(kTopicPath).size(), 1u);

    // On Wi-Fi the first video plays by itself, right over its row's cover.
    auto firstRow = std::dynamic_pointer_cast<ZUVFollowViedoCell>(
        page->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 1)));
    ASSERT_TRUE(firstRow);
    auto player = ZUVPlayerView::sharedPlayerView();
    // The player shares the cover's parent view, so it belongs to the row and scrolls along with
    // it.
    EXPECT_EQ(player->superview(), firstRow->imageViewViedo()->superview());
    EXPECT_EQ(topicOnScreen(player), topicOnScreen(firstRow->imageViewViedo()));
    EXPECT_DOUBLE_EQ(player->frame().size.width, 375);

    auto footer = UIScrollView_Refresh::footer(*page->tableView());
    ASSERT_TRUE(footer);
    // The next page's reply has to be in place before the footer starts the load.
    answerVideos(videos(3021, 2));
    footer->beginRefreshing();
    settle();
    auto pages = queriesOf(kTopicVideosPath);
    ASSERT_EQ(pages.size(), 1u);
    // The list has 23 entries at this point, but 23 - 3 ads = 20 is sent. Counting the ads would
    // skip three videos on the server.
    EXPECT_EQ(queryValue(pages[0], "from"), "20") << "ads are not counted";
    EXPECT_EQ(queryValue(pages[0], "cnt"), "20");
    EXPECT_EQ(queryValue(pages[0], "tid"), "501");
    // 23 entries plus the 2 new videos; this page brought no ads.
    EXPECT_EQ(page->arrayViedos().size(), 25u);

    // A share counts on the first matching video only.
    PostNotification(ZUVVideoRowsSync::kShareVideoSuccessNotification, {{"vid", Value(Json(3001))}});
    // 7 + 1 = 8, changed in the object the list holds, with no new request to the server.
    EXPECT_EQ(page->arrayViedos()[0].objectAs<ZUVViedoInfo>()->shareCount, 8);
    // The share is settled by redrawing one row, so the page must not be marked for a full reload.
    EXPECT_FALSE(page->needReloadData());
}

TEST_F(TopicPageTest, TwoFailedAttemptsShowThePlaceholderWhoseRetryTriesTwiceMore) {
    // The server does answer, but with an error code, so this covers a refused request and not a
    // lost connection.
    server.replyJson("GET", kTopicPath, R"({"errcode":-1,"errmsg":"busy"})");
    openPage();
    EXPECT_EQ(queriesOf(kTopicPath).size(), 2u) << "one immediate retry";
    EXPECT_FALSE(page->hasLoadInfo());
    // With no topic even the description row is gone, and the placeholder takes the space as the
    // table's footer.
    EXPECT_EQ(page->tableView()->numberOfSections(), 0);
    ASSERT_TRUE(page->loadFailedView());
    EXPECT_EQ(page->tableView()->tableFooterView(), page->loadFailedView());

    server.replyJson("GET", kTopicPath, R"({"errcode":-1,"errmsg":"busy"})");
    page->loadFailedView()->clickButtonAgain();
    settle();
    // 2 earlier requests plus 2 new ones: a retry by hand again gets its own immediate second
    // attempt.
    EXPECT_EQ(queriesOf(kTopicPath).size(), 4u);
    EXPECT_EQ(page->tableView()->tableFooterView(), page->loadFailedView());

    answerTopic(videos(3001, 2), Json::array());
    page->loadFailedView()->clickButtonAgain();
    settle();
    // 4 + 1 = 5, because a first attempt that succeeds is not repeated.
    EXPECT_EQ(queriesOf(kTopicPath).size(), 5u);
    EXPECT_TRUE(page->hasLoadInfo());
    // The footer has to be cleared on success, or the placeholder would stay below the loaded
    // videos.
    EXPECT_EQ(page->tableView()->tableFooterView(), nullptr);
    EXPECT_EQ(shown(), "v3001 v3002");
}


TEST_F(TopicPageTest, ThePictureFillsTheHeaderWhilePulledOrScrolledAndTheBarFadesIn) {
    answerTopic(videos(3001, 4), Json::array());
    openPage();
    ASSERT_TRUE(page->hasLoadInfo());
    auto header = page->headerScaleView();
    auto picture = header->imageView();
    auto bar = page->bar();
    const double height = header->frame().size.height;
    // The fade divides by the header height less the bar height, so the header must be the taller
    // of the two for the numbers below to make sense.
    ASSERT_GT(height, ZUVThemeCarouselController::kBarHeight);

    // At rest: the picture exactly covers the header; the bar shows only the shade.
    EXPECT_EQ(topicOnScreen(picture), topicOnScreen(header));
    EXPECT_DOUBLE_EQ(topicAlphaOf(bar->backgroundColor()), 0);
    EXPECT_DOUBLE_EQ(page->refreshView()->center().x, 187.5) << "the pull-down spinner in the middle";
    ASSERT_TRUE(page->imageViewMask()->image()) << "the shade behind the bar's items";
    EXPECT_EQ(page->imageViewMask()->frame(), CGRectMake(0, 0, 375, 64));
    EXPECT_DOUBLE_EQ(page->imageViewMask()->alpha(), 1);
    EXPECT_DOUBLE_EQ(bar->titleView()->alpha(), 0);

    // Pulled down by a finger: at every step the picture reaches from the
    // top of the screen to the header's bottom, with no gap under it.
    answerVideos(videos(3001, 4));
    Finger finger;
    finger.down(CGPointMake(187, 300));
    // Eight moves of 15 points take the finger from 300 to 420. How far the table follows is read
    // from its offset and not assumed, since a pull past the edge need not match the finger.
    for (int step = 1; step <= 8; ++step) {
        finger.moveTo(CGPointMake(187, 300 + 15 * step), 0.02);
        const double pulled = -page->tableView()->contentOffset().y;
        ASSERT_GT(pulled, 0) << "step " << step;
        CGRect shown = topicOnScreen(picture);
        CGRect place = topicOnScreen(header);
        EXPECT_NEAR(CGRectGetMinY(shown), 0, 0.01) << "step " << step;
        EXPECT_GE(CGRectGetMaxY(shown) + 0.01, CGRectGetMaxY(place)) << "step " << step;
        // The header itself moves down by the pulled distance, so the picture has to grow upwards
        // by as much to still start at the top of the screen.
        EXPECT_NEAR(CGRectGetMinY(place), pulled, 0.01);
        // Clipping must be off here, or the part of the picture above the header would be cut
        // away.
        EXPECT_FALSE(header->clipsToBounds());
        EXPECT_DOUBLE_EQ(topicAlphaOf(bar->backgroundColor()), 0) << "a pull counts as the top";
        EXPECT_DOUBLE_EQ(page->imageViewMask()->alpha(), 1);
    }
    finger.up();
    settle();
    // Once released, the list has to come back to rest, as the scroll checks below set offsets
    // counted from the top.
    EXPECT_NEAR(page->tableView()->contentOffset().y, 0, 0.01);

    // Scrolled up: the picture slides at 0.8 of the offset inside the
    // clipping header, so it still covers what shows of the header, and the
    // bar fades in by y / (h - 64), limited to 0...1.
    struct Case {
        double offset;
        double fade;
    };
    // The distance over which the bar fades in: at a quarter of it the fade is 0.25, and at twice
    // the distance it stays at 1.
    const double span = height - ZUVThemeCarouselController::kBarHeight;
    for (Case scrolled : {Case{span / 4, 0.25}, Case{span / 2, 0.5}, Case{span, 1}, Case{span * 2, 1}}) {
        page->tableView()->setContentOffset(CGPointMake(0, scrolled.offset));
        // Moving down by 0.8 of the offset inside a header that moves up by all of it leaves 0.2
        // on screen: at offset 100 the header has risen 100 points and the picture only 20.
        CGRect back = header->backScrollView()->frame();
        EXPECT_NEAR(back.origin.y, 0.8 * scrolled.offset, 0.01);
        EXPECT_TRUE(header->clipsToBounds());
        CGRect shown = topicOnScreen(picture);
        CGRect place = topicOnScreen(header);
        EXPECT_LE(CGRectGetMinY(shown), CGRectGetMinY(place) + 0.8 * scrolled.offset + 0.01);
        // The picture's lower edge may hang below the header's, where it is clipped, but must not
        // end above it and leave a gap.
        EXPECT_GE(CGRectGetMaxY(shown) + 0.01, CGRectGetMaxY(place));
        EXPECT_NEAR(topicAlphaOf(bar->backgroundColor()), scrolled.fade, 1e-6) << scrolled.offset;
        // Shade and title run against each other: at a quarter of the span the shade is at 0.75
        // and the title at 0.25.
        EXPECT_NEAR(page->imageViewMask()->alpha(), 1 - scrolled.fade, 1e-6);
        EXPECT_NEAR(bar->titleView()->alpha(), scrolled.fade, 1e-6);
    }
    // Read after the last case, where the bar is fully opaque. The tolerance of 0.5 allows for
    // components stored as fractions of 255.
    double red = 0, green = 0, blue = 0, alpha = 0;
    ASSERT_TRUE(bar->backgroundColor()->getRed(red, green, blue, alpha));
    EXPECT_NEAR(red * 255, 0x27, 0.5);
    EXPECT_NEAR(green * 255, 0x27, 0.5);
    EXPECT_NEAR(blue * 255, 0x29, 0.5);
    EXPECT_EQ(bar->labelTitle()->text(), "旅行日记");
}

TEST_F(TopicPageTest, TheDescriptionIsCentredOnOneLineAndLeftAlignedOnMore) {
    struct Case {
        const char* des;
        NSTextAlignment alignment;
    };
    // The empty description is the edge case: with no line at all it still counts as one line and
    // stays centred.
    const Case cases[] = {{"带上相机出发吧", NSTextAlignmentCenter},
                          {"", NSTextAlignmentCenter},
                          {"沿着海岸线一路向南，看日出日落，吃遍小镇上的每一家面馆，再把路上遇到的人和事都拍下来",
                           NSTextAlignmentLeft}};
    // The measurer of the tests and the app's own fonts.
    for (auto engine : {TextLayoutEngine::fixed(), TextLayoutEngine::pango()}) {
        // Whether a text fits on one line depends on the measured widths, so the engine is
        // switched before the cell is filled, and the same alignments must come out under both.
        TextLayoutEngine::setCurrent(engine);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.des);
            // A new cell for each text, made without a table, so no alignment is left over from
            // the case before.
            auto cell = ZUVBaseCell::cellFromTableView<ZUVThemeCarouselCell>(nullptr);
            auto topic = ZUVHomeTopicModel::create();
            topic->des = c.des;
            cell->setItem(topic);
            // Read straight after setItem with no layout pass between, so the alignment has to be
            // decided while the item is being set.
            EXPECT_EQ(cell->labelThemeDesc()->textAlignment(), c.alignment);
            EXPECT_EQ(cell->labelThemeDesc()->text(), c.des);
        }
    }
}

}  // namespace
