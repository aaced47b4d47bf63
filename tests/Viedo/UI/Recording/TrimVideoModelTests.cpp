// The trim export on generated clips: the output size rule, the watermark
// read back from the written pictures for the four turns of a source, the
// sound track, abandoning an export, the cover, and sources that are not
// videos. Virtual clock.
#include <cmath>
#include <fstream>

#include "AVAssetImageGenerator.h"
#include "AVMediaFormat.h"
#include "NSFileManager.h"
#include "RecordingTest.h"
#include "SampleMedia.h"
#include "Sandbox.h"
#include "TestFiles.h"
#include "UI/Recording/ZUVTrimVideoViewControllerModel.h"
#include "UIApplication.h"
#include "UIScreen.h"

namespace {

using TrimModel = ZUVTrimVideoViewControllerModel;

// What the export's completion handed over. A test reads `url` and `error` after the wait, and
// `calls` shows a completion that ran twice, which `called` alone would hide.
struct TrimOutcome {
    bool called = false;
    int calls = 0;
    std::optional<NSURL> url;
    std::shared_ptr<NSError> error;
};

// Drives one model per test on the virtual clock. `start` only begins an export, `waitFor` runs
// queues and time until the completion has come, and `exportRange` does both. A test that has to
// look at the model in the middle of an export uses the first two separately.
class TrimVideoModelTest : public RecordingTest {
protected:
    void SetUp() override {
        RecordingTest::SetUp();
        // 2026-03-14 09:26:53 in Shanghai.
        setWallDate(1773451613);
        // Created after the wall date is set, because the expected file names carry that date.
        model = TrimModel::create();
    }
    void TearDown() override {
        // The model goes first, so work still queued runs without the test holding it, and the
        // queues are drained before the base class takes its environment down.
        model = nullptr;
        runUntilIdle();
        RecordingTest::TearDown();
    }

    // Width, height and rotation describe the picture as shown: 360 x 640 with a turn of 90 is
    // stored as 640 x 360. A sample that can't be made fails the test through EXPECT and gives
    // back an empty path, so the caller still runs on.
    static std::string clip(int width, int height, int rotation, bool audio, double seconds = 2) {
        SampleMediaOptions options;
        options.width = width;
        options.height = height;
        options.rotation = rotation;
        options.durationSeconds = seconds;
        options.framesPerSecond = 10;
        options.audio = audio;
        std::shared_ptr<NSError> error;
        std::string path = SampleMedia::cachedSample(mediaSamplesDir(), options, &error);
        EXPECT_FALSE(path.empty()) << (error ? error->localizedDescription() : "");
        return path;
    }
    static AVAssetPtr assetOf(const std::string& path) { return AVAsset::assetWithURL(NSURL::fileURLWithPath(path)); }

    // The completion holds its own reference to the outcome, so it may arrive late, or after the
    // test has dropped its pointer, and still write to live memory.
    std::shared_ptr<TrimOutcome> start(const AVAssetPtr& asset, double from, double to) {
        auto outcome = std::make_shared<TrimOutcome>();
        model->cropVideo(asset, from, to, [outcome](const std::optional<NSURL>& url, const std::shared_ptr<NSError>& error) {
            outcome->called = true;
            ++outcome->calls;
            outcome->url = url;
            outcome->error = error;
        });
        return outcome;
    }
    // Gives up after 400 steps of 0.05 s, which is 20 s of virtual time, so an export that never
    // completes ends in a failed expectation instead of a hang. Queued work is run before each
    // step, and time moves only if that was not enough.
    void waitFor(const TrimOutcome& outcome) {
        for (int i = 0; i < 400 && !outcome.called; ++i) {
            runUntilIdle();
            if (!outcome.called) advance(0.05);
        }
        // One more drain after the completion lets a wrongly repeated call arrive, so that `calls`
        // can show it.
        runUntilIdle();
    }
    std::shared_ptr<TrimOutcome> exportRange(const AVAssetPtr& asset, double from, double to) {
        auto outcome = start(asset, from, to);
        waitFor(*outcome);
        EXPECT_TRUE(outcome->called);
        return outcome;
    }

