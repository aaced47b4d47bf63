// The play history: the cell's heights, live bar and follow control; the
// page over the app's real database file, completed from stubbed replies:
// which requests a page sends, how replies merge, entering a live room,
// edit-mode deletions, one load at a time and the offset after deletions.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../Account/LoginServiceTestFixture.h"
#include "ButtonTitled.h"
#include "App/Router/ZUVJumpTool.h"
#include "App/ZUVBaseNavigationController.h"
#include "Common/Base/ZUVBaseViewController.h"
#include "Common/Base/ZUVLoadNothingView.h"
#include "Common/Cells/ZUVVideoCollectionCell.h"
#include "DataCenter/DB/ZUVDatabaseManager.h"
#include "DataCenter/DB/ZUVDbPlayHistory.h"
#include "DataCenter/DB/ZUVLiveHistory.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NSString+Extension.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "RefreshFooter.h"
#include "SQLiteDatabase.h"
#include "SQLiteDatabaseQueue.h"
#include "UI/Live/Model/ZUVLiveInfo.h"
#include "UI/PersonalCenter/Controllers/ZUVPlayHistoryController.h"
#include "UI/PersonalCenter/Model/ZUVPlayHistoryPage.h"
#include "UI/PersonalCenter/Views/ZUVPlayHistoryCollectionCell.h"
#include "UI/Player/ZUVPlayController.h"
#include "UINavigationController.h"
#include "UIScrollView+Refresh.h"
#include "URLError.h"

namespace play_history_tests {

constexpr int64_t kMe = 4242;

// A bare row, with neither a video nor a live record attached, as a page has it before the replies
// are merged. The type is 0 for a video and 1 for a live room.
std::shared_ptr<ZUVLiveHistory> entry(int64_t vid, int32_t type) {
    auto row = ZUVLiveHistory::create();
    row->vid = vid;
    row->type = type;
    return row;
}

// Goes through the record's own JSON reading, so the fields are set the way a reply sets them. The
// default size is an upright 360 by 640.
std::shared_ptr<ZUVViedoInfo> video(int64_t vid, const std::string& desc, int64_t width = 360, int64_t height = 640) {
    return JsonRecord::recordFromJson<ZUVViedoInfo>(
        {{"vid", vid}, {"des", desc}, {"width", width}, {"height", height}, {"userNick", "小明"}, {"price", 0}});
}

Json videoJson(int64_t vid) {
    return {{"vid", vid}, {"uid", 20001}, {"title", "视频" + std::to_string(vid)}, {"des", "描述"},
            {"userNick", "小明"}, {"imgUrl", ""}, {"width", 360}, {"height", 640}, {"price", 0}};
}

Json ok(const Json& data) { return {{"errcode", 0}, {"data", data}}; }

// A missing button is reported without ending the test and the tap is skipped, so the null button
// is never used.
void tapAlertButton(const std::shared_ptr<ZUVAlert>& alert, const std::string& title) {
    auto button = buttonTitled(alert, title);
    if (!button) {
        ADD_FAILURE() << "no button " << title;
        return;
    }
    button->sendActionsForControlEvents(UIControlEventTouchUpInside);
}

// Rows are written to the database and replies stubbed first; open() then pushes the page, which
// reads its rows and asks the server for their details. Tests follow the ids sent, the entries
// shown and pageIdCount, the offset from which the next rows are read.
class PlayHistoryScreenTest : public LoginServiceTestFixture {
protected:
    void SetUp() override {
        LoginServiceTestFixture::SetUp();
        ZUVLoginToken::setLoginToken("tok-4242", kMe);
        ZUVLoginToken::setLoginState(ZUVLoginStateSignedIn);
        auto myself = ZUVPersonInfo::create();
        myself->uid = kMe;
        ZUVPersonInfo::setMyself(myself);
        navigation = ZUVBaseNavigationController::createWithRootViewController(ZUVBaseViewController::create());
        window->setRootViewController(navigation);
        window->layoutIfNeeded();
        auto queue = ZUVDatabaseManager::currentManager()->databaseQueue();
        ASSERT_TRUE(queue);
        // SQLite then no longer waits for the disk after each write. Rows are recorded one by one,
        // some tests writing twenty, and surviving a power cut is of no interest here.
        queue->inDatabase([](SQLiteDatabase& db) { db.executeUpdate("PRAGMA synchronous = OFF"); });
    }

