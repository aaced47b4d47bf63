// The download centre and its rows: newest first below the tip row, the tip
// remembered per app version, pause and resume with the mobile-data prompt,
// edit mode with its deletions, the empty state, the preview and the
// new-download dot; the row's state table, its reuse and its one redraw per
// turn.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "../Account/AccountPageTestFixture.h"
#include "ButtonTitled.h"
#include "Common/Alert/ZUVAlert.h"
#include "DataCenter/Helpers/NSString+Extension.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "NSFileManager.h"
#include "NSUserDefaults.h"
#include "PropertyList.h"
#include "Reachability.h"
#include "RequestStubs.h"
#include "UI/Player/SimpleVideoPlayer.h"
#include "UI/Share/WWWDownloadManager.h"
#include "UI/Share/ZUVDownloadCenteCell.h"
#include "UI/Share/ZUVDownloadCenter.h"
#include "UI/Share/ZUVDownloadTitleCell.h"
#include "UIButton.h"
#include "UIImage.h"
#include "UIImageView.h"
#include "UIKitTest.h"
#include "UILabel.h"
#include "UIScreen.h"

namespace {

// The manager is shared with the page under test, so a task added here is a row there without any
// further wiring.
std::shared_ptr<WWWDownloadManager> downloads() { return WWWDownloadManager::sharedManager(); }
std::string pageInfoPath() { return WWWDownloader::downloadFolder() + "/" + ZUVDownloadCenter::kPageInfoFileName; }

// Each test adds its tasks to the shared manager first, opens the page, and then works it with
// touches on the window, checking both the rows and the tasks' own states.
class DownloadCenterTest : public AccountPageTestFixture {
protected:
    void SetUp() override {
        AccountPageTestFixture::SetUp();
        auto stubs = RequestStubs::shared();
        // The videos answer long after the test ends: transfers stay open.
        StubbedReply slow = StubbedReply::bytes("", "video/mp4");
        slow.delay = 3600;
        // The prefix is the one add() builds its addresses from, so each video request meets this
        // stub. With a delay of 3600 seconds against steps of at most 0.6, a running task keeps
        // its place until the test pauses or deletes it.
        stubs->stub(RequestStubs::urlStartsWith("http://127.0.0.1:9/media/"), slow);
        stubs->stub(RequestStubs::pathIs("/qvapi/Statistics"), StubbedReply::json({{"errcode", 0}}));
    }

    // Builds address, identifier and description from the one number: add(3) gives "3.mp4", "3"
    // and "视频3". The first two tasks of a test take the two places for running downloads, so a
    // third comes back queued.
    WWWDownloaderPtr add(int64_t vid) {
        const std::string url = "http://127.0.0.1:9/media/" + std::to_string(vid) + ".mp4";
        return downloads()->startDownload(url, std::to_string(vid),
                                          {{"vid", vid}, {"mp4Url", url}, {"des", "视频" + std::to_string(vid)}});
    }
    // Passing true stores the current version as seen. Without the tip the task rows begin at
    // index 0 instead of 1, so a test that counts rows from 0 has to call this before open().
    static void dismissTip() { ZUVDownloadCenter::isFirstAccessOrAccessAfterUpgrade(ZUVDownloadCenter::kPageName, true); }

