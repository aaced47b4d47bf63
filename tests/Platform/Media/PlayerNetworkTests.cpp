#include "PlaybackTest.h"
#include "URLError.h"

namespace {

class PlayerNetworkTest : public PlaybackTest {};

TEST_F(PlayerNetworkTest, ACutConnectionEmptiesTheBufferAndPlayingResumesWhenDataComesBack) {
    SampleMediaOptions options = portraitClip();
    auto bytes = readBytes(sample(options));
    auto cut = clipReply(bytes);
    cut.cutAfter = bytes.size() * 2 / 5;
    server.reply("GET", "/v/clip.mp4", cut);
    auto playback = playbackOf(AVPlayerItem::playerItemWithURL(*NSURL::URLWithString(server.url("/v/clip.mp4"))));
    EndCounter ends(playback.item);
    std::vector<bool> empty;
    auto observation = playback.item->observeValueForKeyPath(
        "playbackBufferEmpty", NSKeyValueObservingOptionNew,
        [&](const KeyValueChange& change) { empty.push_back(change.newValue.json().get<bool>()); });
    playback.player->setAutomaticallyWaitsToMinimizeStalling(false);
    playback.player->play();
    runUntilIdle();
    ASSERT_EQ(playback.item->status(), AVPlayerItemStatusReadyToPlay);
    ASSERT_EQ(playback.item->loadedTimeRanges().size(), 1u);
    double loaded = CMTimeGetSeconds(CMTimeRangeGetEnd(playback.item->loadedTimeRanges()[0]));
    EXPECT_GT(loaded, 0.3);
    EXPECT_LT(loaded, 2.5) << "the connection dropped part way";

    // The server is down for a while: every retry is answered 503.
    LoopbackServer::Reply down;
    down.status = 503;
    server.reply("GET", "/v/clip.mp4", down);
    advance(3);
    EXPECT_EQ(playback.item->status(), AVPlayerItemStatusReadyToPlay) << "a passing failure is waited out";
    EXPECT_TRUE(playback.item->isPlaybackBufferEmpty());
    EXPECT_FALSE(playback.item->isPlaybackLikelyToKeepUp());
    double stuck = CMTimeGetSeconds(playback.player->currentTime());
    EXPECT_GT(stuck, 0.2);
    EXPECT_LE(stuck, loaded + 0.05) << "played only what had arrived";
    EXPECT_EQ(playback.player->rate(), 1) << "still meant to play";
    advance(1);
    EXPECT_EQ(CMTimeGetSeconds(playback.player->currentTime()), stuck);
    EXPECT_GE(server.requestCount(), 3u) << "tried again each second";

    // Data comes back: the next retry fetches on from where the cut was.
    std::size_t requestsWhileDown = server.requestCount();
    server.reply("GET", "/v/clip.mp4", clipReply(bytes));
    advance(1.5);
    EXPECT_FALSE(playback.item->isPlaybackBufferEmpty());
    EXPECT_GT(CMTimeGetSeconds(playback.player->currentTime()), stuck);
    // Every later request asks for the rest from the cut: nothing is fetched twice.
    auto requests = server.requests();
    EXPECT_FALSE(requests.front().headers.value("Range"));
    for (std::size_t i = 1; i < requests.size(); ++i) {
        EXPECT_EQ(requests[i].headers.value("Range").value_or(""), "bytes=" + std::to_string(*cut.cutAfter) + "-") << i;
    }
    advance(3);
    EXPECT_EQ(ends.count, 1);
    EXPECT_NEAR(CMTimeGetSeconds(playback.player->currentTime()), 3.0, 0.05);
    EXPECT_EQ(empty, (std::vector<bool>{false, true, false})) << "emptied once and filled again";
    EXPECT_EQ(server.requestCount(), requestsWhileDown + 1) << "the rest came in one go";
}

TEST_F(PlayerNetworkTest, AFileServedCutShortFailsInsteadOfEnding) {
    // The server sends the first 20 KB of a 5 s clip as the whole file.
    SampleMediaOptions options = portraitClip();
    options.durationSeconds = 5;
    auto bytes = readBytes(sample(options));
    ASSERT_GT(bytes.size(), 60'000u);
    bytes.resize(20'000);
    server.reply("GET", "/v/cut.mp4", clipReply(bytes));
    auto playback = playbackOf(AVPlayerItem::playerItemWithURL(*NSURL::URLWithString(server.url("/v/cut.mp4"))));
    EndCounter ends(playback.item);
    playback.player->play();
    runUntilIdle();
    advance(6);
    EXPECT_EQ(ends.count, 0);
    EXPECT_EQ(playback.item->status(), AVPlayerItemStatusFailed);
    ASSERT_NE(playback.item->error(), nullptr);
    EXPECT_FALSE(playback.item->error()->localizedDescription().empty());
    EXPECT_LT(CMTimeGetSeconds(playback.player->currentTime()), 2);
}

TEST_F(PlayerNetworkTest, AnUntrustedCertificateFailsTheItem) {
    LoopbackServer secure(LoopbackServer::Options{.keepConnections = false, .selfSignedTLS = true});
    LoopbackServer::Reply reply = clipReply(readBytes(sample(portraitClip())));
    secure.reply("GET", "/v/clip.mp4", reply);
    auto playback = playbackOf(AVPlayerItem::playerItemWithURL(*NSURL::URLWithString(secure.url("/v/clip.mp4"))));
    playback.player->play();
    runUntilIdle();
    ASSERT_EQ(playback.item->status(), AVPlayerItemStatusFailed);
    EXPECT_EQ(URLError::kindOf(playback.item->error()), URLErrorKind::ServerCertificateUntrusted);
    EXPECT_FALSE(playback.item->error()->localizedDescription().empty());
    EXPECT_EQ(playback.layer->contents(), nullptr);
}

TEST_F(PlayerNetworkTest, CancellingAnAssetsLoadingEndsItAsCancelled) {
    auto asset = AVAsset::assetWithURL(serve("/v/clip.mp4", sample(portraitClip())));
    int handled = 0;
    asset->loadValuesAsynchronouslyForKeys({"duration"}, [&] { ++handled; });
    asset->cancelLoading();
    runUntilIdle();
    EXPECT_EQ(handled, 1);
    std::shared_ptr<NSError> error;
    EXPECT_EQ(asset->statusOfValueForKey("duration", &error), AVKeyValueStatusCancelled);
    EXPECT_EQ(error, nullptr) << "cancelled is not failed";
    EXPECT_EQ(CMTimeGetSeconds(asset->duration()), 0);
}

}  // namespace
