// The notification list pages: the store page shown at once, the pull-down
// with its parameters and the merge by notify_id, the placeholders, keyset
// load-more over real SQLite, the taps by kind and subtype, and replies that
// are malformed or huge.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "App/Web/ZUVWebViewController.h"
#include "NotifyPageTest.h"
#include "ScriptedWeb.h"
#include "UI/Notify/ZUVNotifyCell.h"
#include "UI/Notify/ZUVNotifyCommentController.h"
#include "UI/Notify/ZUVNotifyLikeController.h"
#include "UI/Notify/ZUVNotifyListMerge.h"
#include "UI/Notify/ZUVNotifyOfficialController.h"
#include "UI/Notify/ZUVNotifyTool.h"
#include "UI/Notify/ZUVUnreadCounters.h"
#include "UI/Player/ZUVPlayController.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "NSUserDefaults.h"
#include "UnreadNotificationLog.h"

namespace {

using Notices = ZUVNotifyListMerge::Notices;

std::shared_ptr<ZUVNotifyModel> notice(int64_t id, double time, const std::string& title = "") {
    auto made = ZUVNotifyModel::create();
    made->notify_id = id;
    made->notify_time = time;
    made->title = title;
    return made;
}

std::string described(const Notices& notices) {
    std::string text;
    for (const auto& n : notices) text += (text.empty() ? "" : " ") + std::to_string(n->notify_id) + "@" +
                                          std::to_string(static_cast<int64_t>(n->notify_time)) + n->title;
    return text;
}

TEST(NotifyListMerge, ALaterCopyReplacesInPlaceAndEqualOrEarlierCopiesAreDropped) {
    struct Case {
        const char* what;
        Notices batch;
        const char* shownAfter;
        const char* rest;
    };
    const std::vector<Case> cases = {
        {"new ids only", {notice(4, 50)}, "1@30 2@20 3@10", "4@50"},
        {"later copy", {notice(2, 25, "b")}, "1@30 2@25b 3@10", ""},
        {"equal copy", {notice(2, 20, "b")}, "1@30 2@20 3@10", ""},
        {"earlier copy", {notice(2, 15, "b")}, "1@30 2@20 3@10", ""},
        {"two later copies: the earliest in the batch",
         {notice(3, 40, "x"), notice(5, 60), notice(3, 45, "y")},
         "1@30 2@20 3@40x",
         "5@60"},
    };
    for (const Case& c : cases) {
        Notices shown{notice(1, 30), notice(2, 20), notice(3, 10)};
        Notices rest = ZUVNotifyListMerge::mergeBatch(shown, c.batch);
        EXPECT_EQ(described(shown), c.shownAfter) << c.what;
        EXPECT_EQ(described(rest), c.rest) << c.what;
    }
    Notices none;
    EXPECT_EQ(described(ZUVNotifyListMerge::mergeBatch(none, {notice(9, 1)})), "9@1");
}

TEST(NotifyListMerge, ARepliedBatchKeepsOneLatestCopyPerIdAndSkipsWhatIsNoObject) {
    Json data = Json::array({Json{{"notify_id", 1}, {"notify_time", 10}, {"title", "a"}}, 7, "text", nullptr,
                             Json{{"notify_id", 2}, {"notify_time", 30}},
                             Json{{"notify_id", 1}, {"notify_time", 20}, {"title", "b"}},
                             Json{{"notify_id", "wrong"}, {"notify_time", "type"}}});
    auto notices = ZUVNotifyListMerge::noticesFromReply(data, ZUVNotifyKindComment);
    ASSERT_TRUE(notices);
    EXPECT_EQ(described(*notices), "1@20b 2@30 0@0");
    for (const auto& n : *notices) EXPECT_EQ(n->notify_type, ZUVNotifyKindComment);
    EXPECT_FALSE(ZUVNotifyListMerge::noticesFromReply(Json{{"a", 1}}, 1)) << "data that is no array";
    EXPECT_FALSE(ZUVNotifyListMerge::noticesFromReply("text", 1));
    EXPECT_TRUE(ZUVNotifyListMerge::noticesFromReply(nullptr, 1)->empty());
}

class NotifyListPagesTest : public NotifyPageTest {
protected:
    template <class Page>
    std::shared_ptr<Page> open() {
        auto page = Page::create();
        page->route = "A09";
        show(page);
        return page;
    }
};

TEST_F(NotifyListPagesTest, ShowsTheNewestTenStoredAtOnceAndPlaceholdersFollowThePullDown) {
    for (int64_t id = 1; id <= 12; ++id) store(record(id, kNow - 1000 + id, 2), ZUVNotifyKindLike);
    // Another user's like stays out.
    ZUVPersonInfo::getMyself()->uid = 8;
    store(record(99, kNow - 500, 2), ZUVNotifyKindLike);
    ZUVPersonInfo::getMyself()->uid = kReader;

    auto page = open<ZUVNotifyLikeController>();
    EXPECT_EQ(shownIds(*page), (std::vector<int64_t>{12, 11, 10, 9, 8, 7, 6, 5, 4, 3}));
    EXPECT_TRUE(page->isDbFinish());
    EXPECT_EQ(placeholder(*page), "") << "no placeholder before the server answers";
    EXPECT_TRUE(listQueries().empty()) << "the page never pulls by itself";
    ASSERT_TRUE(footer(*page));

    // Empty store: a failed pull-down shows the network placeholder, one
    // that answers nothing the no-information one.
    auto comments = open<ZUVNotifyCommentController>();
    EXPECT_TRUE(comments->dataArray().empty());
    failList();
    pull(*comments);
    settle();
    EXPECT_EQ(placeholder(*comments), "找不到网络呢(T＿T)");
    EXPECT_FALSE(comments->isNetFinish());
    answerListWithData(Json::array());
    comments->holderViewNetFailed()->clickButtonAction();  // "点击重试" pulls again
    settle();
    EXPECT_EQ(placeholder(*comments), "暂无信息");
    EXPECT_EQ(listQueries().size(), 2u);

    // A server error code: the no-information placeholder too.
    auto official = open<ZUVNotifyOfficialController>();
    answerList({{"errcode", -3}, {"errmsg", "busy"}});
    pull(*official);
    settle();
    EXPECT_EQ(placeholder(*official), "暂无信息");
}

TEST_F(NotifyListPagesTest, APullDownAsksFromTheNewestTimesAndMergesByNotifyId) {
    NSUserDefaults::standardUserDefaults()->setObject(Json(kNow - 5000.0), ZUVUnreadCounters::kFirstServerTimeKey);
    store(record(1, kNow - 100.7, 2), ZUVNotifyKindLike);
    store(record(2, kNow - 200, 1), ZUVNotifyKindLike);
    auto page = open<ZUVNotifyLikeController>();
    ASSERT_EQ(shownIds(*page), (std::vector<int64_t>{1, 2}));

    Json later = record(2, kNow - 50, 1, "改过的");
    answerListWithData(Json::array({record(3, kNow - 10, 2), later, record(1, kNow - 100.7, 2, "同时")}));
    pull(*page);
    settle();
    ASSERT_EQ(listQueries().size(), 1u);
    const QueryPairs query = listQueries()[0];
    EXPECT_EQ(queryValue(query, "type"), "1");
    EXPECT_EQ(queryValue(query, "time"), std::to_string(static_cast<int64_t>(kNow - 101)));
    EXPECT_EQ(queryValue(query, "ltmComment"), std::to_string(static_cast<int64_t>(kNow - 200)));
    // The later copy took its row's place and the list is newest first;
    // the copy of the same time was dropped.
    EXPECT_EQ(shownIds(*page), (std::vector<int64_t>{3, 2, 1}));
    EXPECT_EQ(page->dataArray()[1]->content, "改过的");
    EXPECT_EQ(page->dataArray()[2]->content, "内容");
    EXPECT_TRUE(page->isNetFinish());
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 3);
    // The new notices were stored (the later copy rewritten).
    auto stored = ZUVDbNotifyTool::loadNotifyMsgByType(ZUVNotifyKindLike, 0, 10, kNow);
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[1]->content, "改过的");
}

