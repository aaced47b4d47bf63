// The recording engine on the test-pattern camera and the tone microphone:
// segment files, the watermark branch, the merge with music and its album
// copy, and the cover, all on the virtual clock.
#include <fstream>
#include <iterator>
#include <regex>
#include <set>

#include "ALAssetsLibrary.h"
#include "AVMediaFormat.h"
#include "AVMutableComposition.h"
#include "FileSizeLimit.h"
#include "NSFileManager.h"
#include "PassThroughFilter.h"
#include "RecordingTest.h"
#include "SampleMedia.h"
#include "Sandbox.h"
#include "TestFiles.h"
#include "UI/Recording/ZUVCaptureVideoViewModel.h"
#include "VideoCamera.h"

namespace {

using Model = ZUVCaptureVideoViewModel;

// Drives the recording model without a screen. Segments come either from the test camera, with
// sound, or from pictures pushed by hand, without sound. A merge is waited for by stepping the
// virtual clock.
class CaptureVideoViewModelTest : public RecordingTest {
protected:
    void SetUp() override {
        // The base fixture comes first, then the date, then the model, because the file names
        // checked below are stamped with the wall date.
        RecordingTest::SetUp();
        // 2026-03-14 09:26:53 in Shanghai.
        setWallDate(1773451613);
        model = Model::create();
    }
    void TearDown() override {
        // The model goes first, then the camera. The work still queued then runs while the base
        // fixture is up, before its own teardown.
        model = nullptr;
        camera = nullptr;
        runUntilIdle();
        RecordingTest::TearDown();
    }

    // The camera behind a pass-through look, given to the model.
    std::shared_ptr<FrameFilter> cameraLook() {
        // The camera is kept in a member so that a test can take it away from the model and give
        // the same one back later.
        camera = VideoCamera::createWithSessionPreset(AVCaptureSessionPreset640x480, AVCaptureDevicePositionBack);
        auto look = PassThroughFilter::create();
        camera->addTarget(look);
        // The model needs the camera as well as the filter: pictures arrive through the look, but
        // sound is recorded only when the model has a camera.
        model->setCamera(camera);
        return look;
    }

    void record(const std::shared_ptr<FrameOutput>& filter, double seconds) {
        model->startCaptureWithFilter(filter);
        EXPECT_TRUE(model->isRecording());
        advance(seconds);
        model->stopCapture();
        // Stopping lists the segment, but its file is finished by queued work. Without this the
        // tests could read a file that is still being written.
        runUntilIdle();
    }

    // A segment of `count` pictures sent by hand (no camera: no sound).
    void recordPictures(const std::shared_ptr<Source>& source, const CGImagePtr& image, int count) {
        model->startCaptureWithFilter(source);
        for (int i = 0; i < count; ++i) {
            // Pictures are 0.05 s apart starting at 0, so six of them carry the times 0 to 0.25 s.
            // The loop runs after each one so that it is handled before the next arrives.
            source->push(image, i * 0.05);
            runUntilIdle();
        }
        model->stopCapture();
        runUntilIdle();
    }

    // `called` is needed because an empty url and a null error are also the state before the
    // callback has run.
    struct Merged {
        bool called = false;
        std::optional<NSURL> url;
        std::shared_ptr<NSError> error;
    };
    std::shared_ptr<Merged> merge(const std::optional<NSURL>& music) {
        // The callback holds a share of the result, so a merge that ends after the loop below has
        // given up still writes to live memory.
        auto merged = std::make_shared<Merged>();
        model->trimVideo(
            [merged](const std::optional<NSURL>& url, const std::shared_ptr<NSError>& error) {
                merged->called = true;
                merged->url = url;
                merged->error = error;
            },
            music);
        // Waits at most 200 steps of 0.05 s, or 10 s of virtual time. The clock moves only while
        // the merge is unfinished, so it does not run on after the result is in.
        for (int i = 0; i < 200 && !merged->called; ++i) {
            runUntilIdle();
            if (!merged->called) advance(0.05);
        }
        EXPECT_TRUE(merged->called);
        runUntilIdle();
        return merged;
    }

