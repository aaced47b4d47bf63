// The draft record and the draft list the upload task keeps: what a draft
// keeps across launches (and what it never keeps), one entry per video
// file, clearing, and stored lists that are damaged.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../Account/AccountPageTestFixture.h"
#include "CloudStoragePutTask.h"
#include "DataCenter/FileService/ZUVTmpVideoFiles.h"
#include "DataCenter/FileService/ZUVUserDataStores.h"
#include "DraftTestSupport.h"
#include "KeyValueCache.h"
#include "NSKeyedArchiver.h"
#include "NSKeyedUnarchiver.h"
#include "Sandbox.h"
#include "SingletonRegistry.h"
#include "UI/Upload/ZUVUploadTask.h"

namespace {

using DraftTestSupport::makeDraft;
using DraftTestSupport::videoFolder;

// Tests look at drafts from two sides: through the upload task, and through fresh caches opened on
// the same folder, which see only what has reached the disk.
class DraftListTest : public AccountPageTestFixture {
protected:
    // Fetches the shared instance at each call instead of keeping it, so after the registry is
    // reset it gives the new task and not the old one.
    std::shared_ptr<ZUVUploadTask> task() { return ZUVUploadTask::sharedInstance(); }

    // The list as a later launch reads it: from disk only.
    static std::vector<std::shared_ptr<ZUVVideoDraftEntity>> storedDrafts() {
        auto cache = KeyValueCache::createWithPath(ZUVUserDataStores::folderForName(ZUVUploadTask::kDraftCacheName));
        return ZUVVideoDraftEntity::draftsFromValue(cache->objectForKey(ZUVUploadTask::kDraftListKey));
    }
    // Returns the raw stored bytes, so a test can search them for text that decoding would drop.
    // Without a stored entry the result is an empty string.
    static std::string storedListText() {
        auto cache = KeyValueCache::createWithPath(ZUVUserDataStores::folderForName(ZUVUploadTask::kDraftCacheName));
        auto bytes = cache->diskCache().dataForKey(ZUVUploadTask::kDraftListKey);
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
    }
    static std::string videoPath(const std::string& name) { return videoFolder() + "/" + name; }
};

// Fills the draft with values that differ from the defaults, sends it through an archive and
// compares field by field. Two things must be lost on the way: the login token and the puts still
// running.
TEST_F(DraftListTest, ADraftKeepsEveryArchivedFieldButNeitherTheTokenNorTheRunningPuts) {
    auto draft = makeDraft(videoPath("20261215083000merge.mp4"));
    draft->choicesArr = {1, 3};
    draft->parameterDic["token"] = kToken;
    draft->failure = true;
    draft->oriImgUrl = "http://127.0.0.1/cos/b/d/img.jpg";
    draft->oriVideoUrl = "http://127.0.0.1/cos/b/d/video.mp4";
    draft->cosSizeSets = {1000, 250};
    draft->failedUploadInfo = {{"appid", "1250000000"}, {"video_auth", "secret-signature"}};
    // The failed put is archived so that it can be taken up again, unlike the running video and
    // image puts set further down.
    draft->cosFailedTask = CloudStoragePutTask::create();
    draft->cosFailedTask->sign = "secret-signature";
    draft->cosFailedTask->fileName = "img.jpg";
    draft->failedType = ZUVUploadFailedTypeImage;
    // 2^33 + 7 is 8589934599; a count cut to 32 bits anywhere on the way would come back as 7.
    draft->CosTotalBytesUploaded = (int64_t{1} << 33) + 7;  // beyond 32 bits
    draft->videoTask = CloudStoragePutTask::create();
    draft->imageTask = CloudStoragePutTask::create();

    auto archive = NSKeyedArchiver::archivedTextWithRootObject(Value(draft));
    ASSERT_TRUE(archive);
    EXPECT_EQ(archive->find(kToken), std::string::npos) << "the login token is never archived";
    auto back = NSKeyedUnarchiver::unarchiveObjectWithText(*archive).objectAs<ZUVVideoDraftEntity>();
    ASSERT_TRUE(back);
    ASSERT_TRUE(back->date);
    EXPECT_DOUBLE_EQ(back->date->timeIntervalSince1970(), draft->date->timeIntervalSince1970());
    // The two files travel differently: the first is compared by its URL, the second by the bytes
    // it carries.
    ASSERT_EQ(back->filesArr.size(), 2u);
    EXPECT_EQ(back->filesArr[0]->fileUrl->absoluteString(), draft->filesArr[0]->fileUrl->absoluteString());
    EXPECT_EQ(back->filesArr[1]->fileData, draft->filesArr[1]->fileData);
    EXPECT_EQ(back->choicesArr, (std::vector<int64_t>{1, 3}));
    EXPECT_EQ(back->dateString, "2026-12-15 08:30");
    ASSERT_TRUE(back->videoCover);
    EXPECT_EQ(back->videoCover->size().width, 32);
    EXPECT_FALSE(back->parameterDic.contains("token"));
    EXPECT_EQ(back->parameterDic["videoTimeLen"], "75");
    EXPECT_TRUE(back->failure);
    EXPECT_EQ(back->coverSize, draft->coverSize);
    EXPECT_EQ(back->oriImgUrl, draft->oriImgUrl);
    EXPECT_EQ(back->oriVideoUrl, draft->oriVideoUrl);
    EXPECT_EQ(back->cosSizeSets, draft->cosSizeSets);
    EXPECT_EQ(back->failedUploadInfo, draft->failedUploadInfo);
    ASSERT_TRUE(back->cosFailedTask);
    // The task id has to survive as well, or the restored put couldn't be told to be the same one.
    EXPECT_EQ(back->cosFailedTask->taskId(), draft->cosFailedTask->taskId());
    EXPECT_EQ(back->cosFailedTask->fileName, "img.jpg");
    EXPECT_EQ(back->failedType, ZUVUploadFailedTypeImage);
    EXPECT_EQ(back->CosTotalBytesUploaded, draft->CosTotalBytesUploaded);
    EXPECT_FALSE(back->videoTask);
    EXPECT_FALSE(back->imageTask);

    // A stored token is dropped when read, and the log never shows secrets.
    auto planted = *archive;
    // Puts a token in front of the "videoFileLen" key, inside the stored parameters. If that key
    // weren't found, replace() would throw, so the step can't pass without planting anything.
    planted.replace(planted.find("\"videoFileLen\""), 0, "\"token\":\"planted\",");
    auto read = NSKeyedUnarchiver::unarchiveObjectWithText(planted).objectAs<ZUVVideoDraftEntity>();
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->parameterDic.contains("token"));
    const std::string text = draft->description();
    EXPECT_NE(text.find("failure:1"), std::string::npos);
    // The live draft still holds both the token and the signature, so their absence shows that the
    // description leaves them out.
    EXPECT_EQ(text.find(kToken), std::string::npos);
    EXPECT_EQ(text.find("secret-signature"), std::string::npos);
}