TEST_F(NotifyListPagesTest, LoadMorePagesByKeyOverRowsOfOneTimeWithoutSkippingOrRepeating) {
    // 25 comments: 5 newer ones, then 20 of exactly one time.
    for (int64_t id = 1; id <= 20; ++id) store(record(id, kNow - 300, 6), ZUVNotifyKindComment);
    for (int64_t id = 21; id <= 25; ++id) store(record(id, kNow - 300 + id, 6), ZUVNotifyKindComment);
    auto page = open<ZUVNotifyCommentController>();
    ASSERT_EQ(page->dataArray().size(), 10u);
    footer(*page)->beginRefreshing();
    settle();
    EXPECT_EQ(page->dataArray().size(), 20u);
    footer(*page)->beginRefreshing();
    settle();
    auto ids = shownIds(*page);
    EXPECT_EQ(ids.size(), 25u);
    EXPECT_EQ(std::set<int64_t>(ids.begin(), ids.end()).size(), 25u) << "no notice shown twice";
    footer(*page)->beginRefreshing();
    settle();
    EXPECT_EQ(footer(*page)->state(), RefreshStateNoMoreData) << "the comment page ends at once";
    EXPECT_EQ(page->dataArray().size(), 25u);
}

TEST_F(NotifyListPagesTest, TheLikePageShowsTheEndOfItsListHalfASecondLate) {
    for (int64_t id = 1; id <= 3; ++id) store(record(id, kNow - 100 + id, 2), ZUVNotifyKindLike);
    auto page = open<ZUVNotifyLikeController>();
    footer(*page)->beginRefreshing();
    runUntilIdle();
    EXPECT_NE(footer(*page)->state(), RefreshStateNoMoreData);
    advance(0.4);
    EXPECT_NE(footer(*page)->state(), RefreshStateNoMoreData);
    advance(0.15);
    EXPECT_EQ(footer(*page)->state(), RefreshStateNoMoreData);

    // A pull-down with new notices makes load-more work again.
    answerListWithData(Json::array({record(8, kNow - 1, 2)}));
    pull(*page);
    settle();
    EXPECT_NE(footer(*page)->state(), RefreshStateNoMoreData);
    EXPECT_EQ(shownIds(*page).front(), 8);
}

