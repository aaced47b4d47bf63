// What empties tmpVideo (the end of an upload, a saved draft) while a
// recording or an import still works on its files there: the capture
// model's segments and the album model's copies stay as long as their
// model lives, and go with the next clearing once it is gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../Account/AccountPageTestFixture.h"
#include "../Upload/DraftTestSupport.h"
#include "AVAsset.h"
#include "DataCenter/FileService/ZUVTmpVideoFiles.h"
#include "PassThroughFilter.h"
#include "SampleMedia.h"
#include "TestFiles.h"
#include "UI/Recording/ZUVAlbumVideoViewControllerModel.h"
#include "UI/Recording/ZUVCaptureVideoViewModel.h"
#include "UI/Upload/ZUVUploadTask.h"
#include "VideoCamera.h"

namespace {

using DraftTestSupport::makeDraft;
using DraftTestSupport::videoFolder;

// Checks that files in the temporary video folder outlive a clearing while the model that made
// them is alive, and go with the first clearing after it is released. Each test makes files
// through a model, sets off a clearing by saving another draft (the first also by a finishing
// upload), checks the files, then drops the model and clears again. The fixture's shared pointers
// hold the models, so setting one to null is the step that gives the files up. Lengths are read
// from the files themselves, so one that exists but was cut short shows too.
double secondsOf(const std::string& path) {
    return CMTimeGetSeconds(AVAsset::assetWithURL(NSURL::fileURLWithPath(path))->duration());
}

class TakesInUseTest : public AccountPageTestFixture {
protected:
    // The models and the camera go first, and the run loop settles what their release queued while
    // the base fixture is still up.
    void TearDown() override {
        capture = nullptr;
        album = nullptr;
        camera = nullptr;
        runUntilIdle();
        AccountPageTestFixture::TearDown();
    }

    // The capture model on the test-pattern camera behind a plain look.
    std::shared_ptr<FrameFilter> startCamera() {
        // The look is attached to the camera before the model receives it. The caller gets the
        // look back because startCaptureWithFilter() needs it for each segment.
        capture = ZUVCaptureVideoViewModel::create();
        camera = VideoCamera::createWithSessionPreset(AVCaptureSessionPreset640x480, AVCaptureDevicePositionBack);
        auto look = PassThroughFilter::create();
        camera->addTarget(look);
        capture->setCamera(camera);
        return look;
    }

    // Returns copies of the paths, which can still be checked after the model is gone.
    std::vector<std::string> segmentPaths() const {
        std::vector<std::string> paths;
        for (const NSURL& url : capture->videosArray()) paths.push_back(url.path());
        return paths;
    }

    // The merged take, or none when the merge failed.
    std::optional<NSURL> merge() {
        // Shared with the completion, so a call that comes after the wait below has given up still
        // writes to living memory.
        struct Merged {
            std::atomic<bool> ended{false};
            std::optional<NSURL> url;
        };
        auto merged = std::make_shared<Merged>();
        // The completion runs on the exporter's queue.
        capture->trimVideo(
            [merged](const std::optional<NSURL>& url, const std::shared_ptr<NSError>&) {
                // The url is written before the atomic flag, so a reader that sees ended also sees
                // the finished url.
                merged->url = url;
                merged->ended = true;
            },
            std::nullopt);
        // Waits at most 200 steps of 0.05, 10 seconds of the test's clock. If the end never comes,
        // the url is not read, as the exporter's queue could still be writing it.
        for (int i = 0; i < 200 && !merged->ended; ++i) {
            runUntilIdle();
            if (!merged->ended) advance(0.05);
        }
        EXPECT_TRUE(merged->ended);
        return merged->ended ? merged->url : std::nullopt;
    }

    // "存草稿" of another video, which empties tmpVideo.
    void saveAnotherDraft(const std::string& name) {
        ZUVUploadTask::sharedInstance()->saveDraft(makeDraft(videoFolder() + "/" + name));
    }

    // True for an empty list as well, as is noneExists(), so callers first assert how many paths
    // they have.
    static bool allExist(const std::vector<std::string>& paths) {
        return std::all_of(paths.begin(), paths.end(), [](const auto& path) { return std::filesystem::exists(path); });
    }
    // Not the opposite of allExist(): with one of two files left, both return false.
    static bool noneExists(const std::vector<std::string>& paths) {
        return std::none_of(paths.begin(), paths.end(), [](const auto& path) { return std::filesystem::exists(path); });
    }

