// The tag list against a real server on 127.0.0.1: pages of videos with the
// tag lists' ads, "from" counting videos only, the first load on every
// appearance until a page loaded, the network-failure holder and its retry,
// the four notifications that keep the rows in step, and what the row
// controls and ad rows do.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "App/Ads/ZUVAdInfo.h"
#include "App/Ads/ZUVFollowVideoAdinfoCell.h"
#include "Common/Base/ZUVHolderView.h"
#include "Common/PopView/ZUVPopTool.h"
#include "DataCenter/Helpers/NotificationWrappers.h"
#include "DataCenter/Model/ZUVVideoLabel.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "LoopbackPageTest.h"
#include "LoopbackServer.h"
#include "Reachability.h"
#include "RefreshFooter.h"
#include "RefreshHeader.h"
#include "ToastHUD.h"
#include "UI/Account/ZUVLoginRegisterView.h"
#include "UI/Feed/ZUVFollowViedoCell.h"
#include "UI/Feed/ZUVViedoActionView.h"
#include "UI/Home/Rows/ZUVVideoListRows.h"
#include "UI/Home/Rows/ZUVVideoRowsSync.h"
#include "UI/Home/ZUVVideoListTagController.h"
#include "UI/Home/ZUVVideoListTagControllerModel.h"
#include "UI/Player/Foot/ZUVButtonView.h"
#include "UI/Player/Info/ZUVCollectionVideoView.h"
#include "UI/Player/Info/ZUVViedoPersonInfoView.h"
#include "UI/Player/ZUVPlayController.h"
#include "UINavigationController.h"
#include "UIScrollView+Refresh.h"
#include "UIViewController.h"
#include "UIWindow.h"
#include "UsageAnalytics.h"

namespace {

constexpr const char* kTagListPath = "/qvapi/GetVideoListOfLabel";

class TagListTest : public LoopbackPageTest {
protected:
    void releasePages() override {
        navigation = nullptr;
        page = nullptr;
    }

    static Json video(int64_t vid, int64_t uid = 20001) {
        return {{"vid", vid}, {"uid", uid}, {"userNick", "up"}, {"width", 720}, {"height", 900},
                {"desc", "视频 " + std::to_string(vid)}, {"favorCount", 3}, {"commentCount", 5},
                {"shareCount", 7}, {"userRelation", 2}};
    }
    static Json ad(int64_t adid, int64_t anchor) {
        return {{"adid", adid}, {"area", ZUVAdAreaFollowVideos}, {"y", anchor}, {"title", "推广"}, {"nick", "广告主"}};
    }
    static std::vector<int64_t> range(int64_t first, int64_t count) {
        std::vector<int64_t> vids;
        for (int64_t i = 0; i < count; ++i) vids.push_back(first + i);
        return vids;
    }
    void answer(const std::vector<int64_t>& vids, const Json& ads = Json::array()) {
        Json data = Json::array();
        for (int64_t vid : vids) data.push_back(video(vid));
        server.replyJson("GET", kTagListPath, Json{{"errcode", 0}, {"data", data}, {"adInfo", ads}}.dump());
    }
    void answerFailure() { server.replyJson("GET", kTagListPath, R"({"errcode":-1,"errmsg":"busy"})"); }

    // The page as the root of a navigation stack; shown, so its first load runs.
    void openPage() {
        page = ZUVVideoListTagController::create();
        auto label = ZUVVideoLabel::create();
        label->label = "旅行";
        label->label_id = 4000000001u;
        page->setLabelItem(label);
        navigation = UINavigationController::createWithRootViewController(page);
        window->setRootViewController(navigation);
        window->layoutIfNeeded();
        settle();
    }
    void settle() {
        runUntilIdle();
        advance(1);
        window->layoutIfNeeded();
    }
    // Another screen covers the page, then leaves: the page appears again.
    void coverAndReturn() {
        navigation->pushViewController(UIViewController::create(), false);
        settle();
        navigation->popViewControllerAnimated(false);
        settle();
    }

    std::vector<QueryPairs> listQueries() const {
        std::vector<QueryPairs> queries;
        for (const auto& request : server.requests())
            if (request.path == kTagListPath) queries.push_back(queryPairs(request.query));
        return queries;
    }
    std::string shown() const {
        std::string text;
        for (const Value& entry : page->modelController()->arrayItems) {
            if (!text.empty()) text += " ";
            if (auto item = entry.objectAs<ZUVViedoInfo>()) text += "v" + std::to_string(item->vid);
            else if (auto item = entry.objectAs<ZUVAdInfo>()) text += "a" + std::to_string(item->adid);
        }
        return text;
    }
    std::shared_ptr<ZUVViedoInfo> videoAt(std::size_t index) const {
        return page->modelController()->arrayItems.at(index).objectAs<ZUVViedoInfo>();
    }
    std::shared_ptr<RefreshFooter> footer() { return UIScrollView_Refresh::footer(*page->tableView()); }