// A draft is identified by its video file. The edited draft is a separate object with the same
// path, so saving it must replace the first entry and not add a third.
TEST_F(DraftListTest, SavingTheSameVideoAgainUpdatesItsEntryInPlace) {
    auto first = makeDraft(videoPath("a.mp4"));
    auto second = makeDraft(videoPath("b.mp4"));
    task()->saveDraft(first);
    task()->saveDraft(second);
    auto edited = makeDraft(videoPath("a.mp4"));
    edited->parameterDic["desc"] = "改过的描述";
    edited->failure = true;
    edited->failedType = ZUVUploadFailedTypeCallback;
    task()->saveDraft(edited);

    // Read from disk straight after saving, which shows that saveDraft() writes the list out
    // without waiting for the end of the process.
    auto drafts = storedDrafts();
    ASSERT_EQ(drafts.size(), 2u);
    EXPECT_EQ(drafts[0]->parameterDic["desc"], "改过的描述") << "same position, the new content";
    EXPECT_TRUE(drafts[0]->failure);
    EXPECT_EQ(drafts[0]->failedType, ZUVUploadFailedTypeCallback);
    EXPECT_EQ(drafts[1]->filesArr[0]->fileUrl->absoluteString(), NSURL::fileURLWithPath(videoPath("b.mp4")).absoluteString());
    EXPECT_EQ(storedListText().find(kToken), std::string::npos);
}

