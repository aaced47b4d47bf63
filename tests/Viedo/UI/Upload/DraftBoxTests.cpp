// The draft box: its rows (newest first, their marks and duration), the
// swipe that deletes a draft with its video (for good, also a failed one),
// the preview, the way to the publish form, and the pop on an upload
// notification.
#include <gtest/gtest.h>

#include <filesystem>

#include "../Account/AccountPageTestFixture.h"
#include "ApplicationState.h"
#include "DataCenter/FileService/ZUVUserDataStores.h"
#include "DataCenter/Helpers/NotificationWrappers.h"
#include "DraftTestSupport.h"
#include "KeyValueCache.h"
#include "NSNotificationCenter.h"
#include "UI/Draft/ZUVVideoDraftViewController.h"
#include "UI/Player/SimpleVideoPlayer.h"
#include "UI/Publish/ZUVPublishViewController.h"
#include "UI/Upload/ZUVUploadTask.h"
#include "UIImageView.h"
#include "UILabel.h"
#include "UIScreen.h"

namespace {

using DraftTestSupport::makeDraft;
using DraftTestSupport::videoFolder;

// Opens the real box on the navigation stack, with drafts whose videos are files in the video
// folder, so that deletions can be checked on disk.
class DraftBoxTest : public AccountPageTestFixture {
protected:
    std::shared_ptr<ZUVVideoDraftViewController> openBox() {
        auto box = ZUVVideoDraftViewController::create();
        push(box);
        return box;
    }
    // The layout pass makes the table create its cells; without it a row just added could still be
    // missing. The index path is written as section, then row, and the result is null for a row
    // not on screen.
    std::shared_ptr<ZUVDraftCell> row(const std::shared_ptr<ZUVVideoDraftViewController>& box, int64_t index) {
        box->view()->layoutIfNeeded();
        return std::dynamic_pointer_cast<ZUVDraftCell>(box->tableView()->cellForRowAtIndexPath({0, index}));
    }
    static std::string path(const std::string& name) { return videoFolder() + "/" + name; }
};

TEST_F(DraftBoxTest, AnEmptyBoxSaysSo) {
    auto box = openBox();
    ASSERT_TRUE(box->emptyLabel());
    EXPECT_FALSE(box->emptyLabel()->isHidden());
    EXPECT_EQ(box->emptyLabel()->text(), "草稿箱是空的");
    EXPECT_EQ(box->tableView()->numberOfRowsInSection(0), 0);
    EXPECT_EQ(box->bar()->labelTitle()->text(), "草稿箱");
}

// Three drafts are saved in the order a, b, c and must appear as c, b, a. Only the middle one is
// marked as failed, so the two kinds of row can be compared in one table.
TEST_F(DraftBoxTest, RowsShowTheNewestFirstWithTheirMarksAndASwipeDeletesTheDraftAndItsVideo) {
    auto task = ZUVUploadTask::sharedInstance();
    auto a = makeDraft(path("a.mp4"), 75);
    auto b = makeDraft(path("b.mp4"), 5);
    b->failure = true;
    auto c = makeDraft(path("c.mp4"), 3599);
    for (const auto& draft : {a, b, c}) task->saveDraft(draft);

    auto box = openBox();
    EXPECT_TRUE(box->emptyLabel()->isHidden());
    ASSERT_EQ(box->tableView()->numberOfRowsInSection(0), 3);
    auto top = row(box, 0);
    ASSERT_TRUE(top);
    EXPECT_TRUE(top->draftEntity()->isSameDraft(*c));
    // 3599 seconds are 59 * 60 + 59, the longest time below an hour; the 75 seconds of the oldest
    // draft give 01:15.
    EXPECT_EQ(top->durationLabel()->text(), "时长59:59");
    EXPECT_TRUE(row(box, 2)->draftEntity()->isSameDraft(*a));
    EXPECT_EQ(row(box, 2)->durationLabel()->text(), "时长01:15");
    EXPECT_EQ(top->dateLabel()->text(), "2026-12-15 08:30");
    EXPECT_TRUE(top->videoCover()->image());
    // A saved draft shows the arrow; a failed one the mark and the marker.
    EXPECT_FALSE(top->arrowView()->isHidden());
    EXPECT_TRUE(top->failureLabel()->isHidden());
    EXPECT_TRUE(top->rePublishBtn()->isHidden());
    auto failed = row(box, 1);
    EXPECT_TRUE(failed->arrowView()->isHidden());
    EXPECT_FALSE(failed->failureLabel()->isHidden());
    EXPECT_EQ(failed->failureLabel()->text(), "发布失败");
    EXPECT_FALSE(failed->rePublishBtn()->isHidden());

    // Swipe the top row away: draft C and its video go.
    const CGPoint rowCentre = top->convertPointToView(CGPointMake(300, 40), nullptr);
    // Moves 150 points to the left and only 2 down, so the table takes it as a swipe on the row
    // and not as scrolling.
    finger.drag(rowCentre, CGPointMake(rowCentre.x - 150, rowCentre.y + 2), 0.2, 10);
    // The swipe only uncovers the delete button. Nothing is removed until that button is tapped.
    ASSERT_TRUE(box->tableView()->indexPathForDeleteConfirmation());
    finger.tap(top->deleteConfirmationButton());
    EXPECT_EQ(box->tableView()->numberOfRowsInSection(0), 2);
    EXPECT_FALSE(std::filesystem::exists(path("c.mp4")));
    EXPECT_TRUE(std::filesystem::exists(path("b.mp4")));
    auto stored = task->draftsArr();
    ASSERT_EQ(stored.size(), 2u);
    // The task keeps its drafts oldest first, the reverse of the rows, so a row index can't be
    // used directly as an index into this list.
    EXPECT_TRUE(stored[0]->isSameDraft(*a));
    EXPECT_TRUE(stored[1]->isSameDraft(*b));

    // The last ones go too, one of them without its file: the box says it is empty.
    std::filesystem::remove(path("a.mp4"));
    // Row 0 is deleted twice because the remaining draft moves up. The newer one goes first, then
    // the one whose file was removed above; a missing file must not stop its entry from going.
    for (int left = 2; left > 0; --left)
        box->commitEditingStyle(box->tableView(), UITableViewCellEditingStyleDelete, {0, 0});
    EXPECT_TRUE(task->draftsArr().empty());
    EXPECT_FALSE(box->emptyLabel()->isHidden());
}

// Makes a real upload fail first, so the draft gets into the list the way a failed upload puts it
// there and not through saveDraft().
TEST_F(DraftBoxTest, AFailedDraftDeletedFromTheBoxStaysDeletedAfterTheEndOfTheProcess) {
    answer("UploadVideo", StubbedReply::json({{"errcode", -1}, {"errmsg", "上传失败"}}));
    auto task = ZUVUploadTask::sharedInstance();
    ASSERT_TRUE(task->uploadDraft(makeDraft(path("failed.mp4"))));
    runUntilIdle();
    // These asserts fix the starting point: the upload is over, and its draft is in the list with
    // the failure mark.
    ASSERT_FALSE(task->uploading());
    ASSERT_EQ(task->draftsArr().size(), 1u);
    ASSERT_TRUE(task->draftsArr()[0]->failure);

    auto box = openBox();
    box->commitEditingStyle(box->tableView(), UITableViewCellEditingStyleDelete, {0, 0});
    EXPECT_FALSE(std::filesystem::exists(path("failed.mp4")));
    // The end of the process is a moment when state may be written out. If anything still held the
    // failed draft and saved it now, the deleted entry would come back.
    NSNotificationCenter::defaultCenter()->postNotificationName(UIApplicationWillTerminateNotification);

    // A second cache object on the same folder reads what was written to disk, as the next launch
    // would, not what this run holds in memory.
    auto nextLaunch = KeyValueCache::createWithPath(ZUVUserDataStores::folderForName(ZUVUploadTask::kDraftCacheName));
    EXPECT_TRUE(ZUVVideoDraftEntity::draftsFromValue(nextLaunch->objectForKey(ZUVUploadTask::kDraftListKey)).empty());
    EXPECT_TRUE(task->draftsArr().empty());
}

TEST_F(DraftBoxTest, ATapOpensTheFormOnTheDraftAndAnUploadNotificationGoesBackToTheRoot) {
    // An empty list of types will do, since only the draft on the form is checked.
    answer("GetVideoTypes", StubbedReply::json({{"errcode", 0}, {"data", Json::array()}}));
    auto draft = makeDraft(path("a.mp4"));
    ZUVUploadTask::sharedInstance()->saveDraft(draft);
    auto box = openBox();
    // The date label has no action of its own, so the tap counts as a tap on the row and not on
    // its preview button.
    finger.tap(row(box, 0)->dateLabel());
    finishSlide();
    auto form = std::dynamic_pointer_cast<ZUVPublishViewController>(top());
    ASSERT_TRUE(form);
    ASSERT_TRUE(form->draft());
    // Compares by the draft's identity, not by pointer, so it holds even if the box read the draft
    // back from storage as another object.
    EXPECT_TRUE(form->draft()->isSameDraft(*draft));

    // Progress of one half is enough: the way back doesn't wait for the upload to finish. The form
    // and the box both leave, as the root is on top afterwards.
    PostNotification(ZUVUploadTask::kUploadNotification, {{"progress", Value(0.5f)}});
    runUntilIdle();
    EXPECT_EQ(top(), root);
}

TEST_F(DraftBoxTest, ThePlayButtonPreviewsTheVideoOverABlurredScreenAndATapPutsItBack) {
    ZUVUploadTask::sharedInstance()->saveDraft(makeDraft(path("a.mp4")));
    auto box = openBox();
    auto cell = row(box, 0);
    finger.tap(cell->previewButton());
    auto player = box->playerImageView();
    ASSERT_TRUE(player);
    ASSERT_TRUE(box->maskView());
    EXPECT_TRUE(box->maskView()->image());
    // Gives the fade-in time to end before the final alpha and frame are checked.
    advance(0.6);
    EXPECT_DOUBLE_EQ(box->maskView()->alpha(), 1);
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    // The player is a square as wide as the screen, centred vertically. On a 320 by 568 screen it
    // would start at (568 - 320) / 2 = 124, so the tap at y = 80 below lands above it.
    EXPECT_EQ(player->frame(), CGRectMake(0, (screen.height - screen.width) / 2, screen.width, screen.width));

    finger.tap(CGPointMake(20, 80));  // the backdrop above the square
    advance(0.6);
    EXPECT_FALSE(box->playerImageView());
    // The local pointer outlives the box's own, so the view can still be asked whether it left its
    // parent.
    EXPECT_FALSE(player->superview()) << "the player left the screen";
    // The mask itself is kept and only turns transparent.
    EXPECT_DOUBLE_EQ(box->maskView()->alpha(), 0);
}

}  // namespace