    // The push is run to its end and the window laid out before the page is handed back, so that
    // rows have their frames and touches land where the tests aim them.
    std::shared_ptr<ZUVDownloadCenter> open() {
        auto centre = ZUVDownloadCenter::create();
        push(centre);
        runUntilIdle();
        window->layoutIfNeeded();
        return centre;
    }
    // Lays the view out before the lookup, so that a change to the list made just before is
    // already in the rows.
    static UITableViewCellPtr rowAt(const std::shared_ptr<ZUVDownloadCenter>& centre, int64_t row) {
        centre->view()->layoutIfNeeded();
        return centre->tableView()->cellForRowAtIndexPath({0, row});
    }
    // The cast gives null for the tip row. Callers use the result unchecked, so with the tip
    // showing they have to start at row 1.
    static std::shared_ptr<ZUVDownloadCenteCell> taskRow(const std::shared_ptr<ZUVDownloadCenter>& centre, int64_t row) {
        return std::dynamic_pointer_cast<ZUVDownloadCenteCell>(rowAt(centre, row));
    }
    // Sends a touch through the window instead of calling the page's selection method; a null
    // target view converts the point to window coordinates. A failed ASSERT leaves only this
    // helper, and the test itself goes on.
    void tapRow(const std::shared_ptr<ZUVDownloadCenter>& centre, int64_t row) {
        auto cell = rowAt(centre, row);
        ASSERT_TRUE(cell);
        finger.tap(cell->convertPointToView(CGPointMake(200, 30), nullptr));
        runUntilIdle();
    }
    // Half a second passes before the touch and again after it, so the alert has time to come in,
    // and its answer has been acted on when the caller looks at the task.
    void tapAlertButton(const std::string& title) {
        auto alert = shownAlert();
        ASSERT_TRUE(alert);
        advance(0.5);
        auto button = buttonTitled(alert, title);
        ASSERT_TRUE(button) << title;
        finger.tap(button);
        advance(0.5);
    }
    // Searches only the page's bottom bar, so a button with the same title in an alert or a row is
    // never hit by mistake.
    void tapBottomButton(const std::shared_ptr<ZUVDownloadCenter>& centre, const std::string& title) {
        auto button = buttonTitled(centre->bottonContainer(), title);
        ASSERT_TRUE(button) << title;
        finger.tap(button);
        runUntilIdle();
    }
};

TEST_F(DownloadCenterTest, RowsShowTheNewestFirstBelowTheTipAndATapActsOnTheRowsTask) {
    auto a = add(1);
    auto b = add(2);
    auto c = add(3);
    // The first two tasks hold both places, which is why the third can only wait.
    ASSERT_EQ(c->downloadState(), WWWDownloadStateQueued);
    auto centre = open();
    EXPECT_EQ(centre->bar()->labelTitle()->text(), "下载中心");
    ASSERT_TRUE(centre->first());
    // Three tasks and the tip row make 4. The tasks are shown in reverse order of adding: row 1 is
    // the third, row 2 the second, row 3 the first.
    ASSERT_EQ(centre->tableView()->numberOfRowsInSection(0), 4);
    ASSERT_TRUE(std::dynamic_pointer_cast<ZUVDownloadTitleCell>(rowAt(centre, 0)));
    EXPECT_DOUBLE_EQ(rowAt(centre, 0)->frame().size.height, 40);
    EXPECT_EQ(taskRow(centre, 1)->videoEntity(), c);
    EXPECT_EQ(taskRow(centre, 2)->videoEntity(), b);
    EXPECT_EQ(taskRow(centre, 3)->videoEntity(), a);
    EXPECT_EQ(taskRow(centre, 1)->desLabel()->text(), "视频3");
    EXPECT_NE(centre->tableView()->tableFooterView(), centre->emptyView()) << "tasks hide the empty text";

    // The second task row is B; a tap pauses it, and a queued row pauses too.
    tapRow(centre, 2);
    EXPECT_EQ(b->downloadState(), WWWDownloadStatePaused);
    EXPECT_EQ(taskRow(centre, 2)->stateLabel()->text(), "暂停");
    EXPECT_EQ(c->downloadState(), WWWDownloadStateDownloading) << "B's place went to C";

    // A tap on the tip's text does nothing; one on its close mark dismisses it.
    auto tip = std::static_pointer_cast<ZUVDownloadTitleCell>(rowAt(centre, 0));
    finger.tap(tip->tipButton());
    EXPECT_TRUE(centre->first());
    // The point (10, 10) lies inside the close mark and is converted to window coordinates, so the
    // touch has to find the mark by itself among the row's views.
    finger.tap(tip->closeMark()->convertPointToView(CGPointMake(10, 10), nullptr));
    runUntilIdle();
    EXPECT_FALSE(centre->first());
    EXPECT_EQ(centre->tableView()->numberOfRowsInSection(0), 3);
    // Compares the whole file, so the record must hold this one pair and nothing else.
    EXPECT_EQ(PropertyList::readFile(pageInfoPath()),
              (Json{{ZUVDownloadCenter::kPageName, NSString_Extension::appVersion()}}));

    // Without the tip the second row is still B: on Wi-Fi it resumes at
    // once, queued behind the two that run.
    EXPECT_EQ(centre->taskAtRow(1), b);
    tapRow(centre, 1);
    EXPECT_EQ(b->downloadState(), WWWDownloadStateQueued);
    EXPECT_FALSE(shownAlert());

    // Reopened: no tip in this version.
    centre->back();
    finishSlide();
    // open() makes a new page object, so the answer comes from the stored record and not from a
    // flag the first page kept.
    EXPECT_FALSE(open()->first());
}

// The call returns whether the tip is due. Each case puts one record in place and asks with false,
// which only reads, so the record stays as the case wrote it.
TEST_F(DownloadCenterTest, TheTipRecordCountsOnlyThisVersionsDictionaryEntry) {
    const std::string page = ZUVDownloadCenter::kPageName;
    const std::string version = NSString_Extension::appVersion();
    // The padding alone is as long as the limit, so together with its key and the version entry
    // the file is over it. The version entry is correct, which leaves size as the only reason to
    // ignore the record.
    const std::string huge(ZUVDownloadCenter::kMaximumPageInfoBytes, 'x');
    struct Case {
        const char* what;
        std::optional<Json> stored;
        bool tipShown;
    };
    const Case cases[] = {
        {"no file", std::nullopt, true},
        {"this version", Json{{page, version}}, false},
        {"an older version", Json{{page, "0.0.1"}}, true},
        {"another page only", Json{{"ZUVOther", version}}, true},
        {"a version that is no text", Json{{page, 1}}, true},
        {"a list", Json::array({page, version}), true},
        {"too large", Json{{page, version}, {"padding", huge}}, true},
    };
    for (const auto& item : cases) {
        // Removes the record of the case before, or "no file" would depend on the order of the
        // table. The folder is made here because no download has been started that would have made
        // it.
        std::filesystem::remove(pageInfoPath());
        NSFileManager::createDirectoryAtPath(WWWDownloader::downloadFolder(), true);
        if (item.stored) {
            ASSERT_TRUE(PropertyList::writeFile(pageInfoPath(), *item.stored));
        }
        EXPECT_EQ(ZUVDownloadCenter::isFirstAccessOrAccessAfterUpgrade(page, false), item.tipShown) << item.what;
    }
    // A damaged file is no record; dismissing replaces it with the one pair.
    std::ofstream(pageInfoPath(), std::ios::binary) << "<?xml version=\"1.0\"?><plist><dict><key>";
    // Asking with false must leave the damaged file alone, so the next call still meets it.
    EXPECT_TRUE(ZUVDownloadCenter::isFirstAccessOrAccessAfterUpgrade(page, false));
    // With true the answer is still the one from before the write: the first such call returns
    // true and stores the version, and the second finds it and returns false.
    EXPECT_TRUE(ZUVDownloadCenter::isFirstAccessOrAccessAfterUpgrade(page, true));
    EXPECT_EQ(PropertyList::readFile(pageInfoPath()), (Json{{page, version}}));
    EXPECT_FALSE(ZUVDownloadCenter::isFirstAccessOrAccessAfterUpgrade(page, true));
}

TEST_F(DownloadCenterTest, AFirstVisitWithoutDownloadsShowsTheTipAndTheEmptyTextWithoutEditButton) {
    auto centre = open();
    EXPECT_EQ(centre->tableView()->numberOfRowsInSection(0), 1);
    EXPECT_TRUE(std::dynamic_pointer_cast<ZUVDownloadTitleCell>(rowAt(centre, 0)));
    // The empty text is the table's footer and not a row, so the row count stays at 1 for the tip
    // alone.
    EXPECT_EQ(centre->tableView()->tableFooterView(), centre->emptyView());
    auto label = std::dynamic_pointer_cast<UILabel>(centre->emptyView()->subviews().at(0));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "没有任何下载");
    // With no task at opening the button is not there at all. After a list is emptied on the open
    // page it still exists and is hidden, so other tests ask isHidden() instead.
    EXPECT_FALSE(centre->rightNaviBtn());
}

