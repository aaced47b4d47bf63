// Live streams: one GET whose MPEG-TS body the loopback server goes on
// writing while the item plays on the virtual clock.
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "AVError.h"
#include "Clock.h"
#include "MediaLimits.h"
#include "PlaybackTest.h"
#include "URLError.h"

namespace {

class LiveStreamTest : public PlaybackTest {
protected:
    // 3 s of stream: small pictures, a key frame each second, with sound.
    static SampleMediaOptions liveClip() {
        SampleMediaOptions options;
        options.width = 180;
        options.height = 320;
        options.durationSeconds = 3;
        options.framesPerSecond = 30;
        options.keyFrameIntervalSeconds = 1;
        options.transportStream = true;
        return options;
    }

    std::string streamBytes(const SampleMediaOptions& options) {
        auto bytes = readBytes(sample(options));
        return {bytes.begin(), bytes.end()};
    }

    // Serves `body` at `path` as a live stream does and answers the URL.
    NSURL serveLive(const std::string& path, const std::shared_ptr<LoopbackServer::GrowingBody>& body) {
        LoopbackServer::Reply reply;
        reply.headers.set("Content-Type", "video/mp2t");
        reply.growing = body;
        server.reply("GET", path, reply);
        return *NSURL::URLWithString(server.url(path));
    }

    static double seconds(CMTime time) { return CMTimeGetSeconds(time); }