    // Rows are recorded oldest first; each later one is newer.
    void watch(int64_t vid) {
        // The clock moves on by a second so that no two rows share a time; the tests rely on a
        // definite newest-first order.
        advance(1);
        ZUVDbPlayHistory::insertOrUpdateVideoPlayHistoryVid(static_cast<uint64_t>(vid));
    }
    // The member id becomes the row's vid, so a room shows up in shownIds as 880001/1.
    void visit(int64_t memberid, const std::string& nickname = "主播") {
        advance(1);
        ZUVDbPlayHistory::insertOrUpdateLiveIndo({{"memberid", memberid}, {"nickname", nickname}, {"online", 7},
                                                  {"title", "晚间直播"}, {"avatar", ""}});
    }

    // Every video the page asks for exists, unless left out.
    void answerVideos(std::vector<int64_t> missing = {}, double delay = 0) {
        // The reply is built from the ids in the request, so one stub serves the first page, later
        // pages and refreshes alike. The missing ids are captured by copy because the responder
        // runs after this call has returned.
        stubs->stubWithResponder(RequestStubs::pathIs("/qvapi/GetVideoDetailsMore"), [missing, delay](const URLRequest& request) {
            Json list = Json::array();
            // The ids travel as the text of a JSON array inside the query.
            for (const Json& vid : Json::parse(queryValue(queryPairs(request.url.query()), "vids")))
                if (std::find(missing.begin(), missing.end(), vid.get<int64_t>()) == missing.end())
                    list.push_back(videoJson(vid.get<int64_t>()));
            StubbedReply reply = StubbedReply::json(ok(list));
            reply.delay = delay;
            return reply;
        });
    }
    // Unlike the video stub, this sends the same list whatever ids are asked for, so a test can
    // leave out a room or write its id as text.
    void answerLives(const Json& list) { answer("GetBatchDataOfYzb", StubbedReply::json(ok(list))); }

    // Returns once undelayed replies have been merged, so the rows and stubs have to be in place
    // before the call.
    std::shared_ptr<ZUVPlayHistoryController> open() {
        auto page = ZUVPlayHistoryController::create();
        navigation->pushViewController(page, false);
        window->layoutIfNeeded();
        runUntilIdle();
        return page;
    }

    std::vector<QueryPairs> queriesTo(const std::string& key) const {
        std::vector<QueryPairs> found;
        for (const auto& request : stubs->requests())
            if (request.url.path() == "/qvapi/" + key) found.push_back(queryPairs(request.url.query()));
        return found;
    }

    // Number and type in the order shown, such as "3001/0 880001/1". The type is needed because a
    // video and a live room may have the same number.
    static std::string shownIds(const std::shared_ptr<ZUVPlayHistoryController>& page) {
        std::string text;
        for (const auto& row : page->dataArray())
            text += (text.empty() ? "" : " ") + std::to_string(row->vid) + "/" + std::to_string(row->type);
        return text;
    }

    static std::shared_ptr<ZUVPlayHistoryCollectionCell> cellAt(const std::shared_ptr<ZUVPlayHistoryController>& page,
                                                                int64_t item) {
        // The grid has a cell only for an item it has laid out, hence the layout first. Callers
        // check for null.
        page->collectionView()->layoutIfNeeded();
        return std::dynamic_pointer_cast<ZUVPlayHistoryCollectionCell>(
            page->collectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(item, 0)));
    }

    // What a finger's tap on an item does: the grid selects it, the page hears of it.
    static void tapItem(const std::shared_ptr<ZUVPlayHistoryController>& page, int64_t item) {
        const auto path = NSIndexPath::indexPathForItem(item, 0);
        // Selected before the page is told, as a real grid does it, so the page has to undo the
        // selection itself when it is not in edit mode.
        page->collectionView()->selectItemAtIndexPath(path, false, UICollectionViewScrollPositionNone);
        page->didSelectItemAtIndexPath(page->collectionView(), path);
    }

    std::shared_ptr<UINavigationController> navigation;
};

// --- The cell