TEST_F(DownloadCenterTest, ResumingOnMobileDataAsksFirstTitledByTheRadioGeneration) {
    dismissTip();
    auto task = add(1);
    // Paused while nothing has been said about the network, so that the tap further down means
    // resume and has to pass the mobile-data check.
    downloads()->pause(task);
    auto reachability = Reachability::sharedReachability();
    reachability->setStatus(ReachabilityStatusViaWWAN);
    reachability->setCellularGeneration(ReachabilityCellular3G);
    auto centre = open();

    tapRow(centre, 0);
    ASSERT_TRUE(shownAlert());
    EXPECT_EQ(shownAlert()->titleDesc(), std::optional<std::string>("3G流量提醒"));
    EXPECT_EQ(shownAlert()->message(), std::optional<std::string>("当前处在移动网络下，是否继续下载？"));
    // The page keeps the task here while the alert is open, since the answer comes later. Both
    // answers clear it, so a later alert cannot act on an old task.
    EXPECT_EQ(centre->tempDownloader(), task);
    tapAlertButton("取消");
    EXPECT_EQ(task->downloadState(), WWWDownloadStatePaused);
    EXPECT_FALSE(centre->tempDownloader());

    // Cellular on the phone's own interfaces asks too, whatever the check
    // beyond says; this time the answer goes on.
    reachability->setStatus(ReachabilityStatusViaWiFi);
    reachability->setLocalConnectionStatus(ReachabilityStatusViaWWAN);
    reachability->setCellularGeneration(ReachabilityCellular4G);
    tapRow(centre, 0);
    EXPECT_EQ(shownAlert()->titleDesc(), std::optional<std::string>("4G流量提醒"));
    tapAlertButton("继续");
    // This is the only task, so a place is free and it goes straight to downloading instead of
    // queued.
    EXPECT_EQ(task->downloadState(), WWWDownloadStateDownloading);
    EXPECT_FALSE(centre->tempDownloader());
}

