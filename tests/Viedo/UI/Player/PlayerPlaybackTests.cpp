/*
 * Runs the player view against a local HTTP server and checks its state, its HUD, the underlying
 * AVPlayer and the posted notifications side by side. Each test installs or plays a clip, moves
 * time on with advance and lets pending work finish with runUntilIdle before it reads results. The
 * order matters: checks made straight after install see the loading phase, those after
 * runUntilIdle see a ready or failed item. Clip lengths and waits are chosen together, so a
 * changed duration usually needs a changed wait too.
 */
#include <spdlog/sinks/ostream_sink.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "Log.h"
#include "PlayerViewTest.h"

namespace {

using PlayerPlaybackTest = PlayerViewTest;
using Posted = std::vector<std::string>;

TEST_F(PlayerPlaybackTest, LoadReadyPauseEndAndStopDriveTheStateAndTheHud) {
    // No pending work has run yet, so the checks up to runUntilIdle describe a player that still
    // waits for its item.
    install(serve(portrait()), video());
    EXPECT_EQ(player->state(), ZUVPlayerStateBuffering);
    EXPECT_EQ(hud(), ZUVPlayHudTypeLoading);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->superview(), hostView);
    EXPECT_EQ(player->tag(), ZUVPlayerView::kHostTag);

    runUntilIdle();
    EXPECT_EQ(player->controlView()->frame(), CGRectMake(0, 0, 375, 211)) << "the overlay takes the host's size";
    EXPECT_EQ(player->state(), ZUVPlayerStatePlaying);
    EXPECT_EQ(player->player()->rate(), 1) << "playing means the picture moves";
    EXPECT_EQ(hud(), ZUVPlayHudTypePlaying);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(player->playerLayer()->frame(), player->bounds());
    EXPECT_EQ(player->controlView()->labelAll->text(), "00:03");
    EXPECT_EQ(player->controlView()->typeBottom(), ZUVPlayBottomTypeClosed);
    EXPECT_FLOAT_EQ(player->controlView()->progressSlider->sliderCache->value(), 1.0f) << "the whole clip arrived";
    // The buffer was short when the item became ready: the wait ends once it
    // is likely to keep up, and the first tick begins the run and the item.
    EXPECT_EQ(log->posted, (Posted{KeyNotification_PlayBeginContainRepeat, KeyNotification_PlayBegin_ZUVPlayerConfig}));

    advance(1.05);
    EXPECT_EQ(player->controlView()->labelCurrent->text(), "00:01");
    // The slider follows the one-second tick, not the exact position: 1 of 3 seconds is 0.333,
    // while 1.05 of 3 would be 0.35 and miss the tolerance of 0.01. The remaining time below comes
    // from the same tick, 3 - 1 = 2 seconds.
    EXPECT_NEAR(player->controlView()->progressSlider->sliderPlay->value(), 1.0 / 3, 0.01);
    EXPECT_EQ(player->controlPageView()->labelTime->text(), "00:02  ") << "the remaining time at the 1 s tick";
    // This value is read from the position itself, so it shows 1.05 and not the last tick. It
    // answers only for the id of the installed video; another id gets 0.
    EXPECT_NEAR(player->currentPlayTimeProgressFromVid(7), 1.05, 0.02);
    EXPECT_EQ(player->currentPlayTimeProgressFromVid(8), 0) << "another video";
    EXPECT_EQ(player->vidInfo(), 7);

    player->playControlPauseOrPlayClick();
    EXPECT_EQ(player->state(), ZUVPlayerStatePaused);
    EXPECT_EQ(hud(), ZUVPlayHudTypePaused);
    EXPECT_TRUE(player->pausedByUser);
    double pausedAt = position();
    advance(2);
    EXPECT_EQ(position(), pausedAt) << "a paused player stays";

