// The app's upload task against the local server: publishing a draft by
// the direct route and by the cloud storage route, refusals, retries that
// go on from the stage that failed, an upload cut off by the end of the
// process, and the task's own rules.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "../../Viedo/UI/Upload/DraftTestSupport.h"
#include "ApplicationState.h"
#include "ChildTest.h"
#include "DataCenter/FileService/ZUVTmpVideoFiles.h"
#include "DataCenter/FileService/ZUVUserDataStores.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "KeyValueCache.h"
#include "NSNotificationCenter.h"
#include "NSUserDefaults.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "PublishingTest.h"
#include "Reachability.h"
#include "SingletonRegistry.h"
#include "SocialPlatform.h"
#include "UI/Share/ZUVShareView.h"
#include "UI/Upload/ZUVUploadTask.h"

namespace {

// Drives the app's shared upload task against a local publishing server and watches it from
// outside: through its notifications, the draft list on disk, and the API calls the server
// received. A Posted is one notification as recorded by the fixture. Tests sign in, hand a draft
// to the task, wait for the attempt to end and then compare these three records. Failures are
// provoked at a chosen stage, and reupload() must go on from there. The last group kills a child
// process in mid-upload and resumes its draft in the parent.
struct Posted {
    std::string name;
    Json userInfo;
};

// Records the task's four notifications in the order they come and offers readers for the other
// traces an upload leaves. The server and account come from PublishingTest.
class UploadTaskTest : public PublishingTest {
protected:
    void SetUp() override {
        PublishingTest::SetUp();
        for (const char* name : {ZUVUploadTask::kBeginNotification, ZUVUploadTask::kFinishToBackNotification,
                                 ZUVUploadTask::kUploadNotification, ZUVUploadTask::kTouchLimitNotification}) {
            // The fixture itself is the observer's identity for all four names, which lets one
            // removeObserver(this) undo them.
            NSNotificationCenter::defaultCenter()->addObserver(
                this, name, [this, name](const std::shared_ptr<NSNotification>& notification) {
                    Json info = Json::object();
                    for (const auto& [key, value] : notification->userInfo()) info[key] = value.toJson();
                    posted.push_back({name, info});
                });
        }
    }
    void TearDown() override {
        // Done first, because the handlers write into this object and must not be called once it
        // is being taken down.
        NSNotificationCenter::defaultCenter()->removeObserver(this);
        PublishingTest::TearDown();
    }

    // Looked up on each call and not kept, as launchAgain replaces the singletons and a stored
    // pointer would still be the task from before.
    std::shared_ptr<ZUVUploadTask> task() { return ZUVUploadTask::sharedInstance(); }

    // A draft of a copy of the sample clip in Documents/video (a success
    // deletes the draft's video file).
    std::shared_ptr<ZUVVideoDraftEntity> draft(const std::string& name = "take.mp4") {
        std::ifstream sample(sampleVideo(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(sample)), std::istreambuf_iterator<char>());
        // The draft gets a copy of the bytes and never the sample's own path, since a successful
        // upload removes its video file and later tests need the sample.
        auto made = DraftTestSupport::makeDraft(DraftTestSupport::videoFolder() + "/" + name, 2, bytes);
        made->parameterDic["vtid"] = kCategory;
        return made;
    }

    // Runs until the task's attempt has ended (the server probes a stored
    // video before it answers, so this waits for the reply within bounds).
    void waitForOutcome(const std::shared_ptr<ZUVUploadTask>& uploader) {
        // Gives up after 60 seconds; the assertion below then reports the upload as still open.
        // The idle run after it lets work queued by the end of the attempt finish.
        runUntil([&] { return !uploader->uploading(); }, 60);
        runUntilIdle();
        ASSERT_FALSE(uploader->uploading());
    }