// Rows run from newest to oldest, so row 0 is the third task and row 1 the second; once the third
// is deleted, row 0 is the second.
TEST_F(DownloadCenterTest, EditModeDeletesTheSelectionAndClearAllEmptiesTheList) {
    dismissTip();
    auto a = add(1);
    auto b = add(2);
    auto c = add(3);
    // The third task is queued and has written nothing. This file is put in place by hand so that
    // the deletion has something to remove from disk.
    std::ofstream(WWWDownloader::filePathForIdentifier("3"), std::ios::binary) << "partial";
    auto centre = open();
    ASSERT_TRUE(centre->rightNaviBtn());
    EXPECT_EQ(centre->rightNaviBtn()->currentTitle(), "编辑");
    const double height = centre->view()->bounds().size.height;
    // An origin equal to the view's height puts the bar just below the visible area. Edit mode
    // raises it by 44, and leaving brings it back to this value.
    EXPECT_DOUBLE_EQ(centre->bottonContainer()->frame().origin.y, height);

    finger.tap(centre->rightNaviBtn());
    advance(0.4);
    EXPECT_TRUE(centre->isEditing());
    EXPECT_EQ(centre->rightNaviBtn()->currentTitle(), "完成");
    EXPECT_DOUBLE_EQ(centre->bottonContainer()->frame().origin.y, height - 44);
    // The row's content moves from -40 to 10, which is 50 points to the right.
    EXPECT_DOUBLE_EQ(taskRow(centre, 0)->container()->frame().origin.x, 10);
    // In edit mode rows offer no delete style of their own, as selection does that work; outside
    // it the same call gives the delete style used by the swipe.
    EXPECT_EQ(centre->editingStyleForRowAtIndexPath(centre->tableView(), {0, 0}), UITableViewCellEditingStyleNone);

    // A tap on the row and one on its mark both toggle the selection.
    tapRow(centre, 0);
    // The selection is kept in the task and not in the row, so it does not depend on which cell
    // happens to show the task.
    EXPECT_TRUE(c->clearSelected);
    finger.tap(taskRow(centre, 1)->selectButton());
    EXPECT_TRUE(b->clearSelected);
    finger.tap(taskRow(centre, 1)->selectButton());
    EXPECT_FALSE(b->clearSelected);
    EXPECT_EQ(c->downloadState(), WWWDownloadStateQueued) << "no pause in edit mode";

    tapBottomButton(centre, "删除下载");
    // allTasks() keeps the order of adding, the reverse of the rows, so the remaining list is
    // first and second.
    EXPECT_EQ(downloads()->allTasks(), (WWWDownloadManager::Tasks{a, b}));
    EXPECT_FALSE(std::filesystem::exists(WWWDownloader::filePathForIdentifier("3")));
    EXPECT_EQ(centre->tableView()->numberOfRowsInSection(0), 2);
    EXPECT_TRUE(centre->isEditing()) << "tasks are left";

    // Leaving edit mode forgets a selection; nothing is deleted afterwards.
    finger.tap(taskRow(centre, 0)->selectButton());
    EXPECT_TRUE(b->clearSelected);
    finger.tap(centre->rightNaviBtn());
    advance(0.4);
    EXPECT_FALSE(b->clearSelected);
    EXPECT_DOUBLE_EQ(taskRow(centre, 0)->container()->frame().origin.x, -40);
    finger.tap(centre->rightNaviBtn());
    advance(0.4);
    tapBottomButton(centre, "删除下载");
    // Edit mode was entered afresh with no selection, so the delete button has nothing to act on
    // and both tasks stay.
    EXPECT_EQ(downloads()->allTasks().size(), 2u);

    // "清空全部": "取消" keeps everything, "删除" empties the list.
    tapBottomButton(centre, "清空全部");
    ASSERT_TRUE(shownAlert());
    // This alert has a message and no title, unlike the mobile-data prompt, which has both.
    EXPECT_FALSE(shownAlert()->titleDesc());
    EXPECT_EQ(shownAlert()->message(), std::optional<std::string>("是否删除全部下载视频"));
    tapAlertButton("取消");
    EXPECT_EQ(downloads()->allTasks().size(), 2u);
    tapBottomButton(centre, "清空全部");
    tapAlertButton("删除");
    EXPECT_TRUE(downloads()->allTasks().empty());
    // An emptied list ends edit mode by itself, whereas the earlier deletion that left two tasks
    // did not.
    EXPECT_FALSE(centre->isEditing());
    EXPECT_TRUE(centre->rightNaviBtn()->isHidden());
    EXPECT_EQ(centre->tableView()->tableFooterView(), centre->emptyView());
    EXPECT_EQ(centre->tableView()->numberOfRowsInSection(0), 0);
    advance(0.6);
    EXPECT_DOUBLE_EQ(centre->bottonContainer()->frame().origin.y, height);
}

