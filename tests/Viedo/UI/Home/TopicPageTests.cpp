// The topic page against a real server on 127.0.0.1: the topic with its
// first videos and the topic ads, later pages counting videos only, the one
// immediate retry of the topic, the failure placeholder and its retry, and
// the share notification redrawing only the first matching row.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../DataCenter/ZUVStatisticData/StatisticTest.h"
#include "App/Ads/ZUVAdInfo.h"
#include "Common/Base/ZUVLoadFailedView.h"
#include "Common/Helpers/NotificationWrappers.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "LoopbackServer.h"
#include "Reachability.h"
#include "RefreshFooter.h"
#include "UI/Home/Model/ZUVHomeTopicModel.h"
#include "UI/Home/Rows/ZUVVideoRowsSync.h"
#include "UI/Home/ZUVThemeCarouselController.h"
#include "UINavigationController.h"
#include "UIScrollView+Refresh.h"
#include "UIViewController.h"
#include "UIWindow.h"

namespace {

constexpr const char* kTopicPath = "/qvapi/GetHomeTopicWithFirstPage";
constexpr const char* kTopicVideosPath = "/qvapi/GetTopicVideos";

class TopicPageTest : public StatisticTest {
protected:
    void SetUp() override {
        StatisticTest::SetUp();
        stubs.reset();
        setSetting(SettingsKey::apiBaseProduction, server.url("/qvapi"));
        Reachability::sharedReachability()->setStatus(ReachabilityStatusViaWiFi);
        server.replyJson("GET", "/qvapi/Statistics", R"({"errcode":0})");
        window = UIWindow::create();
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        advance(5);
        window = nullptr;
        navigation = nullptr;
        page = nullptr;
        StatisticTest::TearDown();
    }

    static Json video(int64_t vid) {
        return {{"vid", vid}, {"uid", 20001}, {"userNick", "up"}, {"width", 720}, {"height", 900},
                {"desc", "视频 " + std::to_string(vid)}, {"shareCount", 7}};
    }
    static Json ad(int64_t adid, int64_t anchor) {
        return {{"adid", adid}, {"area", ZUVAdAreaTopic}, {"y", anchor}, {"title", "推广"}, {"nick", "广告主"}};
    }
    static Json videos(int64_t first, int64_t count) {
        Json list = Json::array();
        for (int64_t i = 0; i < count; ++i) list.push_back(video(first + i));
        return list;
    }
    void answerTopic(const Json& vinfoList, const Json& ads) {
        Json topic = {{"tid", 501}, {"name", "旅行日记"}, {"des", "走走看看"}, {"vinfoList", vinfoList}};
        server.replyJson("GET", kTopicPath, Json{{"errcode", 0}, {"data", topic}, {"adInfo", ads}}.dump());
    }
    void answerVideos(const Json& list, const Json& ads = Json::array()) {
        server.replyJson("GET", kTopicVideosPath, Json{{"errcode", 0}, {"data", list}, {"adInfo", ads}}.dump());
    }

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
    void settle() {
        runUntilIdle();
        advance(1);
        window->layoutIfNeeded();
    }
    std::vector<QueryPairs> queriesOf(const std::string& path) const {
        std::vector<QueryPairs> queries;
        for (const auto& request : server.requests())
            if (request.path == path) queries.push_back(queryPairs(request.query));
        return queries;
    }
    std::string shown() const {
        std::string text;
        for (const Value& entry : page->arrayViedos()) {
            if (!text.empty()) text += " ";
            if (auto item = entry.objectAs<ZUVViedoInfo>()) text += "v" + std::to_string(item->vid);
            else if (auto item = entry.objectAs<ZUVAdInfo>()) text += "a" + std::to_string(item->adid);
        }
        return text;
    }

    LoopbackServer server;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UINavigationController> navigation;
    std::shared_ptr<ZUVThemeCarouselController> page;
};

TEST_F(TopicPageTest, LoadsTheTopicThenPagesVideosWithTheTopicAds) {
    answerTopic(videos(3001, 20), Json::array({ad(9041, 3002), ad(9042, 3005), ad(9043, 3009)}));
    openPage();
    ASSERT_TRUE(page->hasLoadInfo());
    EXPECT_EQ(page->title(), "旅行日记");
    EXPECT_EQ(page->tableView()->numberOfSections(), 2);
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 1) << "the description row";
    EXPECT_EQ(page->arrayViedos().size(), 23u);
    EXPECT_EQ(shown().substr(0, 17), "v3001 v3002 a9041");
    EXPECT_EQ(page->tableView()->tableFooterView(), nullptr);
    EXPECT_EQ(queriesOf(kTopicPath).size(), 1u);

    auto footer = UIScrollView_Refresh::footer(*page->tableView());
    ASSERT_TRUE(footer);
    answerVideos(videos(3021, 2));
    footer->beginRefreshing();
    settle();
    auto pages = queriesOf(kTopicVideosPath);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(queryValue(pages[0], "from"), "20") << "ads are not counted";
    EXPECT_EQ(queryValue(pages[0], "cnt"), "20");
    EXPECT_EQ(queryValue(pages[0], "tid"), "501");
    EXPECT_EQ(page->arrayViedos().size(), 25u);

    // A share counts on the first matching video only.
    PostNotification(ZUVVideoRowsSync::kShareVideoSuccessNotification, {{"vid", Value(Json(3001))}});
    EXPECT_EQ(page->arrayViedos()[0].objectAs<ZUVViedoInfo>()->shareCount, 8);
    EXPECT_FALSE(page->needReloadData());
}

TEST_F(TopicPageTest, TwoFailedAttemptsShowThePlaceholderWhoseRetryTriesTwiceMore) {
    server.replyJson("GET", kTopicPath, R"({"errcode":-1,"errmsg":"busy"})");
    openPage();
    EXPECT_EQ(queriesOf(kTopicPath).size(), 2u) << "one immediate retry";
    EXPECT_FALSE(page->hasLoadInfo());
    EXPECT_EQ(page->tableView()->numberOfSections(), 0);
    ASSERT_TRUE(page->loadFailedView());
    EXPECT_EQ(page->tableView()->tableFooterView(), page->loadFailedView());

    server.replyJson("GET", kTopicPath, R"({"errcode":-1,"errmsg":"busy"})");
    page->loadFailedView()->clickButtonAgain();
    settle();
    EXPECT_EQ(queriesOf(kTopicPath).size(), 4u);
    EXPECT_EQ(page->tableView()->tableFooterView(), page->loadFailedView());

    answerTopic(videos(3001, 2), Json::array());
    page->loadFailedView()->clickButtonAgain();
    settle();
    EXPECT_EQ(queriesOf(kTopicPath).size(), 5u);
    EXPECT_TRUE(page->hasLoadInfo());
    EXPECT_EQ(page->tableView()->tableFooterView(), nullptr);
    EXPECT_EQ(shown(), "v3001 v3002");
}

}  // namespace