    std::vector<std::string> names() const {
        std::vector<std::string> list;
        // Progress reports share the name of the outcome's notification, so they get a suffix to
        // be told apart. How many arrive depends on the transfer, which is why tests check the
        // ends of this list and not its full length.
        for (const auto& note : posted)
            if (list.empty() || list.back() != note.name || note.name != ZUVUploadTask::kUploadNotification ||
                !note.userInfo.contains("progress"))
                list.push_back(note.name + (note.userInfo.contains("progress") ? " progress" : ""));
        return list;
    }
    // Searches from the newest note backwards, so after a retry it gives the retry's result.
    // Without an outcome it returns an empty Posted, which matches none of the expected values.
    // The reference points into posted and is no longer good once that is cleared or grows.
    const Posted& outcome() const {
        for (auto note = posted.rbegin(); note != posted.rend(); ++note)
            if (note->name == ZUVUploadTask::kUploadNotification && note->userInfo.contains("success")) return *note;
        static const Posted none;
        return none;
    }
    std::vector<std::string> apiPaths() const {
        std::vector<std::string> paths;
        // The server's record runs from its start, so after a retry the list also holds the calls
        // of the first attempt. Sign-in calls are filtered out by the path.
        for (const auto& call : server->apiCalls())
            if (call.path.find("Upload") != std::string::npos) paths.push_back(call.path);
        return paths;
    }
    // Opens the cache by its path and decodes the list again, so tests see what was really stored
    // and not the draft object the task is working on.
    static std::vector<std::shared_ptr<ZUVVideoDraftEntity>> storedDrafts() {
        auto cache = KeyValueCache::createWithPath(ZUVUserDataStores::folderForName(ZUVUploadTask::kDraftCacheName));
        return ZUVVideoDraftEntity::draftsFromValue(cache->objectForKey(ZUVUploadTask::kDraftListKey));
    }
    // Starts another server, so it must come before the sign-in; an account made earlier would
    // belong to the server it replaces.
    void useCloudRoute(int64_t limit = 5) {
        startPublishingServer(limit, true, true);
        ZUVDataManager::sharedDataManager()->setCosUpload(true);
    }
    // Signs in with a phone number because the account has to be an existing we-media one. The
    // client side is then set by hand: token, login state, and a profile whose wemediaFlag is 1.
    void signInWeMedia() {
        auto login = callKey("LoginByPhone", {{"phone", kWeMediaPhone}, {"pwd", Digest::md5Hex(kDevPassword)}});
        ASSERT_TRUE(login.result->success) << login.result->errmsg;
        const Json data = login.result->dataOriginal();
        ZUVLoginToken::setLoginToken(data.value("token", ""), data.value("uid", int64_t{0}));
        ZUVLoginToken::setLoginState(ZUVLoginStateSignedIn);
        auto me = ZUVPersonInfo::create();
        me->uid = data.value("uid", int64_t{0});
        me->wemediaFlag = 1;
        ZUVPersonInfo::setMyself(me);
    }