// Calls the table's delegate methods directly in the order a swipe would use them: first the style
// for the row, then the commit.
TEST_F(DownloadCenterTest, SwipeDeletingTheLastTaskShowsTheEmptyText) {
    dismissTip();
    add(1);
    auto centre = open();
    EXPECT_EQ(centre->editingStyleForRowAtIndexPath(centre->tableView(), {0, 0}), UITableViewCellEditingStyleDelete);
    centre->commitEditingStyle(centre->tableView(), UITableViewCellEditingStyleDelete, {0, 0});
    EXPECT_TRUE(downloads()->allTasks().empty());
    EXPECT_EQ(centre->tableView()->tableFooterView(), centre->emptyView());
    EXPECT_TRUE(centre->rightNaviBtn()->isHidden());
}

TEST_F(DownloadCenterTest, AFinishedRowPreviewsItsFileAndATapOnTheBlurPutsItBack) {
    dismissTip();
    auto task = add(1);
    downloads()->pause(task);
    // The state is set by hand, so there is no video file behind this row. Pausing first takes the
    // task out of its running transfer, which could otherwise still change the state.
    task->setDownloadState(WWWDownloadStateFinished);
    auto centre = open();

    tapRow(centre, 0);
    auto player = centre->playerImageView();
    ASSERT_TRUE(player);
    ASSERT_TRUE(centre->maskView());
    EXPECT_TRUE(centre->maskView()->image()) << "the blurred screen";
    // The flag is false while the preview opens, true once it is open and through the closing, and
    // false again after that. It therefore tells whether a closing can start or is under way, not
    // whether something moves.
    EXPECT_FALSE(centre->isAnimation()) << "opening";
    advance(0.6);
    EXPECT_TRUE(centre->isAnimation()) << "open";
    EXPECT_DOUBLE_EQ(centre->maskView()->alpha(), 1);
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    // The player is a square as wide as the screen, centred in height. On a screen of 375 by 667
    // its top is at (667 - 375) / 2 = 146.
    EXPECT_EQ(player->frame(), CGRectMake(0, (screen.height - screen.width) / 2, screen.width, screen.width));

    finger.tap(CGPointMake(20, 80));  // the blur above the square
    EXPECT_TRUE(centre->isAnimation()) << "closing";
    // A tap on the row while it closes opens nothing.
    centre->didSelectRowAtIndexPath(centre->tableView(), {0, 0});
    // The same object as before shows that no second preview was built over the closing one.
    EXPECT_EQ(centre->playerImageView(), player);
    advance(0.6);
    EXPECT_FALSE(centre->isAnimation());
    EXPECT_FALSE(centre->playerImageView());
    // The test's own pointer keeps the view alive after the page let it go, so it can be checked
    // that it also left the window's views.
    EXPECT_FALSE(player->superview());
    // The mask stays with the page at alpha 0, while the player view is dropped.
    EXPECT_DOUBLE_EQ(centre->maskView()->alpha(), 0);
}