TEST_F(PlayHistoryScreenTest, HeightsAreOneOrTwoLinesAndTheCoverFollowsTheKind) {
    auto font = MakeSystemFont(12);
    const double line = NSString_Extension::sizeWithFont("短", font).height;
    const double column = ZUVVideoCollectionCell::columnWidth();

    // The wide 640 by 360 picture here and the upright default elsewhere give different cover
    // heights for the same column width.
    auto shortOne = entry(1, ZUVLiveHistoryTypeVideo);
    shortOne->infoVideo = video(1, "短", 640, 360);
    auto longOne = entry(2, ZUVLiveHistoryTypeVideo);
    longOne->infoVideo = video(2, std::string(200, 'x'));
    auto live = entry(3, ZUVLiveHistoryTypeLive);
    live->setDesc("房间");
    live->infoLive = ZUVLiveInfo::create();

    const double shortHeight = ZUVPlayHistoryCollectionCell::heightCellForItem(shortOne);
    // One line of text plus half a point. Two lines, the most that is given to the 200 characters
    // below, add a gap of 2 and the same half point.
    EXPECT_DOUBLE_EQ(shortOne->heightRealForDesc, line + 0.5);
    EXPECT_DOUBLE_EQ(shortOne->heightRealForImage, shortOne->infoVideo->calculationHeightWithWidth(column));
    // The cell is the cover and the text plus 38 fixed points: 20 and 8 between them and 10 at the
    // end.
    EXPECT_DOUBLE_EQ(shortHeight, shortOne->heightRealForImage + 20 + 8 + line + 0.5 + 10);

    ZUVPlayHistoryCollectionCell::heightCellForItem(longOne);
    EXPECT_DOUBLE_EQ(longOne->heightRealForDesc, 2 * line + 2 + 0.5);

    ZUVPlayHistoryCollectionCell::heightCellForItem(live);
    EXPECT_DOUBLE_EQ(live->heightRealForImage, column) << "a live room's cover is square";
    EXPECT_EQ(live->textShowDesc, "房间");

    // Measured once: a later change of text keeps the sizes.
    shortOne->infoVideo->des = std::string(200, 'y');
    EXPECT_DOUBLE_EQ(ZUVPlayHistoryCollectionCell::heightCellForItem(shortOne), shortHeight);
}

TEST_F(PlayHistoryScreenTest, TheLiveBarTellsOnAirFromReplayAndEditModeShowsOnlyTheMark) {
    auto cell = ZUVPlayHistoryCollectionCell::create(CGRectMake(0, 0, 178, 260));
    struct Case {
        int32_t status;
        const char* text;
        uint32_t colour;
    };
    // Status 10 alone is shown as on air; 11 and the unset 0 both read as a replay with the dark
    // colour.
    for (const Case& c : {Case{10, "直播", 0xE6453C}, Case{11, "回放", 0x272729}, Case{0, "回放", 0x272729}}) {
        auto live = entry(5, ZUVLiveHistoryTypeLive);
        live->infoLive = ZUVLiveInfo::create();
        live->infoLive->status = c.status;
        live->infoLive->isfocus = true;
        cell->setInfoHistory(live);
        cell->updateLiveTopStatusWithEdit(false);
        EXPECT_EQ(cell->labelLive()->text(), c.text) << c.status;
        EXPECT_EQ(UIColor_Extend::hex(*cell->labelLive()->backgroundColor()), c.colour) << c.status;
        EXPECT_FALSE(cell->bgViewLiveFollow()->isHidden());
        EXPECT_FALSE(cell->labelLiveHasFollow()->isHidden()) << "followed shows 已关注 only";
        EXPECT_TRUE(cell->labelLiveFollow()->isHidden());
    }
    // The cell still holds the last live entry of the loop, so edit mode has to hide a bar that is
    // really showing.
    cell->updateLiveTopStatusWithEdit(true);
    EXPECT_FALSE(cell->selectImageView()->isHidden());
    for (const UIViewPtr& view : std::vector<UIViewPtr>{cell->bgViewLiveFollow(), cell->labelLive(),
                                                        cell->buttonFollow(), cell->labelLiveHasFollow()})
        EXPECT_TRUE(view->isHidden());

    // The same cell now gets a video, as happens when a grid reuses it; the live bar from before
    // must be gone.
    auto watched = entry(6, ZUVLiveHistoryTypeVideo);
    watched->infoVideo = video(6, "d");
    // A negative price stands for a video already bought.
    watched->infoVideo->price = -5;
    cell->setInfoHistory(watched);
    cell->updateLiveTopStatusWithEdit(false);
    EXPECT_TRUE(cell->bgViewLiveFollow()->isHidden());
    EXPECT_TRUE(cell->selectImageView()->isHidden());
    EXPECT_FALSE(cell->imageViewPivraBi()->isHidden()) << "a bought video shows the paid badge";
}