    std::vector<Posted> posted;
};

TEST_F(UploadTaskTest, TheDirectRoutePublishesTellsTheObserversInOrderAndSharesOneAfterAnother) {
    signInNewAccount();
    SocialPlatform::shared()->setWXAppInstalled(true);
    SocialPlatform::shared()->setQQInstalled(true);
    auto made = draft();
    made->choicesArr = {ZUVShareTypeWeChat, ZUVShareTypeQQ, ZUVShareTypeWeibo};
    // Kept now because the test later checks that the file at this path has been deleted.
    const std::string videoFile = made->videoAppUrl()->path();
    ASSERT_TRUE(task()->uploadDraft(made));
    // Nothing has run the loop since uploadDraft returned, so the task is still at its first stage
    // and the stored draft below was written before any request went out.
    EXPECT_EQ(task()->state(), ZUVUploadStatePreparing);
    EXPECT_EQ(storedDrafts().size(), 1u) << "written into the list before anything is sent";
    EXPECT_FALSE(task()->uploadDraft(draft("second.mp4"))) << "a second upload is refused while one is open";
    waitForOutcome(task());

    const auto sequence = names();
    // The index size() - 2 below is unsigned, so a short list has to stop the test here.
    ASSERT_GE(sequence.size(), 4u);
    EXPECT_EQ(sequence[0], ZUVUploadTask::kBeginNotification);
    EXPECT_EQ(sequence[1], ZUVUploadTask::kFinishToBackNotification);
    EXPECT_NE(std::find(sequence.begin(), sequence.end(), std::string(ZUVUploadTask::kUploadNotification) + " progress"),
              sequence.end());
    EXPECT_EQ(sequence[sequence.size() - 2], ZUVUploadTask::kUploadNotification);
    // The finish-to-back notification comes twice: right after the beginning, and once more after
    // the outcome, then with the same success flag.
    EXPECT_EQ(sequence.back(), ZUVUploadTask::kFinishToBackNotification);
    EXPECT_EQ(outcome().userInfo, (Json{{"success", true}}));
    EXPECT_EQ(posted.back().userInfo, (Json{{"success", true}}));

    ASSERT_TRUE(task()->videoInfo());
    EXPECT_GE(task()->videoInfo()->vid, VideoPublishing::kFirstVid);
    EXPECT_FALSE(task()->videoInfo()->mp4Url.empty());
    EXPECT_EQ(task()->videoInfo()->des, "第一次上传");
    EXPECT_EQ(task()->videoInfo()->timelen, 2);
    EXPECT_EQ(task()->state(), ZUVUploadStateIdle);
    // A success clears up after itself: the saved file list, the stored draft and the video file
    // are gone.
    EXPECT_TRUE(NSUserDefaults::standardUserDefaults()->objectForKey(ZUVUploadTask::kFilesDefaultsKey).is_null());
    EXPECT_TRUE(storedDrafts().empty());
    EXPECT_FALSE(std::filesystem::exists(videoFile));
    // Each share follows the end of the one before (the cover comes from
    // the server first).
    auto sharedPlatforms = [] {
        std::vector<int64_t> platforms;
        for (const auto& share : SocialPlatform::shared()->shares()) platforms.push_back(share.platform);
        return platforms;
    };
    // The upload is already over when the shares run, so they need a wait of their own. The order
    // must be that of choicesArr.
    runUntil([&] { return sharedPlatforms().size() >= 3; });
    EXPECT_EQ(sharedPlatforms(), (std::vector<int64_t>{SocialSharePlatformWechatSession, SocialSharePlatformQQFriend,
                                               SocialSharePlatformSinaWeibo}));
}

TEST_F(UploadTaskTest, TheCloudRoutePreparesPutsBothFilesAndReportsOnce) {
    useCloudRoute();
    signInNewAccount();
    ASSERT_TRUE(task()->uploadDraft(draft()));
    waitForOutcome(task());
    EXPECT_EQ(outcome().userInfo, (Json{{"success", true}}));
    // One prepare and one report are the only upload calls to the API; the two puts in between go
    // to the storage and add no entry.
    EXPECT_EQ(apiPaths(), (std::vector<std::string>{"/qvapi/CosUploadVideoPrepare", "/qvapi/UploadVideoFinish"}));
    ASSERT_TRUE(task()->videoInfo());
    EXPECT_GE(task()->videoInfo()->vid, VideoPublishing::kFirstVid);
    EXPECT_DOUBLE_EQ(task()->progress(), 1.0);
    EXPECT_TRUE(storedDrafts().empty());
    const auto sequence = names();
    EXPECT_EQ(sequence.front(), ZUVUploadTask::kBeginNotification);
    EXPECT_EQ(sequence.back(), ZUVUploadTask::kFinishToBackNotification);
}

TEST_F(UploadTaskTest, TheDailyLimitIsToldFirstOnEitherRouteAndKeepsTheDraftAsFailed) {
    // The first argument is the number of uploads allowed, here one, which the upload of first.mp4
    // uses up before the loop starts.
    startPublishingServer(1, false, true);
    signInNewAccount();
    ASSERT_TRUE(task()->uploadDraft(draft("first.mp4")));
    waitForOutcome(task());
    ASSERT_EQ(outcome().userInfo, (Json{{"success", true}}));
    for (bool cloud : {false, true}) {
        SCOPED_TRACE(cloud ? "cloud" : "direct");
        // Without this, outcome() and names() could still answer with notes from the round before.
        posted.clear();
        ZUVDataManager::sharedDataManager()->setCosUpload(cloud);
        auto made = draft(cloud ? "cloud.mp4" : "direct.mp4");
        ASSERT_TRUE(task()->uploadDraft(made));
        waitForOutcome(task());
        const auto sequence = names();
        ASSERT_GE(sequence.size(), 3u);
        // The attempt ends with three notes in this order: limit reached, outcome, finish-to-back.
        // An observer thus knows the reason before it hears of the failure.
        EXPECT_EQ(sequence[sequence.size() - 3], ZUVUploadTask::kTouchLimitNotification);
        EXPECT_EQ(outcome().userInfo, (Json{{"success", false}, {"errorCode", -42}}));
        EXPECT_EQ(task()->state(), ZUVUploadStateFailed);
        auto drafts = storedDrafts();
        // The draft that failed on the direct route stays in the list during the cloud round, so
        // the last entry is examined and the count left open.
        ASSERT_FALSE(drafts.empty());
        EXPECT_TRUE(drafts.back()->isSameDraft(*made));
        EXPECT_TRUE(drafts.back()->failure);
        // On the cloud route the limit is met at the prepare, and that stage is remembered. The
        // direct route has no stages to resume from, so its type stays None.
        EXPECT_EQ(drafts.back()->failedType, cloud ? ZUVUploadFailedTypePrepare : ZUVUploadFailedTypeNone);
    }
}

TEST_F(UploadTaskTest, AFailedCoverPutIsRetriedAloneWithTheKeptGrantAndOneReport) {
    useCloudRoute();
    signInNewAccount();
    auto made = draft();
    const std::string coverPath = made->filesArr[1]->fileUrl->path();
    const auto coverData = NSFileManager::contentsAtPath(coverPath);
    ASSERT_TRUE(coverData);
    const std::string coverBytes(coverData->begin(), coverData->end());
    // With its file gone the cover cannot be put, while the video can. The bytes were read
    // beforehand so that the same cover can be restored for the retry.
    std::filesystem::remove(coverPath);
    ASSERT_TRUE(task()->uploadDraft(made));
    waitForOutcome(task());
    EXPECT_EQ(outcome().userInfo, (Json{{"success", false}, {"errorCode", 0}}));
    EXPECT_EQ(made->failedType, ZUVUploadFailedTypeImage);
    // The video's address is kept and the cover's is still empty; this pair tells a retry which of
    // the two files is left to send.
    EXPECT_FALSE(made->oriVideoUrl.empty());
    EXPECT_TRUE(made->oriImgUrl.empty());
    EXPECT_EQ(apiPaths(), (std::vector<std::string>{"/qvapi/CosUploadVideoPrepare"})) << "no report";
    auto stored = storedDrafts();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]->failedType, ZUVUploadFailedTypeImage);
    // The stored upload info is the grant from the prepare. It has to reach the disk with the
    // draft, since a retry without it would have to prepare again.
    EXPECT_FALSE(stored[0]->failedUploadInfo.is_null());
    EXPECT_TRUE(stored[0]->failure);

    ASSERT_TRUE(NSFileManager::writeAtomically(coverPath, coverBytes));
    ASSERT_TRUE(task()->reupload());
    waitForOutcome(task());
    EXPECT_EQ(outcome().userInfo, (Json{{"success", true}}));
    EXPECT_EQ(apiPaths(), (std::vector<std::string>{"/qvapi/CosUploadVideoPrepare", "/qvapi/UploadVideoFinish"}))
        << "no second prepare, one report";
    // The set holds the sizes put in the latest attempt. Had the video gone out again, its size
    // would be there as well.
    EXPECT_EQ(made->cosSizeSets, (std::set<int64_t>{static_cast<int64_t>(coverBytes.size())}))
        << "only the cover was put again";
    EXPECT_FALSE(task()->reupload()) << "nothing failed is left";
}

