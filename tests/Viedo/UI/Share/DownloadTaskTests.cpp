// Downloads against a real server on 127.0.0.1 with byte ranges, in the
// test's sandbox: the task's reply rules, resume, low space, the manager's
// two places and queue, the stored list, and the album copies.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "App/ViedoRegistration.h"
#include "ChildTest.h"
#include "DispatchQueue.h"
#include "KeyValueObserving.h"
#include "LoopbackServer.h"
#include "NSFileManager.h"
#include "NSKeyedArchiver.h"
#include "NSNotificationCenter.h"
#include "PHAsset.h"
#include "PHAssetCollection.h"
#include "PhotoLibraryStore.h"
#include "Reachability.h"
#include "Sandbox.h"
#include "RequestStubs.h"
#include "Settings.h"
#include "SingletonRegistry.h"
#include "ToastHUD.h"
#include "UI/Share/WWWDownloadManager.h"
#include "UI/Share/WWWDownloadReply.h"
#include "UIKitTest.h"
#include "UILabel.h"

namespace {

// The tests run the real manager, task and file code against a local server and compare the file
// on disk with the bytes served. Replies are set per path, so a test changes the server's
// behaviour before it starts or resumes a task.
class DownloadTaskTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        registerViedoClasses();
        // Each run of 26 bytes is the one before moved on by one letter: byte 0 is 'a', byte 1
        // 'h', byte 26 'b'. A piece lost, doubled or put 26 bytes off therefore shows in the
        // comparison; the pattern repeats only after 676 bytes.
        for (int i = 0; i < 300000; ++i) body.push_back(static_cast<char>('a' + (i * 7 + i / 26) % 26));
        for (const char* path : {"/v/1.mp4", "/v/2.mp4", "/v/3.mp4"}) server.reply("GET", path, served(0, body));
    }

    std::shared_ptr<WWWDownloadManager> manager() { return WWWDownloadManager::sharedManager(); }
    // The number names the task and its file, while the path can be chosen apart from it. That
    // lets a fourth task fetch "/v/3.mp4" although no reply is set up for a path of its own.
    std::shared_ptr<WWWDownloader> start(int64_t vid, const std::string& path = "") {
        auto url = server.url(path.empty() ? "/v/" + std::to_string(vid) + ".mp4" : path);
        return manager()->startDownload(url, std::to_string(vid), {{"vid", vid}, {"mp4Url", url}});
    }
    // A missing file reads as an empty string, so tests that must tell missing from empty ask the
    // file system instead.
    static std::string fileOf(int64_t vid) {
        std::ifstream in(WWWDownloader::filePathForIdentifier(std::to_string(vid)), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Makes the folder first, since a test may call this before any download has. The stream is a
    // temporary and closes at the end of the statement, so the bytes are in the file when the task
    // looks at its size.
    static void writeFileOf(int64_t vid, const std::string& bytes) {
        NSFileManager::createDirectoryAtPath(WWWDownloader::downloadFolder(), true);
        std::ofstream(WWWDownloader::filePathForIdentifier(std::to_string(vid)), std::ios::binary) << bytes;
    }
    // Status 0 leaves the server to answer by the request, so a range gets just its part. cutAfter
    // ends the transfer after that many bytes, and neverAnswer keeps the request waiting so that
    // its task holds a place.
    static LoopbackServer::Reply served(int status, std::string bytes, std::optional<std::size_t> cutAfter = std::nullopt,
                                        bool neverAnswer = false) {
        LoopbackServer::Reply reply;
        reply.status = status;
        reply.body = std::move(bytes);
        reply.cutAfter = cutAfter;
        reply.neverAnswer = neverAnswer;
        return reply;
    }
    // Asks for visibility first, so a text left from an earlier toast does not count.
    static std::string toast() { return ToastHUD::isVisible() ? ToastHUD::sharedHUD()->statusLabel()->text() : ""; }

    std::string body;
    LoopbackServer server;
};

TEST_F(DownloadTaskTest, AFreshDownloadAsksForEverythingAndFinishesWithTheServedBytes) {
    int finished = 0;
    NSNotificationCenter::defaultCenter()->addObserver(this, WWWDownloadTaskDidFinishDownloadingNotification,
                                                       [&](const auto&) { ++finished; });
    auto task = start(1);
    // The state changes within the start call, before a single byte has arrived.
    EXPECT_EQ(task->downloadState(), WWWDownloadStateDownloading);
    // Progress counts what the file holds at that moment.
    std::vector<std::pair<float, std::size_t>> progressAndFile;
    // Notes at each change both the progress and the size of the file on disk. They are compared
    // as exact floats, which holds only if progress counts bytes written and not bytes merely
    // received: 150000 in the file must read 0.5.
    auto observation = task->observeValueForKeyPath("progress", NSKeyValueObservingOptionNew, [&](const KeyValueChange&) {
        progressAndFile.emplace_back(task->progress(), fileOf(1).size());
    });
    runUntilIdle();
    // The observer's block refers to a local counter, so it has to be gone before this function
    // returns.
    NSNotificationCenter::defaultCenter()->removeObserver(this);
    ASSERT_FALSE(progressAndFile.empty());
    for (auto [progress, inFile] : progressAndFile)
        EXPECT_EQ(static_cast<float>(inFile) / static_cast<float>(body.size()), progress) << inFile;
    // An empty start sends no Range header at all, instead of one that asks from byte 0.
    EXPECT_FALSE(server.lastRequest().headers.value("Range"));
    EXPECT_TRUE(fileOf(1) == body);
    EXPECT_EQ(task->downloadState(), WWWDownloadStateFinished);
    EXPECT_EQ(task->totalSize, static_cast<int64_t>(body.size()));
    EXPECT_FLOAT_EQ(task->progress(), 1);
    // 300000 / 1024 is 292.97, shown rounded and without decimals.
    EXPECT_EQ(task->sizeInfoString, "293K/293K");
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(manager()->showDot());
    EXPECT_TRUE(manager()->runningTasks().empty());
}

TEST_F(DownloadTaskTest, ARestartAsksFromTheFilesSizeAndAppends) {
    std::string big;
    // The values repeat every 251 bytes, which fits no power of two, so a block of such a size
    // written in the wrong place is noticed.
    for (int i = 0; i < 3100000; ++i) big.push_back(static_cast<char>(i % 251));
    server.reply("GET", "/v/9.mp4", served(0, big));
    // Leaves 100000 bytes to fetch. The reply's own length is then 100000, and a total taken from
    // it instead of from the range would be wrong.
    writeFileOf(9, big.substr(0, 3000000));
    start(9);
    runUntilIdle();
    EXPECT_EQ(server.lastRequest().headers.value("Range"), "bytes=3000000-");
    EXPECT_TRUE(fileOf(9) == big);
    EXPECT_EQ(manager()->getStateWithIdentifier("9"), WWWDownloadStateFinished);
    // The total comes from the Content-Range, the first reply of this task.
    EXPECT_EQ(manager()->allTasks().back()->totalSize, 3100000);
}

TEST_F(DownloadTaskTest, AWholeReplyToARangeStartsTheFileOverAndAnErrorPageWritesNothing) {
    // A whole reply to a range (through a stub: the test server would cut
    // its body to the range).
    writeFileOf(1, "garbage that is not the video");
    auto stubs = RequestStubs::shared();
    stubs->stub(RequestStubs::urlStartsWith(server.url("/v/")), StubbedReply::bytes(body, "video/mp4", 200));
    stubs->stub(RequestStubs::pathIs("/qvapi/Statistics"), StubbedReply::json({{"errcode", 0}}));
    auto whole = start(1);
    runUntilIdle();
    ASSERT_FALSE(stubs->requests().empty());
    // The text in the file is 29 characters long, and the task asks from there without knowing
    // that the content is wrong. The reply with status 200 holds the whole video, so it must
    // replace those 29 bytes and not follow them.
    EXPECT_EQ(stubs->requests()[0].valueForHTTPHeaderField("Range"), "bytes=29-");
    // From here on requests reach the test server again, which serves the two error pages.
    stubs->removeAll();
    server.reply("GET", "/v/4.mp4", served(404, "<html>not found</html>"));
    start(4);
    server.reply("GET", "/v/5.mp4", served(500, "<html>oops</html>"));
    start(5);
    runUntilIdle();
    EXPECT_TRUE(fileOf(1) == body);
    EXPECT_EQ(whole->downloadState(), WWWDownloadStateFinished);
    for (const char* id : {"4", "5"}) {
        // An error leaves the task paused, so it can be resumed, and no file appears. Had the
        // page's text been written, a later resume would ask for the video from behind it.
        EXPECT_EQ(manager()->getStateWithIdentifier(id), WWWDownloadStatePaused) << id;
        EXPECT_FALSE(std::filesystem::exists(WWWDownloader::filePathForIdentifier(id))) << id;
    }
}

TEST_F(DownloadTaskTest, ACutConnectionPausesWithTheBytesSoFarAndResumeCompletesTheFile) {
    // Applies to one request only. The resume further down meets the ordinary reply set in
    // SetUp().
    server.replyOnce("GET", "/v/1.mp4", served(0, body, 100000));
    auto task = start(1);
    runUntilIdle();
    EXPECT_EQ(task->downloadState(), WWWDownloadStatePaused);
    // Asks only for a shorter file that matches the start of the video, not for exactly 100000
    // bytes, so the test does not depend on how much arrived before the cut.
    EXPECT_LT(fileOf(1).size(), body.size());
    EXPECT_EQ(fileOf(1), body.substr(0, fileOf(1).size()));

    manager()->resume(task);
    runUntilIdle();
    EXPECT_EQ(task->downloadState(), WWWDownloadStateFinished);
    EXPECT_TRUE(fileOf(1) == body);
}

TEST_F(DownloadTaskTest, APauseAndResumeWhileBytesAreBeingWrittenAsksFromWhereTheFileEndsOnceTheyLand) {
    // The first part through a stub: its bytes reach the file's writer in
    // one main-queue step, and the pause and resume queued after it run
    // before the writer does (main-queue blocks go first).
    StubbedReply part = StubbedReply::bytes(body.substr(0, 100000), "video/mp4", 206);
    // The range starts at 0, where the empty file ends, and spans 99999 - 0 + 1 = 100000 bytes,
    // the length of the body. So the part is accepted for appending, with 300000 as the total.
    part.headers.set("Content-Range", "bytes 0-99999/" + std::to_string(body.size()));
    auto stubs = RequestStubs::shared();
    stubs->stub(RequestStubs::urlStartsWith(server.url("/v/")), part);
    stubs->stub(RequestStubs::pathIs("/qvapi/Statistics"), StubbedReply::json({{"errcode", 0}}));
    auto task = start(1);
    DispatchQueue::main()->async([&] {
        // With the stubs gone, the resumed request goes to the test server, whose last request is
        // checked below.
        stubs->removeAll();
        manager()->pause(task);
        manager()->resume(task);
    });
    runUntilIdle();
    // Shows that the resume waited for the writer. Asking while the bytes were still on their way
    // would have used the smaller size of the file, and the same bytes would have come twice.
    EXPECT_EQ(server.lastRequest().headers.value("Range"), "bytes=100000-");
    EXPECT_EQ(task->downloadState(), WWWDownloadStateFinished);
    EXPECT_TRUE(fileOf(1) == body);
}

TEST_F(DownloadTaskTest, BelowTwentyMebibytesFreeNothingIsWrittenAndTheTaskPauses) {
    // One byte under the limit pauses the task; exactly the limit, set further down, lets it run.
    NSFileManager::setFreeDiskSpaceOverride(WWWDownloader::kMinimumFreeSpace - 1);
    int lowSpace = 0;
    NSNotificationCenter::defaultCenter()->addObserver(this, WWWInsufficientSystemSpaceNotification,
                                                       [&](const auto&) { ++lowSpace; });
    auto task = start(1);
    runUntilIdle();
    EXPECT_EQ(lowSpace, 1);
    EXPECT_EQ(toast(), WWWDownloader::kLowSpaceText);
    EXPECT_EQ(task->downloadState(), WWWDownloadStatePaused);
    EXPECT_TRUE(fileOf(1).empty());

    NSFileManager::setFreeDiskSpaceOverride(WWWDownloader::kMinimumFreeSpace);
    manager()->resume(task);
    runUntilIdle();
    NSNotificationCenter::defaultCenter()->removeObserver(this);
    // Still 1: the resume with enough space sent no second notice.
    EXPECT_EQ(lowSpace, 1);
    EXPECT_EQ(task->downloadState(), WWWDownloadStateFinished);
    EXPECT_TRUE(fileOf(1) == body);
}

TEST_F(DownloadTaskTest, TwoRunAndTheThirdWaitsForAPlace) {
    // Two requests without an answer keep both places taken for as long as the test wants, with no
    // race against a finishing transfer.
    server.reply("GET", "/v/1.mp4", served(0, "", std::nullopt, true));
    server.reply("GET", "/v/2.mp4", served(0, "", std::nullopt, true));
    auto first = start(1);
    auto second = start(2);
    auto third = start(3);
    EXPECT_EQ(first->downloadState(), WWWDownloadStateDownloading);
    EXPECT_EQ(second->downloadState(), WWWDownloadStateDownloading);
    EXPECT_EQ(third->downloadState(), WWWDownloadStateQueued);
    auto fourth = start(4, "/v/3.mp4");
    manager()->pause(fourth);  // a queued task just leaves the queue
    EXPECT_EQ(fourth->downloadState(), WWWDownloadStatePaused);

    manager()->pause(first);
    EXPECT_EQ(first->downloadState(), WWWDownloadStatePaused);
    // Checked without turning the loop: pausing the first task hands its place to the queued one
    // within the same call.
    EXPECT_EQ(third->downloadState(), WWWDownloadStateDownloading);
    runUntilIdle();
    EXPECT_EQ(third->downloadState(), WWWDownloadStateFinished);
    // The third has finished and left a place free, but a paused task is not started by that; only
    // queued ones move up.
    EXPECT_EQ(fourth->downloadState(), WWWDownloadStatePaused);

    // Resuming while two run queues it at the end.
    manager()->resume(fourth);
    // Only the second task was running at this point, so the fourth took the free place and the
    // first finds both taken.
    manager()->resume(first);
    EXPECT_EQ(fourth->downloadState(), WWWDownloadStateDownloading);
    EXPECT_EQ(first->downloadState(), WWWDownloadStateQueued);

    // Wi-Fi to mobile data pauses the running ones; the queued one waits.
    auto reachability = Reachability::sharedReachability();
    // Wi-Fi is set first so that the next line is a change from Wi-Fi to mobile data, whatever the
    // state was before.
    reachability->setStatus(ReachabilityStatusViaWiFi);
    reachability->setStatus(ReachabilityStatusViaWWAN);
    EXPECT_EQ(second->downloadState(), WWWDownloadStatePaused);
    EXPECT_EQ(fourth->downloadState(), WWWDownloadStatePaused);
    // Both places are free now, yet the queued task does not move up, for it would start on mobile
    // data.
    EXPECT_EQ(first->downloadState(), WWWDownloadStateQueued);
    server.stop();
}

TEST_F(DownloadTaskTest, ARelaunchRestoresEveryTaskPausedWithTheProgressOfItsFile) {
    server.reply("GET", "/v/2.mp4", served(0, body, 150000));
    start(1);
    start(2);
    runUntilIdle();
    // Taken from the file and not assumed to be 150000, because a cut connection may leave fewer
    // bytes.
    const std::size_t held = fileOf(2).size();
    ASSERT_GT(held, 0u);

    // A second manager stands for the next start of the app: it knows only what the first one
    // stored and what lies in the folder.
    auto relaunched = WWWDownloadManager::create();
    ASSERT_EQ(relaunched->allTasks().size(), 2u);
    EXPECT_EQ(relaunched->allTasks()[0]->downloadState(), WWWDownloadStateFinished);
    auto unfinished = relaunched->allTasks()[1];
    EXPECT_EQ(unfinished->identifier, "2");
    EXPECT_EQ(unfinished->downloadState(), WWWDownloadStatePaused);
    // Compares with the file's size over the stored total, so 150000 held bytes out of 300000
    // would give 0.5.
    EXPECT_FLOAT_EQ(unfinished->progress(), static_cast<float>(held) / static_cast<float>(body.size()));
    EXPECT_EQ(unfinished->userInfo.value("vid", 0), 2);
}

TEST_F(DownloadTaskTest, ADamagedListLoadsWhatItCan) {
    NSFileManager::createDirectoryAtPath(WWWDownloader::downloadFolder(), true);
    ASSERT_TRUE(NSFileManager::writeAtomically(WWWDownloadManager::taskListPath(), std::string("{not an archive")));
    // A list that cannot be read at all gives an empty manager instead of a failure.
    EXPECT_TRUE(WWWDownloadManager::create()->allTasks().empty());

    auto good = WWWDownloader::downloader();
    good->identifier = "7";
    good->totalSize = 10;
    auto bad = WWWDownloader::downloader();
    // The identifier becomes part of a file path, and this one would lead out of the download
    // folder. The entry is dropped, and as it stands first in the list, the good one after it
    // shows that loading goes on.
    bad->identifier = "../7";
    ASSERT_TRUE(NSKeyedArchiver::archiveRootObjectToFile(Value(Value::List{Value(bad), Value(good)}),
                                                         WWWDownloadManager::taskListPath()));
    auto restored = WWWDownloadManager::create()->allTasks();
    ASSERT_EQ(restored.size(), 1u);
    EXPECT_EQ(restored[0]->identifier, "7");
    EXPECT_EQ(restored[0]->downloadState(), WWWDownloadStatePaused);
}

TEST_F(DownloadTaskTest, AFinishedVideoIsCopiedIntoTheAlbumAndTheCopiesGoTogether) {
    auto first = start(1);
    auto second = start(2);
    runUntilIdle();
    // The copy's identifier is kept in the task's user info, which is how the album copy is found
    // again for deletion.
    std::string firstCopy = first->userInfo.value("localIdentifier", "");
    ASSERT_FALSE(firstCopy.empty());
    ASSERT_FALSE(second->userInfo.value("localIdentifier", "").empty());
    PHAssetCollectionPtr album;
    for (auto& candidate : PHAssetCollection::fetchAssetCollectionsWithType(PHAssetCollectionTypeAlbum,
                                                                            PHAssetCollectionSubtypeAny))
        if (candidate->localizedTitle() == WWWDownloadManager::kAlbumName) album = candidate;
    ASSERT_TRUE(album);
    EXPECT_EQ(PHAsset::fetchAssetsInAssetCollection(*album).size(), 2u);
    // The stored list carries the copy's identifier.
    EXPECT_EQ(WWWDownloadManager::create()->allTasks()[0]->userInfo.value("localIdentifier", ""), firstCopy);

    // A task without a copy among those asked for: nothing goes.
    auto third = WWWDownloader::downloader();
    // The second of these has no copy, and the call then deletes none, so the first task's copy
    // must still be found.
    manager()->ios8_albumDeleteVideo({first, third});
    runUntilIdle();
    EXPECT_EQ(PHAsset::fetchAssetsWithLocalIdentifiers({firstCopy}).size(), 1u);
    manager()->ios8_albumDeleteVideo({first, second});
    runUntilIdle();
    EXPECT_TRUE(PhotoLibraryStore::shared()->contents().assets.empty());
}

TEST_F(DownloadTaskTest, WithoutPhotoAccessTheDotIsStillSet) {
    setSetting(SettingsKey::photoLibraryAuthorization, 2);
    auto task = start(1);
    runUntilIdle();
    EXPECT_EQ(task->downloadState(), WWWDownloadStateFinished);
    // Without access there is no copy and so no identifier. The finished state and the dot do not
    // wait for one.
    EXPECT_FALSE(task->userInfo.contains("localIdentifier"));
    EXPECT_TRUE(manager()->showDot());
}

// The installation and video address of the killed child below, and the
// bytes the server sends it before the transfer stalls.
constexpr const char* kChildHomeVariable = "QUAVEL_KILLED_DOWNLOAD_HOME";
constexpr const char* kChildURLVariable = "QUAVEL_KILLED_DOWNLOAD_URL";
// Used by both processes: the server stops here, the child waits for this size, and the parent
// expects it in the file, the progress and the next range.
constexpr std::size_t kBytesBeforeTheKill = 120000;

// Run only by the test below, in a process of its own: downloads into the
// given installation and ends itself with SIGKILL (nothing flushed or
// stored on the way out) once the file holds what the server sent.
TEST_F(DownloadTaskTest, DISABLED_ChildDownloadsUntilItIsKilled) {
    // The variable is set only by the parent test, so running the disabled tests by hand skips
    // this one.
    const char* home = std::getenv(kChildHomeVariable);
    if (!home) GTEST_SKIP() << "run by AProcessKilledMidTransferRestartsPausedAndResumesToTheServedFile";
    std::error_code ignored;
    // Removes the child's own sandbox now, as SIGKILL leaves no chance for any teardown.
    std::filesystem::remove_all(sandboxHome(), ignored);
    Sandbox::setHome(home);
    // The home is changed before the singletons are dropped, so that the manager made afterwards
    // uses the parent's installation. The classes are registered again after the reset.
    SingletonRegistry::reset();
    registerViedoClasses();
    const std::string url = std::getenv(kChildURLVariable);
    manager()->startDownload(url, "7", {{"vid", 7}, {"mp4Url", url}});
    // Waits for the size on disk and not for bytes received, so the parent can count on them after
    // the kill.
    ASSERT_TRUE(runUntil([] { return fileOf(7).size() >= kBytesBeforeTheKill; }));
    raise(SIGKILL);
}

TEST_F(DownloadTaskTest, AProcessKilledMidTransferRestartsPausedAndResumesToTheServedFile) {
    auto stalling = served(0, body, kBytesBeforeTheKill);
    // The connection stays open after the last byte. The child sees no error that would make it
    // pause and store that, and it is killed while still downloading.
    stalling.holdAfterCut = true;
    server.replyOnce("GET", "/v/7.mp4", stalling);
    server.reply("GET", "/v/7.mp4", served(0, body));
    // The child works in this test's own sandbox. The manager is first asked for after it has
    // ended; one made earlier would have read the list before the child stored its task.
    const int status =
        ChildTest::run("DownloadTaskTest.DISABLED_ChildDownloadsUntilItIsKilled",
                       {std::string(kChildHomeVariable) + "=" + Sandbox::home(),
                        std::string(kChildURLVariable) + "=" + server.url("/v/7.mp4")});
    // The signal number means something only if a signal ended the child. A failed check in the
    // child makes it exit normally, which is caught here too.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    ASSERT_EQ(fileOf(7), body.substr(0, kBytesBeforeTheKill));

    // The next start finds the task in the stored list, paused at its file.
    ASSERT_EQ(manager()->allTasks().size(), 1u);
    auto task = manager()->allTasks()[0];
    EXPECT_EQ(task->identifier, "7");
    EXPECT_EQ(task->downloadState(), WWWDownloadStatePaused);
    // 120000 of 300000 bytes, so 0.4, worked out from the file the killed process left.
    EXPECT_FLOAT_EQ(task->progress(), static_cast<float>(kBytesBeforeTheKill) / static_cast<float>(body.size()));
    manager()->resume(task);
    runUntilIdle();
    EXPECT_EQ(server.lastRequest().headers.value("Range"), "bytes=" + std::to_string(kBytesBeforeTheKill) + "-");
    EXPECT_EQ(task->downloadState(), WWWDownloadStateFinished);
    EXPECT_TRUE(fileOf(7) == body);
}

TEST(DownloadTextsTest, SizesAndTheReplyRules) {
    EXPECT_EQ(WWWDownloader::convertSize(1023), "1023B");
    EXPECT_EQ(WWWDownloader::convertSize(1024), "1K");
    // 1536000 / 1048576 is 1.46, shown with one decimal from megabytes upward, while kilobytes
    // have none.
    EXPECT_EQ(WWWDownloader::convertSize(1536000), "1.5M");
    EXPECT_EQ(WWWDownloader::convertSize(1073741824), "1.0G");
    EXPECT_EQ(WWWDownloader::downloader()->filesSize(), "0.00K/0.00K");

    using Kind = WWWDownloadReply::Kind;
    // One reply and the file it meets, then the decision. A length of -1 means the reply gave
    // none, and a total of 0 means it is not known.
    struct Case {
        int64_t status;
        const char* contentRange;
        int64_t length;
        int64_t fileSize;
        Kind kind;
        int64_t total;
    };
    // An append needs the range to start where the file ends and to agree with the length: 300-499
    // is 200 bytes, so it fits a file of 300 and a length of 200. A last byte of 499 cannot belong
    // to a total of 400. Status 416 means complete only if the stated total equals the file's
    // size.
    for (const Case& c : std::initializer_list<Case>{
             {200, "", 500, 0, Kind::Restart, 500},
             {200, "", -1, 300, Kind::Restart, 0},
             {206, "bytes 300-499/500", 200, 300, Kind::Append, 500},
             {206, "bytes 300-499/*", 200, 300, Kind::Append, 0},
             {206, "bytes 0-499/500", 500, 300, Kind::Fail, 0},  // not at the file's end
             {206, "bytes 300-499/500", 150, 300, Kind::Fail, 0},  // a length that disagrees
             {206, "", 200, 300, Kind::Fail, 0},
             {206, "bytes 300-499/400", 200, 300, Kind::Fail, 0},
             {416, "bytes */500", 0, 500, Kind::Complete, 500},
             {416, "bytes */600", 0, 500, Kind::Fail, 0},
             {404, "", 20, 0, Kind::Fail, 0},
         }) {
        auto reply = WWWDownloadReply::decide(c.status, c.contentRange, c.length, c.fileSize);
        EXPECT_EQ(reply.kind, c.kind) << c.status << " " << c.contentRange;
        EXPECT_EQ(reply.totalSize, c.total) << c.status << " " << c.contentRange;
    }
    // In turn: the end before the start, a start that is no number, another unit, no total,
    // neither range nor total, and an end too large for 64 bits, which must be refused and not
    // wrap round.
    for (const char* bad : {"bytes 5-4/10", "bytes x-4/10", "items 0-4/10", "bytes 0-4", "bytes */*",
                            "bytes 0-99999999999999999999/1"})
        EXPECT_FALSE(WWWDownloadReply::parseContentRange(bad)) << bad;
}

}  // namespace
