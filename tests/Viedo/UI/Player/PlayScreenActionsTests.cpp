// The actions on the play screen's video: the guards of like, favour and
// follow, sharing, the action panel's items per video and viewer, the
// delete and block flows, and the notice of a download just added (the
// repeat check, the mobile-data question and the cancel of only this
// video's download).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Common/Alert/ZUVAlert.h"
#include "Common/Helpers/NSObject+prama.h"
#include "Common/PopView/ZUVActionSheetView.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "NSNotificationCenter.h"
#include "PlayScreenTest.h"
#include "UI/Player/Foot/ZUVButtonView.h"
#include "UI/PersonalCenter/Controllers/ZUVReportController.h"
#include "UI/Player/Foot/ZUVPlayVideoFootView.h"
#include "UI/Player/Info/ZUVPlayViedoInfoCell.h"
#include "UI/Player/Info/ZUVViedoPersonInfoView.h"
#include "UI/Share/WWWDownloadManager.h"
#include "../Share/SharePanelTaps.h"
#include "UI/Share/ZUVShareView.h"

namespace {

// Signing in with this id makes the viewer the owner of the video that openLoaded delivers; the
// delete test relies on that without setting uid itself.
constexpr int64_t kActionsUploader = 20001;
constexpr int64_t kActionsViewer = 501;

class PlayScreenActionsTest : public PlayScreenTest {
protected:
    // Reads the whole version info, changes one key and stores it again, so the other keys
    // survive. Info that is not a JSON object is replaced by an empty one first, so that the
    // string key can be assigned.
    void setBlockSwitch(bool on) {
        Json info = ZUVDataManager::sharedDataManager()->versionInfo();
        if (!info.is_object()) info = Json::object();
        info["showBlackVidBtn"] = on ? 1 : 0;
        ZUVDataManager::sharedDataManager()->setVersionInfo(info);
    }