TEST_F(DownloadCenterTest, OpeningAndLeavingClearTheNewDownloadDot) {
    downloads()->setShowDot(true);
    auto centre = open();
    EXPECT_FALSE(downloads()->showDot());
    // Sets the dot again as a download finishing while the page is open would. Leaving has to
    // clear it a second time, and the check then reads the stored default and not the manager's
    // value.
    downloads()->setShowDot(true);
    centre->back();
    finishSlide();
    EXPECT_FALSE(NSUserDefaults::standardUserDefaults()->boolForKey(WWWDownloadManager::kShowDotKey));
}

// Tests one row without page, table or transfer: the task's state and progress are set by hand,
// and the row follows by observing them.
class DownloadRowTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        row = createObject<ZUVDownloadCenteCell>();
        task = WWWDownloader::create();
        // The bracketed part is a surrogate pair in hex. D83D and DE00 combine to 0x10000 + 0x3D *
        // 0x400 + 0x200 = 0x1F600, the emoji expected in the label.
        task->userInfo = {{"des", "猫[/d83dde00/]"}};
    }
    // Reads the image for the normal state and uses it unchecked, so it may be called only once a
    // task has been drawn.
    std::string iconName() const { return row->playIcon()->imageForState(UIControlStateNormal)->name(); }

    std::shared_ptr<ZUVDownloadCenteCell> row;
    WWWDownloaderPtr task;
};

TEST_F(DownloadRowTest, TheStateTableSetsIconTextColourAndBar) {
    EXPECT_EQ(row->sizeLabel()->text(), "0M/0M");
    EXPECT_EQ(row->stateLabel()->text(), "0K/s");
    EXPECT_TRUE(row->progressView()->isHidden());
    // The full bar is 95 points narrower than the screen, for example 280 on a width of 375.
    // Progress is multiplied by this width.
    EXPECT_DOUBLE_EQ(row->baseWidth, UIScreen::mainScreen()->bounds().size.width - 95);

    row->setVideoEntity(task);
    // A change only asks for a redraw, which is done later in the turn of the loop, so each look
    // at the labels comes after a runUntilIdle().
    runUntilIdle();
    EXPECT_EQ(row->desLabel()->text(), "猫\U0001F600");
    EXPECT_EQ(iconName(), "deng_dai_");
    EXPECT_EQ(row->stateLabel()->text(), "等待下载");
    EXPECT_TRUE(row->stateLabel()->textColor()->isEqual(*UIColor_Extend::colorWithRGBHex(0x999999)));
    EXPECT_FALSE(row->progressContainer()->isHidden());

    task->setDownloadState(WWWDownloadStateDownloading);
    runUntilIdle();
    EXPECT_EQ(iconName(), "xia_zai_zhong_");
    EXPECT_EQ(row->stateLabel()->text(), "连接资源中");
    // Speed and size are plain fields that announce nothing. They are set before setProgress(),
    // whose change brings the redraw that reads them.
    task->speedString = "12K/S";
    task->sizeInfoString = "1.0M/1.1M";
    task->setProgress(0.999f);
    runUntilIdle();
    EXPECT_EQ(row->stateLabel()->text(), "12K/S");
    EXPECT_EQ(row->sizeLabel()->text(), "1.0M/1.1M");
    EXPECT_TRUE(row->stateLabel()->textColor()->isEqual(*UIColor_Extend::colorWithRGBHex(0x6BD5B3)));
    EXPECT_FALSE(row->progressView()->isHidden());
    EXPECT_NEAR(row->progressView()->frame().size.width, row->baseWidth * 0.999, 0.01);
    task->setProgress(1.0f);
    runUntilIdle();
    EXPECT_TRUE(row->progressView()->isHidden()) << "exactly 1.0 hides the bar";

    task->setDownloadState(WWWDownloadStateFinished);
    runUntilIdle();
    EXPECT_EQ(iconName(), "xing_zhuang__24");
    EXPECT_EQ(row->stateLabel()->text(), "");
    EXPECT_TRUE(row->progressContainer()->isHidden());

    // Reused for a paused task: the track is back with "暂停".
    auto paused = WWWDownloader::create();
    paused->setDownloadState(WWWDownloadStatePaused);
    paused->setProgress(0.25f);
    // Follows the order of a table reusing a cell: reset first, then the new task. What the
    // finished state had hidden must come back.
    row->prepareForReuse();
    row->setVideoEntity(paused);
    runUntilIdle();
    EXPECT_EQ(iconName(), "zan_ting_");
    EXPECT_EQ(row->stateLabel()->text(), "暂停");
    EXPECT_FALSE(row->progressContainer()->isHidden());
    EXPECT_EQ(row->desLabel()->text(), "") << "no description";
    EXPECT_NEAR(row->progressView()->frame().size.width, row->baseWidth * 0.25, 0.01);

    // The first task no longer reaches the row.
    EXPECT_FALSE(task->isObserved("progress"));
    EXPECT_FALSE(task->isObserved("downloadState"));
    // The count is compared as well as the bar's width, since a needless redraw for the old task
    // would leave the width unchanged and go unnoticed.
    const int64_t redraws = row->redrawCount();
    task->setProgress(0.5f);
    runUntilIdle();
    EXPECT_EQ(row->redrawCount(), redraws);
    EXPECT_NEAR(row->progressView()->frame().size.width, row->baseWidth * 0.25, 0.01);
}