    player->playControlPauseOrPlayClick();
    EXPECT_EQ(player->state(), ZUVPlayerStatePlaying);
    // Playback resumes near 1.05 s, so 2.5 s more would reach about 3.55 s, past the end of the 3
    // s clip.
    advance(2.5);
    EXPECT_EQ(player->state(), ZUVPlayerStateStopped);
    EXPECT_EQ(hud(), ZUVPlayHudTypeEnded) << "the end panel";
    EXPECT_FALSE(player->isPlaying());
    EXPECT_TRUE(player->isplayAgain);
    EXPECT_FALSE(player->controlView()->imageViewHolder->isHidden()) << "the cover shows again";
    EXPECT_EQ(player->controlView()->progressView->progress(), 0);
    EXPECT_NEAR(player->currentPlayTimeProgressFromVid(7), 3, 0.05) << "the duration while the end panel shows";
    EXPECT_EQ(log->count(KeyNotification_PlayEnd_ZUVPlayerConfig), 1);
    // Going back to the start after the end moves the time to 0 again. If that counted as a first
    // tick, this would be 2.
    EXPECT_EQ(log->count(KeyNotification_PlayBeginContainRepeat), 1) << "the seek back to the start begins no run";

    player->pause();
    EXPECT_EQ(player->state(), ZUVPlayerStateStopped) << "pausing after the end keeps the end panel";
    EXPECT_EQ(hud(), ZUVPlayHudTypeEnded);
    // The status change is sent by hand, as a ready item would report it, but after the end. The
    // handler must not start play or replace the end panel then.
    player->playerItem()->didChangeValueForKey("status", Value(), Value(AVPlayerItemStatusReadyToPlay));
    EXPECT_EQ(player->state(), ZUVPlayerStateStopped) << "a late ready leaves the end panel alone";
    EXPECT_EQ(hud(), ZUVPlayHudTypeEnded);

    // Emptied so that the comparisons below cover the stop alone. The two-second wait after it
    // gives a leftover timer or observer time to post something.
    log->posted.clear();
    player->stop();
    EXPECT_EQ(log->posted, Posted{KeyNotification_PlayStop_ZUVPlayerConfig});
    EXPECT_EQ(player->superview(), nullptr) << "out of its host";
    EXPECT_EQ(player->state(), ZUVPlayerStateStopped);
    EXPECT_EQ(player->player(), nullptr);
    advance(2);
    EXPECT_TRUE(log->posted == Posted{KeyNotification_PlayStop_ZUVPlayerConfig}) << "nothing after the stop";
}

TEST_F(PlayerPlaybackTest, ANewVideoPlaysWhileTheLastOneStillWaitedForItsBuffer) {
    // Every new item turns ready before it is likely to keep up, so it
    // waits for its buffer; the next one comes within that wait.
    for (bool stopFirst : {true, false}) {
        SCOPED_TRACE(stopFirst ? "stopped, then the next" : "the next at once");
        install(serve(portrait(), "/media/a.mp4"), video(7));
        runUntilIdle();
        // Short enough to fall within the one-second wait for the buffer, so the first item is
        // still waiting when it is stopped or replaced. A longer pause would let it start and the
        // test would miss the overlap.
        advance(0.3);
        if (stopFirst) player->stop();
        install(serve(clip(90, 160, 6), "/media/b.mp4"), video(8));
        runUntilIdle();
        // Measured from the current position, because the second item may have begun already. Of
        // the 3 s that follow, up to one may go to the buffer wait, which leaves the 2 s of
        // movement asked for below.
        double start = position();
        advance(3);
        EXPECT_EQ(player->state(), ZUVPlayerStatePlaying);
        // The state alone could say playing while a wait left over from the first item holds the
        // picture still, so the rate and the position are checked as well.
        EXPECT_EQ(player->player()->rate(), 1);
        EXPECT_GT(position(), start + 2) << "the picture moves";
        player->stop();
    }
}