    std::vector<std::string> requestPaths() const {
        std::vector<std::string> paths;
        for (const auto& request : stubs->requests()) paths.push_back(request.url.path());
        return paths;
    }
    // Compares the whole path, so a longer path that merely begins with the key does not count;
    // each comparison adds 0 or 1. The count runs over every request the stubs have recorded, so
    // it grows through a test and is not reset between steps.
    std::size_t sentTo(const std::string& key) const {
        std::size_t count = 0;
        for (const auto& path : requestPaths()) count += path == "/qvapi/" + key;
        return count;
    }
};

TEST_F(PlayScreenActionsTest, WithoutNetworkLikeFavourAndFollowRefuseBeforeAnyRequest) {
    auto play = openLoaded();
    signInAccount(kActionsViewer);
    // The network goes away only after the screen has loaded and the account is signed in, so the
    // refusals below come from the actions themselves and not from a screen without a video.
    Reachability::sharedReachability()->setStatus(ReachabilityStatusNotReachable);
    const int64_t likes = play->infoViedo()->likeCount;

    // The like goes through the real button, the other two through direct calls. Each toast is
    // read right after its action, so that one refusal's text cannot pass for another's.
    play->footInputView()->buttonNumberLove()->buttonClick()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(toast(), ZUVPlayController::kLikeNoNetworkText);
    play->clickLoveViedo();
    EXPECT_EQ(toast(), ZUVPlayController::kFavorNoNetworkText);
    play->buttonAddFollowClick(nullptr);
    EXPECT_EQ(toast(), ZUVPlayController::kFollowNoNetworkText);
    // Lets queued work run before counting, so that a request sent with a delay would be caught as
    // well.
    runUntilIdle();
    EXPECT_EQ(play->infoViedo()->likeCount, likes);
    EXPECT_EQ(sentTo("LikeVideo") + sentTo("VideoFavor") + sentTo("FollowUser"), 0u);
}

// Checks that neither action sends its request while signed out, and that the favour flag is not
// flipped ahead of an answer.
TEST_F(PlayScreenActionsTest, SignedOutFavourAndFollowAskForAnAccount) {
    auto play = openLoaded();
    ZUVLoginToken::setLoginState(ZUVLoginStateSignedOut);
    play->clickLoveViedo();
    play->buttonAddFollowClick(nullptr);
    runUntilIdle();
    EXPECT_EQ(sentTo("VideoFavor") + sentTo("FollowUser"), 0u);
    EXPECT_FALSE(play->infoViedo()->favorFlag);
}

TEST_F(PlayScreenActionsTest, TheFollowButtonCarriesItsRowAndFollowsTheUploader) {
    // The follow request needs an accepting reply in place before the tap, because followFlag is
    // expected to turn true once the exchange is done.
    stubs->stub(RequestStubs::pathIs("/qvapi/FollowUser"), StubbedReply::json({{"errcode", 0}, {"data", nullptr}}));
    auto play = openLoaded();
    signInAccount(kActionsViewer);
    auto cell = cellAt<ZUVPlayViedoInfoCell>(play, ZUVPlayController::SectionInfo, 0);
    ASSERT_TRUE(cell);
    auto button = cell->infoPersonView()->buttonFollow();
    // The index path is stored on the button itself, so code that is handed just the button can
    // still find the row it belongs to.
    EXPECT_EQ(NSObject_prama::indexPathParameter(button), NSIndexPath::indexPathForRow(0, 0));
    button->sendActionsForControlEvents(UIControlEventTouchUpInside);
    runUntilIdle();
    EXPECT_EQ(sentTo("FollowUser"), 1u);
    EXPECT_TRUE(play->infoViedo()->followFlag());
}

TEST_F(PlayScreenActionsTest, APaidVideoIsNotSharedAndAShareElsewhereChangesNothing) {
    PlayScreenReply reply;
    // The minus sign is what marks the video as paid for. Sharing is refused even to a viewer who
    // has bought it, and the refusal is a toast in place of the panel.
    reply.price = -5;  // bought
    auto play = openLoaded(reply);
    play->buttonShareClick(nullptr);
    EXPECT_EQ(toast(), ZUVPlayController::kPaidShareText);
    EXPECT_FALSE(shownInWindow<ZUVShareView>());

    // The price is changed on the record the screen already holds, and the next click follows it
    // without a reload.
    play->infoViedo()->price = 0;
    play->buttonShareClick(nullptr);
    ASSERT_TRUE(shownInWindow<ZUVShareView>());
    EXPECT_EQ(shownInWindow<ZUVShareView>()->arrayEvents(), std::vector<ZUVShareType>{ZUVShareTypeCopyLink});

    const int64_t shares = play->infoViedo()->shareCount;
    auto center = NSNotificationCenter::defaultCenter();
    // A share notice counts only when its vid is this video's. The ids vid + 1 and 0 leave the
    // count alone, and the matching one raises it by exactly 1.
    center->postNotificationName("KeyNotification_ShareVideoSuccess", nullptr, {{"vid", Value(Json(reply.vid + 1))}});
    center->postNotificationName("KeyNotification_ShareVideoSuccess", nullptr, {{"vid", Value(Json(0))}});
    EXPECT_EQ(play->infoViedo()->shareCount, shares);
    center->postNotificationName("KeyNotification_ShareVideoSuccess", nullptr, {{"vid", Value(Json(reply.vid))}});
    EXPECT_EQ(play->infoViedo()->shareCount, shares + 1);
}

TEST_F(PlayScreenActionsTest, TheActionPanelsItemsFollowTheVideoAndTheViewer) {
    auto play = openLoaded();
    auto video = play->infoViedo();
    using Types = std::vector<ZUVShareType>;
    // One row of inputs with the items expected, in panel order. Copy link leads; then comes
    // Delete for the owner, by uid or by wemediaId, and Report for anyone else. Download needs
    // both the flag and a play URL, and Block follows last when the switch is on for another's
    // video.
    struct Case {
        const char* name;
        int64_t signedIn;  // 0: signed out
        int64_t uid;
        int64_t wemediaId;
        bool downloadFlag;
        bool playUrl;
        bool blockSwitch;
        Types expected;
    };
    const Case cases[] = {
        {"signed out", 0, kActionsUploader, 0, true, true, false, {ZUVShareTypeCopyLink, ZUVShareTypeReport, ZUVShareTypeDownload}},
        {"signed out, own id stored", 0, kActionsViewer, 0, true, true, false,
         {ZUVShareTypeCopyLink, ZUVShareTypeReport, ZUVShareTypeDownload}},
        {"another's video", kActionsViewer, kActionsUploader, 0, true, true, true,
         {ZUVShareTypeCopyLink, ZUVShareTypeReport, ZUVShareTypeDownload, ZUVShareTypeBlock}},
        {"own video", kActionsViewer, kActionsViewer, 0, true, true, false,
         {ZUVShareTypeCopyLink, ZUVShareTypeDelete, ZUVShareTypeDownload}},
        {"own we-media video", kActionsViewer, kActionsUploader, kActionsViewer, true, true, false,
         {ZUVShareTypeCopyLink, ZUVShareTypeDelete, ZUVShareTypeDownload}},
        {"download not allowed", kActionsViewer, kActionsUploader, 0, false, true, false, {ZUVShareTypeCopyLink, ZUVShareTypeReport}},
        {"no play URL", kActionsViewer, kActionsUploader, 0, true, false, true,
         {ZUVShareTypeCopyLink, ZUVShareTypeReport, ZUVShareTypeBlock}},
    };
    // Kept because the last row empties mp4Url; the real URL goes back on the record after the
    // loop.
    const std::string url = video->mp4Url;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.signedIn) {
            signInAccount(c.signedIn);
        } else {
            // The id 501 stays stored while the state says signed out. With uid 501 the row still
            // expects Report and not Delete, so a matching id alone does not make an owner. The
            // state is set after the token, so the row ends signed out whatever storing a token
            // does to it.
            ZUVLoginToken::setLoginToken("tok", kActionsViewer);
            ZUVLoginToken::setLoginState(ZUVLoginStateSignedOut);
        }
        // All rows share one record and one data manager, so every input is written each time and
        // nothing carries over from the row before.
        video->uid = c.uid;
        video->wemediaId = c.wemediaId;
        video->downloadFlag = c.downloadFlag;
        video->mp4Url = c.playUrl ? url : "";
        setBlockSwitch(c.blockSwitch);
        EXPECT_EQ(play->reportPanelTypes(), c.expected);
    }
    video->mp4Url = url;

    // The bar's button shows them; a priced video's share row is dimmed.
    video->price = -5;
    signInAccount(kActionsViewer);
    video->uid = kActionsUploader;
    setBlockSwitch(false);
    play->reportViedo();
    auto panel = shownInWindow<ZUVShareView>();
    ASSERT_TRUE(panel);
    // Compared with what reportPanelTypes gives at this moment, which ties the panel on screen to
    // the list checked row by row above.
    EXPECT_EQ(panel->arrayEvents(), play->reportPanelTypes());
    EXPECT_TRUE(panel->disEnableShare());
    // The clock passes the opening animation before the finger taps cancel and the closing one
    // after it, so that the next reportViedo starts without a panel on screen.
    advance(ZUVShareView::kAnimationDuration);
    Finger().tap(panel->cancelButton());
    advance(ZUVShareView::kAnimationDuration);
    video->price = 0;
    play->reportViedo();
    // A different object shows that the first panel is gone, so the check below reads the state
    // made for price 0 and not the dimmed one made for -5.
    EXPECT_NE(shownInWindow<ZUVShareView>(), panel);
    EXPECT_FALSE(shownInWindow<ZUVShareView>()->disEnableShare());
}