    std::shared_ptr<UINavigationController> navigation;
    std::shared_ptr<ZUVVideoListTagController> page;
};

TEST_F(TagListTest, PagesByTwentyWithTheTagListAdsAndCountsOnlyVideos) {
    answer(range(3001, 20), Json::array({ad(9061, 3002), ad(9062, 3010), ad(9063, 3010), ad(9064, 4444)}));
    openPage();
    EXPECT_EQ(page->bar()->labelTitle()->text(), "#旅行#");
    ASSERT_EQ(listQueries().size(), 1u);
    EXPECT_EQ(queryValue(listQueries()[0], "from"), "0");
    EXPECT_EQ(queryValue(listQueries()[0], "cnt"), "20");
    EXPECT_EQ(queryValue(listQueries()[0], "label_id"), "4000000001") << "sent as an unsigned 32-bit id";
    // One ad after the video it names; an ad naming no video of the page stays out.
    ASSERT_EQ(page->modelController()->arrayItems.size(), 22u);
    EXPECT_EQ(shown().substr(0, 20), "v3001 v3002 a9061 v3");
    EXPECT_TRUE(page->modelController()->hasLoadInfo);
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 22);
    ASSERT_TRUE(footer());
    EXPECT_EQ(page->tableView()->tableFooterView(), nullptr);

    answer(range(3021, 3), Json::array({ad(9065, 3022)}));
    footer()->beginRefreshing();
    settle();
    ASSERT_EQ(listQueries().size(), 2u);
    EXPECT_EQ(queryValue(listQueries()[1], "from"), "20") << "ads are not counted";
    EXPECT_EQ(page->modelController()->arrayItems.size(), 26u);
    EXPECT_EQ(shown().substr(shown().size() - 23), "v3021 v3022 a9065 v3023");
    EXPECT_EQ(footer()->state(), RefreshStateIdle);

    // An empty page ends paging.
    answer({});
    footer()->beginRefreshing();
    settle();
    EXPECT_EQ(queryValue(listQueries()[2], "from"), "23");
    EXPECT_EQ(footer()->state(), RefreshStateNoMoreData);
    EXPECT_EQ(page->modelController()->arrayItems.size(), 26u);
}

TEST_F(TagListTest, LoadsOnEveryAppearanceUntilAPageLoadedAndRetriesFromTheHolder) {
    answerFailure();
    openPage();
    ASSERT_EQ(listQueries().size(), 1u);
    EXPECT_FALSE(page->modelController()->hasLoadInfo);
    ASSERT_TRUE(page->holderViewNetFailed());
    EXPECT_EQ(page->tableView()->tableFooterView(), page->holderViewNetFailed()) << "an empty list shows the holder";
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 0);

    // Coming back after a failed load loads again.
    coverAndReturn();
    EXPECT_EQ(listQueries().size(), 2u);
    EXPECT_EQ(page->tableView()->tableFooterView(), page->holderViewNetFailed());

    // The holder's button loads again; a success removes it.
    answer(range(3001, 2));
    page->holderViewNetFailed()->buttonClick->sendActionsForControlEvents(UIControlEventTouchUpInside);
    settle();
    EXPECT_EQ(listQueries().size(), 3u);
    EXPECT_EQ(shown(), "v3001 v3002");
    EXPECT_TRUE(page->modelController()->hasLoadInfo);
    EXPECT_EQ(page->tableView()->tableFooterView(), nullptr);

    // Once loaded, an appearance does not load again; a failed next page
    // keeps the rows and shows no holder.
    coverAndReturn();
    EXPECT_EQ(listQueries().size(), 3u);
    answerFailure();
    footer()->beginRefreshing();
    settle();
    EXPECT_EQ(shown(), "v3001 v3002");
    EXPECT_EQ(page->tableView()->tableFooterView(), nullptr);
    EXPECT_EQ(footer()->state(), RefreshStateIdle);
}