    // A sound-only sample of the given length, taken from the shared sample cache. An empty path
    // means that it could not be made, and the error gives the reason.
    std::string song(double seconds) {
        SampleMediaOptions options;
        options.video = false;
        options.durationSeconds = seconds;
        options.toneHertz = 660;
        std::shared_ptr<NSError> error;
        std::string path = SampleMedia::cachedSample(mediaSamplesDir(), options, &error);
        EXPECT_FALSE(path.empty()) << (error ? error->localizedDescription() : "");
        return path;
    }

    // What the latest merge put together, read from its exporter, so a merge must have run first.
    // The result is null if the exported asset is not a mutable composition.
    std::shared_ptr<AVMutableComposition> composition() const {
        return std::dynamic_pointer_cast<AVMutableComposition>(model->exporter()->asset());
    }

    static std::string folder(const std::string& name) { return Sandbox::documentsPath() + "/" + name; }

    std::shared_ptr<Model> model;
    std::shared_ptr<VideoCamera> camera;
};

TEST_F(CaptureVideoViewModelTest, FoldersNamesAndAnEmptyList) {
    bool isDirectory = false;
    // fileExistsAtPath fills in isDirectory, so the flag may be read only after the call. The &&
    // guarantees that order.
    EXPECT_TRUE(NSFileManager::fileExistsAtPath(folder("tmpVideo"), &isDirectory) && isDirectory);
    EXPECT_TRUE(NSFileManager::fileExistsAtPath(folder("video"), &isDirectory) && isDirectory);

    // The sandbox path goes into a pattern, so its special characters are escaped first: "a.b"
    // becomes "a\.b", and the dot matches only a dot. The group at the end captures the number
    // after the 14-digit stamp.
    std::regex segmentName(std::regex_replace(folder("tmpVideo"), std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)") +
                           "/20260314092653([0-9]+)\\.mov");
    // The number varies from call to call, so the range of 500 to 1000 is tested on 50 names and
    // not on one.
    for (int i = 0; i < 50; ++i) {
        std::smatch match;
        std::string path = model->getVideoSaveFilePathString();
        ASSERT_TRUE(std::regex_match(path, match, segmentName)) << path;
        int n = std::stoi(match[1]);
        EXPECT_GE(n, 500);
        EXPECT_LE(n, 1000);
    }

    // On an empty take both deletes do nothing, the durations are 0 and there is no cover. A
    // screen can therefore call these without checking for segments.
    model->deleteLastVideo();
    model->deleteAllVideos();
    EXPECT_TRUE(model->videosArray().empty());
    EXPECT_EQ(model->getLastVideoDuration(), 0);
    EXPECT_EQ(model->movieWrite()->duration(), 0);
    EXPECT_FALSE(model->movieWrite()->isRecording());
    EXPECT_EQ(model->getFirstImage(), nullptr);

    // Two merges within one second: distinct names, the first kept.
    EXPECT_EQ(model->getVideoMergeFilePathString(), folder("video") + "/20260314092653merge.mp4");
    // No merge has run between the two calls, so the second name gets its _2 simply because the
    // first was handed out in the same second.
    EXPECT_EQ(model->getVideoMergeFilePathString(), folder("video") + "/20260314092653_2merge.mp4");
    advance(1);
    // The wall date is set to the next second by hand. The new stamp is unique by itself, so the
    // name has no number again.
    setWallDate(1773451614);
    EXPECT_EQ(model->getVideoMergeFilePathString(), folder("video") + "/20260314092654merge.mp4");
}

TEST_F(CaptureVideoViewModelTest, ThreeSegmentsLessTheLastMergeWithASongIntoTheAlbumWithTheirCover) {
    auto look = cameraLook();
    model->setOriginalSound(true);
    for (int i = 0; i < 3; ++i) {
        record(look, 0.5);
        EXPECT_FALSE(model->isRecording());
        // The writer's duration covers the running segment alone and is back at zero once that
        // segment has been stopped.
        EXPECT_EQ(model->movieWrite()->duration(), 0);
    }
    ASSERT_EQ(model->videosArray().size(), 3u);
    for (const NSURL& url : model->videosArray()) {
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the path begins with the segment folder.
        EXPECT_EQ(url.path().rfind(folder("tmpVideo") + "/", 0), 0u) << url.path();
        EXPECT_NEAR(durationOf(url.path()), 0.5, 0.06) << url.path();
        auto asset = AVAsset::assetWithURL(url);
        EXPECT_TRUE(asset->firstTrackWithMediaType(AVMediaTypeAudio)) << "the microphone is recorded";
        // The camera delivers 640x480, and the recording is cropped to a square on the shorter
        // side.
        EXPECT_EQ(asset->firstTrackWithMediaType(AVMediaTypeVideo)->naturalSize(), CGSizeMake(480, 480));
    }
    // The path is copied before the delete, because the list no longer holds it afterwards.
    std::string third = model->videosArray()[2].path();
    model->deleteLastVideo();
    ASSERT_EQ(model->videosArray().size(), 2u);
    // The entry leaves the list at once, but the file on disk is checked only after queued work
    // has run.
    runUntilIdle();
    EXPECT_FALSE(NSFileManager::fileExistsAtPath(third));
    EXPECT_NEAR(model->getLastVideoDuration(), durationOf(model->videosArray()[1].path()), 1e-9);

    // The song lasts 0.4 s under about 1 s of picture. The length checked below shows that a short
    // song does not shorten the film.
    auto merged = merge(NSURL::fileURLWithPath(song(0.4)));
    ASSERT_TRUE(merged->url) << (merged->error ? merged->error->localizedDescription() : "");
    EXPECT_EQ(merged->url, model->finalUrl());
    EXPECT_TRUE(std::regex_match(merged->url->path(), std::regex(".*/Documents/video/[0-9]{14}merge\\.mp4")))
        << merged->url->path();
    std::string mergedPath = merged->url->path();
    EXPECT_NEAR(durationOf(mergedPath), durationOf(model->videosArray()[0].path()) + durationOf(model->videosArray()[1].path()), 0.1);
    // The index comes before the media, for playback while downloading.
    std::ifstream in(mergedPath, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_NE(bytes.find("moov"), std::string::npos);
    EXPECT_LT(bytes.find("moov"), bytes.find("mdat"));

    // The silent copy into the app's album.
    auto library = ALAssetsLibrary::create();
    // Starts at -1, so an album that was not found differs from one that is empty.
    std::int64_t inAlbum = -1;
    library->enumerateGroupsWithTypes(
        ALAssetsGroupAlbum,
        [&](const ALAssetsGroupPtr& group, bool*) {
            // The enumeration marks its end with a null group, so the group is checked before its
            // name is read.
            if (group && group->valueForProperty(ALAssetsGroupPropertyName).json() == Model::kAlbumName)
                inAlbum = group->numberOfAssets();
        },
        nullptr);
    runUntilIdle();
    // One asset: the merge copied the finished film once, and the single segments did not go into
    // the album.
    EXPECT_EQ(inAlbum, 1);

    // The cover: the first segment at 0.2 s, no larger than 960.
    auto cover = model->getFirstImage();
    ASSERT_TRUE(cover);
    EXPECT_EQ(cover->cgImage()->width(), 480);
    EXPECT_EQ(cover->cgImage()->height(), 480);
}

TEST_F(CaptureVideoViewModelTest, TheWatermarkBoxAndTheBeautySwitchDecideTheRecordedPicture) {
    auto source = Source::create();
    auto beauty = model->beautifyFilter();
    // Beauty and the plain look hang on the same source, so both receive every picture. Only the
    // filter handed to startCaptureWithFilter decides which one is recorded.
    source->addTarget(beauty);
    auto look = PassThroughFilter::create();
    source->addTarget(look);
    // An even grey gives one expected colour for the whole picture, so a pixel that differs can
    // only come from the overlay.
    auto grey128 = grey(480, 640, 128);

    for (bool beautyOn : {false, true}) {
        SCOPED_TRACE(beautyOn ? "beauty on" : "beauty off");
        // The two filters are different types, so one is cast to the common base to let the
        // conditional expression compile.
        model->startCaptureWithFilter(beautyOn ? std::shared_ptr<FrameOutput>(beauty) : look);
        // A new sink for each round, attached once recording has started, so its frames belong to
        // this recording alone.
        auto sink = std::make_shared<Sink>();
        model->crop()->addTarget(sink);
        source->push(grey128, 0);
        source->push(grey128, 0.05);
        runUntilIdle();
        auto frames = sink->frames();
        ASSERT_EQ(frames.size(), 2u) << "one overlay for each picture";
        const CGImage& out = *frames.back();
        ASSERT_EQ(out.width(), 480);
        ASSERT_EQ(out.height(), 480);
        // Beauty shifts the even grey 128 to these three values, while the plain look leaves it
        // unchanged. A round recorded from the wrong filter would fail here.
        std::array<int, 3> plain = beautyOn ? std::array<int, 3>{103, 99, 108} : std::array<int, 3>{128, 128, 128};
        EXPECT_EQ(rgb(out, 200, 300), plain);
        // The box: from 10 below the top, ending 13 before the right edge.
        EXPECT_EQ(rgb(out, 430, 9), plain);
        // Pairs of neighbouring points pin each edge of the box. It covers x 390 to 466 and y 10
        // to 53, which is 77 by 44 pixels, and 480 - 467 leaves the 13 at the right.
        EXPECT_NE(rgb(out, 430, 10), plain);
        EXPECT_NE(rgb(out, 466, 30), plain);
        EXPECT_EQ(rgb(out, 467, 30), plain);
        EXPECT_NE(rgb(out, 390, 30), plain);
        EXPECT_EQ(rgb(out, 389, 30), plain);
        EXPECT_NE(rgb(out, 430, 53), plain);
        EXPECT_EQ(rgb(out, 430, 54), plain);
        model->stopCapture();
        runUntilIdle();
        // Between segments nothing reaches the branch.
        source->push(grey128, 0.1);
        runUntilIdle();
        // Still the two pictures from before the stop: the third one came after the branch was
        // cut.
        EXPECT_EQ(sink->frames().size(), 2u);
    }
    EXPECT_EQ(model->videosArray().size(), 2u);
}

TEST_F(CaptureVideoViewModelTest, TheMergeVolumesAndTheSongLoop) {
    auto look = cameraLook();
    record(look, 0.3);
    record(look, 0.3);
    // Measured from the files, because a segment's real length differs a little from the 0.3 s
    // asked for. The sum is about 0.6 s.
    double total = durationOf(model->videosArray()[0].path()) + durationOf(model->videosArray()[1].path());
    std::string shortSong = song(0.25);
    std::set<std::string> mergedFiles;

    struct Case {
        bool originalSound;
        bool music;
        float segmentVolume;
        float musicVolume;
    };
    // The same two segments are merged four times, so a merge must not use them up. The -1 stands
    // where there is no music, and that volume is then not checked.
    for (Case c : {Case{true, true, 1.0f, 0.1f}, Case{false, true, 0.0f, 1.0f}, Case{true, false, 1.0f, -1},
                   Case{false, false, 0.0f, -1}}) {
        SCOPED_TRACE(std::string(c.originalSound ? "original sound" : "no original sound") + (c.music ? ", music" : ""));
        model->setOriginalSound(c.originalSound);
        auto merged = merge(c.music ? std::optional(NSURL::fileURLWithPath(shortSong)) : std::nullopt);
        ASSERT_TRUE(merged->url);
        mergedFiles.insert(merged->url->path());
        auto sounds = composition()->tracksWithMediaType(AVMediaTypeAudio);
        // Switching the original sound off does not remove its track. The track stays in the film
        // at volume 0, so there is one track without music and two with it.
        ASSERT_EQ(sounds.size(), c.music ? 2u : 1u);
        const auto& parameters = model->exporter()->audioMix->inputParameters;
        ASSERT_EQ(parameters.size(), sounds.size());
        // Music first, then the segments' sound.
        EXPECT_FLOAT_EQ(parameters.back()->volumeAtTime(kCMTimeZero), c.segmentVolume);
        // The mix lists the music first while the composition lists the segments' sound first. The
        // track id ties each volume to its track, and mixing up the two orders would silence the
        // wrong one.
        EXPECT_EQ(parameters.back()->trackID, sounds[0]->trackID());
        if (c.music) {
            EXPECT_FLOAT_EQ(parameters.front()->volumeAtTime(kCMTimeZero), c.musicVolume);
            auto musicTrack = std::dynamic_pointer_cast<AVMutableCompositionTrack>(sounds[1]);
            std::vector<std::pair<double, double>> placed;
            // A composition track may also hold empty stretches. They are skipped, so `placed`
            // lists only where the song itself was laid.
            for (const auto& segment : musicTrack->segments())
                if (!segment.empty)
                    placed.emplace_back(CMTimeGetSeconds(segment.timeMapping.target.start),
                                        CMTimeGetSeconds(segment.timeMapping.target.duration));
            ASSERT_EQ(placed.size(), 3u) << "0.25 s of song under " << total << " s";
            EXPECT_NEAR(placed[0].first, 0, 1e-6);
            EXPECT_NEAR(placed[1].first, 0.25, 1e-3);
            EXPECT_NEAR(placed[2].first, 0.5, 1e-3);
            // The last round is cut to fit. With a total of 0.6 s the song plays at 0, 0.25 and
            // 0.5 s, and the third round lasts 0.1 s instead of 0.25 s.
            EXPECT_NEAR(placed[2].second, total - 0.5, 1e-3);
        }
    }

    // Every merge made a file of its own, and each is still there.
    EXPECT_EQ(mergedFiles.size(), 4u);
    for (const auto& path : mergedFiles) EXPECT_TRUE(NSFileManager::fileExistsAtPath(path)) << path;

    // A song that is no sound at all is left out.
    std::string notASong = sandboxHome() + "/song.m4a";
    // The stream is a temporary, so it is closed and its text written at the end of this
    // statement, before the merge opens the file.
    std::ofstream(notASong) << "not a song";
    auto merged = merge(NSURL::fileURLWithPath(notASong));
    EXPECT_TRUE(merged->url);
    // The unusable song adds neither a track nor a volume entry, and the merge goes on with the
    // segments' sound alone.
    EXPECT_EQ(composition()->tracksWithMediaType(AVMediaTypeAudio).size(), 1u);
    EXPECT_EQ(model->exporter()->audioMix->inputParameters.size(), 1u);
}

TEST_F(CaptureVideoViewModelTest, SegmentsWithoutSound) {
    // A first segment without sound: the merge has no segment sound at all.
    auto source = Source::create();
    // Recorded before a camera is given to the model, so this first segment has pictures and no
    // sound.
    recordPictures(source, grey(480, 640, 60), 6);
    auto look = cameraLook();
    record(look, 0.3);
    ASSERT_EQ(model->videosArray().size(), 2u);
    EXPECT_FALSE(AVAsset::assetWithURL(model->videosArray()[0])->firstTrackWithMediaType(AVMediaTypeAudio));

    model->setOriginalSound(true);
    auto merged = merge(std::nullopt);
    ASSERT_TRUE(merged->url);
    // The second segment does have sound and the original sound is on, but the first segment
    // decides: without sound there, the film gets no segment track at all.
    EXPECT_TRUE(composition()->tracksWithMediaType(AVMediaTypeAudio).empty());
    EXPECT_TRUE(model->exporter()->audioMix->inputParameters.empty());
    EXPECT_EQ(composition()->tracksWithMediaType(AVMediaTypeVideo).size(), 1u);
    EXPECT_NEAR(durationOf(merged->url->path()), 0.6, 0.1);

    // A later one: silence in its place.
    model->deleteAllVideos();
    record(look, 0.3);
    // Takes the camera from the model only. The fixture's member keeps it alive, and the third
    // segment gets it back below.
    model->setCamera(nullptr);
    recordPictures(source, grey(480, 640, 60), 6);
    model->setCamera(camera);
    record(look, 0.3);
    merged = merge(std::nullopt);
    ASSERT_TRUE(merged->url);
    auto sounds = composition()->tracksWithMediaType(AVMediaTypeAudio);
    ASSERT_EQ(sounds.size(), 1u);
    std::vector<bool> empty;
    for (const auto& segment : std::dynamic_pointer_cast<AVMutableCompositionTrack>(sounds[0])->segments())
        empty.push_back(segment.empty);
    // Sound, gap, sound. The gap is as necessary as the sound around it, since without it the
    // third segment's sound would move forward and play under the second segment's picture.
    EXPECT_EQ(empty, (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(AVAsset::assetWithURL(*merged->url)->firstTrackWithMediaType(AVMediaTypeAudio));
}

TEST_F(CaptureVideoViewModelTest, SegmentsOfOneSecondNeverShareAFile) {
    // Every name of this second but two is taken by a file already there.
    const std::string folder = sandboxHome() + "/Documents/" + Model::kSegmentFolder + "/";
    const std::string stamp = "20260314092653";
    // Fills 499 of the 501 possible names. A name drawn at random is almost certainly taken, so
    // the model has to go on until it finds a free one.
    for (int n = 500; n <= 1000; ++n)
        if (n != 612 && n != 987) std::ofstream(folder + stamp + std::to_string(n) + ".mov") << "kept";

    auto source = Source::create();
    recordPictures(source, grey(480, 640, 60), 4);
    recordPictures(source, grey(480, 640, 120), 4);
    std::set<std::string> names;
    for (const NSURL& url : model->videosArray()) {
        names.insert(url.path());
        // Four pictures run up to 0.15 s. A longer duration than 0.1 s shows that each file holds
        // a real recording and not the placeholder text.
        EXPECT_GT(durationOf(url.path()), 0.1) << url.path();
    }
    // Both free names were used. Had the second recording reused the first one's file, the set
    // would hold one name.
    EXPECT_EQ(names, (std::set<std::string>{folder + stamp + "612.mov", folder + stamp + "987.mov"}));
    std::ifstream kept(folder + stamp + "500.mov");
    // One of the files already there still has its text, so the search did not overwrite it.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept");
}

TEST_F(CaptureVideoViewModelTest, TheCoverComesFromTheNewFirstSegmentAndAnEmptyMergeSaysItFailed) {
    auto source = Source::create();
    // Eight pictures reach 0.35 s, past the 0.2 s at which the cover is taken.
    recordPictures(source, grey(480, 640, 60), 8);
    auto first = model->getFirstImage();
    ASSERT_TRUE(first);
    // Video compression shifts colours a little, so the grey is compared within 6 steps and not
    // exactly.
    EXPECT_NEAR(first->cgImage()->pixelAt(200, 300).green, 60, 6);

    model->deleteAllVideos();
    // A clearly different grey, so a cover remembered from the deleted take could not pass for the
    // new one.
    recordPictures(source, grey(480, 640, 200), 8);
    auto again = model->getFirstImage();
    ASSERT_TRUE(again);
    EXPECT_NEAR(again->cgImage()->pixelAt(200, 300).green, 200, 6);

    // Nothing to merge: the export fails and says so.
    model->deleteAllVideos();
    runUntilIdle();
    auto merged = merge(std::nullopt);
    // A failed merge still calls back, with no url and with an error, so a caller can tell failure
    // from waiting.
    EXPECT_FALSE(merged->url);
    EXPECT_TRUE(merged->error);
}

TEST_F(CaptureVideoViewModelTest, AFullDiskFailsTheSegmentAndTheMergeWithoutACrash) {
    auto source = Source::create();
    {
        // The limit is tied to this block and ends with it, before the merge. The merge below
        // therefore fails because its one segment is unusable, not because its own output has no
        // room.
        FileSizeLimit full(64);
        recordPictures(source, grey(480, 640, 90), 4);
    }
    ASSERT_EQ(model->videosArray().size(), 1u) << "listed when stopped, usable or not";
    // An unreadable segment counts as 0 s long and raises no error here. The failure is reported
    // later, by the merge.
    EXPECT_EQ(model->getLastVideoDuration(), 0);
    auto merged = merge(std::nullopt);
    EXPECT_FALSE(merged->url);
    EXPECT_TRUE(merged->error);
}

}  // namespace
