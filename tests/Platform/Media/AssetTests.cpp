/*
 * Checks what an asset reports about generated clips, unreadable paths and loopback URLs: length,
 * tracks, size, turn and load status. Clips come from sample() and are opened with assetAt(). A
 * local file answers direct questions at once, while a remote one answers only after
 * loadValuesAsynchronouslyForKeys and a runUntilIdle that lets the load finish. The tests
 * therefore compare the state before and after that pair of calls.
 */
#include <filesystem>

#include "AVAsset.h"
#include "AVError.h"
#include "AVMediaFormat.h"
#include "LoopbackServer.h"
#include "MediaTest.h"
#include "URLError.h"

namespace {

class AssetTest : public MediaTest {};

TEST_F(AssetTest, PortraitClipReadsBackItsLengthSizeTurnAndTracks) {
    auto asset = assetAt(sample(portraitClip()));
    CMTime duration = asset->duration();
    EXPECT_NEAR(CMTimeGetSeconds(duration), 3.0, 0.05);
    // At 600 ticks a second, 0.2 s is exactly 120 ticks; a coarser scale could round such a time
    // away.
    EXPECT_GE(duration.timescale, 600) << "a timescale that can state a fifth of a second";

    auto video = asset->tracksWithMediaType(AVMediaTypeVideo);
    auto audio = asset->tracksWithMediaType(AVMediaTypeAudio);
    ASSERT_EQ(video.size(), 1u);
    ASSERT_EQ(audio.size(), 1u);
    EXPECT_EQ(asset->tracks().size(), 2u);
    EXPECT_EQ(video[0]->naturalSize(), CGSizeMake(640, 360)) << "stored as the camera records";
    // The matrix sends a stored point (x, y) to (360 - y, x), so the corner (640, 360) lands on
    // (0, 640). The 360 is the stored height, and it moves the turned picture back to non-negative
    // coordinates.
    EXPECT_EQ(video[0]->preferredTransform(), CGAffineTransformMake(0, 1, -1, 0, 360, 0)) << "turned by 90 degrees";
    EXPECT_FLOAT_EQ(video[0]->nominalFrameRate(), 30);
    EXPECT_NEAR(CMTimeGetSeconds(video[0]->timeRange().duration), 3.0, 1e-6);
    EXPECT_NE(video[0]->trackID(), audio[0]->trackID());
    EXPECT_EQ(asset->mediaFacts()->presentationSize(), CGSizeMake(360, 640));
    EXPECT_TRUE(asset->isPlayable());
}

TEST_F(AssetTest, EveryTurnAndAClipWithoutSound) {
    // The options' width and height are the size as shown, so a quarter turn must store the
    // picture with its sides swapped.
    struct Case {
        int rotation;
        CGSize natural;
        CGAffineTransform transform;
    };
    // Each transform carries the natural size onto 640 x 360. For 90 degrees a stored 360 x 640
    // point (x, y) goes to (640 - y, x), which spans 640 across and 360 down.
    const Case cases[] = {
        {0, CGSizeMake(640, 360), CGAffineTransformIdentity},
        {90, CGSizeMake(360, 640), CGAffineTransformMake(0, 1, -1, 0, 640, 0)},
        {180, CGSizeMake(640, 360), CGAffineTransformMake(-1, 0, 0, -1, 640, 360)},
        {270, CGSizeMake(360, 640), CGAffineTransformMake(0, -1, 1, 0, 0, 360)},
    };
    for (const auto& c : cases) {
        SampleMediaOptions options;
        options.width = 640;
        options.height = 360;
        options.rotation = c.rotation;
        options.durationSeconds = 1;
        options.framesPerSecond = 25;
        options.audio = false;
        auto asset = assetAt(sample(options));
        auto video = asset->tracksWithMediaType(AVMediaTypeVideo);
        // A failed ASSERT leaves the whole test, so later turns are not tried; the streamed
        // rotation tells which one failed.
        ASSERT_EQ(video.size(), 1u) << c.rotation;
        EXPECT_EQ(video[0]->naturalSize(), c.natural) << c.rotation;
        EXPECT_EQ(video[0]->preferredTransform(), c.transform) << c.rotation;
        EXPECT_EQ(asset->mediaFacts()->presentationSize(), CGSizeMake(640, 360)) << c.rotation;
        EXPECT_TRUE(asset->tracksWithMediaType(AVMediaTypeAudio).empty()) << c.rotation;
        // 25 frames at 25 a second make exactly 1 s, hence a far tighter tolerance than for the
        // clip with sound above.
        EXPECT_NEAR(CMTimeGetSeconds(asset->duration()), 1.0, 1e-6) << c.rotation;
    }
}

TEST_F(AssetTest, LoadsAheadOfTimeAndReportsWhyAFileIsUnreadable) {
    auto good = assetAt(sample(portraitClip()));
    auto missing = assetAt(sandboxHome() + "/nothing-here.mp4");
    std::shared_ptr<NSError> error;
    // Opening an asset loads nothing by itself; the status stays unknown until a load has been
    // asked for.
    EXPECT_EQ(good->statusOfValueForKey("duration", &error), AVKeyValueStatusUnknown);

    int handled = 0;
    // The handlers capture the local counter by reference, so they have to run before the test
    // returns; runUntilIdle sees to that.
    good->loadValuesAsynchronouslyForKeys({"duration", "tracks"}, [&] {
        EXPECT_TRUE(isMainThread());
        ++handled;
    });
    // A load that fails still calls its handler; success or failure is told only by the status
    // asked for afterwards.
    missing->loadValuesAsynchronouslyForKeys({"duration"}, [&] { ++handled; });
    runUntilIdle();
    EXPECT_EQ(handled, 2);
    EXPECT_EQ(good->statusOfValueForKey("duration", &error), AVKeyValueStatusLoaded);
    // The good file is asked first, while error is still null, so this shows that a loaded key
    // reports no error.
    EXPECT_EQ(error, nullptr);
    EXPECT_EQ(missing->statusOfValueForKey("duration", &error), AVKeyValueStatusFailed);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->domain(), AVFoundationErrorDomain);
    EXPECT_FALSE(error->localizedDescription().empty());
    // An unreadable file has no length and no tracks, never a crash.
    EXPECT_TRUE(missing->duration() == kCMTimeZero);
    EXPECT_TRUE(missing->tracks().empty());
    EXPECT_FALSE(missing->isPlayable());
}