TEST_F(UploadTaskTest, ARefusedReportIsRetriedAloneWithTheSameAddresses) {
    useCloudRoute();
    signInNewAccount();
    auto made = draft();
    made->parameterDic["vtid"] = 999;  // no such category: the report is refused
    ASSERT_TRUE(task()->uploadDraft(made));
    waitForOutcome(task());
    EXPECT_EQ(outcome().userInfo, (Json{{"success", false}, {"errorCode", -2}}));
    // Both files are in the storage at this point and only the report was refused, so the retry
    // needs neither a prepare nor a put.
    EXPECT_EQ(made->failedType, ZUVUploadFailedTypeCallback);
    const std::string videoUrl = made->oriVideoUrl;
    const std::string coverUrl = made->oriImgUrl;
    ASSERT_FALSE(videoUrl.empty());

    // The task works on this same draft object, so the corrected category reaches the retry
    // without handing the draft over again.
    made->parameterDic["vtid"] = kCategory;
    ASSERT_TRUE(task()->reupload());
    waitForOutcome(task());
    EXPECT_EQ(outcome().userInfo, (Json{{"success", true}}));
    // The second of the two reports is the retry; the single prepare shows that the first grant
    // was used throughout.
    EXPECT_EQ(apiPaths(), (std::vector<std::string>{"/qvapi/CosUploadVideoPrepare", "/qvapi/UploadVideoFinish",
                                                    "/qvapi/UploadVideoFinish"}));
    EXPECT_EQ(made->oriVideoUrl, videoUrl);
    EXPECT_EQ(made->oriImgUrl, coverUrl);
}