TEST_F(PlayHistoryScreenTest, AFollowShowsAtOnceSendsOneRequestAndRollsBackOnFailure) {
    auto cell = ZUVPlayHistoryCollectionCell::create(CGRectMake(0, 0, 178, 260));
    auto live = entry(880001, ZUVLiveHistoryTypeLive);
    live->setNickname("主播甲");
    live->infoLive = ZUVLiveInfo::create();
    live->infoLive->avatar = "a.jpg";
    cell->setInfoHistory(live);
    cell->updateLiveTopStatusWithEdit(false);

    StubbedReply refused = StubbedReply::json({{"errcode", -1}});
    // The refusal takes a second, which leaves time to check the early display and to tap again
    // while the request is still out.
    refused.delay = 1;
    answer("YzbFollowUser", refused);
    int redraws = 0;
    cell->changeFollowStatus([&] { ++redraws; });
    EXPECT_TRUE(live->infoLive->isfocus);
    EXPECT_FALSE(cell->labelLiveHasFollow()->isHidden()) << "the new state shows before the answer";
    // The second tap sends nothing and only shows the notice. Its callback is not run either,
    // which is why redraws ends at 1.
    cell->changeFollowStatus([&] { ++redraws; });
    EXPECT_EQ(toast(), "关注中...");
    advance(2);

    std::vector<Json> bodies;
    // A missing body is read as null and a broken one does not throw, so either shows up as a
    // failed comparison below.
    for (const auto& request : stubs->requests())
        if (request.url.path() == "/qvapi/YzbFollowUser")
            bodies.push_back(Json::parse(request.body.readAll().value_or("null"), nullptr, false));
    ASSERT_EQ(bodies.size(), 1u) << "one request for two taps";
    EXPECT_EQ(bodies[0]["memberid"], 880001);
    EXPECT_EQ(bodies[0]["myuid"], kMe);
    EXPECT_EQ(bodies[0]["token"], "tok-4242");
    EXPECT_EQ(bodies[0]["nickname"], "主播甲") << "the entry's own where the live record has none";
    EXPECT_EQ(bodies[0]["avatar"], "a.jpg");

    EXPECT_FALSE(live->infoLive->isfocus);
    // Has to be cleared with the rollback; left set, the next tap would be taken for one more
    // during a running request.
    EXPECT_FALSE(live->infoLive->followIng);
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(toast(), "关注失败");

    // A followed anchor whose unfollow fails shows "已关注" again.
    live->infoLive->isfocus = true;
    // The record was changed by hand, so the control is redrawn from it before the next tap.
    cell->resetStatusShowForFollow();
    answer("YzbUnFollowUser", StubbedReply::failure(URLErrorKind::NotConnectedToInternet));
    cell->changeFollowStatus([&] { cell->resetStatusShowForFollow(); });
    runUntilIdle();
    EXPECT_TRUE(live->infoLive->isfocus);
    EXPECT_FALSE(cell->labelLiveHasFollow()->isHidden());
    EXPECT_EQ(toast(), "取消关注失败");
}

// --- Merging a page

