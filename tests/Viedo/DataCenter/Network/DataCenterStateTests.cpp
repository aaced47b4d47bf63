// What the data centre keeps between calls and between runs: the video
// blacklist, the failed-call counters, the device id and archived upload
// parts.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "ApiClientTest.h"
#include "DataCenter/FileService/ZUVFileService.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/Network/ZUVUploadFile.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "NSFileManager.h"
#include "NSKeyedArchiver.h"
#include "NSKeyedUnarchiver.h"
#include "NSRunLoop.h"
#include "PropertyList.h"
#include "SingletonRegistry.h"

namespace {

using DataCenterStateTest = ApiClientTest;

TEST_F(DataCenterStateTest, TheVideoBlackListComesFromTheBlistFile) {
    EXPECT_EQ(ZUVDataManager::sharedDataManager()->videoBlackList(), Json::array());
    // The first manager was built with no file and holds an empty list. Dropping it makes the next
    // sharedDataManager call build a new one, which reads the file written in between.
    SingletonRegistry::reset();
    ASSERT_TRUE(PropertyList::writeFile(ZUVFileService::getDocumentPathWithFileName("blist"), Json{3, 5.0, "7", 9.5}));
    auto manager = ZUVDataManager::sharedDataManager();
    // The entries come back as stored, mixed types and order included. When matched, 5.0 equals 5
    // and blocks it, the text "7" is no number, and 9.5 is not cut down to 9.
    EXPECT_EQ(manager->videoBlackList(), Json({3, 5.0, "7", 9.5}));
    // Numbers block the video they equal; other entries block nothing.
    for (auto [vid, blocked] : std::vector<std::pair<int64_t, bool>>{{3, true}, {5, true}, {7, false}, {9, false}, {4, false}})
        EXPECT_EQ(manager->isVideoInBlackList(vid), blocked) << vid;
    manager->addVideoBlackList(4);
    EXPECT_TRUE(manager->isVideoInBlackList(4));
}

// Each change goes to memory at once and to the files only when a delayed save comes due. Moving
// the clock to just before and then exactly onto the due time shows when that save happens.
TEST_F(DataCenterStateTest, BlocksAndCountersAreSavedSoonAfterAChangeOncePerBurst) {
    const std::string blist = ZUVFileService::getDocumentPathWithFileName("blist");
    auto manager = ZUVDataManager::sharedDataManager();
    manager->addVideoBlackList(7);
    manager->updateApiNetFailedCount("GetHomePage");
    // Stops 0.1 short of the due time, so neither the list nor the counters may have a file yet.
    advance(ZUVDataManager::kSaveDelay - 0.1);
    EXPECT_FALSE(NSFileManager::fileExistsAtPath(blist));
    EXPECT_FALSE(ZUVFileService::readNetFailAPIInfoFromFile());
    // A change during the wait rides along; the first one sets the time.
    manager->addVideoBlackList(8);
    manager->updateApiNetFailedCount("GetHomePage");
    // The full delay has now passed since the first change, but only 0.1 since the second. If a
    // later change restarted the wait, the files would still be missing here, and a steady stream
    // of changes could put off the save without end.
    advance(0.1);
    EXPECT_EQ(PropertyList::readFile(blist), Json::array({7, 8}));
    EXPECT_EQ(ZUVFileService::readNetFailAPIInfoFromFile(), Json({{"GetHomePage", 2}}));

    // The previous save has run, so this change has to start a wait of its own.
    manager->addVideoBlackList(9);
    advance(ZUVDataManager::kSaveDelay);
    EXPECT_EQ(PropertyList::readFile(blist), Json::array({7, 8, 9}));

    // A manager that goes first saves nothing later.
    manager->addVideoBlackList(10);
    // Both the local pointer and the registry's have to go. While either one remains, the manager
    // lives on and its pending save of video 10 could still run.
    manager.reset();
    SingletonRegistry::reset();
    advance(ZUVDataManager::kSaveDelay);
    EXPECT_EQ(PropertyList::readFile(blist), Json::array({7, 8, 9}));
}

// A real child process makes the changes and is killed with SIGKILL, which no handler can catch,
// so no shutdown code can do the saving. Whatever the parent finds afterwards was written by the
// delayed save alone.
TEST_F(DataCenterStateTest, ABlockAndACountSurviveAKillOfTheProcessThatMadeThem) {
    // Carries one byte from child to parent, which tells the parent that the saves are done and
    // the kill may follow.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The run that gets killed: it blocks a video, a call fails, and the
        // saves come due; it never reaches termination.
        ::close(ready[0]);
        ::alarm(60);  // never outlives a parent that stopped waiting
        auto manager = ZUVDataManager::sharedDataManager();
        manager->addVideoBlackList(4242);
        manager->updateApiNetFailedCount("LikeVideo");
        // The child works on its own copy of the run loop, so it has to advance the clock itself
        // for its two saves to run.
        NSRunLoop::mainRunLoop().advance(ZUVDataManager::kSaveDelay);
        char saved = 1;
        (void)!::write(ready[1], &saved, 1);
        // The child must not fall through into the parent's checks or return to the test runner,
        // so it waits here for the kill.
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char saved = 0;
    // The parent has closed its own write end, so a child that dies early ends the read with 0
    // bytes instead of leaving it blocked.
    EXPECT_EQ(::read(ready[0], &saved, 1), 1);
    ::close(ready[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Tells the intended kill apart from a child that exited by itself or was ended by its alarm.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    // The next run starts with what the killed one saved.
    SingletonRegistry::reset();
    EXPECT_EQ(PropertyList::readFile(ZUVFileService::getDocumentPathWithFileName("blist")), Json::array({4242}));
    EXPECT_EQ(ZUVFileService::readNetFailAPIInfoFromFile(), Json({{"LikeVideo", 1}}));
    EXPECT_TRUE(ZUVDataManager::sharedDataManager()->isVideoInBlackList(4242));
}

// Follows the counters through the file: what counts as an existing file, how a new manager goes
// on from saved numbers, and how the file is removed.
TEST_F(DataCenterStateTest, FailedCallCountersContinueFromTheSavedFile) {
    EXPECT_FALSE(ZUVFileService::existUnfectchAPIFailedFile());
    EXPECT_FALSE(ZUVFileService::readNetFailAPIInfoFromFile());
    // Saving an empty set of counters must not make it look as if failures were waiting.
    ZUVFileService::saveNetFailedAPIInfo(Json::object());
    EXPECT_FALSE(ZUVFileService::existUnfectchAPIFailedFile());

    ZUVFileService::saveNetFailedAPIInfo({{"GetHomePage", 3}});
    EXPECT_TRUE(ZUVFileService::existUnfectchAPIFailedFile());
    auto manager = ZUVDataManager::sharedDataManager();
    // The manager starts from the saved 3, so this failure makes it 4, while LikeVideo has no
    // saved count and starts at 1.
    manager->updateApiNetFailedCount("GetHomePage");
    manager->updateApiNetFailedCount("LikeVideo");
    // This call and the next one, with the text "<null>", together add a single count under the
    // empty name, not two.
    manager->updateApiNetFailedCount(std::nullopt);
    manager->updateApiNetFailedCount("<null>");
    Json counters = manager->apiFailedInfo();
    EXPECT_EQ(counters, Json({{"", 1}, {"GetHomePage", 4}, {"LikeVideo", 1}}));
    EXPECT_TRUE(counters["GetHomePage"].is_number_unsigned());

    ZUVFileService::saveNetFailedAPIInfo(counters);
    EXPECT_EQ(ZUVFileService::readNetFailAPIInfoFromFile(), counters);
    ZUVFileService::clearApiNetFailedFile();
    EXPECT_FALSE(NSFileManager::fileExistsAtPath(ZUVFileService::getDocumentPathWithFileName("APIFailed")));
}

TEST_F(DataCenterStateTest, TheDeviceIdIsCapturedOnceAndKeptInTheKeychain) {
    EXPECT_EQ(ZUVStatisticData::getAppVersionCode(), kVersion);
    EXPECT_EQ(ZUVStatisticData::getIDFA(), DeviceFacts::shared()->advertisingIdentifier());
    const std::string vendor = DeviceFacts::shared()->vendorIdentifier();
    EXPECT_EQ(ZUVStatisticData::getIDFV(), vendor);
    EXPECT_EQ(storedDeviceId(), vendor);

    // A later vendor identifier (a reinstall) does not change the id.
    SingletonRegistry::reset();
    // The reset drops what was held in memory and the device now reports another identifier, so
    // the old id can only come from the keychain.
    DeviceFacts::shared()->setVendorIdentifier("11111111-2222-3333-4444-555555555555");
    EXPECT_EQ(ZUVStatisticData::getIDFV(), vendor);

    // There is no reset before the next read, so the stored item has to win over any id used
    // earlier in the same run.
    Keychain::sharedKeychain()->setPropertyListValue(Keychain::deviceIdentifierItem(), "KEPT-ID");
    EXPECT_EQ(ZUVStatisticData::getIDFV(), "KEPT-ID");
}

TEST_F(DataCenterStateTest, UploadPartsArchiveByName) {
    // The bytes 0 and 0xFF would not survive being treated as plain text, and the space in the
    // path below tests the URL's escaping on the way through the archive.
    auto part = ZUVUploadFile::create({0, 1, 0xFF}, "img", "a.jpg", "image/jpeg");
    part->fileUrl = NSURL::fileURLWithPath("/tmp/a b.jpg");
    auto text = NSKeyedArchiver::archivedTextWithRootObject(Value(Value::List{part}));
    ASSERT_TRUE(text);
    Value read = NSKeyedUnarchiver::unarchiveObjectWithText(*text);
    ASSERT_TRUE(read.isList());
    auto back = read.list().at(0).objectAs<ZUVUploadFile>();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->fileUrl, part->fileUrl);
    EXPECT_EQ(back->fileData, part->fileData);
    EXPECT_EQ(back->uploadName, "img");
    EXPECT_EQ(back->fileName, "a.jpg");
    EXPECT_EQ(back->mimeType, "image/jpeg");

    // A field of the wrong type rejects the archive.
    Json archive = Json::parse(*text);
    std::string tampered = archive.dump();
    auto at = tampered.find("\"image/jpeg\"");
    ASSERT_NE(at, std::string::npos);
    // The quoted text is swapped for a bare 7, so the archive is still valid JSON and only the
    // field's type is wrong. The whole result is then null, not a part with one empty field.
    tampered.replace(at, std::string("\"image/jpeg\"").size(), "7");
    EXPECT_TRUE(NSKeyedUnarchiver::unarchiveObjectWithText(tampered).isNull());
}

}  // namespace