TEST_F(PlayScreenActionsTest, ReportOpensTheReportPageForTheVideo) {
    auto play = openLoaded();
    play->reportViedo();
    ASSERT_TRUE(SharePanelTaps::tapItem(ZUVShareTypeReport));
    // Gives the change of screen time to finish before the top controller is read.
    advance(0.5);
    auto report = top<ZUVReportController>();
    ASSERT_TRUE(report);
    EXPECT_EQ(report->vidReport(), play->infoViedo()->vid);
}

TEST_F(PlayScreenActionsTest, TheOwnerDeletesAfterTheSheetAndTheScreenGoes) {
    auto play = openLoaded();
    signInAccount(kActionsUploader);
    int64_t deleted = 0;
    // Stays 0 until a deletion succeeds, which is how the refused attempt below is told from the
    // accepted one.
    play->DeleteVideoCompletion = [&](int64_t vid) { deleted = vid; };

    // A refusal keeps the screen.
    stubs->stub(RequestStubs::pathIs("/qvapi/DeleteViedo"), StubbedReply::json({{"errcode", -3}, {"data", nullptr}}));
    // The first attempt goes the user's whole way, from the panel's item to the sheet; the later
    // ones call deleteVideo, which opens the same sheet directly.
    play->reportViedo();
    ASSERT_TRUE(SharePanelTaps::tapItem(ZUVShareTypeDelete));
    auto sheet = shownInWindow<ZUVActionSheetView>();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(sheet->labelTitle());
    EXPECT_EQ(sheet->labelTitle()->text(), ZUVPlayController::kDeleteSheetTitle);
    ASSERT_TRUE(tapTitled(sheet, "删 除"));
    advance(0.5);
    EXPECT_EQ(toast(), ZUVPlayController::kDeleteFailedText);
    EXPECT_EQ(top<ZUVPlayController>(), play);
    EXPECT_EQ(deleted, 0);

    // "取 消" sends nothing.
    play->deleteVideo();
    ASSERT_TRUE(tapTitled(shownInWindow<ZUVActionSheetView>(), "取 消"));
    advance(0.5);
    // Still the one request of the refused attempt; the cancelled sheet added none.
    EXPECT_EQ(sentTo("DeleteViedo"), 1u);

    // From here the same path answers with success in place of the -3 above.
    stubs->stub(RequestStubs::pathIs("/qvapi/DeleteViedo"), StubbedReply::json({{"errcode", 0}, {"data", nullptr}}));
    play->deleteVideo();
    ASSERT_TRUE(tapTitled(shownInWindow<ZUVActionSheetView>(), "删 除"));
    advance(0.5);
    auto bodies = bodiesSentTo("DeleteViedo");
    // One body from the refusal and one from the success, so back() is the request just confirmed.
    ASSERT_EQ(bodies.size(), 2u);
    // The ids travel as an array even when a single video is deleted.
    EXPECT_EQ(bodies.back()["vids"], Json::array({play->infoViedo()->vid}));
    EXPECT_EQ(bodies.back()["token"], "tok-20001");
    EXPECT_EQ(toast(), ZUVPlayController::kDeleteSuccessText);
    EXPECT_EQ(deleted, play->infoViedo()->vid);
    // Besides telling the completion, a successful deletion is noted in the data manager under the
    // same id.
    EXPECT_TRUE(ZUVDataManager::sharedDataManager()->checkDeleteVid(deleted, false));
    EXPECT_NE(top<ZUVPlayController>(), play);
}