// Saving a draft also clears the folder of temporary videos. A file under a hold is spared, and
// the hold lasts as long as the object returned by hold().
TEST_F(DraftListTest, SavingEmptiesTmpVideoButKeepsWhatALiveScreenHolds) {
    const std::string tmp = ZUVTmpVideoFiles::folder();
    ASSERT_TRUE(NSFileManager::createDirectoryAtPath(tmp + "/take", true));
    ASSERT_TRUE(NSFileManager::writeAtomically(tmp + "/take/segment-0.mov", "segment"));
    ASSERT_TRUE(NSFileManager::writeAtomically(tmp + "/take/old-segment.mov", "old"));
    ASSERT_TRUE(NSFileManager::writeAtomically(tmp + "/album-copy.mp4", "copy"));
    {
        // The hold covers one file, not its folder: the old segment beside it goes with this save.
        // The end of the block releases it.
        auto hold = ZUVTmpVideoFiles::hold(tmp + "/take/segment-0.mov");
        task()->saveDraft(makeDraft(videoPath("a.mp4")));
        EXPECT_TRUE(std::filesystem::exists(tmp + "/take/segment-0.mov")) << "the take being recorded stays";
        EXPECT_FALSE(std::filesystem::exists(tmp + "/take/old-segment.mov"));
        EXPECT_FALSE(std::filesystem::exists(tmp + "/album-copy.mp4"));
    }
    task()->saveDraft(makeDraft(videoPath("b.mp4")));
    EXPECT_TRUE(std::filesystem::exists(tmp));
    // Empty means that the "take" subfolder went too, while the temporary folder itself stays.
    EXPECT_TRUE(std::filesystem::is_empty(tmp)) << "released, it goes with the next save";
}

// The drafts and their videos are the user's own work, so clearing the cache must spare the list,
// the video file and the cover.
TEST_F(DraftListTest, ClearingTheCacheKeepsTheDraftsThroughARestart) {
    auto kept = makeDraft(videoPath("kept.mp4"));
    task()->saveDraft(kept);
    ZUVFileService::clearAllFiles();  // the settings' "清理缓存"
    SingletonRegistry::reset();       // a restart: what the run held in memory is gone

    // task() now creates a new instance, so the list has to come from storage.
    auto drafts = task()->draftsArr();
    ASSERT_EQ(drafts.size(), 1u);
    EXPECT_TRUE(drafts[0]->isSameDraft(*kept));
    ASSERT_TRUE(drafts[0]->videoAppUrl());
    // Reading the contents, and not just the entry, shows that the video file wasn't emptied or
    // replaced.
    EXPECT_EQ(NSFileManager::stringContentsAtPath(drafts[0]->videoAppUrl()->path()), "video bytes");
    ASSERT_TRUE(drafts[0]->videoCover);
    EXPECT_EQ(drafts[0]->videoCover->size().width, 32);
}

