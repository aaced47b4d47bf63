/*
 * Takes stills from a generated clip and compares the frame number drawn into each picture with
 * the one expected for the requested time. The fixture holds a generator on a portrait clip of 3 s
 * at 30 frames a second, and a test sets its tolerances, size limit and turn before asking. Single
 * stills come back from the call itself; batches are delivered through a callback while
 * runUntilIdle turns the main loop. Settings stay on the generator between requests, so a test
 * that changes them or replaces the generator must set what it needs again.
 */
#include "AVAssetImageGenerator.h"
#include "AVError.h"
#include "DispatchQueue.h"
#include "LoopbackServer.h"
#include "MediaTest.h"
#include "SampleFrameCode.h"

namespace {

class ImageGeneratorTest : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        generator = AVAssetImageGenerator::assetImageGeneratorWithAsset(assetAt(sample(portraitClip())));
        generator->appliesPreferredTrackTransform = true;
    }

    // Works on whichever generator the fixture holds at the moment; one put in its place later has
    // to be set again.
    void exactFrames() {
        generator->requestedTimeToleranceBefore = kCMTimeZero;
        generator->requestedTimeToleranceAfter = kCMTimeZero;
    }

    // The frame number shown by the still at `seconds` (-1 when none).
    std::int64_t frameShownAt(double seconds, CMTime* actual = nullptr) {
        // A picture whose number can't be read gives -2, apart from the -1 for no picture. The
        // marker check catches a still that was turned the wrong way, even if its number can be
        // read.
        std::shared_ptr<NSError> error;
        auto image = generator->copyCGImageAtTime(CMTimeMakeWithSeconds(seconds, 600), actual, &error);
        if (!image) return -1;
        EXPECT_EQ(error, nullptr);
        EXPECT_TRUE(SampleFrameCode::markerIsBottomLeft(*image)) << "upright at " << seconds;
        return SampleFrameCode::readFrameNumber(*image).value_or(-2);
    }

    std::shared_ptr<AVAssetImageGenerator> generator;
};

TEST_F(ImageGeneratorTest, ExactToleranceGivesThePictureShownAtThatTime) {
    exactFrames();
    CMTime actual = kCMTimeInvalid;
    // 1.5 s * 30 frames a second = frame 45, which starts at exactly that time, so the actual time
    // equals the requested one.
    EXPECT_EQ(frameShownAt(1.5, &actual), 45);
    EXPECT_NEAR(CMTimeGetSeconds(actual), 1.5, 1e-6);
    // Out of order, across key frames, between two frames, at the edges.
    EXPECT_EQ(frameShownAt(0.0), 0);
    // 2.95 * 30 = 88.5: a picture is shown until the next one begins, so the number is rounded
    // down to 88.
    EXPECT_EQ(frameShownAt(2.95), 88);
    EXPECT_EQ(frameShownAt(1.51), 45);
    EXPECT_EQ(frameShownAt(0.5), 15);
    EXPECT_EQ(frameShownAt(2.0), 60);
    // 2.99 * 30 = 89.7, which gives 89, the last of the 90 pictures.
    EXPECT_EQ(frameShownAt(2.99), 89);
    EXPECT_NEAR(CMTimeGetSeconds(actual), 1.5, 1e-6);
}

TEST_F(ImageGeneratorTest, WiderTolerancesTakeTheNearestKeyFrameTheyAllow) {
    // Key frames at 0 s and 2 s.
    struct Case {
        double seconds;
        CMTime before, after;
        std::int64_t frame;
    };
    // Frame 0 and frame 60 are the two key frames. In the last row 1.9 + 0.1 reaches exactly 2 s
    // and still counts, so the tolerance includes its own end.
    const Case cases[] = {
        {1.5, kCMTimePositiveInfinity, kCMTimePositiveInfinity, 60},  // 2 s is nearer than 0 s
        {0.9, kCMTimePositiveInfinity, kCMTimePositiveInfinity, 0},
        {2.9, kCMTimePositiveInfinity, kCMTimePositiveInfinity, 60},
        {1.5, kCMTimePositiveInfinity, kCMTimeZero, 0},  // only earlier pictures allowed
        {1.5, CMTimeMake(1, 10), CMTimeMake(1, 10), 45},  // no key frame that close: the exact picture
        {1.9, CMTimeMake(1, 10), CMTimeMake(1, 10), 60},
    };
    for (const auto& c : cases) {
        generator->requestedTimeToleranceBefore = c.before;
        generator->requestedTimeToleranceAfter = c.after;
        EXPECT_EQ(frameShownAt(c.seconds), c.frame) << c.seconds;
    }
}

