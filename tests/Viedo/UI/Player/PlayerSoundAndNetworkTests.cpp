/*
 * Checks how the player's volume follows the mute flag, the system volume and the headphones, and
 * how a change to mobile data holds playback until the user answers an alert. Most tests start a
 * clip through playClip, change the device state, let pending work run, then read the player, its
 * controls, the notification log or the alert on screen. Page play and list play react
 * differently, so some tests go through both modes. The audio session and the reachability object
 * are shared, so each loop must put them back before its next round.
 */
#include "NSUserDefaults.h"
#include "PlayerViewTest.h"

namespace {

class PlayerSoundAndNetworkTest : public PlayerViewTest {
protected:
    // Drains the queued work after the change, so callers can assert on the player's reaction at
    // once.
    void setNetwork(ReachabilityStatus status) {
        Reachability::sharedReachability()->setStatus(status);
        runUntilIdle();
    }
    float volume() const { return player->player()->volume(); }
};

TEST_F(PlayerSoundAndNetworkTest, PagePlayAimsAtAQuietLoudness) {
    auto session = AVAudioSession::sharedInstance();
    playClip(portrait(), video(), true);
    struct Case {
        float system;
        bool muted;
        float expected;
    };
    // In the loud unmuted rows system times player volume comes to 0.05: 0.8 * 0.0625 and 1.0 *
    // 0.05. At 0.5 and below the player stays at 1.0, so the cut starts somewhere between 0.5 and
    // 0.8. Muting gives 0 whatever the system volume.
    const Case cases[] = {{0.8f, false, 0.0625f}, {0.5f, false, 1.0f}, {0.2f, false, 1.0f}, {1.0f, false, 0.05f},
                          {0.8f, true, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.system << (c.muted ? " muted" : ""));
        session->setOutputVolume(c.system);
        player->setIsCloseVolume(c.muted);
        EXPECT_FLOAT_EQ(volume(), c.expected);
        EXPECT_EQ(player->controlPageView()->buttonVolume->isSelected(), !c.muted) << "selected means sound on";
    }
    // The last case left the player muted with the system at 0.8, so a volume of 1.0 here means
    // list play disregards both.
    player->setIsPagePlay(false);
    EXPECT_FLOAT_EQ(volume(), 1.0f) << "list play is always at full volume";
    EXPECT_TRUE(player->controlView()->isUserInteractionEnabled());
    player->setIsPagePlay(true);
    EXPECT_FALSE(player->controlView()->isUserInteractionEnabled()) << "page play takes no overlay touches";

    // The sound toggle stores the choice.
    session->setOutputVolume(0.8f);
    // Starts muted so that the first tap turns the sound on. The stored flag is the inverse of
    // isCloseVolume: true under kKeyOpenVolume means sound on.
    player->setIsCloseVolume(true);
    player->controlPageView()->buttonVolume->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_FALSE(player->isCloseVolume());
    EXPECT_FLOAT_EQ(volume(), 0.0625f);
    EXPECT_TRUE(NSUserDefaults::standardUserDefaults()->boolForKey(ZUVPlayerView::kKeyOpenVolume));
    player->controlPageView()->buttonVolume->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_TRUE(player->isCloseVolume());
    EXPECT_FLOAT_EQ(volume(), 0.0f);
    EXPECT_FALSE(NSUserDefaults::standardUserDefaults()->boolForKey(ZUVPlayerView::kKeyOpenVolume));
    EXPECT_EQ(player->controlPageView()->alpha(), 1) << "the page bar shows in page play";
}

TEST_F(PlayerSoundAndNetworkTest, HeadphonesPulledMutePagePlayAndPauseListPlay) {
    auto session = AVAudioSession::sharedInstance();
    // Plugged in before any clip plays, so that pulling them out below is a real change.
    session->setHeadphonesPluggedIn(true);
    runUntilIdle();
    for (bool pagePlay : {true, false}) {
        SCOPED_TRACE(pagePlay ? "page play" : "list play");
        playClip(portrait(), video(), pagePlay);
        // install() mutes page play, so without this the check for muting after the unplug would
        // pass with nothing having happened.
        player->setIsCloseVolume(false);
        session->setHeadphonesPluggedIn(false);
        runUntilIdle();
        if (pagePlay) {
            EXPECT_TRUE(player->isCloseVolume());
            EXPECT_FLOAT_EQ(volume(), 0.0f);
            EXPECT_EQ(player->state(), ZUVPlayerStatePlaying) << "goes on silently";
            // Besides checking that the sound returns, this leaves the headphones plugged in for
            // the list play round, which has to unplug them again.
            session->setHeadphonesPluggedIn(true);
            runUntilIdle();
            EXPECT_FALSE(player->isCloseVolume()) << "plugged in: sound on";
        } else {
            EXPECT_EQ(player->state(), ZUVPlayerStatePaused);
            EXPECT_EQ(player->player()->rate(), 0);
            session->setHeadphonesPluggedIn(true);
            runUntilIdle();
            EXPECT_EQ(player->state(), ZUVPlayerStatePaused) << "plugging in does not resume";
        }
    }
}

TEST_F(PlayerSoundAndNetworkTest, SwitchingToMobileDataWhilePlayingAsksAndCancelDependsOnTheMode) {
    struct Case {
        bool pagePlay;
        ReachabilityCellularGeneration generation;
        const char* title;
    };
    // The title carries the generation, and an unknown one drops the prefix. The modes alternate,
    // so both answers to a cancel are covered.
    const Case cases[] = {{false, ReachabilityCellular4G, "4G流量提醒"},
                          {true, ReachabilityCellular3G, "3G流量提醒"},
                          {false, ReachabilityCellular2G, "2G流量提醒"},
                          {true, ReachabilityCellularUnknown, "流量提醒"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // The previous round ended on mobile data; going back to Wi-Fi before the clip starts
        // makes the later switch a change again.
        setNetwork(ReachabilityStatusViaWiFi);
        playClip(portrait(), video(), c.pagePlay);
        // Set before the status, because the switch raises the alert and its title depends on the
        // generation.
        Reachability::sharedReachability()->setCellularGeneration(c.generation);
        setNetwork(ReachabilityStatusViaWWAN);
        EXPECT_EQ(player->state(), ZUVPlayerStatePaused);
        auto alert = shownAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->titleDesc(), c.title);
        EXPECT_EQ(alert->message(), ZUVPlayerView::kSwitchedToMobileMessage);
        EXPECT_EQ(player->currentNetStatus, ZUVPlayerView::kNetworkWiFi) << "unchanged until the answer";
        // Forgets what was posted so far, so that stops() counts only what the cancel tap causes.
        log->posted.clear();
        tapAlertButton(ZUVPlayerView::kCancelTitle);
        // Cancelling counts as an answer too: the kind moves to mobile in both modes, though
        // playback does not go on.
        EXPECT_EQ(player->currentNetStatus, ZUVPlayerView::kNetworkMobile);
        if (c.pagePlay) {
            EXPECT_EQ(log->stops(), 1) << "page play stops";
            EXPECT_EQ(player->superview(), nullptr);
        } else {
            EXPECT_EQ(log->stops(), 0);
            EXPECT_EQ(player->state(), ZUVPlayerStatePaused) << "list play stays paused";
            EXPECT_EQ(player->superview(), hostView);
        }
    }

    // "继续观看" plays on with mobile data accepted; a drop of the network
    // and a return on mobile data asks again.
    setNetwork(ReachabilityStatusViaWiFi);
    playClip(portrait(), video());
    setNetwork(ReachabilityStatusViaWWAN);
    tapAlertButton(ZUVPlayerView::kGoOnWatchingTitle);
    EXPECT_EQ(player->state(), ZUVPlayerStatePlaying);
    EXPECT_EQ(shownAlert(), nullptr);
    EXPECT_EQ(player->currentNetStatus, ZUVPlayerView::kNetworkMobile);
    setNetwork(ReachabilityStatusNotReachable);
    EXPECT_EQ(player->state(), ZUVPlayerStatePlaying) << "no network is no reason to ask";
    EXPECT_EQ(shownAlert(), nullptr);
    setNetwork(ReachabilityStatusViaWWAN);
    EXPECT_EQ(player->state(), ZUVPlayerStatePaused);
    ASSERT_TRUE(shownAlert());
    tapAlertButton(ZUVPlayerView::kGoOnWatchingTitle);
}

TEST_F(PlayerSoundAndNetworkTest, ASwitchWhilePausedAsksOnlyWhenPlaybackResumes) {
    playClip(portrait(), video());
    player->playControlPauseOrPlayClick();
    setNetwork(ReachabilityStatusViaWWAN);
    EXPECT_EQ(shownAlert(), nullptr) << "no alert at the switch";
    // While paused the kind is updated at once; while playing it would wait for the answer to the
    // alert.
    EXPECT_EQ(player->currentNetStatus, ZUVPlayerView::kNetworkMobile);

    player->playControlPauseOrPlayClick();
    auto alert = shownAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), ZUVPlayerView::kResumeOnMobileMessage);
    EXPECT_EQ(player->state(), ZUVPlayerStatePaused);
    tapAlertButton(ZUVPlayerView::kCancelTitle);
    EXPECT_EQ(player->state(), ZUVPlayerStatePaused) << "list play stays paused";

    // The cancel did not settle the question. What decides is the kind of network at the last
    // pause, which was Wi-Fi, not currentNetStatus, which is already mobile.
    player->playControlPauseOrPlayClick();
    ASSERT_TRUE(shownAlert()) << "the kind at the pause was not mobile data: it asks again";
    tapAlertButton(ZUVPlayerView::kGoOnWatchingTitle);
    EXPECT_EQ(player->state(), ZUVPlayerStatePlaying);

    // Paused on mobile data now: resuming asks nothing.
    player->playControlPauseOrPlayClick();
    // The call before this one pauses on mobile data, and this one resumes, now with no change of
    // kind since the pause.
    player->playControlPauseOrPlayClick();
    EXPECT_EQ(shownAlert(), nullptr);
    EXPECT_EQ(player->state(), ZUVPlayerStatePlaying);
}

TEST_F(PlayerSoundAndNetworkTest, TheNetworkKindFallsBackOnTheLocalConnection) {
    auto reachability = Reachability::sharedReachability();
    reachability->setStatus(ReachabilityStatusNotReachable);
    reachability->setLocalConnectionStatus(ReachabilityStatusViaWWAN);
    EXPECT_EQ(ZUVPlayerView::networkKind(), ZUVPlayerView::kNetworkMobile);
    // The local connection only helps when it is mobile: local Wi-Fi without reachability still
    // counts as no network.
    reachability->setLocalConnectionStatus(ReachabilityStatusViaWiFi);
    EXPECT_EQ(ZUVPlayerView::networkKind(), ZUVPlayerView::kNetworkNone);
    reachability->setStatus(ReachabilityStatusViaWiFi);
    EXPECT_EQ(ZUVPlayerView::networkKind(), ZUVPlayerView::kNetworkWiFi);
}

}  // namespace