TEST_F(PlayerPlaybackTest, ALoopingVideoPlaysFourRunsAndTheReplayButtonStartsAnotherSeries) {
    auto looping = video(7, true);
    playClip(clip(90, 160, 2), looping);
    // Four runs of 2 s make 8 s, and a wait of up to a second for each gives at most about 12 s,
    // so 14 s reaches the end panel.
    advance(14);  // four runs, each loop may wait a second for its buffer
    EXPECT_EQ(player->state(), ZUVPlayerStateStopped);
    EXPECT_EQ(hud(), ZUVPlayHudTypeEnded);
    // Counts the repeats, not the runs: the first run leaves it at 0 and three more bring it to 3,
    // where looping ends.
    EXPECT_EQ(player->countPlayBack, 3);
    EXPECT_EQ(log->count(KeyNotification_PlayBeginContainRepeat), 4) << "every run's first tick";
    EXPECT_EQ(log->count(KeyNotification_PlayBegin_ZUVPlayerConfig), 1) << "once per URL";
    EXPECT_EQ(log->count(KeyNotification_PlayEnd_ZUVPlayerConfig), 1) << "only after the last run";
    EXPECT_FALSE(player->canLoopPlayback());

    // The end panel's replay button: the count back to 0, then play.
    log->posted.clear();
    // The reset has to come before play. With the count still at 3, canLoopPlayback would stay
    // false and the new series would end after one run.
    player->event_roopPlayBack();
    player->playControlPauseOrPlayClick();
    EXPECT_NE(player->state(), ZUVPlayerStateStopped);
    EXPECT_TRUE(player->canLoopPlayback());
    advance(14);
    EXPECT_EQ(log->count(KeyNotification_PlayBeginContainRepeat), 4);
    // The address is unchanged since the first series, so the once-per-URL notification is not
    // posted again, while the per-run one is posted four more times.
    EXPECT_EQ(log->count(KeyNotification_PlayBegin_ZUVPlayerConfig), 0);
    EXPECT_EQ(log->count(KeyNotification_PlayEnd_ZUVPlayerConfig), 1);

    // Only a looping record that may go on loops.
    for (auto [loop, cannotContinue] : {std::pair{false, false}, std::pair{true, true}}) {
        // One pair turns looping off, the other keeps it on but forbids going on. The count is
        // reset in both, so a used-up limit can't be what makes the answer false.
        looping->loop = loop;
        looping->cannotContinuePlayback = cannotContinue;
        player->event_roopPlayBack();
        EXPECT_FALSE(player->canLoopPlayback()) << loop << cannotContinue;
    }
}

TEST_F(PlayerPlaybackTest, ASeekDragPausesThePictureAndLandsOnTheWholeSecond) {
    playClip(clip(90, 160, 20), video());
    auto control = player->controlView();
    // The item's own duration may differ slightly from the 20 s asked for, so the fractions below
    // divide by it to land on the intended second.
    double duration = player->itemDuration();
    ASSERT_NEAR(duration, 20, 0.1);

    // The first argument is the phase of the drag: 1 begins it, 2 moves it and 3 lets go. The
    // second is a fraction of the duration, here 0.3 of 20 s, shown as 00:06.
    player->playControlChangeTime(1, 0.3, true, true);
    EXPECT_EQ(player->player()->rate(), 0) << "the picture stops at once";
    EXPECT_EQ(player->state(), ZUVPlayerStatePlaying) << "the state is left alone";
    advance(0.5);
    EXPECT_EQ(control->timeHudView->alpha(), 1);
    EXPECT_EQ(control->timeHudView->labelTiemShow->text(), "00:06/00:20");

    // While dragging, the texts drop the fraction of a second and the bar keeps it: 12.9 s reads
    // 00:12, but the bar stands at about 0.645.
    player->playControlChangeTime(2, 12.9 / duration, true, true);
    EXPECT_EQ(control->labelCurrent->text(), "00:12");
    EXPECT_EQ(control->timeHudView->labelTiemShow->text(), "00:12/00:20");
    EXPECT_NEAR(control->progressView->progress(), 12.9 / duration, 1e-6);

    // Only letting go seeks. The target 12.9 s is cut to 12 before the seek, so the picture
    // matches the text shown during the drag.
    player->playControlChangeTime(3, 12.9 / duration, true, true);
    EXPECT_EQ(player->state(), ZUVPlayerStateBuffering) << "buffering while it seeks";
    runUntilIdle();
    EXPECT_EQ(position(), 12) << "truncated to the whole second";
    EXPECT_EQ(player->state(), ZUVPlayerStatePlaying);
    advance(0.5);
    EXPECT_EQ(control->timeHudView->alpha(), 0);

    // A paused player stays paused after a seek; a seek on no ready item does nothing.
    player->pause();
    // The same cut applies to a direct seek, 3.7 to 3. The state must come back as paused, since
    // the seek passes through buffering only for a player that was playing.
    player->gotoPlayViedoTime(3.7);
    runUntilIdle();
    EXPECT_EQ(position(), 3);
    EXPECT_EQ(player->state(), ZUVPlayerStatePaused);
    player->gotoPlayViedoTime(-5);
    runUntilIdle();
    EXPECT_EQ(position(), 0) << "before the start is the start";
}