TEST_F(UploadTaskTest, TheEndOfTheProcessDuringAnUploadKeepsTheDraftAsFailed) {
    signInNewAccount();
    auto made = draft();
    ASSERT_TRUE(task()->uploadDraft(made));
    // Posted before the loop has run, so the upload is certainly still open. The checks that
    // follow need no wait, as the task saves its state within the notification.
    NSNotificationCenter::defaultCenter()->postNotificationName(UIApplicationWillTerminateNotification);
    EXPECT_EQ(NSUserDefaults::standardUserDefaults()->integerForKey(ZUVUploadTask::kStateDefaultsKey),
              ZUVUploadStateFailed);
    // No errorCode comes with this failure, unlike one that ends an attempt through a reply.
    EXPECT_EQ(posted.back().userInfo, (Json{{"success", false}}));
    auto drafts = storedDrafts();
    ASSERT_EQ(drafts.size(), 1u);
    EXPECT_TRUE(drafts[0]->failure);
    // The request is still under way after the notification; it is allowed to end before the
    // fixture is taken down.
    waitForOutcome(task());
}

// The installation, server and account that the killed child below uses.
constexpr const char* kChildHomeVariable = "QUAVEL_KILLED_UPLOAD_HOME";
// The names are shared by both sides: the parent sets these variables for the child, and the child
// reads them back with getenv.
constexpr const char* kChildServerVariable = "QUAVEL_KILLED_UPLOAD_SERVER";
constexpr const char* kChildTokenVariable = "QUAVEL_KILLED_UPLOAD_TOKEN";
constexpr const char* kChildAccountVariable = "QUAVEL_KILLED_UPLOAD_ACCOUNT";

// Serves both processes: the child that is killed and the parent that resumes its draft. Both go
// through launchAgain to stand in the same installation with the same account.
class KilledUploadTest : public UploadTaskTest {
protected:
    // What the fixture set up and the app sets at launch, on the
    // singletons of a fresh start in the same installation.
    void launchAgain(const std::string& serverBase, const std::string& token, int64_t account) {
        // Comes first because settings, login and upload state live in singletons; whatever was
        // set before the reset would be lost. The new ones then read what is on disk.
        SingletonRegistry::reset();
        setSetting(SettingsKey::requestSignSalt, kSalt);
        setSetting(SettingsKey::developmentPhotoLibrary, false);
        setSetting(SettingsKey::apiBaseProduction, serverBase + "/qvapi");
        setSetting(SettingsKey::apiBaseTest, serverBase + "/qvapi");
        // The storage is a path on the same server as the API, so a child process can reach both
        // through the one address it is given.
        setSetting(SettingsKey::cloudStorageEndpoint, serverBase + "/cos");
        NSBundle::mainBundle()->setInfoValue("CFBundleShortVersionString", kVersion);
        registerViedoClasses();
        registerResultTransforms();
        Reachability::sharedReachability()->setStatus(ReachabilityStatusViaWiFi);
        ZUVDataManager::sharedDataManager()->setCosUpload(true);
        ZUVLoginToken::setLoginToken(token, account);
        ZUVLoginToken::setLoginState(ZUVLoginStateSignedIn);
        auto myself = ZUVPersonInfo::create();
        myself->uid = account;
        ZUVPersonInfo::setMyself(myself);
    }
};