TEST_F(PlayScreenActionsTest, BlockingAsksThenTellsTheOpeningListAndLeaves) {
    auto list = UIViewController::create();
    auto play = openLoaded();
    // The source set here is expected back as the object of the notice, which lets a list
    // recognise that the notice concerns it.
    play->setSource(list);
    // Without the switch the panel has no Block item, and the tap below would find nothing.
    setBlockSwitch(true);
    NSObjectPtr told;
    int tellings = 0;
    // Keeps the object and counts the calls, so a notice sent on cancel, or sent twice on a block,
    // would show as well as one with the wrong object.
    NSNotificationCenter::defaultCenter()->addObserver(this, ZUVPlayController::kAddToBlackListNotification,
                                                       [&](const std::shared_ptr<NSNotification>& note) {
                                                           told = note->object();
                                                           ++tellings;
                                                       });
    play->reportViedo();
    ASSERT_TRUE(SharePanelTaps::tapItem(ZUVShareTypeBlock));
    auto alert = shownInWindow<ZUVAlert>();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), ZUVShareView::kBlockMessage);
    advance(0.5);
    ASSERT_TRUE(tapTitled(alert, "取消"));
    advance(0.5);
    // Cancelling must leave both traces empty: no notice to the list and no entry in the black
    // list.
    EXPECT_EQ(tellings, 0);
    EXPECT_FALSE(ZUVDataManager::sharedDataManager()->isVideoInBlackList(play->infoViedo()->vid));

    // The first choice closed the panel, so the second round opens it again before the alert is
    // accepted.
    play->reportViedo();
    ASSERT_TRUE(SharePanelTaps::tapItem(ZUVShareTypeBlock));
    advance(0.5);
    ASSERT_TRUE(tapTitled(shownInWindow<ZUVAlert>(), "屏蔽"));
    advance(0.5);
    EXPECT_TRUE(ZUVDataManager::sharedDataManager()->isVideoInBlackList(play->infoViedo()->vid));
    EXPECT_EQ(tellings, 1);
    EXPECT_EQ(told, list);
    EXPECT_NE(top<ZUVPlayController>(), play);
}