TEST_F(NotifyListPagesTest, LikeAndCommentRowsOpenTheirVideoByKindAndSubtype) {
    store(record(1, kNow - 10, 2), ZUVNotifyKindLike);
    store(record(2, kNow - 20, 3), ZUVNotifyKindLike);  // no subtype of a like: opens nothing
    Json gone = record(3, kNow - 30, 1);
    gone["vid"] = 0;
    store(gone, ZUVNotifyKindLike);
    Json own = record(4, kNow - 40, 2);
    own["uid"] = kReader;
    store(own, ZUVNotifyKindLike);
    auto page = open<ZUVNotifyLikeController>();
    ASSERT_EQ(shownIds(*page), (std::vector<int64_t>{1, 2, 3, 4}));
    auto table = page->tableView();

    page->didSelectRowAtIndexPath(table, NSIndexPath::indexPathForRow(1, 0));
    page->didSelectRowAtIndexPath(table, NSIndexPath::indexPathForRow(2, 0));
    EXPECT_EQ(toast(), ZUVNotifyModel::kToastVideoGone);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_TRUE(events("e3001").empty());

    page->didSelectRowAtIndexPath(table, NSIndexPath::indexPathForRow(0, 0));
    settle();
    auto play = std::dynamic_pointer_cast<ZUVPlayController>(navigation->topViewController());
    ASSERT_TRUE(play);
    EXPECT_EQ(play->infoViedo()->vid, 901);
    EXPECT_EQ(play->route, "A09_A22:501");
    EXPECT_EQ(events("e3001"), std::vector<std::string>{"A22:501 A09_A22:501"});
    navigation->popToRootViewControllerAnimated(false);
    settle();

    // One's own avatar opens the row's video with the row's position; no
    // user opens nothing but the toast.
    auto cell = std::dynamic_pointer_cast<ZUVNotifyCell>(
        page->cellForRowAtIndexPath(table, NSIndexPath::indexPathForRow(3, 0)));
    ASSERT_TRUE(cell);
    cell->clickNotifyPerson();
    settle();
    ASSERT_TRUE(std::dynamic_pointer_cast<ZUVPlayController>(navigation->topViewController()));
    EXPECT_EQ(events("e3001").back(), "A22:504 A09_A22:504");
    navigation->popToRootViewControllerAnimated(false);
    settle();
    auto nobody = notice(5, kNow);
    page->gotoPersonCenterBy(nobody);
    EXPECT_EQ(toast(), ZUVNotifyListController::kToastUserGone);

    // The comment page opens subtypes 6 and 7, its play screen without a route.
    store(record(6, kNow - 5, 7), ZUVNotifyKindComment);
    auto comments = open<ZUVNotifyCommentController>();
    comments->didSelectRowAtIndexPath(comments->tableView(), NSIndexPath::indexPathForRow(0, 0));
    settle();
    auto commentPlay = std::dynamic_pointer_cast<ZUVPlayController>(navigation->topViewController());
    ASSERT_TRUE(commentPlay);
    EXPECT_EQ(commentPlay->route, "");
    EXPECT_EQ(events("e3001").back(), "A27:501 A09_A27:501");
}

