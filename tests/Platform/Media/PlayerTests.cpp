#include <cmath>
#include <string>
#include <vector>

#include "AVError.h"
#include "CGContext.h"
#include "LayerRenderer.h"
#include "PictureMemoryUse.h"
#include "PixelMemoryPool.h"
#include "PlaybackTest.h"
#include "UIColor.h"
#include "URLError.h"

namespace {

class PlayerTest : public PlaybackTest {
protected:
    // `layer` painted the way the screen paints it, into a bitmap of its size.
    static CGImagePtr rendered(CALayer& layer) {
        CGRect bounds = layer.bounds();
        auto context = CGContext::createBitmap(static_cast<int>(bounds.size.width), static_cast<int>(bounds.size.height));
        LayerRenderer::renderLayer(layer, *context);
        return context->makeImage();
    }
};

TEST_F(PlayerTest, APortraitClipFromALoopbackServerPlaysToItsEnd) {
    SampleMediaOptions options = portraitClip();
    auto item = AVPlayerItem::playerItemWithURL(serve("/v/clip.mp4", sample(options)));
    ASSERT_NE(item, nullptr);
    std::vector<std::int64_t> statuses;
    auto statusObservation = item->observeValueForKeyPath("status", NSKeyValueObservingOptionNew,
                                                          [&](const KeyValueChange& change) {
                                                              EXPECT_TRUE(isMainThread());
                                                              statuses.push_back(change.newValue.json().get<std::int64_t>());
                                                          });
    EndCounter ends(item);
    auto playback = playbackOf(item);
    std::vector<double> ticks;
    auto observer = playback.player->addPeriodicTimeObserverForInterval(
        CMTimeMake(1, 1), nullptr, [&](CMTime time) { ticks.push_back(CMTimeGetSeconds(time)); });
    EXPECT_EQ(item->status(), AVPlayerItemStatusUnknown);
    EXPECT_EQ(CMTimeGetSeconds(item->duration()), 0) << "unknown until the file is read";
    playback.player->play();
    runUntilIdle();

    ASSERT_EQ(item->status(), AVPlayerItemStatusReadyToPlay) << (item->error() ? item->error()->localizedDescription() : "");
    EXPECT_EQ(statuses, (std::vector<std::int64_t>{AVPlayerItemStatusReadyToPlay}));
    EXPECT_NEAR(CMTimeGetSeconds(item->duration()), 3.0, 0.05);
    EXPECT_EQ(item->presentationSize(), CGSizeMake(360, 640)) << "turned upright";
    EXPECT_TRUE(item->isPlaybackLikelyToKeepUp());
    EXPECT_FALSE(item->isPlaybackBufferEmpty());
    ASSERT_EQ(item->loadedTimeRanges().size(), 1u);
    EXPECT_NEAR(CMTimeGetSeconds(CMTimeRangeGetEnd(item->loadedTimeRanges()[0])), 3.0, 0.05) << "the whole clip arrived";
    EXPECT_TRUE(playback.layer->isReadyForDisplay());
    EXPECT_EQ(shownFrame(*playback.layer), 0);
    EXPECT_EQ(playback.layer->contents()->width(), 360);

    // The clock moves only with virtual time; the layer shows the frame of the moment.
    for (double at : {0.51, 1.01, 2.21}) {
        advance(at - CMTimeGetSeconds(item->currentTime()));
        EXPECT_NEAR(CMTimeGetSeconds(playback.player->currentTime()), at, 1e-3);
        EXPECT_EQ(shownFrame(*playback.layer), SampleMedia::frameNumberAt(options, at)) << at;
    }
    EXPECT_EQ(ends.count, 0);
    advance(1);
    EXPECT_EQ(ends.count, 1);
    EXPECT_EQ(playback.player->rate(), 0) << "paused at the end";
    EXPECT_NEAR(CMTimeGetSeconds(item->currentTime()), 3.0, 0.05);
    EXPECT_EQ(shownFrame(*playback.layer), 89) << "the last picture stays";
    EXPECT_EQ(ticks, (std::vector<double>{0, 1, 2, CMTimeGetSeconds(item->currentTime())}))
        << "each second, and where playing started and stopped";
    playback.player->removeTimeObserver(observer);
}

TEST_F(PlayerTest, SeeksLandExactlyOnWholeSecondsOrOnAKeyFrame) {
    SampleMediaOptions options = portraitClip();  // key frames at 0 s and 2 s
    auto playback = playbackOf(AVPlayerItem::playerItemWithURL(NSURL::fileURLWithPath(sample(options))));
    runUntilIdle();
    ASSERT_EQ(playback.item->status(), AVPlayerItemStatusReadyToPlay);

    struct Case {
        const char* name;
        CMTime time;
        bool tolerant;
        double landing;
    };
    const Case cases[] = {
        {"exact", CMTimeMakeWithSeconds(1.9, 600), false, 1.9},
        {"whole seconds", CMTimeMake(static_cast<std::int64_t>(1.9), 1), false, 1.0},
        {"nearest key frame", CMTimeMakeWithSeconds(1.9, 600), true, 2.0},
        {"back to the start", kCMTimeZero, false, 0},
        {"past the end", CMTimeMake(10, 1), false, 3.0},
    };
    for (const auto& c : cases) {
        std::vector<bool> completions;
        auto done = [&](bool finished) { completions.push_back(finished); };
        if (c.tolerant) {
            playback.player->seekToTimeToleranceBefore(c.time, kCMTimePositiveInfinity, kCMTimePositiveInfinity, done);
        } else {
            playback.player->seekToTime(c.time, done);
        }
        runUntilIdle();
        EXPECT_EQ(completions, (std::vector<bool>{true})) << c.name;
        EXPECT_NEAR(CMTimeGetSeconds(playback.player->currentTime()), c.landing, 0.05) << c.name;
        EXPECT_EQ(shownFrame(*playback.layer), SampleMedia::frameNumberAt(options, c.landing)) << c.name;
    }

    // A seek that another replaces, and one cancelled, do not finish; the last one lands.
    std::vector<std::string> completions;
    playback.player->seekToTime(CMTimeMake(1, 1), [&](bool finished) { completions.push_back(finished ? "1 finished" : "1 cut"); });
    playback.player->seekToTime(CMTimeMake(2, 1), [&](bool finished) { completions.push_back(finished ? "2 finished" : "2 cut"); });
    playback.item->cancelPendingSeeks();
    runUntilIdle();
    EXPECT_EQ(completions, (std::vector<std::string>{"1 cut", "2 cut"}));
    EXPECT_NEAR(CMTimeGetSeconds(playback.player->currentTime()), 2.0, 1e-3) << "a cancelled seek still moves";
    EXPECT_EQ(shownFrame(*playback.layer), 60);

    // Playing on from a seek.
    playback.player->seekToTime(CMTimeMakeWithSeconds(0.5, 600));
    playback.player->play();
    advance(0.51);
    EXPECT_NEAR(CMTimeGetSeconds(playback.player->currentTime()), 1.01, 1e-3);
    EXPECT_EQ(shownFrame(*playback.layer), 30);
}

TEST_F(PlayerTest, ACancelCutsASeekThatLandedBeforeItsCompletionRan) {
    SampleMediaOptions options = portraitClip();
    auto playback = playbackOf(AVPlayerItem::playerItemWithURL(serve("/v/clip.mp4", sample(options))));
    runUntilIdle();
    ASSERT_EQ(playback.item->status(), AVPlayerItemStatusReadyToPlay);
    ASSERT_EQ(shownFrame(*playback.layer), 0);

    // The loaded range starts again where a seek lands, and is told of
    // synchronously: the cancel below comes after the landing, while the
    // completion is still on its way to the main queue.
    const std::int64_t landingFrame = SampleMedia::frameNumberAt(options, 2.0);
    bool cancelledAfterLanding = false;
    auto observation = playback.item->observeValueForKeyPath(
        "loadedTimeRanges", NSKeyValueObservingOptionNew, [&](const KeyValueChange&) {
            if (cancelledAfterLanding || shownFrame(*playback.layer) != landingFrame) return;
            cancelledAfterLanding = true;
            playback.item->cancelPendingSeeks();
        });
    std::vector<bool> completions;
    playback.player->seekToTime(CMTimeMake(2, 1), [&](bool finished) { completions.push_back(finished); });
    runUntilIdle();
    ASSERT_TRUE(cancelledAfterLanding);
    EXPECT_EQ(completions, std::vector<bool>{false});
    EXPECT_NEAR(CMTimeGetSeconds(playback.player->currentTime()), 2.0, 1e-3) << "the position stays";
}

TEST_F(PlayerTest, MissingCorruptAndHostileFilesFailTheItemWithAnError) {
    auto clip = readBytes(sample(portraitClip()));
    ASSERT_GT(clip.size(), 1000u);
    const char text[] = "<html>not a video</html>";
    struct Case {
        std::string name;
        NSURL url;
    };
    std::vector<Case> cases = {
        {"missing file", NSURL::fileURLWithPath(sandboxHome() + "/missing.mp4")},
        {"missing URL", *NSURL::URLWithString(server.url("/v/missing.mp4"))},
        {"served text", serve("/v/text.mp4", writeFile("served.mp4", std::vector<std::uint8_t>(text, text + sizeof text - 1)))},
        {"days long by its index", NSURL::fileURLWithPath(writeFile("days.mp4", withAbsurdDurations(clip)))},
        {"a picture taller than any screen", NSURL::fileURLWithPath(sample(tallClip()))},
        {"plain http to another host", *NSURL::URLWithString("http://192.0.2.1/v/clip.mp4")},
    };
    for (const auto& file : unreadableFiles(clip)) {
        cases.push_back({file.name, NSURL::fileURLWithPath(writeFile(file.name, file.bytes))});
    }
    for (const auto& c : cases) {
        auto playback = playbackOf(AVPlayerItem::playerItemWithURL(c.url));
        std::vector<std::int64_t> statuses;
        auto observation = playback.item->observeValueForKeyPath(
            "status", NSKeyValueObservingOptionNew,
            [&](const KeyValueChange& change) { statuses.push_back(change.newValue.json().get<std::int64_t>()); });
        playback.player->play();
        runUntilIdle();
        advance(1);
        EXPECT_EQ(statuses, (std::vector<std::int64_t>{AVPlayerItemStatusFailed})) << c.name;
        ASSERT_NE(playback.item->error(), nullptr) << c.name;
        EXPECT_FALSE(playback.item->error()->localizedDescription().empty()) << c.name;
        EXPECT_EQ(playback.layer->contents(), nullptr) << c.name;
        EXPECT_EQ(CMTimeGetSeconds(playback.player->currentTime()), 0) << c.name;
        if (c.name == "missing URL") {
            EXPECT_EQ(URLError::kindOf(playback.item->error()), URLErrorKind::HTTPStatus);
        }
        if (c.name == "plain http to another host") {
            EXPECT_EQ(URLError::kindOf(playback.item->error()), URLErrorKind::InsecureConnection);
        }
    }
}

TEST_F(PlayerTest, SeveralPlayersRunSideBySideEachWithItsOwnRateAndItem) {
    SampleMediaOptions options = portraitClip();
    auto main = playbackOf(AVPlayerItem::playerItemWithURL(NSURL::fileURLWithPath(sample(options))));
    auto guide = playbackOf(AVPlayerItem::playerItemWithURL(serve("/v/guide.mp4", sample(options))));
    main.player->play();
    guide.player->setRate(2);
    runUntilIdle();
    ASSERT_EQ(main.item->status(), AVPlayerItemStatusReadyToPlay);
    ASSERT_EQ(guide.item->status(), AVPlayerItemStatusReadyToPlay);

    advance(0.5);
    EXPECT_NEAR(CMTimeGetSeconds(main.player->currentTime()), 0.5, 1e-3);
    EXPECT_NEAR(CMTimeGetSeconds(guide.player->currentTime()), 1.0, 1e-3) << "twice as fast";
    EXPECT_EQ(shownFrame(*main.layer), SampleMedia::frameNumberAt(options, 0.5));
    EXPECT_EQ(shownFrame(*guide.layer), SampleMedia::frameNumberAt(options, 1.0));

    main.player->pause();
    advance(0.5);
    EXPECT_NEAR(CMTimeGetSeconds(main.player->currentTime()), 0.5, 1e-3) << "paused";
    EXPECT_NEAR(CMTimeGetSeconds(guide.player->currentTime()), 2.0, 1e-3);

    // Without an item a player shows nothing and its old item stands still;
    // the item can go on in another player.
    guide.player->replaceCurrentItemWithPlayerItem(nullptr);
    EXPECT_EQ(guide.player->currentItem(), nullptr);
    EXPECT_EQ(guide.layer->contents(), nullptr);
    EXPECT_EQ(CMTimeGetSeconds(guide.player->currentTime()), 0);
    advance(0.5);
    EXPECT_NEAR(CMTimeGetSeconds(guide.item->currentTime()), 2.0, 1e-3);
    main.player->replaceCurrentItemWithPlayerItem(guide.item);
    EXPECT_EQ(shownFrame(*main.layer), SampleMedia::frameNumberAt(options, 2.0));
    main.player->play();
    advance(0.5);
    EXPECT_NEAR(CMTimeGetSeconds(main.player->currentTime()), 2.5, 1e-3);
    EXPECT_EQ(shownFrame(*main.layer), SampleMedia::frameNumberAt(options, 2.5));
    EXPECT_NEAR(CMTimeGetSeconds(main.item->currentTime()), 0.5, 1e-3) << "the replaced item stays where it was";

    // Volume stays within 0...1; mute is kept apart from it.
    main.player->setVolume(0.25f);
    main.player->setMuted(true);
    EXPECT_FLOAT_EQ(main.player->volume(), 0.25f);
    EXPECT_TRUE(main.player->isMuted());
    main.player->setVolume(3);
    EXPECT_FLOAT_EQ(main.player->volume(), 1);
    main.player->setVolume(-1);
    EXPECT_FLOAT_EQ(main.player->volume(), 0);
}

TEST_F(PlayerTest, TheLayerIsPaintedByTheLayerTreeUnderItsGravity) {
    SampleMediaOptions options = portraitClip();
    auto playback = playbackOf(AVPlayerItem::playerItemWithURL(NSURL::fileURLWithPath(sample(options))));
    auto root = CALayer::layer();
    root->setFrame(CGRectMake(0, 0, 200, 200));
    root->setBackgroundColor(UIColor::colorWithRed(0, 1, 0, 1));
    root->addSublayer(playback.layer);
    playback.layer->setFrame(root->bounds());
    runUntilIdle();
    ASSERT_TRUE(playback.layer->isReadyForDisplay());

    // A 360 x 640 picture in a 200 x 200 layer.
    struct Case {
        const char* gravity;
        CGRect videoRect;
        bool videoAtTheSide;  // at (5, 100), where aspect leaves a bar
    };
    const Case cases[] = {
        {AVLayerVideoGravityResizeAspect, CGRectMake(43.75, 0, 112.5, 200), false},
        {AVLayerVideoGravityResizeAspectFill, CGRectMake(0, -77.78, 200, 355.56), true},
        {AVLayerVideoGravityResize, CGRectMake(0, 0, 200, 200), true},
    };
    const CGPixel green{0, 255, 0, 255};
    for (const auto& c : cases) {
        playback.layer->setVideoGravity(c.gravity);
        CGRect rect = playback.layer->videoRect();
        EXPECT_NEAR(rect.size.width, c.videoRect.size.width, 0.01) << c.gravity;
        EXPECT_NEAR(rect.size.height, c.videoRect.size.height, 0.01) << c.gravity;
        EXPECT_NEAR(CGRectGetMidX(rect), 100, 0.01) << c.gravity;
        EXPECT_NEAR(CGRectGetMidY(rect), 100, 0.01) << c.gravity;
        auto image = rendered(*root);
        EXPECT_EQ(image->pixelAt(5, 100) == green, !c.videoAtTheSide) << c.gravity;
        EXPECT_NE(image->pixelAt(100, 100), green) << c.gravity;
    }

    // At the picture's own shape the painted layer reads as the frame of the moment.
    root->setFrame(CGRectMake(0, 0, 180, 320));
    playback.layer->setFrame(root->bounds());
    playback.layer->setVideoGravity(AVLayerVideoGravityResizeAspect);
    EXPECT_EQ(SampleFrameCode::readFrameNumber(*rendered(*root)), 0);
    playback.player->play();
    advance(1.25);
    EXPECT_EQ(SampleFrameCode::readFrameNumber(*rendered(*root)), SampleMedia::frameNumberAt(options, 1.25));
    EXPECT_EQ(playback.layer->videoGravity(), AVLayerVideoGravityResizeAspect);
    playback.layer->setVideoGravity("sideways");
    EXPECT_EQ(playback.layer->videoGravity(), AVLayerVideoGravityResizeAspect) << "unknown gravities fall back";
}

TEST_F(PlayerTest, PicturesComeAtTheLayersSizeInDevicePixels) {
    SampleMediaOptions options;
    options.width = 640;
    options.height = 360;
    options.durationSeconds = 3;
    options.keyFrameIntervalSeconds = 1;
    options.audio = false;
    auto item = AVPlayerItem::playerItemWithURL(NSURL::fileURLWithPath(sample(options)));
    auto player = AVPlayer::playerWithPlayerItem(item);
    auto layer = AVPlayerLayer::playerLayerWithPlayer(player);
    layer->setFrame(CGRectMake(0, 0, 375, 211));
    runUntilIdle();
    ASSERT_TRUE(layer->isReadyForDisplay());
    player->play();
    advance(0.6);  // past the pictures made before the layer's size was known
    ASSERT_TRUE(layer->contents());
    EXPECT_EQ(layer->contents()->width(), 750);
    EXPECT_EQ(layer->contents()->height(), 422);
    EXPECT_EQ(SampleFrameCode::readFrameNumber(*layer->contents()), SampleMedia::frameNumberAt(options, 0.6));

    // Drawn at 2 pixels a point, the picture is copied as it is.
    auto context = CGContext::createBitmap(750, 422);
    context->scaleCTM(2, 2);
    LayerRenderer::renderLayer(*layer, *context);
    auto drawn = context->makeImage();
    for (CGPoint at : {CGPointMake(3, 3), CGPointMake(375, 211), CGPointMake(700, 400)}) {
        EXPECT_EQ(drawn->pixelAt(at.x, at.y), layer->contents()->pixelAt(at.x, at.y)) << at.x;
    }

    // The layer grows narrower: the pictures follow, under its gravity.
    layer->setFrame(CGRectMake(0, 0, 100, 211));
    advance(0.6);
    EXPECT_EQ(layer->contents()->width(), 200);
    EXPECT_EQ(layer->contents()->height(), 113);
    layer->setVideoGravity(AVLayerVideoGravityResizeAspectFill);
    advance(0.6);
    EXPECT_EQ(layer->contents()->width(), 750);
    EXPECT_EQ(layer->contents()->height(), 422);
}

TEST_F(PlayerTest, AClipCutShortPlaysWhatItHoldsThenFailsWhereItsDataStops) {
    SampleMediaOptions options = portraitClip();
    auto clip = readBytes(sample(options));
    clip.resize(clip.size() / 2);
    auto playback = playbackOf(AVPlayerItem::playerItemWithURL(NSURL::fileURLWithPath(writeFile("cut.mp4", clip))));
    EndCounter ends(playback.item);
    std::vector<std::shared_ptr<NSObject>> failures;
    NSNotificationCenter::defaultCenter()->addObserver(
        this, AVPlayerItemFailedToPlayToEndTimeNotification,
        [&](const std::shared_ptr<NSNotification>& note) {
            failures.push_back(note->userInfoValue(AVPlayerItemFailedToPlayToEndTimeErrorKey).object());
        },
        playback.item);
    playback.player->play();
    runUntilIdle();
    ASSERT_EQ(playback.item->status(), AVPlayerItemStatusReadyToPlay);
    EXPECT_NEAR(CMTimeGetSeconds(playback.item->duration()), 3.0, 0.05) << "as its index says";
    advance(0.3);
    EXPECT_EQ(playback.item->status(), AVPlayerItemStatusReadyToPlay) << "what arrived plays";
    EXPECT_TRUE(failures.empty());

    advance(4);
    NSNotificationCenter::defaultCenter()->removeObserver(this);
    EXPECT_EQ(ends.count, 0) << "a cut clip never plays to its end";
    ASSERT_EQ(playback.item->status(), AVPlayerItemStatusFailed);
    ASSERT_NE(playback.item->error(), nullptr);
    EXPECT_EQ(playback.item->error()->code(), AVErrorFileFailedToParse);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0], playback.item->error());
    double end = CMTimeGetSeconds(playback.player->currentTime());
    EXPECT_GT(end, 0.3);
    EXPECT_LT(end, 2.5) << "it stops where the data stops";
    std::int64_t last = shownFrame(*playback.layer);
    EXPECT_GE(last, SampleMedia::frameNumberAt(options, end) - 1) << "the last picture that arrived stays";
    EXPECT_LE(last, SampleMedia::frameNumberAt(options, end));
}

TEST_F(PlayerTest, PictureMemoryIsKeptForTheNextVideoOnlyWhileAPlayerLives) {
    const auto& pool = PixelMemoryPool::shared();
    NSURL url = NSURL::fileURLWithPath(sample(portraitClip()));
    auto playBriefly = [&] {
        auto playback = playbackOf(AVPlayerItem::playerItemWithURL(url));
        playback.player->play();
        runUntilIdle();
        advance(0.5);
        EXPECT_TRUE(playback.layer->isReadyForDisplay());
    };
    // While playing, the decoder takes each dropped picture's memory again
    // at once; when the player goes, its pictures' memory stays kept.
    playBriefly();
    runUntilIdle();
    EXPECT_GT(pool->keptBytes(), 0u) << "kept a while for a player made next";
    advance(PictureMemoryUse::kGraceSeconds);
    EXPECT_EQ(pool->keptBytes(), 0u) << "no player left: given back";
    playBriefly();
    runUntilIdle();
    EXPECT_GT(pool->keptBytes(), 0u) << "kept again once a player was made";
}

}  // namespace