// With B-frames the file stores pictures in another order than they are shown, so taking the first
// decoded one would give a wrong frame.
TEST_F(ImageGeneratorTest, PicturesStoredOutOfOrderGiveTheSameFrames) {
    SampleMediaOptions options = portraitClip();
    options.bFrames = 3;
    options.keyFrameIntervalSeconds = 1;
    generator = AVAssetImageGenerator::assetImageGeneratorWithAsset(assetAt(sample(options)));
    // The new generator has none of the settings made in SetUp, so the turn and the tolerances are
    // set once more.
    generator->appliesPreferredTrackTransform = true;
    exactFrames();
    // Steps across the key frame at 1 s, jumps ahead and then goes back, so both reading on and
    // seeking backwards are covered.
    for (double seconds : {0.0, 0.99, 1.0, 1.01, 2.5, 2.99, 1.5, 0.4, 0.0}) {
        EXPECT_EQ(frameShownAt(seconds), SampleMedia::frameNumberAt(options, seconds)) << seconds;
    }
    generator->requestedTimeToleranceBefore = kCMTimePositiveInfinity;
    generator->requestedTimeToleranceAfter = kCMTimePositiveInfinity;
    // Key frames now lie a second apart: 1.4 s is nearest to 1 s, frame 30, and 1.6 s below is
    // nearest to 2 s, frame 60.
    EXPECT_EQ(frameShownAt(1.4), 30);
    EXPECT_EQ(frameShownAt(1.6), 60);
}

TEST_F(ImageGeneratorTest, MaximumSizeKeepsTheAspectAndNeverEnlarges) {
    struct Case {
        CGSize maximum;
        bool turned;
        int width, height;
    };
    // The stored picture is 640 by 360. Turned and held to 320 by 320, its height of 640 is halved
    // and the width follows, 360 / 2 = 180. A side of 0 sets no limit: a width of 90 is a quarter
    // of 360, so the height is 640 / 4 = 160.
    const Case cases[] = {
        {CGSizeMake(960, 960), true, 360, 640},
        {CGSizeMake(320, 320), true, 180, 320},
        {CGSizeMake(90, 0), true, 90, 160},
        {CGSizeZero, false, 640, 360},
        {CGSizeMake(320, 320), false, 320, 180},
    };
    for (const auto& c : cases) {
        generator->maximumSize = c.maximum;
        generator->appliesPreferredTrackTransform = c.turned;
        auto image = generator->copyCGImageAtTime(CMTimeMake(1, 1), nullptr, nullptr);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->width(), c.width) << c.maximum.width;
        EXPECT_EQ(image->height(), c.height) << c.maximum.width;
        // The marker sits at the bottom left only in the upright picture, so this tells whether
        // the turn was really applied and not just the sizes swapped.
        EXPECT_EQ(SampleFrameCode::markerIsBottomLeft(*image), c.turned) << c.maximum.width;
    }
    generator->maximumSize = CGSizeMake(320, 320);
    generator->appliesPreferredTrackTransform = true;
    exactFrames();
    // 1.2 * 30 = frame 36, read from a picture at half size.
    auto small = generator->copyCGImageAtTime(CMTimeMakeWithSeconds(1.2, 600), nullptr, nullptr);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(SampleFrameCode::readFrameNumber(*small), 36) << "a scaled still still reads back";
}