// Removing a draft also deletes a file, so this checks what may be touched: the video of a listed
// draft, but neither a file of an unlisted draft nor the cover in the same folder.
TEST_F(DraftListTest, ClearingRemovesOnlyTheFirstMatchAndItsVideoFile) {
    auto a = makeDraft(videoPath("a.mp4"));
    auto b = makeDraft(videoPath("b.mp4"));
    task()->saveDraft(a);
    task()->saveDraft(b);

    // The draft is made with its file on disk but never saved, so its file would be at risk if
    // deletion came before the lookup.
    auto unknown = makeDraft(videoPath("unknown.mp4"));
    task()->clearDraft(unknown);
    EXPECT_EQ(storedDrafts().size(), 2u);
    EXPECT_TRUE(std::filesystem::exists(videoPath("unknown.mp4"))) << "a draft not listed deletes nothing";

    // A newly made draft with the same video path is enough to find the entry; it needn't be the
    // object that was saved.
    task()->clearDraft(makeDraft(videoPath("a.mp4"), 75, ""));
    auto drafts = storedDrafts();
    ASSERT_EQ(drafts.size(), 1u);
    EXPECT_TRUE(drafts[0]->isSameDraft(*b));
    EXPECT_FALSE(std::filesystem::exists(videoPath("a.mp4")));
    EXPECT_TRUE(std::filesystem::exists(videoPath("b.mp4")));
    EXPECT_TRUE(std::filesystem::exists(videoPath("11.jpeg"))) << "the cover next to the video stays";

    // A draft whose file is already gone still clears.
    std::filesystem::remove(videoPath("b.mp4"));
    task()->clearDraft(b);
    EXPECT_TRUE(storedDrafts().empty());
}

// The app's container path can change between installs, so a stored absolute path can't be
// compared as it stands. The part below the documents folder is what identifies the file.
TEST_F(DraftListTest, ADraftOfAnEarlierInstallMatchesItsFileUnderThisOneAndOneOutsideMatchesNothing) {
    auto current = makeDraft(videoPath("old.mp4"));
    auto earlier = makeDraft(videoPath("old.mp4"), 75, "");
    // The stored path becomes "video/old.mp4" below this install's documents folder, the same file
    // that the current draft names.
    earlier->filesArr[0]->fileUrl = NSURL::fileURLWithPath("/var/mobile/Containers/OLD-APP/Documents/video/old.mp4");
    task()->saveDraft(earlier);
    ASSERT_TRUE(earlier->videoAppUrl());
    EXPECT_EQ(earlier->videoAppUrl()->path(), videoPath("old.mp4"));
    EXPECT_TRUE(current->isSameDraft(*earlier));

    // Escaping the folder is no identity: never matched, opened or deleted.
    const std::string outside = Sandbox::temporaryDirectory() + "/../outside.mp4";
    auto escaping = makeDraft(videoPath("x.mp4"), 75, "");
    // The ".." parts after the documents folder lead out of it, so this path gives no usable
    // identity.
    escaping->filesArr[0]->fileUrl = NSURL::fileURLWithPath("/old/Documents/../../" + outside);
    EXPECT_FALSE(escaping->isSameDraft(*makeDraft(videoPath("x.mp4"), 75, "")));

    // Clearing through the current draft removes the entry saved under the old path, together with
    // the file in this install's folder.
    task()->clearDraft(current);
    EXPECT_TRUE(storedDrafts().empty());
    EXPECT_FALSE(std::filesystem::exists(videoPath("old.mp4")));
}

// Each kind of damage must give an empty list and not a crash or a half-read draft.
TEST_F(DraftListTest, AStoredListThatIsDamagedReadsAsEmpty) {
    auto cache = ZUVUserDataStores::storeWithName(ZUVUploadTask::kDraftCacheName);
    // The values are text instead of a list, a list holding a number, and a list holding an object
    // of another class.
    for (const Value& stored : {Value(Json("not a list")), Value(Value::List{Value(Json(1))}),
                                Value(Value::List{Value(ZUVUploadFile::create())})}) {
        ASSERT_TRUE(cache->setObject(stored, ZUVUploadTask::kDraftListKey));
        EXPECT_TRUE(task()->draftsArr().empty());
    }
    // Damaged bytes on disk, as a later launch finds them.
    cache->removeAllObjects();
    auto disk = KeyValueCache::createWithPath(ZUVUserDataStores::folderForName(ZUVUploadTask::kDraftCacheName));
    // Writes the start of a cut-off JSON object directly to the disk cache. The store was emptied
    // just before, so no good copy in memory can hide the damage.
    ASSERT_TRUE(disk->diskCache().setData({'{', '"', '$'}, ZUVUploadTask::kDraftListKey));
    EXPECT_TRUE(task()->draftsArr().empty());
}

}  // namespace