// Adds downloads that start but do not finish while a test runs. The tests start them through
// startDownloadOf, which repeats the steps of the share actions, and read the manager's list of
// tasks back through taskIds.
class PlayScreenDownloadTest : public PlayScreenActionsTest {
protected:
    void SetUp() override {
        PlayScreenActionsTest::SetUp();
        // The videos' files answer long after these tests end, so their
        // downloads keep running.
        StubbedReply slow = StubbedReply::bytes("", "video/mp4");
        slow.delay = 3600;
        stubs->stub(RequestStubs::urlStartsWith("http://127.0.0.1:9/media/"), slow);
        stubs->stub(RequestStubs::pathIs("/qvapi/Statistics"), StubbedReply::json({{"errcode", 0}}));
    }

    // What the share actions do on a download: tell, then add the task.
    void startDownloadOf(int64_t vid) {
        // The order matters. The screen checks for a repeat when the notice arrives, so the notice
        // has to come before the task exists; the other way round, each new download would find
        // itself in the list and be refused.
        NSNotificationCenter::defaultCenter()->postNotificationName(ZUVShareView::kDidStartDownloadNotification);
        WWWDownloadManager::sharedManager()->startDownload("http://127.0.0.1:9/media/" + std::to_string(vid) + ".mp4",
                                                           std::to_string(vid), {{"vid", vid}});
        runUntilIdle();
    }
    static std::vector<std::string> taskIds() {
        std::vector<std::string> ids;
        for (const auto& task : WWWDownloadManager::sharedManager()->allTasks()) ids.push_back(task->identifier);
        return ids;
    }
};

TEST_F(PlayScreenDownloadTest, OnWiFiTheHudAndTheBottomNoticeShowAndGo) {
    auto play = openLoaded();
    signInAccount(kActionsViewer);
    startDownloadOf(play->infoViedo()->vid);
    auto notice = play->downloadNoticeView();
    ASSERT_TRUE(notice);
    const double bottom = play->view()->bounds().size.height;
    // The extra 0.05 s takes the clock past the end of the slide, so the frame read next is the
    // resting place and not a point on the way.
    advance(ZUVPlayController::kDownloadNoticeSlide + 0.05);
    EXPECT_DOUBLE_EQ(notice->frame().origin.y, bottom - ZUVPlayController::kDownloadNoticeHeight);
    EXPECT_DOUBLE_EQ(notice->frame().size.width, 375);
    // Slide + 0.05 has already gone by, so this brings the total to stay + 0.05. The next step
    // adds another slide + 0.05, and by then the notice must have left the view and the
    // controller.
    advance(ZUVPlayController::kDownloadNoticeStay - ZUVPlayController::kDownloadNoticeSlide);
    advance(ZUVPlayController::kDownloadNoticeSlide + 0.05);
    EXPECT_FALSE(notice->superview());
    EXPECT_FALSE(play->downloadNoticeView());
    // The notice goes, but the download it announced stays in the list.
    EXPECT_EQ(taskIds(), std::vector<std::string>{std::to_string(play->infoViedo()->vid)});
}