// Run only by the test below, in a process of its own: starts the upload in
// the given installation and ends itself with SIGKILL (no will-terminate,
// nothing flushed) at the first progress of its puts.
TEST_F(KilledUploadTest, DISABLED_ChildUploadsUntilItsPutsBegin) {
    const char* home = std::getenv(kChildHomeVariable);
    // Without the variable there is no parent to work for, so a run that includes disabled tests
    // skips this one and kills nothing.
    if (!home) GTEST_SKIP() << "run by AnUploadKilledDuringItsPutsResumesThereAtTheNextLaunch";
    // The child's own fixture started a server too; it is dropped because the upload must go to
    // the parent's, whose records the parent checks.
    server.reset();
    std::error_code ignored;
    // SIGKILL leaves no chance for a TearDown, so the child's own sandbox is removed now, before
    // the home is switched to the parent's installation.
    std::filesystem::remove_all(sandboxHome(), ignored);
    Sandbox::setHome(home);
    launchAgain(std::getenv(kChildServerVariable), std::getenv(kChildTokenVariable),
                std::atoll(std::getenv(kChildAccountVariable)));
    NSNotificationCenter::defaultCenter()->addObserver(
        this, ZUVUploadTask::kUploadNotification, [](const std::shared_ptr<NSNotification>& notification) {
            if (notification->userInfo().count("progress")) raise(SIGKILL);
        });
    ASSERT_TRUE(task()->uploadDraft(draft()));
    waitForOutcome(task());
    // Reached only if no progress was ever reported; the child then ends normally and the parent's
    // check of its status fails as well.
    ADD_FAILURE() << "the upload ended without any progress of its puts";
}

TEST_F(KilledUploadTest, AnUploadKilledDuringItsPutsResumesThereAtTheNextLaunch) {
    useCloudRoute();
    const int64_t account = signInNewAccount();
    const std::string token = ZUVLoginToken::getToken().value_or("");
    const std::string serverBase = server->webSiteBase();
    // The server lives in this process and goes on answering while the child runs, so its record
    // of calls outlasts the kill.
    const int status = ChildTest::run("KilledUploadTest.DISABLED_ChildUploadsUntilItsPutsBegin",
                                      {std::string(kChildHomeVariable) + "=" + Sandbox::home(),
                                       std::string(kChildServerVariable) + "=" + serverBase,
                                       std::string(kChildTokenVariable) + "=" + token,
                                       std::string(kChildAccountVariable) + "=" + std::to_string(account)});
    // WTERMSIG means something only when WIFSIGNALED is true, hence the order. A child that merely
    // failed or skipped ends with an exit code and is caught here.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    EXPECT_EQ(apiPaths(), (std::vector<std::string>{"/qvapi/CosUploadVideoPrepare"})) << "cut before the report";

    launchAgain(serverBase, token, account);
    // The child had no time to note a failure, so this comes from the new task reading an upload
    // that was left open at launch as a failed one.
    EXPECT_EQ(task()->state(), ZUVUploadStateFailed);
    auto drafts = storedDrafts();
    ASSERT_EQ(drafts.size(), 1u);
    EXPECT_TRUE(drafts[0]->failure);
    EXPECT_EQ(drafts[0]->failedType, ZUVUploadFailedTypeVideo) << "the stage that was running";
    EXPECT_FALSE(drafts[0]->failedUploadInfo.is_null()) << "the prepare's grant was kept";

    ASSERT_TRUE(task()->reupload());
    waitForOutcome(task());
    auto paths = apiPaths();
    // Two endings are right, depending on how far the child's puts had got when it died. If the
    // storage had nothing yet, the retry finishes the job and this block is passed over.
    if (!task()->videoInfo()) {
        // The storage had kept a put before the child died, its address never
        // written down: that name is taken, so the next retry asks for new ones.
        EXPECT_EQ(paths, (std::vector<std::string>{"/qvapi/CosUploadVideoPrepare"})) << "resumed at the puts";
        drafts = storedDrafts();
        ASSERT_EQ(drafts.size(), 1u);
        // The failed put moves the draft back to the prepare stage and drops the used grant, so
        // the next retry gets fresh names.
        EXPECT_EQ(drafts[0]->failedType, ZUVUploadFailedTypePrepare);
        EXPECT_TRUE(drafts[0]->failedUploadInfo.is_null());
        ASSERT_TRUE(task()->reupload());
        waitForOutcome(task());
        paths = apiPaths();
        // The list is now prepare, prepare, report. Removing the child's own prepare leaves the
        // same two calls as the direct ending, so one comparison below serves both.
        paths.erase(paths.begin());
    }
    ASSERT_TRUE(task()->videoInfo());
    EXPECT_EQ(paths, (std::vector<std::string>{"/qvapi/CosUploadVideoPrepare", "/qvapi/UploadVideoFinish"}));
    EXPECT_TRUE(storedDrafts().empty());
}