    // The stored (unturned) picture of a file at `seconds`.
    static CGImagePtr storedPicture(const std::string& path, double seconds, CGSize size = CGSizeZero) {
        // The generator ignores a track's preferred transform unless told otherwise, which is why
        // the picture comes out as stored.
        auto generator = AVAssetImageGenerator::create(assetOf(path));
        // Without zero tolerances the generator may return a nearby key frame, and the comparison
        // of two files would then be between different moments.
        generator->requestedTimeToleranceBefore = kCMTimeZero;
        generator->requestedTimeToleranceAfter = kCMTimeZero;
        // A zero size means the full size of the track. A caller passes a size to get a large
        // source scaled down to the size of its export.
        generator->maximumSize = size;
        return generator->copyCGImageAtTime(CMTimeMakeWithSeconds(seconds, 600), nullptr, nullptr);
    }

    // The share of the pixels of `box` where the two pictures differ clearly.
    static double changedShare(const CGImage& a, const CGImage& b, CGRect box) {
        // Box edges are cut to whole pixels, and pixels outside either limit of `a` are skipped,
        // so a box may hang over the picture's edge. `b` has to be at least as large as `a`, since
        // only `a` is checked.
        int changed = 0, total = 0;
        for (int y = int(box.origin.y); y < int(CGRectGetMaxY(box)); ++y)
            for (int x = int(box.origin.x); x < int(CGRectGetMaxX(box)); ++x) {
                if (x < 0 || y < 0 || x >= a.width() || y >= a.height()) continue;
                auto p = rgb(a, x, y), q = rgb(b, x, y);
                int difference = std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]);
                // Differences are summed over red, green and blue. A shift of 20 in each gives 60
                // and is ignored, as encoding noise may be; 21 in each gives 63 and counts.
                changed += difference > 60;
                ++total;
            }
        // A box wholly outside the picture has no pixels and reports 0, that is, unchanged,
        // instead of dividing by zero.
        return total ? double(changed) / total : 0;
    }

    std::shared_ptr<TrimModel> model;
};

TEST_F(TrimVideoModelTest, OutputSizeAndTurnRules) {
    struct Case {
        CGSize in, out;
    };
    // Wide 16:9 sources shrink to 640 x 360 and equal sides become 480 x 480, which takes in the
    // empty size 0 x 0. Other shapes keep their size, among them the upright 1080 x 1920 and 854 x
    // 480, whose ratio of 1.779 is only close to 16:9.
    for (Case c : {Case{{1920, 1080}, {640, 360}}, Case{{720, 720}, {480, 480}}, Case{{1440, 1080}, {1440, 1080}},
                   Case{{1280, 720}, {640, 360}}, Case{{1080, 1920}, {1080, 1920}}, Case{{0, 0}, {480, 480}},
                   Case{{854, 480}, {854, 480}}}) {
        CGSize out = TrimModel::sizeAtaptor(c.in);
        EXPECT_EQ(out.width, c.out.width) << c.in.width << " x " << c.in.height;
        EXPECT_EQ(out.height, c.out.height) << c.in.width << " x " << c.in.height;
    }
    // Only the turning part of the matrix matters here. The offsets in the last two places belong
    // to pictures of different sizes and don't change the answer.
    EXPECT_EQ(TrimModel::rotationOfTransform(CGAffineTransformMake(0, 1, -1, 0, 360, 0)), 90);
    EXPECT_EQ(TrimModel::rotationOfTransform(CGAffineTransformMake(0, -1, 1, 0, 0, 640)), 270);
    EXPECT_EQ(TrimModel::rotationOfTransform(CGAffineTransformIdentity), 0);
    EXPECT_EQ(TrimModel::rotationOfTransform(CGAffineTransformMake(-1, 0, 0, -1, 640, 480)), 180);
    // A matrix that is no turn at all is expected to give 180, the same answer as a real half
    // turn.
    EXPECT_EQ(TrimModel::rotationOfTransform(CGAffineTransformMake(0, 0, 0, 0, 0, 0)), 180);
}