TEST_F(PlayerPlaybackTest, AFailedItemShowsThePausedLookAndThePlayButtonLoadsItAgain) {
    LoopbackServer::Reply missing;
    missing.status = 404;
    server.reply("GET", "/media/gone.mp4", missing);
    install(*NSURL::URLWithString(server.url("/media/gone.mp4")), video());
    runUntilIdle();
    EXPECT_EQ(player->state(), ZUVPlayerStateFailed);
    EXPECT_EQ(hud(), ZUVPlayHudTypePaused);
    EXPECT_FALSE(player->isPlaying());
    // The whole list is compared, so a begin or an end posted for an item that never became ready
    // would fail here too.
    EXPECT_EQ(log->posted, Posted{KeyNotification_PlayLoadFailed_ZUVPlayerConfig});
    advance(5);
    EXPECT_EQ(player->state(), ZUVPlayerStateFailed) << "no retry by itself";

    // The clip is back: the play button loads the same address afresh.
    serve(portrait(), "/media/gone.mp4");
    // Taken before the click, so a higher count proves that the clip was requested again. Playing
    // the failed item once more would send nothing.
    std::size_t requests = server.requestCount();
    player->playControlPauseOrPlayClick();
    EXPECT_EQ(player->state(), ZUVPlayerStateBuffering);
    runUntilIdle();
    EXPECT_GT(server.requestCount(), requests);
    EXPECT_EQ(player->state(), ZUVPlayerStatePlaying);
    EXPECT_EQ(player->urlViedo()->absoluteString(), server.url("/media/gone.mp4"));
}