TEST_F(ImageGeneratorTest, TimesOutsideTheVideoFailWithAnError) {
    exactFrames();
    // 3.0 s is already outside: the last picture is shown up to that moment but not at it.
    for (double seconds : {3.0, 3.5, 1e9, -1.0}) {
        std::shared_ptr<NSError> error;
        EXPECT_EQ(generator->copyCGImageAtTime(CMTimeMakeWithSeconds(seconds, 600), nullptr, &error), nullptr)
            << seconds;
        ASSERT_NE(error, nullptr) << seconds;
        EXPECT_EQ(error->code(), AVErrorNoImageAtTime) << seconds;
    }
    // Allowed to reach back a little, the very end gives the last picture.
    generator->requestedTimeToleranceBefore = CMTimeMake(1, 10);
    generator->requestedTimeToleranceAfter = kCMTimeZero;
    // Reaching back 0.1 s allows anything from 2.9 s on. Frame 89 starts at 89 / 30 = 2.967 s and
    // is the closest one in that stretch.
    EXPECT_EQ(frameShownAt(3.0), 89);
}

TEST_F(ImageGeneratorTest, ManyTimesCompleteOneByOneOnTheMainQueueInOrder) {
    exactFrames();
    generator->maximumSize = CGSizeMake(320, 320);
    // Every tenth of the duration, value by value in its own timescale, as
    // the cover chooser asks; the last, at the very end, has no picture.
    CMTime duration = generator->asset()->duration();
    std::vector<CMTime> times;
    // Steps in whole units of the duration's own timescale, so no rounding creeps in. Both ends
    // are included, which makes eleven times for ten steps.
    for (std::int64_t value = 0; value <= duration.value; value += duration.value / 10) {
        times.push_back(CMTimeMake(value, duration.timescale));
    }
    ASSERT_EQ(times.size(), 11u);

    std::vector<std::int64_t> frames;
    std::vector<AVAssetImageGeneratorResult> results;
    generator->generateCGImagesAsynchronouslyForTimes(
        times, [&](CMTime requested, const CGImagePtr& image, CMTime, AVAssetImageGeneratorResult result,
                   const std::shared_ptr<NSError>& error) {
            EXPECT_TRUE(isMainThread());
            // The results gathered so far give the place of this answer in the list, so an answer
            // out of turn or delivered twice fails here.
            EXPECT_TRUE(requested == times[results.size()]);
            EXPECT_EQ(image == nullptr, error != nullptr);
            results.push_back(result);
            frames.push_back(image ? SampleFrameCode::readFrameNumber(*image).value_or(-2) : -1);
        });
    // The callback refers to local vectors, so the main loop must also be run to its end before
    // the test returns.
    EXPECT_TRUE(results.empty()) << "nothing is delivered before the main queue runs";
    runUntilIdle();
    ASSERT_EQ(results.size(), 11u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(results[i], AVAssetImageGeneratorSucceeded) << i;
        // A tenth of 3 s is 0.3 s, and 0.3 * 30 = 9 frames for each step.
        EXPECT_EQ(frames[i], i * 9) << i;
    }
    // The time at the very end fails by itself and leaves the ten before it untouched.
    EXPECT_EQ(results[10], AVAssetImageGeneratorFailed);
}