    std::shared_ptr<ZUVCaptureVideoViewModel> capture;
    std::shared_ptr<ZUVAlbumVideoViewControllerModel> album;
    std::shared_ptr<VideoCamera> camera;
};

TEST_F(TakesInUseTest, ATakeRecordedWhileAnUploadEndsStaysToBeMergedAndGoesWithItsModel) {
    StubbedReply published = StubbedReply::json({{"errcode", 0}, {"data", {{"vid", 901}}}});
    // The reply comes after 1 second, while the test records for 0.4 and then 0.8. The upload
    // therefore ends within the second segment, at about 0.6 of its 0.8 seconds.
    published.delay = 1;
    answer("UploadVideo", published);
    auto task = ZUVUploadTask::sharedInstance();
    ASSERT_TRUE(task->uploadDraft(makeDraft(videoFolder() + "/published.mp4", 2)));

    // One segment before the upload ends, one being written when it does.
    auto look = startCamera();
    capture->startCaptureWithFilter(look);
    advance(0.4);
    capture->stopCapture();
    runUntilIdle();
    capture->startCaptureWithFilter(look);
    advance(0.8);
    runUntilIdle();
    // Checked before stopCapture(): had the upload not ended by now, its clearing would not have
    // met a segment still being written.
    ASSERT_FALSE(task->uploading());
    ASSERT_TRUE(task->videoInfo()) << "the upload succeeded";
    capture->stopCapture();
    runUntilIdle();

    const auto segments = segmentPaths();
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_TRUE(allExist(segments));
    saveAnotherDraft("other.mp4");
    EXPECT_TRUE(allExist(segments)) << "a saved draft leaves them too";
    auto merged = merge();
    ASSERT_TRUE(merged) << "the take merges whole";
    // The parts are about 0.4 and 0.8 seconds, so a merge that lost either one would miss the sum
    // by far more than 0.1.
    EXPECT_NEAR(secondsOf(merged->path()), secondsOf(segments[0]) + secondsOf(segments[1]), 0.1);

    // Once the model is gone, the next clearing takes them.
    capture = nullptr;
    // Lets work queued by the model's release finish before the next clearing.
    runUntilIdle();
    saveAnotherDraft("third.mp4");
    EXPECT_TRUE(noneExists(segments));
}

TEST_F(TakesInUseTest, AnAlbumCopyStaysWhileItsModelLivesAndGoesAfter) {
    SampleMediaOptions options;
    options.width = 160;
    options.height = 90;
    options.durationSeconds = 4;
    options.audio = false;
    std::shared_ptr<NSError> error;
    const std::string sample = SampleMedia::cachedSample(mediaSamplesDir(), options, &error);
    ASSERT_FALSE(sample.empty()) << (error ? error->localizedDescription() : "");
    // The clip is in the library folder before the model lists it; being the one file there, it
    // gives the single entry asserted below.
    std::filesystem::create_directories(sandboxHome() + "/PhotoLibrary");
    std::filesystem::copy_file(sample, sandboxHome() + "/PhotoLibrary/clip.mp4");

    album = ZUVAlbumVideoViewControllerModel::create();
    bool listed = false;
    // The callbacks here write to locals by reference, so the test turns the run loop until they
    // have run.
    album->getData([&](bool done) { listed = done; });
    runUntilIdle();
    ASSERT_TRUE(listed);
    ASSERT_EQ(album->videoArray.size(), 1u);
    std::optional<NSURL> copy;
    album->saveVideoUrl(album->videoArray[0]->asset->assetURL(), [&](const std::optional<NSURL>& url) { copy = url; });
    // Up to 200 steps of 0.01, 2 seconds. A failed copy delivers no url, so the loop runs out and
    // the ASSERT below reports it.
    for (int i = 0; i < 200 && !copy; ++i) advance(0.01);
    runUntilIdle();
    ASSERT_TRUE(copy);
    // rfind() from position 0 equals 0 just when the path starts with the folder, and the slash
    // shuts out a sibling folder with a longer name. Outside the cleared folder, the copy's
    // survival would prove nothing.
    ASSERT_EQ(copy->path().rfind(ZUVTmpVideoFiles::folder() + "/", 0), 0u) << copy->path();

    saveAnotherDraft("other.mp4");
    EXPECT_TRUE(std::filesystem::exists(copy->path())) << "the trim screen may still cut it";
    EXPECT_NEAR(secondsOf(copy->path()), 4, 0.1);
    album = nullptr;
    runUntilIdle();
    saveAnotherDraft("third.mp4");
    EXPECT_FALSE(std::filesystem::exists(copy->path()));
}

}  // namespace