    // Sends a little more of `body`: whether the client has closed the
    // connection (sending fails), so nothing more is downloaded.
    static bool sendsNoMore(LoopbackServer::GrowingBody& body) {
        body.append(std::string(1024, '\xA7'));
        return body.clientLeft();
    }
};

TEST_F(LiveStreamTest, AGrowingStreamPlaysStallsWhenDryAndFailsWhenItStops) {
    SampleMediaOptions options = liveClip();
    std::string bytes = streamBytes(options);
    ASSERT_GT(bytes.size(), 20'000u);
    ASSERT_EQ(static_cast<unsigned char>(bytes[0]), 0x47) << "a transport stream";
    auto body = std::make_shared<LoopbackServer::GrowingBody>();
    const std::size_t firstPart = bytes.size() / 2 / 188 * 188;  // about 1.5 s
    body->append(bytes.substr(0, firstPart));
    auto playback = playbackOf(AVPlayerItem::playerItemWithLiveStreamURL(serveLive("/live/a.ts", body)));
    ASSERT_TRUE(playback.item->isLiveStream());
    EndCounter ends(playback.item);
    int failures = 0;
    NSNotificationCenter::defaultCenter()->addObserver(
        this, AVPlayerItemFailedToPlayToEndTimeNotification, [&](const auto&) { ++failures; }, playback.item);
    playback.player->play();
    ASSERT_TRUE(runUntil([&] { return playback.item->status() != AVPlayerItemStatusUnknown; }));
    ASSERT_EQ(playback.item->status(), AVPlayerItemStatusReadyToPlay)
        << playback.item->error()->userInfoText(NSLocalizedFailureReasonKey);
    EXPECT_TRUE(CMTIME_IS_INDEFINITE(playback.item->duration()));
    EXPECT_EQ(playback.item->presentationSize(), CGSizeMake(180, 320));
    EXPECT_EQ(shownFrame(*playback.layer), 0);
    const double start = seconds(playback.player->currentTime());

    // Pictures follow the clock while bytes are at hand.
    advance(0.5);
    std::int64_t halfway = shownFrame(*playback.layer);
    EXPECT_NEAR(static_cast<double>(halfway), 15, 2);
    EXPECT_NEAR(seconds(playback.player->currentTime()) - start, 0.5, 0.05);

    // There is nowhere to seek to.
    std::vector<bool> seeks;
    playback.item->seekToTime(CMTimeMake(0, 1), [&](bool finished) { seeks.push_back(finished); });
    playback.player->seekToTime(CMTimeMake(60, 1));
    runUntilIdle();
    EXPECT_EQ(seeks, std::vector<bool>{false});
    EXPECT_NEAR(seconds(playback.player->currentTime()) - start, 0.5, 0.05);

    // Past what arrived the stream stalls: time stands, the buffer is empty.
    advance(2);
    EXPECT_EQ(playback.item->status(), AVPlayerItemStatusReadyToPlay);
    EXPECT_TRUE(playback.item->isPlaybackBufferEmpty());
    const double stalled = seconds(playback.player->currentTime());
    const std::int64_t stalledFrame = shownFrame(*playback.layer);
    EXPECT_LT(stalled - start, 1.8);
    EXPECT_GT(stalledFrame, halfway);
    advance(1);
    EXPECT_EQ(seconds(playback.player->currentTime()), stalled);

    // More comes: it plays on from where it stood. The clock waits for the
    // bytes to arrive, as a request left without them times out.
    body->append(bytes.substr(firstPart));
    ASSERT_TRUE(runUntil([&] { return !playback.item->isPlaybackBufferEmpty(); }));
    ASSERT_TRUE(runUntil([&] {
        advance(0.1);
        return shownFrame(*playback.layer) > stalledFrame + 10;
    }));
    EXPECT_FALSE(playback.item->isPlaybackBufferEmpty());
    EXPECT_EQ(failures, 0);

    // The server ends the body: the item fails; a stream never plays to an end.
    body->end();
    ASSERT_TRUE(runUntil([&] {
        advance(0.1);
        return playback.item->status() == AVPlayerItemStatusFailed;
    }));
    ASSERT_NE(playback.item->error(), nullptr);
    EXPECT_EQ(playback.item->error()->code(), AVErrorStreamEnded);
    EXPECT_FALSE(playback.item->error()->localizedDescription().empty());
    runUntilIdle();
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(ends.count, 0);
    ASSERT_EQ(server.requestCount(), 1u) << "one GET, never again";
    EXPECT_FALSE(server.lastRequest().headers.value("Range")) << "a stream is not asked for in parts";
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

TEST_F(LiveStreamTest, AfterAGapInTheStreamTimeMovesOnToWhatCame) {
    // The middle of the stream never arrives, as when a reader that fell
    // behind loses the oldest bytes.
    SampleMediaOptions options = liveClip();
    options.durationSeconds = 4;
    std::string bytes = streamBytes(options);
    const std::size_t head = bytes.size() / 4 / 188 * 188;
    const std::size_t tail = bytes.size() * 3 / 4 / 188 * 188;
    auto body = std::make_shared<LoopbackServer::GrowingBody>();
    body->append(bytes.substr(0, head));
    auto playback = playbackOf(AVPlayerItem::playerItemWithLiveStreamURL(serveLive("/live/gap.ts", body)));
    playback.player->play();
    ASSERT_TRUE(runUntil([&] { return playback.item->status() != AVPlayerItemStatusUnknown; }));
    advance(2);
    ASSERT_TRUE(playback.item->isPlaybackBufferEmpty());
    const double stalled = seconds(playback.player->currentTime());

    body->append(bytes.substr(tail));
    ASSERT_TRUE(runUntil([&] { return !playback.item->isPlaybackBufferEmpty(); }));
    advance(0.5);
    EXPECT_GE(shownFrame(*playback.layer), SampleMedia::frameNumberAt(options, 3.2)) << "no waiting out the gap";
    EXPECT_GT(seconds(playback.player->currentTime()) - stalled, 1.5) << "time went over the gap";
    EXPECT_EQ(playback.item->status(), AVPlayerItemStatusReadyToPlay);
    body->end();
}

TEST_F(LiveStreamTest, BadStreamsAndStreamsOutsideALiveItemFail) {
    SampleMediaOptions options = liveClip();
    options.durationSeconds = 1;
    const std::string stream = streamBytes(options);
    SampleMediaOptions fileOptions = options;
    fileOptions.transportStream = false;
    const std::string file = streamBytes(fileOptions);
    struct Case {
        std::string name;
        std::string bytes;
        bool live = true;
        bool cut = false;  // the connection drops instead of the body ending
    };
    const std::vector<Case> cases = {
        {"an MP4 file as a stream", file},
        {"noise", std::string(300'000, '\xA7')},
        {"a page", "<html>not a stream</html>"},
        {"nothing", ""},
        {"a cut packet", stream.substr(0, stream.size() / 2 / 188 * 188 + 100)},
        {"a dropped connection", stream.substr(0, stream.size() / 2), true, true},
        {"a stream as a file", stream, false},
    };
    for (const Case& c : cases) {
        auto body = std::make_shared<LoopbackServer::GrowingBody>();
        body->append(c.bytes);
        NSURL url = serveLive("/live/" + std::to_string(&c - cases.data()) + ".ts", body);
        auto item = c.live ? AVPlayerItem::playerItemWithLiveStreamURL(url) : AVPlayerItem::playerItemWithURL(url);
        auto playback = playbackOf(item);
        playback.player->play();
        if (c.cut) {
            body->cut();
        } else {
            body->end();
        }
        ASSERT_TRUE(runUntil([&] {
            advance(0.25);
            return item->status() == AVPlayerItemStatusFailed;
        })) << c.name;
        ASSERT_NE(item->error(), nullptr) << c.name;
        EXPECT_FALSE(item->error()->localizedDescription().empty()) << c.name;
        EXPECT_FALSE(URLError::isKind(item->error(), URLErrorKind::Cancelled)) << c.name;
    }
}

TEST_F(LiveStreamTest, AFailedStreamIsLeftAtOnce) {
    // Bytes that are no stream at all fail the probe; the server would go
    // on sending them for as long as the client reads.
    auto body = std::make_shared<LoopbackServer::GrowingBody>();
    body->append(std::string(MediaLimits().liveProbeBytes + 64 * 1024, '\xA7'));
    auto playback = playbackOf(AVPlayerItem::playerItemWithLiveStreamURL(serveLive("/live/noise.ts", body)));
    playback.player->play();
    ASSERT_TRUE(runUntil([&] { return playback.item->status() == AVPlayerItemStatusFailed; }));

    // No time passes: the failure itself closes the connection.
    EXPECT_TRUE(runUntil([&] { return sendsNoMore(*body); }, 5)) << "the failed stream is still being downloaded";
}

TEST_F(LiveStreamTest, PacketsThatDecodeToNothingFailTheStreamWithinItsBounds) {
    // Transport packets with their sync byte and noise after it: the
    // demuxer finds no programme in them and waits for one for ever.
    std::mt19937 random(9);
    auto packets = [&](std::size_t bytes) {
        std::string made(bytes / 188 * 188, '\0');
        for (std::size_t i = 0; i < made.size(); ++i)
            made[i] = i % 188 == 0 ? '\x47' : static_cast<char>(random() & 0xFF);
        return made;
    };
    struct Case {
        const char* name;
        std::size_t bytesPerStep;
        double secondsPerStep;
        bool timeBound;  // else the byte bound
    };
    const std::vector<Case> cases = {
        {"a slow stream meets the time bound", 64 * 1024, 3, true},
        {"a fast stream meets the byte bound", 4 << 20, 0.25, false},
    };
    for (const Case& c : cases) {
        auto body = std::make_shared<LoopbackServer::GrowingBody>();
        auto item = AVPlayerItem::playerItemWithLiveStreamURL(serveLive("/live/packets.ts", body));
        auto playback = playbackOf(item);
        playback.player->play();
        const double start = Clock::monotonicTime();
        std::size_t fed = 0;
        double waited = 0;
        auto withinTwiceTheBounds = [&] {
            return waited < 2 * AVPlayerItem::kLiveUndecodableSeconds &&
                   fed < 2 * std::size_t(AVPlayerItem::kLiveUndecodableBytes);
        };
        while (item->status() != AVPlayerItemStatusFailed && withinTwiceTheBounds()) {
            std::string bytes = packets(c.bytesPerStep);
            fed += bytes.size();
            body->append(bytes);
            runUntilIdle();  // the bytes come in while they move
            advance(c.secondsPerStep);
            waited = Clock::monotonicTime() - start;
        }
        ASSERT_EQ(item->status(), AVPlayerItemStatusFailed) << c.name << ": still waiting after " << fed << " bytes";
        EXPECT_EQ(item->error()->code(), AVErrorDecodeFailed) << c.name;
        EXPECT_FALSE(item->error()->localizedDescription().empty()) << c.name;
        if (c.timeBound) {
            EXPECT_GE(waited, AVPlayerItem::kLiveUndecodableSeconds) << c.name;
            EXPECT_LE(waited, AVPlayerItem::kLiveUndecodableSeconds + c.secondsPerStep) << c.name;
        } else {
            EXPECT_LT(waited, AVPlayerItem::kLiveUndecodableSeconds) << c.name;
            EXPECT_LE(fed, std::size_t(AVPlayerItem::kLiveUndecodableBytes) + 2 * c.bytesPerStep) << c.name;
        }
        EXPECT_TRUE(runUntil([&] { return sendsNoMore(*body); }, 5)) << c.name;
    }
}

TEST_F(LiveStreamTest, AStreamAssetsLoadingEndsWhenCancelled) {
    auto body = std::make_shared<LoopbackServer::GrowingBody>();
    body->append(streamBytes(liveClip()).substr(0, 188 * 20));  // too little to probe; more never comes
    auto asset = AVAsset::liveStreamAssetWithURL(serveLive("/live/slow.ts", body));
    EXPECT_TRUE(CMTIME_IS_INDEFINITE(asset->duration()));
    int handled = 0;
    asset->loadValuesAsynchronouslyForKeys({"tracks"}, [&] { ++handled; });
    ASSERT_TRUE(runUntil([&] { return server.requestCount() == 1; }));
    runUntilIdle();
    EXPECT_EQ(handled, 0) << "waiting for the stream";
    asset->cancelLoading();
    ASSERT_TRUE(runUntil([&] { return handled == 1; }));
    EXPECT_EQ(asset->statusOfValueForKey("tracks", nullptr), AVKeyValueStatusCancelled);
    body->end();
}

TEST_F(LiveStreamTest, OnlyHttpAddressesAreLiveStreams) {
    std::string path = sample(liveClip());
    auto item = AVPlayerItem::playerItemWithLiveStreamURL(NSURL::fileURLWithPath(path));
    auto playback = playbackOf(item);
    playback.player->play();
    runUntilIdle();
    EXPECT_EQ(item->status(), AVPlayerItemStatusFailed);
    EXPECT_EQ(server.requestCount(), 0u);
}

}  // namespace