// NaN needs its own rule because it compares false with both bounds and would slip through a plain
// clamp. The task itself reads 0 afterwards, not just the bar; -2 gives width 0, and 3 counts as
// 1, which hides the bar.
TEST_F(DownloadRowTest, AProgressThatIsNoNumberBecomesZeroAndOutOfRangeIsClamped) {
    task->setDownloadState(WWWDownloadStateDownloading);
    task->setProgress(std::numeric_limits<float>::quiet_NaN());
    row->setVideoEntity(task);
    runUntilIdle();
    EXPECT_EQ(task->progress(), 0.0f);
    EXPECT_DOUBLE_EQ(row->progressView()->frame().size.width, 0);
    task->setProgress(-2.0f);
    runUntilIdle();
    EXPECT_DOUBLE_EQ(row->progressView()->frame().size.width, 0);
    task->setProgress(3.0f);
    runUntilIdle();
    EXPECT_TRUE(row->progressView()->isHidden());
}

TEST_F(DownloadRowTest, ManyChangesInOneTurnRedrawOnceAndTheRowEndsItsObservation) {
    row->setVideoEntity(task);
    runUntilIdle();
    const int64_t redraws = row->redrawCount();
    task->setDownloadState(WWWDownloadStateDownloading);
    // Together with the state this makes 101 changes before the loop turns. The last is 100 / 200
    // = 0.5, and the single redraw must show that value.
    for (int chunk = 1; chunk <= 100; ++chunk) task->setProgress(static_cast<float>(chunk) / 200);
    runUntilIdle();
    EXPECT_EQ(row->redrawCount(), redraws + 1);
    EXPECT_NEAR(row->progressView()->frame().size.width, row->baseWidth * 0.5, 0.01);

    // A row that goes away stops observing; its task lives on.
    ASSERT_TRUE(task->isObserved("progress"));
    // Drops the row while its task lives on. An observation left behind would make the next
    // setProgress() call into a row that no longer exists.
    row.reset();
    EXPECT_FALSE(task->isObserved("progress"));
    task->setProgress(0.75f);
    runUntilIdle();
}

TEST_F(DownloadRowTest, EditPositionsAndTheSelectMark) {
    row->setVideoEntity(task);
    EXPECT_DOUBLE_EQ(row->container()->frame().origin.x, -40);
    row->editAnimation(true);
    advance(0.4);
    EXPECT_DOUBLE_EQ(row->container()->frame().origin.x, 10);
    row->handleSelectClearButton(row->selectButton());
    EXPECT_TRUE(task->clearSelected);
    EXPECT_TRUE(row->selectButton()->isSelected());
    // This is the image the button shows when selected; go by the state and not by the sound of
    // the name.
    EXPECT_EQ(row->selectButton()->currentImage()->name(), "multiSelecteOff");
    // Puts the content back at -40 without animation, so no time has to pass before the check, and
    // clears the task's selection along with the button's.
    row->resetPosition(false);
    EXPECT_FALSE(task->clearSelected);
    EXPECT_FALSE(row->selectButton()->isSelected());
    EXPECT_DOUBLE_EQ(row->container()->frame().origin.x, -40);
}

}  // namespace
