// What the start does with the user's files before any screen opens: the
// draft list and the downloaded songs kept among the caches by an earlier
// version move out of them, and the takes of a killed recording leave
// tmpVideo while what a draft names stays.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../DataCenter/Network/AppConfigTest.h"
#include "../UI/Upload/DraftTestSupport.h"
#include "DataCenter/FileService/ZUVFileService.h"
#include "DataCenter/FileService/ZUVTmpVideoFiles.h"
#include "DataCenter/FileService/ZUVUserDataStores.h"
#include "KeyValueCache.h"
#include "PassThroughFilter.h"
#include "SingletonRegistry.h"
#include "UI/Recording/ZUVCaptureVideoViewModel.h"
#include "UI/Recording/ZUVMusicEntity.h"
#include "UI/Recording/ZUVSelectMusicViewController.h"
#include "UI/Upload/ZUVUploadTask.h"
#include "VideoCamera.h"

namespace {

using DraftTestSupport::makeDraft;
using DraftTestSupport::videoFolder;

std::shared_ptr<ZUVMusicEntity> song(const std::string& name) {
    auto entity = ZUVMusicEntity::create();
    entity->name = name;
    entity->downloaded = true;
    entity->fileUrl = NSURL::fileURLWithPath(ZUVSelectMusicViewController::musicFolder() + "/" + name + ".m4a");
    return entity;
}

class UserFilesAtLaunchTest : public AppConfigTest {
protected:
    void launch() {
        stubs->stub(RequestStubs::pathIs("/qvapi/LoginByToken"), StubbedReply::failure(URLErrorKind::TimedOut));
        ASSERT_TRUE(appDelegate->didFinishLaunchingWithOptions(*UIApplication::sharedApplication(), {}));
    }

    // A store's list as this version keeps it on disk.
    static Value stored(const std::string& store, const std::string& key) {
        return KeyValueCache::createWithPath(ZUVUserDataStores::folderForName(store))->objectForKey(key);
    }
};

TEST_F(UserFilesAtLaunchTest, DraftsAndSongsKeptAmongTheCachesMoveOutOnceAndOutliveClearingTheCache) {
    // What an earlier version kept in Library/Caches.
    auto draft = makeDraft(videoFolder() + "/earlier.mp4");
    ASSERT_TRUE(KeyValueCache::create(ZUVUploadTask::kDraftCacheName)
                    ->setObject(Value(Value::List{Value(draft)}), ZUVUploadTask::kDraftListKey));
    ASSERT_TRUE(KeyValueCache::create(ZUVSelectMusicViewController::kCacheName)
                    ->setObject(Value(Value::List{Value(song("old"))}), ZUVSelectMusicViewController::kListKey));
    // Songs this version kept already are newer than those.
    ASSERT_TRUE(KeyValueCache::createWithPath(ZUVUserDataStores::folderForName(ZUVSelectMusicViewController::kCacheName))
                    ->setObject(Value(Value::List{Value(song("new"))}), ZUVSelectMusicViewController::kListKey));

    launch();
    for (const char* store : {ZUVUploadTask::kDraftCacheName, ZUVSelectMusicViewController::kCacheName})
        EXPECT_FALSE(std::filesystem::exists(KeyValueCache::folderForName(store))) << store << " moved once";
    ZUVFileService::clearAllFiles();  // the settings' "清理缓存"
    SingletonRegistry::reset();       // and a restart

    auto drafts = ZUVUploadTask::sharedInstance()->draftsArr();
    ASSERT_EQ(drafts.size(), 1u);
    EXPECT_TRUE(drafts[0]->isSameDraft(*draft));
    ASSERT_TRUE(drafts[0]->videoAppUrl());
    EXPECT_EQ(NSFileManager::stringContentsAtPath(drafts[0]->videoAppUrl()->path()), "video bytes");
    auto songs = ZUVSelectMusicViewController::cachedMusicList();
    ASSERT_EQ(songs.size(), 1u);
    EXPECT_EQ(songs[0]->name, "new");
}

TEST_F(UserFilesAtLaunchTest, TheTakesOfAKilledRecordingGoAtStartAndWhatADraftNamesStays) {
    // A recording whose process died after two segments: nothing deleted them.
    std::vector<std::string> takes;
    {
        auto capture = ZUVCaptureVideoViewModel::create();
        auto camera = VideoCamera::createWithSessionPreset(AVCaptureSessionPreset640x480, AVCaptureDevicePositionBack);
        auto look = PassThroughFilter::create();
        camera->addTarget(look);
        capture->setCamera(camera);
        for (int segment = 0; segment < 2; ++segment) {
            capture->startCaptureWithFilter(look);
            advance(0.3);
            capture->stopCapture();
            runUntilIdle();
        }
        for (const NSURL& url : capture->videosArray()) takes.push_back(url.path());
    }
    runUntilIdle();
    ASSERT_EQ(takes.size(), 2u);
    for (const auto& take : takes) ASSERT_TRUE(std::filesystem::exists(take)) << take;
    // A draft whose files lie in tmpVideo, as stored.
    auto draft = makeDraft(ZUVTmpVideoFiles::folder() + "/drafted.mp4");
    ASSERT_TRUE(KeyValueCache::createWithPath(ZUVUserDataStores::folderForName(ZUVUploadTask::kDraftCacheName))
                    ->setObject(Value(Value::List{Value(draft)}), ZUVUploadTask::kDraftListKey));

    launch();
    for (const auto& take : takes) EXPECT_FALSE(std::filesystem::exists(take)) << take;
    EXPECT_EQ(NSFileManager::contentsOfDirectoryAtPath(ZUVTmpVideoFiles::folder()),
              (std::vector<std::string>{"11.jpeg", "drafted.mp4"}))
        << "the draft's video and cover stay";
    EXPECT_EQ(ZUVUploadTask::sharedInstance()->draftsArr().size(), 1u);
}

}  // namespace