TEST_F(UploadTaskTest, AWeMediaAccountSendsItsProgrammeAndNoCategoryOnBothRoutes) {
    for (bool cloud : {false, true}) {
        SCOPED_TRACE(cloud ? "cloud" : "direct");
        posted.clear();
        // A new server for each round begins with an empty record of calls, and the account has to
        // be signed in again on it.
        startPublishingServer(5, cloud, true);
        ZUVDataManager::sharedDataManager()->setCosUpload(cloud);
        signInWeMedia();
        auto made = draft(cloud ? "cloud.mp4" : "direct.mp4");
        made->parameterDic.erase("vtid");
        // The programme takes the place of the category erased above. The published video must
        // then show programme 7 and category 0 in the catalogue.
        made->parameterDic["programid"] = 7;
        ASSERT_TRUE(task()->uploadDraft(made));
        waitForOutcome(task());
        EXPECT_EQ(outcome().userInfo, (Json{{"success", true}}));
        const auto calls = server->apiCalls();
        ASSERT_FALSE(calls.empty());
        // The routes differ in the call that publishes: the cloud route ends with the common
        // report, the direct one uses an address of its own for we-media accounts.
        EXPECT_EQ(calls.back().path, cloud ? "/qvapi/UploadVideoFinish" : "/qvapi/UploadWemediaVideo");
        const int64_t vid = task()->videoInfo()->vid;
        server->withCatalogue([&](Catalogue& catalogue) {
            const CatalogueVideo* video = catalogue.video(vid);
            // Inside a lambda the assertion leaves only the lambda; it is there to protect the two
            // reads of the pointer below.
            ASSERT_TRUE(video);
            EXPECT_EQ(video->programme, 7);
            EXPECT_EQ(video->category, 0);
        });
    }
}

TEST_F(UploadTaskTest, TheDigestIsTheFilesSha1AndAFileThatCannotBeReadHasNone) {
    const std::string empty = ZUVFileService::getDocumentPathWithFileName("empty");
    ASSERT_TRUE(NSFileManager::writeAtomically(empty, ""));
    auto part = ZUVUploadFile::create();
    part->fileUrl = NSURL::fileURLWithPath(empty);
    // This is the well-known SHA-1 of zero bytes. An empty file thus has a digest, while a missing
    // file and a null part give an empty string.
    EXPECT_EQ(ZUVUploadTask::getfileSha1(part), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    part->fileUrl = NSURL::fileURLWithPath(ZUVFileService::getDocumentPathWithFileName("missing"));
    EXPECT_EQ(ZUVUploadTask::getfileSha1(part), "");
    EXPECT_EQ(ZUVUploadTask::getfileSha1(nullptr), "");
}

}  // namespace