TEST_F(TrimVideoModelTest, TheWatermarkSitsWhereEachTurnNeedsIt) {
    struct Case {
        int width, height, rotation;  // as shown
        int storedWidth, storedHeight;
        CGRect box;  // where the mark lands in the stored picture
    };
    // 90: (-10, 15, 57.75, 33) at k = 0.75, turned about its centre.
    for (Case c : {Case{1920, 1080, 0, 640, 360, CGRectMake(550, 10, 77, 44)},
                   Case{360, 640, 90, 640, 360, CGRectMake(2.4, 2.6, 33, 57.75)},
                   Case{480, 640, 270, 640, 480, CGRectMake(589.5, 393.5, 44, 77)},
                   Case{640, 480, 180, 640, 480, CGRectMake(10, 430, 77, 44)}}) {
        SCOPED_TRACE("turn " + std::to_string(c.rotation));
        std::string source = clip(c.width, c.height, c.rotation, false);
        auto asset = assetOf(source);
        auto outcome = exportRange(asset, 0.5, 1.5);
        ASSERT_TRUE(outcome->url) << (outcome->error ? outcome->error->localizedDescription() : "");
        std::string path = outcome->url->path();

        auto written = assetOf(path);
        auto track = written->firstTrackWithMediaType(AVMediaTypeVideo);
        ASSERT_TRUE(track);
        EXPECT_EQ(track->naturalSize().width, c.storedWidth);
        EXPECT_EQ(track->naturalSize().height, c.storedHeight);
        // The export keeps the stored orientation and passes the turn on in the track. Comparing
        // `a` and `b` is enough to tell the four turns apart.
        EXPECT_EQ(track->preferredTransform().a, asset->firstTrackWithMediaType(AVMediaTypeVideo)->preferredTransform().a);
        EXPECT_EQ(track->preferredTransform().b, asset->firstTrackWithMediaType(AVMediaTypeVideo)->preferredTransform().b);
        // The range is 0.5 to 1.5 s. At 10 frames a second one frame lasts 0.1 s, so the tolerance
        // allows for a cut that is one frame off.
        EXPECT_NEAR(CMTimeGetSeconds(written->duration()), 1.0, 0.15);

        auto out = storedPicture(path, 0.5);
        // The export starts at 0.5 s of the source, so its 0.5 s is the source's 1.0 s. The source
        // is scaled to the stored size of the export, which only the 1920 x 1080 case needs.
        auto in = storedPicture(source, 1.0, CGSizeMake(c.storedWidth, c.storedHeight));
        ASSERT_TRUE(out && in);
        ASSERT_EQ(in->width(), out->width());
        // Four points are taken off each side, so rounding of the fractional boxes and blurred
        // edges don't weigh in: 77 x 44 becomes 69 x 36.
        CGRect inner = CGRectInset(c.box, 4, 4);
        // The mark is the app's name over a faint ground, so the picture
        // still shows through between its letters.
        EXPECT_GT(changedShare(*out, *in, inner), 0.2) << "the mark shows in its box";
        // Bands around the box keep the source's picture.
        CGRect around[] = {CGRectMake(c.box.origin.x - 40, c.box.origin.y, 30, c.box.size.height),
                           CGRectMake(c.box.origin.x, CGRectGetMaxY(c.box) + 8, c.box.size.width, 20),
                           CGRectMake(c.storedWidth / 2.0 - 40, c.storedHeight / 2.0 - 40, 80, 80)};
        for (CGRect band : around) EXPECT_LT(changedShare(*out, *in, band), 0.1) << band.origin.x << ", " << band.origin.y;
    }
}

TEST_F(TrimVideoModelTest, SoundPassesThroughOnlyWhenTheSourceHasIt) {
    for (bool audio : {true, false}) {
        SCOPED_TRACE(audio ? "with sound" : "silent");
        auto outcome = start(assetOf(clip(640, 480, 0, audio)), 0, 1);
        // The writer exists as soon as the export has been started, before any queue has run. The
        // lines below dereference it, hence ASSERT.
        ASSERT_TRUE(model->write());
        EXPECT_EQ(model->write()->shouldPassthroughAudio(), audio);
        EXPECT_EQ(model->movie()->audioEncodingTarget() != nullptr, audio);
        // The screen is kept awake while the export runs, and the check after the wait makes sure
        // this is undone.
        EXPECT_TRUE(UIApplication::sharedApplication()->isIdleTimerDisabled());
        waitFor(*outcome);
        ASSERT_TRUE(outcome->url);
        EXPECT_FALSE(UIApplication::sharedApplication()->isIdleTimerDisabled());
        EXPECT_FALSE(model->write()) << "the writer is dropped";
        EXPECT_EQ(assetOf(outcome->url->path())->firstTrackWithMediaType(AVMediaTypeAudio) != nullptr, audio);
    }
}