TEST_F(PlayHistoryScreenTest, MergingTakesEachEntryOnceAndCountsOddEntriesAsMissing) {
    // Video 7 and room 7 share a number on purpose, and video 34 gets no record.
    std::vector<std::shared_ptr<ZUVLiveHistory>> rows = {entry(12, 0), entry(7, 1), entry(34, 0), entry(7, 0),
                                                         entry(8, 1), entry(9, 1)};
    Value::List videos = {Value(video(12, "a")), Value(video(7, "b"))};
    // An id may come as text, so "7" matches room 7. The ids 8.5 and -9 match no room, and the
    // bare text is passed over. Room 9 gets its status from the text "11", while an isfocus of 2
    // does not count as followed.
    const Json lives = Json::parse(R"([{"memberid": "7", "isfocus": 1, "status": 10},
                                       {"memberid": 8.5, "isfocus": "x", "status": [1]},
                                       {"memberid": -9, "isfocus": 1, "status": 10},
                                       "text", {"memberid": 9, "isfocus": 2, "status": "11"}])");
    // Videos and rooms are asked for separately, each list in the order of the rows.
    EXPECT_EQ(ZUVPlayHistoryPage::idListText(ZUVPlayHistoryPage::idsOf(rows).videos), "[12,34,7]");
    EXPECT_EQ(ZUVPlayHistoryPage::idListText(ZUVPlayHistoryPage::idsOf(rows).lives), "[7,8,9]");

    auto kept = ZUVPlayHistoryPage::merge(rows, Value(videos), lives);
    // Kept in row order: video 12, room 7, video 7, room 8, room 9.
    ASSERT_EQ(kept.size(), 5u) << "video 34 has no record";
    EXPECT_EQ(kept[1]->infoLive->status, 10);
    EXPECT_TRUE(kept[1]->infoLive->isfocus);
    EXPECT_EQ(kept[2]->vid, 7);
    EXPECT_EQ(kept[2]->type, 0) << "a video and a live room with one number are two entries";
    // A room without a matching record stays, with status 0 and not followed, whereas a video
    // without one is dropped.
    EXPECT_EQ(kept[3]->infoLive->status, 0) << "8.5 names no anchor";
    EXPECT_FALSE(kept[3]->infoLive->isfocus);
    EXPECT_EQ(kept[4]->infoLive->status, 11);
    EXPECT_FALSE(kept[4]->infoLive->isfocus);

    // When the replies are no lists at all the same rule holds: of one room and one video, the
    // room is left.
    for (const Json& odd : {Json("text"), Json::object(), Json(5)}) {
        auto again = ZUVPlayHistoryPage::merge({entry(1, 1), entry(2, 0)}, Value(odd), odd);
        ASSERT_EQ(again.size(), 1u);
        EXPECT_EQ(again[0]->infoLive->status, 0);
    }
}

// --- The page

TEST_F(PlayHistoryScreenTest, AnEmptyHistoryShowsTheEmptyViewAndNoFooter) {
    auto page = open();
    EXPECT_EQ(page->bar()->title(), "播放历史");
    ASSERT_TRUE(page->loadNothingView());
    EXPECT_FALSE(page->loadNothingView()->isHidden());
    EXPECT_EQ(page->loadNothingView()->labelDesc->text(), "暂无播放历史");
    EXPECT_FALSE(UIScrollView_Refresh::footer(*page->collectionView()));
    // With no rows there are no ids to ask about, so no request is sent.
    EXPECT_TRUE(queriesTo("GetVideoDetailsMore").empty());
    EXPECT_EQ(page->collectionView()->frame(), CGRectMake(0, 64, 375, 667 - 64));
}

TEST_F(PlayHistoryScreenTest, AVideoPageAsksOnlyForVideosAndAMissingOneIsSkippedNotRecounted) {
    for (int64_t vid = 40; vid >= 28; --vid) watch(vid);  // 28 is the newest
    // Watching 34 again moves its row to the front instead of adding a second one. With 12 there
    // are 14 rows: 12, 34, 28 to 33 and 35 to 40, of which the first ten make the page.
    watch(34);
    watch(12);
    answerVideos({29});
    auto page = open();
    auto asked = queriesTo("GetVideoDetailsMore");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(queryValue(asked[0], "vids"), "[12,34,28,29,30,31,32,33,35,36]");
    EXPECT_EQ(queryValue(asked[0], "token"), "tok-4242");
    EXPECT_TRUE(queriesTo("GetBatchDataOfYzb").empty());
    EXPECT_EQ(shownIds(page), "12/0 34/0 28/0 30/0 31/0 32/0 33/0 35/0 36/0");
    // Counts the rows read from the table, not the nine shown. Starting the next page at 9 would
    // read 36 a second time.
    EXPECT_EQ(page->pageIdCount(), 10);
    ASSERT_TRUE(UIScrollView_Refresh::footer(*page->collectionView()));
    EXPECT_TRUE(page->loadNothingView()->isHidden());

    page->refreshFooter();
    runUntilIdle();
    EXPECT_EQ(queryValue(queriesTo("GetVideoDetailsMore").back(), "vids"), "[37,38,39,40]");
    // Nine entries from the first page and the four rows that were left.
    EXPECT_EQ(page->dataArray().size(), 13u);

    // Opening a video pushes its play screen.
    tapItem(page, 0);
    advance(UINavigationControllerTransitionDuration + 0.01);
    EXPECT_TRUE(std::dynamic_pointer_cast<ZUVPlayController>(navigation->topViewController()));
}

