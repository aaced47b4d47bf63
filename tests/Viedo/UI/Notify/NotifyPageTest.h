#pragma once
// The fixture of the notification pages and centre: the app's real
// database in the sandbox, a signed-in user, "GetNewNotifys" answered by
// the request stubs on the virtual clock, the analytics calls answered, and
// a key window holding a navigation stack.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../DataCenter/ZUVStatisticData/StatisticTest.h"
#include "Common/Base/ZUVHolderView.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "NotifyTestTables.h"
#include "RefreshFooter.h"
#include "RefreshHeader.h"
#include "ToastHUD.h"
#include "UI/Notify/ZUVDbNotifyTool.h"
#include "UI/Notify/ZUVNotifyListController.h"
#include "UINavigationController.h"
#include "UIScrollView+Refresh.h"
#include "UIViewController.h"
#include "UIWindow.h"

class NotifyPageTest : public StatisticTest {
protected:
    static constexpr int64_t kReader = 7;
    static constexpr double kNow = 1781400000;
    static constexpr const char* kListPath = "/qvapi/GetNewNotifys";

    void SetUp() override {
        StatisticTest::SetUp();
        setWallDate(kNow);
        ASSERT_TRUE(openNotifyTestTables());
        auto me = ZUVPersonInfo::create();
        me->uid = kReader;
        ZUVPersonInfo::setMyself(me);
        stubs->stub(RequestStubs::anyRequest(), StubbedReply::json({{"errcode", 0}}));
        window = UIWindow::create();
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        advance(5);
        window = nullptr;
        navigation = nullptr;
        StatisticTest::TearDown();
    }

    // Every later "GetNewNotifys" gets `reply` (or fails for lack of network).
    void answerList(const Json& reply) {
        stubs->stub(RequestStubs::pathIs(kListPath), StubbedReply::json(reply));
    }
    void answerListWithData(const Json& data) { answerList({{"errcode", 0}, {"data", data}}); }
    void failList() {
        stubs->stub(RequestStubs::pathIs(kListPath), StubbedReply::failure(URLErrorKind::NotConnectedToInternet));
    }

    // The query of each "GetNewNotifys" the stubs saw.
    std::vector<QueryPairs> listQueries() const {
        std::vector<QueryPairs> queries;
        for (const auto& request : stubs->requests())
            if (request.url.path() == kListPath) queries.push_back(queryPairs(request.url.query()));
        return queries;
    }

    static Json record(int64_t id, double time, int64_t subtype, const std::string& content = "内容") {
        return {{"notify_id", id}, {"notify_time", time}, {"notify_subtype", subtype}, {"uid", 300 + id},
                {"nick", "用户" + std::to_string(id)}, {"head", "http://127.0.0.1:1/avatar.jpg"},
                {"title", "赞了你的视频"}, {"content", content}, {"notify_icon", ""}, {"vid", 900 + id},
                {"cid", 0}, {"tid", 0}, {"url", ""}};
    }
    static void store(const Json& item, int32_t kind) {
        auto notice = JsonRecord::recordFromJson<ZUVNotifyModel>(item);
        ASSERT_TRUE(notice);
        ZUVDbNotifyTool::saveNotifyMsg(notice, kind);
    }

    // The page as the root of a navigation stack, its view loaded and laid out.
    void show(const std::shared_ptr<UIViewController>& root) {
        navigation = UINavigationController::createWithRootViewController(root);
        window->setRootViewController(navigation);
        window->layoutIfNeeded();
        settle();
    }
    void settle() {
        runUntilIdle();
        advance(0.1);
        window->layoutIfNeeded();
    }
    static void pull(const ZUVNotifyListController& page) { UIScrollView_Refresh::header(*page.tableView())->beginRefreshing(); }
    static std::shared_ptr<RefreshFooter> footer(const ZUVNotifyListController& page) {
        return UIScrollView_Refresh::footer(*page.tableView());
    }

    // The ids shown, in order.
    static std::vector<int64_t> shownIds(const ZUVNotifyListController& page) {
        std::vector<int64_t> ids;
        for (const auto& notice : page.dataArray()) ids.push_back(notice->notify_id);
        return ids;
    }
    // The placeholder's text, "" when none is the table's footer.
    static std::string placeholder(const ZUVNotifyListController& page) {
        auto holder = std::dynamic_pointer_cast<ZUVHolderView>(page.tableView()->tableFooterView());
        return holder ? holder->labelDesc->text() : "";
    }
    static std::string toast() { return ToastHUD::isVisible() ? ToastHUD::sharedHUD()->statusLabel()->text() : ""; }

    // "event position route" of every analytics call of `event`.
    std::vector<std::string> events(const std::string& event) {
        std::vector<std::string> found;
        for (const auto& query : statisticsQueries())
            if (queryValue(query, "e") == event)
                found.push_back(queryValue(query, "pos") + " " + queryValue(query, "route"));
        return found;
    }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UINavigationController> navigation;
};