TEST_F(AssetTest, RemoteFilesAreReadOffTheMainThreadAndOtherSchemesNotAtAll) {
    LoopbackServer server;
    // The reply is registered before any load starts, so the request finds it waiting.
    server.reply("GET", "/v/clip.mp4", clipReply(readBytes(sample(portraitClip()))));
    auto remote = AVAsset::assetWithURL(*NSURL::URLWithString(server.url("/v/clip.mp4")));
    std::shared_ptr<NSError> error;
    // The main run loop brings the bytes, so the main thread never waits for them.
    EXPECT_EQ(remote->mediaFacts(&error), nullptr);
    // Null facts with a null error mean "not known yet", as opposed to the failures below, which
    // set the error.
    EXPECT_EQ(error, nullptr);
    EXPECT_EQ(server.requestCount(), 0u);

    // This relies on nothing listening on port 9 of the local host, so that the connection is
    // refused.
    auto refused = AVAsset::assetWithURL(*NSURL::URLWithString("http://127.0.0.1:9/clip.mp4"));
    int handled = 0;
    remote->loadValuesAsynchronouslyForKeys({"duration"}, [&] { ++handled; });
    refused->loadValuesAsynchronouslyForKeys({"duration"}, [&] { ++handled; });
    runUntilIdle();
    EXPECT_EQ(handled, 2);
    EXPECT_EQ(remote->statusOfValueForKey("duration", &error), AVKeyValueStatusLoaded);
    EXPECT_NEAR(CMTimeGetSeconds(remote->duration()), 3.0, 0.05);
    EXPECT_EQ(remote->tracksWithMediaType(AVMediaTypeVideo).size(), 1u);
    EXPECT_EQ(refused->statusOfValueForKey("duration", &error), AVKeyValueStatusFailed);
    EXPECT_EQ(URLError::kindOf(error), URLErrorKind::CannotConnectToHost);

    auto other = AVAsset::assetWithURL(*NSURL::URLWithString("ftp://127.0.0.1/clip.mp4"));
    // No load is needed to get this error: the scheme alone settles it, whereas the http asset
    // above gave null without one.
    EXPECT_EQ(other->mediaFacts(&error), nullptr);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->code(), AVErrorFileFormatNotRecognized);
    auto folder = assetAt(sandboxHome());
    EXPECT_EQ(folder->mediaFacts(&error), nullptr) << "a folder is not a media file";
    EXPECT_NE(error, nullptr);
}

}  // namespace