TEST_F(PlayerPlaybackTest, ACutFileOrOneThatIsNoVideoShowsTheLoadFailureAndIsLogged) {
    std::ostringstream logged;
    Log::addOutput(std::make_shared<spdlog::sinks::ostream_sink_mt>(logged));
    std::shared_ptr<NSError> error;
    std::ifstream in(SampleMedia::cachedSample(mediaSamplesDir(), clip(360, 640, 5), &error), std::ios::binary);
    std::string clipBytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Guards the cut below: over 40,000 bytes, the first 20,000 are less than half of the file.
    // With a clip under 20,000 bytes substr would return all of it, and the case would serve a
    // whole video.
    ASSERT_GT(clipBytes.size(), 40'000u);
    struct Case {
        const char* path;
        std::string body;
    };
    const Case cases[] = {
        {"/media/cut.mp4", clipBytes.substr(0, 20'000)},  // 20 KB of a 5 s clip
        {"/media/page.mp4", "<html><body>not found</body></html>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        log->posted.clear();
        LoopbackServer::Reply reply;
        // Both bodies are announced as video with the default status, so the failure has to come
        // from the content and not from the response's header.
        reply.headers.set("Content-Type", "video/mp4");
        reply.body = c.body;
        server.reply("GET", c.path, reply);
        install(*NSURL::URLWithString(server.url(c.path)), video());
        runUntilIdle();
        // Longer than the 5 s clip, so a cut file that was played out to an early end would have
        // posted its end notification by now.
        advance(6);
        EXPECT_EQ(player->state(), ZUVPlayerStateFailed);
        EXPECT_EQ(hud(), ZUVPlayHudTypePaused) << "the load-failure look, not the end panel";
        EXPECT_EQ(log->count(KeyNotification_PlayEnd_ZUVPlayerConfig), 0);
        EXPECT_EQ(log->count(KeyNotification_PlayLoadFailed_ZUVPlayerConfig), 1);
        Log::flush();
        // The captured text grows over both cases. Each looks for its own path, so the message of
        // the first can't satisfy the second.
        EXPECT_NE(logged.str().find(c.path), std::string::npos) << logged.str();
        player->stop();
    }
}

TEST_F(PlayerPlaybackTest, NoAddressLoadsNothing) {
    install(std::nullopt, video());
    runUntilIdle();
    EXPECT_FALSE(player->urlViedo());
    EXPECT_EQ(player->playerItem(), nullptr);
    // With no address there is no item, hence no status change to move the state on: it stays at
    // the buffering that install sets, without an error or a notification.
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_EQ(player->state(), ZUVPlayerStateBuffering);
    advance(3);
    EXPECT_EQ(player->state(), ZUVPlayerStateBuffering) << "nothing arrives and nothing fails";
    EXPECT_TRUE(log->posted.empty());
}

TEST_F(PlayerPlaybackTest, ACutConnectionBuffersAndTheRetryEverySecondResumes) {
    auto options = clip(90, 160, 6);
    // This call supplies the address; the reply stored under the same path is then replaced three
    // times below: cut short, refused and finally whole.
    NSURL url = serve(options);
    std::shared_ptr<NSError> error;
    std::ifstream in(SampleMedia::cachedSample(mediaSamplesDir(), options, &error), std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    LoopbackServer::Reply cut;
    cut.headers.set("Content-Type", "video/mp4");
    cut.body.assign(bytes.begin(), bytes.end());
    // The connection ends after a third of the bytes, although the response is that of the full
    // clip.
    cut.cutAfter = bytes.size() / 3;
    server.reply("GET", "/media/clip.mp4", cut);
    install(url, video());
    runUntilIdle();
    LoopbackServer::Reply down;
    // Set only after the cut reply has been used, so that every further request during the wait
    // fails and the buffer can't grow.
    down.status = 503;
    server.reply("GET", "/media/clip.mp4", down);
    advance(4);
    EXPECT_EQ(player->state(), ZUVPlayerStateBuffering) << "a short buffer is waited out, never a failure";
    EXPECT_EQ(hud(), ZUVPlayHudTypeLoading);
    EXPECT_LT(position(), 4);

    // Paused by the user while waiting: the retry leaves it paused.
    player->pause();
    LoopbackServer::Reply whole;
    whole.headers.set("Content-Type", "video/mp4");
    whole.body.assign(bytes.begin(), bytes.end());
    // The clip becomes loadable while the player is paused. Three seconds cover several one-second
    // retries, each of which must respect the pause; play then lifts it.
    server.reply("GET", "/media/clip.mp4", whole);
    advance(3);
    EXPECT_EQ(player->state(), ZUVPlayerStatePaused);
    player->play();
    advance(4);
    EXPECT_EQ(player->state(), ZUVPlayerStatePlaying);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_GT(position(), 2);
}

TEST_F(PlayerPlaybackTest, BecomingActiveResumesAPlayerThatMeantToPlay) {
    playClip(portrait(), video());
    // Pauses the AVPlayer directly and not through the view, so the view's state still says
    // playing. That difference is what coming back to the foreground acts on.
    player->player()->pause();  // the system paused it while inactive
    UIApplication::sharedApplication()->resignActive();
    UIApplication::sharedApplication()->becomeActive();
    runUntilIdle();
    EXPECT_EQ(player->player()->rate(), 1);
    EXPECT_EQ(player->state(), ZUVPlayerStatePlaying);

    // A paused player stays paused.
    player->pause();
    UIApplication::sharedApplication()->resignActive();
    UIApplication::sharedApplication()->becomeActive();
    runUntilIdle();
    EXPECT_EQ(player->player()->rate(), 0);
}

TEST_F(PlayerPlaybackTest, TimeTextsFollowTheDuration) {
    // Fractions are dropped, negative times become 0, and the hour appears from 3600 s on: 3723 =
    // 3600 + 2 × 60 + 3 gives 1:02:03, while 3599 still fits into minutes and seconds.
    EXPECT_EQ(ZUVPlayerView::convertTime(0), "00:00");
    EXPECT_EQ(ZUVPlayerView::convertTime(62.9), "01:02");
    EXPECT_EQ(ZUVPlayerView::convertTime(3599), "59:59");
    EXPECT_EQ(ZUVPlayerView::convertTime(3723), "1:02:03");
    EXPECT_EQ(ZUVPlayerView::convertTime(-3), "00:00");
    EXPECT_EQ(player->timeShowBySecond(0), "00:00") << "no item: a short duration";
    EXPECT_EQ(player->timeShowBySecond(75), "01:15");
}

}  // namespace