TEST_F(NotifyListPagesTest, OfficialRowsRecordEveryTapAndOpenOnlyWebAddresses) {
    auto official = [](int64_t id, int64_t subtype, const std::string& url) {
        Json item = record(id, kNow - 10 * id, subtype);
        item["url"] = url;
        item["title"] = "活动";
        return item;
    };
    store(official(1, 5, "http://127.0.0.1:1/app/notice/index.html?from=push"), ZUVNotifyKindOfficial);
    store(official(2, 5, "javascript:alert(1)"), ZUVNotifyKindOfficial);
    store(official(3, 3, ""), ZUVNotifyKindOfficial);
    store(official(4, 5, "file:///etc/passwd"), ZUVNotifyKindOfficial);
    auto page = open<ZUVNotifyOfficialController>();
    ASSERT_EQ(shownIds(*page), (std::vector<int64_t>{1, 2, 3, 4}));
    auto table = page->tableView();
    auto cell = std::dynamic_pointer_cast<ZUVNotifyCell>(
        page->cellForRowAtIndexPath(table, NSIndexPath::indexPathForRow(0, 0)));
    EXPECT_EQ(cell->nickLabel()->text(), "Quavel");
    EXPECT_EQ(cell->userIcon()->image()->name(), "list_logo");

    for (int64_t row : {1, 2, 3}) page->didSelectRowAtIndexPath(table, NSIndexPath::indexPathForRow(row, 0));
    settle();
    EXPECT_EQ(navigation->viewControllers().size(), 1u) << "other schemes and the welcome notice open nothing";
    EXPECT_EQ(events("e3001"), (std::vector<std::string>{"A23:502 A09_A23:502", "A23:503 A09_A23:503",
                                                          "A23:504 A09_A23:504"}));

    // The notice's page opens on the scripted web engine: a unit test
    // starts no real one.
    ScriptedWeb::install();
    page->didSelectRowAtIndexPath(table, NSIndexPath::indexPathForRow(0, 0));
    settle();
    auto web = std::dynamic_pointer_cast<ZUVWebViewController>(navigation->topViewController());
    ASSERT_TRUE(web);
    EXPECT_EQ(web->title(), "活动");
    ASSERT_TRUE(web->url());
    EXPECT_EQ(web->url()->absoluteString().rfind("http://127.0.0.1:1/app/notice/index.html?from=push&myuid=7&did=", 0), 0u)
        << web->url()->absoluteString();
}

TEST_F(NotifyListPagesTest, MalformedAndHugeRepliesShowWhatIsValidWithoutStalling) {
    auto page = open<ZUVNotifyCommentController>();
    answerList({{"errcode", 0}, {"data", {{"notify_id", 1}}}});
    pull(*page);
    settle();
    EXPECT_EQ(placeholder(*page), "找不到网络呢(T＿T)") << "data that is no array";
    answerListWithData(Json::array({1, "two", nullptr}));
    pull(*page);
    settle();
    EXPECT_EQ(placeholder(*page), "找不到网络呢(T＿T)") << "items that are no objects";

    Json many = Json::array();
    for (int64_t i = 0; i < 3000; ++i) many.push_back(record(i % 2500 + 1, kNow - 20000 + i, 6));
    many.push_back(record(20001, kNow, 6, std::string(1 << 20, 'x')));
    answerListWithData(many);
    pull(*page);
    settle();
    EXPECT_EQ(placeholder(*page), "");
    EXPECT_EQ(page->dataArray().size(), ZUVNotifyListMerge::kShownPerReply);
    EXPECT_EQ(shownIds(*page).front(), 20001);
    const auto& huge = page->dataArray().front();
    EXPECT_GT(page->heightForRowAtIndexPath(page->tableView(), NSIndexPath::indexPathForRow(0, 0)), 80);
    EXPECT_LE(huge->contentShow.size(), ZUVNotifyCell::kContentLimit);
    auto ids = shownIds(*page);
    EXPECT_EQ(std::set<int64_t>(ids.begin(), ids.end()).size(), ids.size());
    runUntilIdle();
    // Every valid notice was stored: the rest come with load-more.
    EXPECT_EQ(ZUVDbNotifyTool::loadNotifyMsgByType(ZUVNotifyKindComment, 0, 20000, kNow).size(), 2501u);
}

TEST_F(NotifyListPagesTest, APageClearsItsCounterOnlyWhenItHasUnread) {
    auto page = open<ZUVNotifyOfficialController>();
    UpdateUnreadOfficialCount(2, true);
    UpdateUnreadLikeCount(1, true);
    AddUnreadToTotalByType(ZUVNotifyKindOfficial);
    page->eventViewWillAppear();
    EXPECT_EQ(UnreadOfficialCount(), 0);
    EXPECT_EQ(UnreadMessageCount(), 1);
    UpdateUnreadLikeCount(0, false);
    RecountUnreadMessages();
    UnreadNotificationLog log;
    page->eventViewWillAppear();
    EXPECT_TRUE(log.posted.empty()) << "nothing unread: no recount";
}

}  // namespace