TEST_F(PlayScreenDownloadTest, SignedOutNothingAndARepeatIsRefused) {
    auto play = openLoaded();
    ZUVLoginToken::setLoginState(ZUVLoginStateSignedOut);
    // The signed-out screen shows nothing, yet the helper still adds the task. That task is what
    // makes the next notice a repeat.
    startDownloadOf(play->infoViedo()->vid);
    EXPECT_FALSE(play->downloadNoticeView());

    signInAccount(kActionsViewer);
    // Only the notice is posted this time, and the toast is read at once, without running the
    // queue: the repeat check answers while the notice is being delivered.
    NSNotificationCenter::defaultCenter()->postNotificationName(ZUVShareView::kDidStartDownloadNotification);
    EXPECT_EQ(toast(), ZUVPlayController::kRepeatDownloadText);
    EXPECT_FALSE(play->downloadNoticeView());
}

TEST_F(PlayScreenDownloadTest, OnMobileDataCancelDropsOnlyThisVideosDownload) {
    auto play = openLoaded();
    signInAccount(kActionsViewer);
    const int64_t vid = play->infoViedo()->vid;
    // On mobile data (a fall from Wi-Fi pauses what runs), two of the
    // user's downloads run, a third waits.
    Reachability::sharedReachability()->setStatus(ReachabilityStatusViaWWAN);
    // The generation goes into the alert's title, which reads "3G流量提醒" below.
    Reachability::sharedReachability()->setCellularGeneration(ReachabilityCellular3G);
    for (int64_t other : {4001, 4002, 4003})
        WWWDownloadManager::sharedManager()->startDownload("http://127.0.0.1:9/media/" + std::to_string(other) + ".mp4",
                                                           std::to_string(other), {});
    // With 4001 and 4002 running and 4003 waiting, this video's download is the fourth, so a
    // cancel that hit the wrong task or more than one would change the list checked below.
    startDownloadOf(vid);
    auto alert = shownInWindow<ZUVAlert>();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->titleDesc(), "3G流量提醒");
    EXPECT_EQ(alert->message(), ZUVPlayController::kDownloadMobileDataText);
    // On mobile data the question takes the place of the bottom notice, which does not appear
    // after "继续" either.
    EXPECT_FALSE(play->downloadNoticeView());
    advance(0.5);
    ASSERT_TRUE(tapTitled(alert, "取消"));
    advance(0.5);

    auto manager = WWWDownloadManager::sharedManager();
    // The extra parentheses keep the commas inside the braces from being taken as separators of
    // the macro's arguments.
    EXPECT_EQ(taskIds(), (std::vector<std::string>{"4001", "4002", "4003"}));
    // The states are checked as well as the list: cancelling must neither pause the two running
    // downloads nor move the waiting one forward.
    EXPECT_EQ(manager->getStateWithIdentifier("4001"), WWWDownloadStateDownloading);
    EXPECT_EQ(manager->getStateWithIdentifier("4002"), WWWDownloadStateDownloading);
    EXPECT_EQ(manager->getStateWithIdentifier("4003"), WWWDownloadStateQueued);
    // None is the state of an identifier without a task, so the cancelled download is removed and
    // not just paused.
    EXPECT_EQ(manager->getStateWithIdentifier(std::to_string(vid)), WWWDownloadStateNone);
    EXPECT_EQ(top<ZUVPlayController>(), play);

    // "继续" keeps it, with the HUD only.
    manager->deleteTask(manager->allTasks().front());
    // Deleting the first task, 4001, has freed a running place, so this download can be expected
    // to run at once and not to wait in the queue.
    startDownloadOf(vid);
    advance(0.5);
    ASSERT_TRUE(tapTitled(shownInWindow<ZUVAlert>(), "继续"));
    advance(0.5);
    EXPECT_EQ(manager->getStateWithIdentifier(std::to_string(vid)), WWWDownloadStateDownloading);
    EXPECT_FALSE(play->downloadNoticeView());
}

}  // namespace