TEST_F(TagListTest, TheFourNotificationsKeepTheRowsInStep) {
    answer({3001, 3002, 3001});
    openPage();
    auto first = videoAt(0);
    auto second = videoAt(1);
    auto again = videoAt(2);
    auto model = page->modelController();

    PostNotification(ZUVVideoRowsSync::kCountFavorNotification,
                     {{"KeyInfo_Vid", Value(Json(3001))}, {"KeyInfo_IsFavor", Value(Json(true))}});
    EXPECT_TRUE(first->favorFlag);
    EXPECT_EQ(first->favorCount, 4);
    EXPECT_EQ(again->favorCount, 4) << "every video with the id";
    EXPECT_EQ(second->favorCount, 3);
    EXPECT_TRUE(model->needReloadData);
    coverAndReturn();
    EXPECT_FALSE(model->needReloadData) << "applied at the appearance";

    // Already favoured: nothing changes and no reload is asked for.
    PostNotification(ZUVVideoRowsSync::kCountFavorNotification,
                     {{"KeyInfo_Vid", Value(Json(3001))}, {"KeyInfo_IsFavor", Value(Json(true))}});
    EXPECT_EQ(first->favorCount, 4);
    EXPECT_FALSE(model->needReloadData);

    PostNotification(ZUVVideoRowsSync::kCountCommentNotification, {{"KeyInfo_Vid", Value(Json(3002))}});
    EXPECT_EQ(second->commentCount, 6);
    EXPECT_EQ(first->commentCount, 5);
    EXPECT_TRUE(model->needReloadData);

    // A follower (relation 2) followed back becomes mutual, with the cancel
    // button after the next reload.
    PostNotification(ZUVVideoRowsSync::kFollowUnFollowNotification,
                     {{"KeyInfo_Uid", Value(Json(20001))}, {"KeyInfo_IsFollow", Value(Json(true))}});
    EXPECT_EQ(first->userRelation, 3);
    EXPECT_EQ(second->userRelation, 3);
    EXPECT_TRUE(first->followBecauseOneClick);
    coverAndReturn();
    auto row = std::dynamic_pointer_cast<ZUVFollowViedoCell>(
        page->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->infoPersonView()->buttonFollow()->isHidden());
    EXPECT_FALSE(row->infoPersonView()->buttonCareCancle()->isHidden());

    // Shares count on every match and reload at once; ids of 0 do nothing.
    PostNotification(ZUVVideoRowsSync::kShareVideoSuccessNotification, {{"vid", Value(Json(0))}});
    EXPECT_EQ(first->shareCount, 7);
    PostNotification(ZUVVideoRowsSync::kShareVideoSuccessNotification, {{"vid", Value(Json(3001))}});
    EXPECT_EQ(first->shareCount, 8);
    EXPECT_EQ(again->shareCount, 8);
    EXPECT_FALSE(model->needReloadData) << "the share reload ran at once";
}

TEST_F(TagListTest, RowControlsOpenRefuseOrPlayAndAdsReportOnceAndClose) {
    // A free video with an ad after it, a paid one not bought, a bought one.
    Json paid = video(3002);
    paid["price"] = 5;
    Json bought = video(3003);
    bought["price"] = -5;
    server.replyJson("GET", kTagListPath,
                     Json{{"errcode", 0}, {"data", Json::array({video(3001), paid, bought})},
                          {"adInfo", Json::array({ad(9061, 3001)})}}.dump());
    openPage();
    ASSERT_EQ(shown(), "v3001 a9061 v3002 v3003");
    auto shownEvents = [] {
        int count = 0;
        for (const auto& event : UsageAnalytics::shared()->events()) count += event.eventId == "UMe3023";
        return count;
    };
    EXPECT_EQ(shownEvents(), 1);
    page->tableView()->reloadData();
    window->layoutIfNeeded();
    EXPECT_EQ(shownEvents(), 1) << "an ad row made again reports no second time";

    auto rowAt = [&](int64_t index) {
        const NSIndexPath path = NSIndexPath::indexPathForRow(index, 0);
        page->tableView()->scrollToRowAtIndexPath(path, UITableViewScrollPositionTop, false);
        window->layoutIfNeeded();
        return page->tableView()->cellForRowAtIndexPath(path);
    };

    // Sharing a bought video is refused like a paid one.
    auto boughtRow = std::dynamic_pointer_cast<ZUVFollowViedoCell>(rowAt(3));
    ASSERT_TRUE(boughtRow);
    boughtRow->viewActions()->buttonShare()->buttonClick()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(ToastHUD::isVisible() ? ToastHUD::sharedHUD()->statusLabel()->text() : "",
              ZUVVideoListRows::kPaidShareRefusedText);

    // Favouring asks a signed-out user to sign in first.
    boughtRow->infoPersonView()->viewCollection()->clickView();
    settle();
    bool signInShown = false;
    if (auto container = ZUVPopTool::shareInstance()->containerView(); container && container->window())
        for (const auto& view : container->subviews())
            signInShown = signInShown || std::dynamic_pointer_cast<ZUVLoginRegisterView>(view) != nullptr;
    EXPECT_TRUE(signInShown);
    ZUVPopTool::shareInstance()->hideAnimated(false, nullptr);
    settle();

    // The play button of a paid video not bought opens the play screen,
    // whose delete callback takes the video out of the list.
    auto paidRow = std::dynamic_pointer_cast<ZUVFollowViedoCell>(rowAt(2));
    ASSERT_TRUE(paidRow);
    paidRow->buttonPlay()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    settle();
    auto play = std::dynamic_pointer_cast<ZUVPlayController>(navigation->topViewController());
    ASSERT_TRUE(play);
    EXPECT_EQ(play->infoViedo(), videoAt(2));
    ASSERT_TRUE(play->DeleteVideoCompletion);
    play->DeleteVideoCompletion(3002);
    navigation->popViewControllerAnimated(false);
    settle();
    EXPECT_EQ(shown(), "v3001 a9061 v3003");

    // Closing the ad removes its row.
    auto adRow = std::dynamic_pointer_cast<ZUVFollowVideoAdinfoCell>(rowAt(1));
    ASSERT_TRUE(adRow);
    adRow->closeAdShow();
    settle();
    EXPECT_EQ(shown(), "v3001 v3003");
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 2);
}

}  // namespace