TEST_F(PlayHistoryScreenTest, LiveRoomsMergeTheirAnchorsAndEnterThroughTheRouter) {
    // Recorded oldest first, so the page shows video 3001 and then the rooms 880001, 880002 and
    // 880004.
    visit(880004);
    visit(880002);
    visit(880001);
    watch(3001);
    answerVideos();
    // One anchor comes with a numeric id and one with its id as text; 880002 is left out of the
    // reply.
    answerLives(Json::parse(R"([{"memberid": 880001, "isfocus": 1, "status": 10},
                                {"memberid": "880004", "isfocus": 0, "status": 12}])"));
    auto page = open();
    auto asked = queriesTo("GetBatchDataOfYzb");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(queryValue(asked[0], "memberids"), "[880001,880002,880004]");
    ASSERT_EQ(shownIds(page), "3001/0 880001/1 880002/1 880004/1");
    EXPECT_EQ(page->dataArray()[2]->infoLive->status, 0) << "no entry: not followed, status 0";
    auto cell = cellAt(page, 1);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->labelLive()->text(), "直播");

    // On air: the router records the visit with the grid's number.
    answer("GetYzbMemberInfo",
           StubbedReply::json(ok({{"liveData", Json({{"memberid", 880001}, {"nickname", "主播"}, {"status", 10}}).dump()}})));
    // For this tap liveData is a JSON text, for the second one below a plain object, so both forms
    // have to be understood.
    tapItem(page, 1);
    runUntilIdle();
    EXPECT_EQ(queryValue(queriesTo("GetYzbMemberInfo").back(), "memberid"), "880001");
    // This event marks a room as entered. The count is still one after the second tap, which shows
    // that the alert took the place of entering.
    auto events = eventQueries(ZUVJumpTool::kLiveRoomEvent);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(queryValue(events[0], "route"), "A41:502_A40");

    // Status 12: the alert, nothing entered.
    answer("GetYzbMemberInfo", StubbedReply::json(ok({{"liveData", {{"memberid", 880004}, {"status", 12}}}})));
    tapItem(page, 3);
    runUntilIdle();
    auto alert = shownAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->titleDesc(), std::optional<std::string>("温馨提示"));
    EXPECT_EQ(eventQueries(ZUVJumpTool::kLiveRoomEvent).size(), 1u);
    alert->removeFromSuperview();
    EXPECT_TRUE(page->collectionView()->indexPathsForSelectedItems().empty()) << "a tap outside edit mode selects nothing";
}