TEST_F(ImageGeneratorTest, AWorkerBatchAndStillsTakenOnTheCallersThreadShareTheFile) {
    // Otherwise the batch would run on the main loop, after the stills below, and the two would
    // never use the file at the same time.
    DispatchQueue::setGlobalJobsRunOnMainLoop(false);  // a real worker thread
    exactFrames();
    std::vector<std::int64_t> frames;
    generator->generateCGImagesAsynchronouslyForTimes(
        {CMTimeMake(1, 2), CMTimeMake(1, 1), CMTimeMake(3, 2), CMTimeMake(2, 1)},
        [&](CMTime, const CGImagePtr& image, CMTime, AVAssetImageGeneratorResult, const std::shared_ptr<NSError>&) {
            EXPECT_TRUE(isMainThread());
            frames.push_back(image ? SampleFrameCode::readFrameNumber(*image).value_or(-2) : -1);
        });
    // Asked for while the worker may be busy with the batch. Neither side may upset the other's
    // position in the file: 2.5 * 30 = 75, and the next one goes back to 0.1 * 30 = 3.
    EXPECT_EQ(frameShownAt(2.5), 75);
    EXPECT_EQ(frameShownAt(0.1), 3);
    runUntilIdle();
    // The setting is shared by the whole program, so it is put back, and only after the batch has
    // been delivered.
    DispatchQueue::setGlobalJobsRunOnMainLoop(true);
    EXPECT_EQ(frames, (std::vector<std::int64_t>{15, 30, 45, 60}));
}

TEST_F(ImageGeneratorTest, CancellingCompletesTheWaitingTimesAsCancelled) {
    std::vector<AVAssetImageGeneratorResult> results;
    auto collect = [&](CMTime, const CGImagePtr& image, CMTime, AVAssetImageGeneratorResult result,
                       const std::shared_ptr<NSError>&) {
        EXPECT_EQ(image != nullptr, result == AVAssetImageGeneratorSucceeded);
        results.push_back(result);
    };
    generator->generateCGImagesAsynchronouslyForTimes({CMTimeMake(0, 1), CMTimeMake(1, 1)}, collect);
    generator->cancelAllCGImageGeneration();
    // Asked for after the cancel, so it must still succeed: cancelling covers the times already
    // waiting and doesn't shut the generator down.
    generator->generateCGImagesAsynchronouslyForTimes({CMTimeMake(2, 1)}, collect);
    runUntilIdle();
    // Cancelled times are still answered, one callback each, and ahead of the later batch.
    EXPECT_EQ(results, (std::vector<AVAssetImageGeneratorResult>{AVAssetImageGeneratorCancelled,
                                                                 AVAssetImageGeneratorCancelled,
                                                                 AVAssetImageGeneratorSucceeded}));
}

TEST_F(ImageGeneratorTest, ARemoteFileIsNeverWaitedForOnTheMainThread) {
    LoopbackServer server;
    server.reply("GET", "/v/clip.mp4", clipReply(readBytes(sample(portraitClip()))));
    auto remote = AVAssetImageGenerator::assetImageGeneratorWithAsset(
        AVAsset::assetWithURL(*NSURL::URLWithString(server.url("/v/clip.mp4"))));
    // The main run loop brings the bytes: the main thread gets an answer, not a wait for ever.
    std::shared_ptr<NSError> error;
    // Waiting here would block the very loop that has to deliver the bytes, so the call gives up
    // at once with an error.
    EXPECT_EQ(remote->copyCGImageAtTime(CMTimeMake(1, 1), nullptr, &error), nullptr);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->code(), AVErrorDecodeFailed);
    runUntilIdle();
    // Not even a request went out, and running the loop afterwards doesn't bring one up late.
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(ImageGeneratorTest, AnExhaustedDecodeBudgetFailsInsteadOfHanging) {
    auto asset = assetAt(sample(portraitClip()));
    MediaLimits limits = asset->mediaLimits();
    // With no time allowed, the limit is hit whatever the speed of the machine.
    limits.decodeBudgetSeconds = 0;
    asset->setMediaLimits(limits);
    auto hurried = AVAssetImageGenerator::assetImageGeneratorWithAsset(asset);
    std::shared_ptr<NSError> error;
    EXPECT_EQ(hurried->copyCGImageAtTime(CMTimeMake(1, 1), nullptr, &error), nullptr);
    ASSERT_NE(error, nullptr);
    // The text is compared because it names the reason; a check for some error would also accept a
    // clip that failed to decode.
    EXPECT_EQ(error->localizedDescription(), "Reading the media file took too long.");
}

}  // namespace