TEST_F(TrimVideoModelTest, EveryExportHasAFileOfItsOwnAndTheScratchFileGoes) {
    // The temporary stream closes at the end of the statement, so a complete stale file lies in
    // the scratch place before the export begins. It must not stop the export, and nothing may be
    // left there afterwards.
    std::ofstream(model->tempVideoPath()) << "left over";
    auto asset = assetOf(clip(640, 480, 0, false));
    auto first = exportRange(asset, 0, 1);
    EXPECT_FALSE(NSFileManager::fileExistsAtPath(model->tempVideoPath()));
    auto second = exportRange(asset, 0.5, 1.5);
    ASSERT_TRUE(first->url && second->url);
    std::string folder = Sandbox::documentsPath() + "/video/";
    // Both names carry the same date stamp, so the counter is what keeps the second export from
    // writing over the first.
    EXPECT_EQ(first->url->path(), folder + "20260314092653_1_marked.mp4");
    EXPECT_EQ(second->url->path(), folder + "20260314092653_2_marked.mp4");
    EXPECT_TRUE(NSFileManager::fileExistsAtPath(first->url->path())) << "an earlier draft keeps its video";
    // Read after the second export, so it also shows that the second one did not call the first
    // one's completion again.
    EXPECT_EQ(first->calls, 1);

    auto cover = model->getFirstImage(*second->url);
    ASSERT_TRUE(cover);
    // The image's scale is held to 1 or 2: a screen of scale 3 still gives 2. The pixels below
    // stay at the full 640 x 480 either way.
    EXPECT_EQ(cover->scale(), UIScreen::mainScreen()->scale() > 1 ? 2 : 1);
    EXPECT_EQ(cover->cgImage()->width(), 640);
    EXPECT_EQ(cover->cgImage()->height(), 480);
    EXPECT_FALSE(model->getFirstImage(NSURL::fileURLWithPath(folder + "missing.mp4")));
}

TEST_F(TrimVideoModelTest, AnAbandonedExportNeverCompletesAndANewOneDoes) {
    auto asset = assetOf(clip(640, 480, 0, true, 4));
    // The app leaves the foreground while the export has just begun (the
    // graph's queue runs only when the test lets it).
    auto abandoned = start(asset, 0, 3);
    // Called before the queue has had a turn, so the export is dropped with its work still
    // waiting. That stale work then runs next to the new export on the same model, and must
    // neither complete nor disturb it.
    model->clearCache();
    EXPECT_FALSE(model->write());
    auto again = exportRange(asset, 0, 3);
    runUntilIdle();
    // Extra time for a late completion of the first export, which would show in `abandoned`, or a
    // second one of the new export, which would show in `calls`.
    advance(1);
    EXPECT_FALSE(abandoned->called);
    EXPECT_EQ(again->calls, 1);
    EXPECT_TRUE(again->url);
    model->clearCache();  // nothing runs: harmless
}

TEST_F(TrimVideoModelTest, SourcesThatAreNotVideosFailTheirExport) {
    std::string truncated = Sandbox::documentsPath() + "/truncated.mp4";
    {
        // The inner block closes the source file before the copy is used. Only the first third of
        // the bytes is written, so the file begins like a movie but ends early.
        std::ifstream in(clip(640, 480, 0, true), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        std::ofstream(truncated, std::ios::binary) << bytes.substr(0, bytes.size() / 3);
    }
    std::string garbage = Sandbox::documentsPath() + "/garbage.mp4";
    std::ofstream(garbage) << "not a movie at all";
    SampleMediaOptions song;
    // A file with a sound track and no picture track: it opens as an asset, yet there is nothing
    // to draw.
    song.video = false;
    song.durationSeconds = 1;
    std::string soundOnly = SampleMedia::cachedSample(mediaSamplesDir(), song, nullptr);
    auto good = assetOf(clip(640, 480, 0, false));

    struct Case {
        const char* name;
        AVAssetPtr asset;
        double from, to;
    };
    // An export of any of these must complete exactly once and let the screen sleep again. Whether
    // it yields a movie or an error is left open, since a damaged file or a range far past the
    // end, such as 1e300 s, may still give a readable part.
    for (const Case& c : {Case{"truncated", assetOf(truncated), 0, 2}, Case{"garbage", assetOf(garbage), 0, 2},
                          Case{"no picture", assetOf(soundOnly), 0, 1}, Case{"empty range", good, 1, 1},
                          Case{"huge range", good, 0, 1e300}, Case{"no asset", nullptr, 0, 1}}) {
        SCOPED_TRACE(c.name);
        auto outcome = exportRange(c.asset, c.from, c.to);
        EXPECT_EQ(outcome->calls, 1);
        EXPECT_FALSE(UIApplication::sharedApplication()->isIdleTimerDisabled());
        if (outcome->url) {
            // A cut that reads as far as the file goes is still a movie.
            EXPECT_TRUE(assetOf(outcome->url->path())->firstTrackWithMediaType(AVMediaTypeVideo));
        } else {
            EXPECT_TRUE(outcome->error);
        }
    }
}

}  // namespace