TEST_F(PlayHistoryScreenTest, DeletingSelectedEntriesLowersTheOffsetAndLeavingEditModeClearsTheSelection) {
    for (int64_t vid = 120; vid >= 101; --vid) watch(vid);  // 101 is the newest
    answerVideos();
    auto page = open();
    ASSERT_EQ(page->dataArray().size(), 10u);

    page->editPlayHistory(nullptr);
    EXPECT_TRUE(page->isAllowEdit());
    EXPECT_EQ(page->editButton()->currentTitle(), std::optional<std::string>("完成"));
    // With nothing selected there is a notice and no question to confirm.
    page->deleteHistory(nullptr);
    EXPECT_EQ(toast(), "你还没有选择任何视频");
    EXPECT_FALSE(shownAlert());

    // Items 0 and 2 are the videos 101 and 103, so 102 and 104 lead the list after the deletion.
    tapItem(page, 0);
    tapItem(page, 2);
    EXPECT_EQ(page->selectedIndexSet(), (std::set<int64_t>{0, 2}));
    page->deleteHistory(nullptr);
    auto alert = shownAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), std::optional<std::string>("确定要删除选中视频吗？"));
    tapAlertButton(alert, "确认");
    runUntilIdle();
    EXPECT_EQ(toast(), "删除历史记录成功");
    EXPECT_EQ(shownIds(page).substr(0, 11), "102/0 104/0");
    // The eight rows left fill the table's first eight places, so the next page starts at 8 with
    // 111. Had the offset stayed at 10, 111 and 112 would have been skipped.
    EXPECT_EQ(page->pageIdCount(), 8) << "two table rows went";
    EXPECT_TRUE(page->selectedIndexSet().empty());
    EXPECT_TRUE(page->isAllowEdit()) << "edit mode stays on";

    page->refreshFooter();
    runUntilIdle();
    EXPECT_EQ(queryValue(queriesTo("GetVideoDetailsMore").back(), "vids"),
              "[111,112,113,114,115,116,117,118,119,120]")
        << "nothing skipped";
    EXPECT_EQ(page->dataArray().size(), 18u);

    // One entry is selected so that leaving edit mode has something to clear, both in the page's
    // own set and in the grid.
    tapItem(page, 4);
    page->editPlayHistory(nullptr);
    EXPECT_FALSE(page->isAllowEdit());
    EXPECT_TRUE(page->selectedIndexSet().empty());
    EXPECT_TRUE(page->collectionView()->indexPathsForSelectedItems().empty());

    // Clear all: every entry marked even when cancelled; then the empty view.
    page->editPlayHistory(nullptr);
    page->cleanAllHistory(nullptr);
    // The marks are set before the question is answered: eight entries left over and ten loaded
    // since.
    EXPECT_EQ(page->selectedIndexSet().size(), 18u);
    alert = shownAlert();
    ASSERT_TRUE(alert);
    tapAlertButton(alert, "取消");
    runUntilIdle();
    EXPECT_EQ(page->collectionView()->indexPathsForSelectedItems().size(), 18u);
    page->cleanAllHistory(nullptr);
    tapAlertButton(shownAlert(), "清空");
    runUntilIdle();
    EXPECT_TRUE(page->dataArray().empty());
    // Read from the database, so the rows are known to be gone from the table and not just from
    // the page.
    EXPECT_TRUE(ZUVDbPlayHistory::getHistoryInfosFrom(0, 10).empty());
    EXPECT_FALSE(page->loadNothingView()->isHidden());
    EXPECT_EQ(page->pageIdCount(), 0);
}

TEST_F(PlayHistoryScreenTest, ARefreshSupersedesALoadMoreAndALoadMoreWaitsForTheRunningLoad) {
    for (int64_t vid = 220; vid >= 201; --vid) watch(vid);
    answerVideos();
    auto page = open();
    ASSERT_EQ(page->dataArray().size(), 10u);

    // The load-more would land after 5 seconds. Three have passed when the refresh starts, two
    // here and one in watch(), and its reply takes one more, so the refresh is finished before the
    // old page arrives.
    answerVideos({}, 5);
    page->refreshFooter();
    EXPECT_TRUE(page->isLoading());
    page->refreshFooter();
    // The first page and one load-more; the second call sent nothing.
    EXPECT_EQ(queriesTo("GetVideoDetailsMore").size(), 2u) << "a load-more while one runs is refused";
    advance(2);
    watch(250);  // the refresh finds a new newest row
    answerVideos({}, 1);
    page->refreshHeader();
    // Long enough for both replies, so the dropped page has really had its chance to land.
    advance(10);
    EXPECT_EQ(page->dataArray().size(), 10u) << "the late load-more page never lands";
    EXPECT_EQ(page->dataArray().front()->vid, 250);
    // The refresh starts the offset again at its own ten rows; counting the dropped page too would
    // make it 20.
    EXPECT_EQ(page->pageIdCount(), 10);
    EXPECT_FALSE(page->isLoading());
}

}  // namespace play_history_tests
