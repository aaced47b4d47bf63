// What the player reports about each play (analytics records over the wire
// to a loopback server), today's play seconds and full plays, the play
// history in the real database file, and the push-permission prompt.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "App/Ads/ZUVAdInfo.h"
#include "ApplicationState.h"
#include "DataCenter/Helpers/Common.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticTime.h"
#include "NSNotificationCenter.h"
#include "PlayerStatisticsTest.h"
#include "UI/Home/Model/ZUVRollModel.h"
#include "UI/Notify/ZUVAlertOpenNotification.h"

namespace {

using Labels = std::vector<std::string>;

TEST_F(PlayerStatisticsTest, TheLoadTimeGoesOncePerAddressWithNetworkAndHost) {
    // Takes the steps of playClip one by one, since the load time is measured from the address
    // being set to the first tick.
    install(serve(portrait()), video(7));
    runUntilIdle();
    advance(ZUVPlayerView::kBufferingRetrySeconds);  // the first tick comes with the retry
    auto loads = events("e3015");
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_TRUE(std::regex_match(loads[0].value, std::regex("[0-9]+\\.[0-9]{6}"))) << loads[0].value;
    // The expected second is the buffering retry wait advanced above; the tolerance leaves room
    // for the loading itself.
    EXPECT_NEAR(std::stod(loads[0].value), 1.0, 0.05) << "seconds from the address to the first tick";
    // The id goes as a number, the network kind is the Wi-Fi set by the fixture, and the domain is
    // the bare host without scheme, port or path.
    EXPECT_EQ(loads[0].dimensions, (Json{{"s0004", 7}, {"s0005", "wifi"}, {"domain", "127.0.0.1"}}));
    EXPECT_EQ(log->count(KeyNotification_PlayBegin_ZUVPlayerConfig), 1);
    advance(1.5);
    EXPECT_EQ(count("e3015"), 1u) << "later ticks report nothing";

    // An address whose first tick follows a trip to the background sends
    // neither the load time nor the begin notification.
    install(serve(portrait(), "/media/other.mp4"), video(8));
    // Posted before any queued work runs or time advances, so the trip to the background comes
    // ahead of the first tick.
    NSNotificationCenter::defaultCenter()->postNotificationName(UIApplicationDidEnterBackgroundNotification, nullptr);
    runUntilIdle();
    advance(2);
    EXPECT_EQ(count("e3015"), 1u);
    EXPECT_EQ(log->count(KeyNotification_PlayBegin_ZUVPlayerConfig), 1);
}

TEST_F(PlayerStatisticsTest, EffectiveAndFullPlaysOfShortAndLongVideos) {
    // The count belongs to the day, not to this player, so the checks compare against its value at
    // the start.
    int64_t fullPlaysBefore = Common::getDailyFullPlayVideoCount();
    // 8 s: nothing at 10 s, both at the end.
    playClip(clip(90, 160, 8), video(7));
    playUntil(7);
    EXPECT_EQ(count("e3016"), 0u);
    // Carries the position from about 7 s past the end at 8 s. A clip shorter than 10 s never
    // reaches the effective mark, so its end has to report both events.
    advance(2);
    ASSERT_EQ(hud(), ZUVPlayHudTypeEnded);
    auto effective = events("e3016");
    ASSERT_EQ(effective.size(), 1u);
    EXPECT_EQ(effective[0].value, "7");
    EXPECT_TRUE(effective[0].dimensions.is_null()) << "a list or user play has no dimensions";
    auto full = events("e3019");
    ASSERT_EQ(full.size(), 1u);
    EXPECT_EQ(full[0].value, "7");
    // Both events also go to the usage-analytics service, under the same code with "UM" in front.
    EXPECT_EQ(twinLabels("UMe3016").size(), 1u);
    EXPECT_EQ(twinLabels("UMe3019").size(), 1u);
    EXPECT_EQ(Common::getDailyFullPlayVideoCount(), fullPlaysBefore + 1);

    // 12 s: effective at the first tick at or past 10 s, full at the end.
    playClip(clip(90, 160, 12), video(9));
    // The single e3016 still comes from the first clip; records pile up on the server, so each
    // count includes the earlier plays.
    playUntil(9.5);
    EXPECT_EQ(count("e3016"), 1u);
    playUntil(10.5);
    auto afterTen = events("e3016");
    ASSERT_EQ(afterTen.size(), 2u);
    EXPECT_EQ(afterTen[1].value, "9");
    EXPECT_EQ(count("e3019"), 1u);
    advance(2);
    ASSERT_EQ(hud(), ZUVPlayHudTypeEnded);
    EXPECT_EQ(count("e3016"), 2u) << "not again at the end";
    EXPECT_EQ(count("e3019"), 2u);
    EXPECT_EQ(Common::getDailyFullPlayVideoCount(), fullPlaysBefore + 2);
}

TEST_F(PlayerStatisticsTest, ABannerPlayIsMarkedAndNeitherCountedNorRemembered) {
    int64_t fullPlaysBefore = Common::getDailyFullPlayVideoCount();
    auto banner = ZUVRollModel::create();
    banner->vid = 31;
    // Page play makes install() set the banner autoplay source, and the record is a ZUVRollModel.
    playClip(portrait(), banner, true);
    advance(3);
    auto full = events("e3019");
    ASSERT_EQ(full.size(), 1u);
    EXPECT_EQ(full[0].value, "31");
    EXPECT_EQ(full[0].dimensions, (Json{{"s0010", 1}}));
    auto effective = events("e3016");
    ASSERT_EQ(effective.size(), 1u);
    EXPECT_EQ(effective[0].dimensions, (Json{{"s0010", 1}}));
    EXPECT_EQ(Common::getDailyFullPlayVideoCount(), fullPlaysBefore);
    // A 3 s clip played to its end would be remembered under list autoplay, so the empty history
    // is due to the banner.
    EXPECT_TRUE(history().empty());
}

TEST_F(PlayerStatisticsTest, ALoopingVideoReportsEachEndAndEachAutomaticReplay) {
    playClip(portrait(), video(7, true));
    // Four runs of the 3 s clip take 12 s, so 14 s reaches the final end. Four ends have three
    // automatic replays between them, hence 4 for e3016 and e3019 but 3 for e3007 and e3040.
    advance(14);
    ASSERT_EQ(hud(), ZUVPlayHudTypeEnded);
    EXPECT_EQ(count("e3019"), 4u) << "every end, loop ends included";
    EXPECT_EQ(count("e3016"), 4u) << "a short video is effective at each end";
    auto replays = events("e3007");
    EXPECT_EQ(replays.size(), 3u);
    for (const auto& replay : replays) {
        EXPECT_EQ(replay.value, "7");
        EXPECT_TRUE(replay.dimensions.is_null());
    }
    EXPECT_EQ(count("e3040"), 3u);
    EXPECT_EQ(twinLabels("UMe3007").size(), 3u);
    EXPECT_TRUE(twinLabels("UMe3040").empty());

    // The replay button starts a new series: a plain replay.
    player->event_roopPlayBack();
    player->playControlPauseOrPlayClick();
    runUntilIdle();
    // The manual replay adds one e3007, making 3 + 1 = 4, while e3040 stays at 3 because it marks
    // automatic replays only.
    EXPECT_EQ(count("e3007"), 4u);
    EXPECT_EQ(count("e3040"), 3u);
    advance(1.5);
    EXPECT_EQ(count("e3007"), 4u) << "once per run";
}

TEST_F(PlayerStatisticsTest, ThePlayHistoryFollowsTheSource) {
    struct Case {
        uint64_t source;
        double clipSeconds;
        double stopAt;  // 0: plays to its end
        bool written;
    };
    // Each case gets its own id, 101 to 106, so a row found in the history cannot come from an
    // earlier case.
    int64_t vid = 100;
    // List autoplay is remembered after 6 s but not after 4 s, or when a shorter clip ends. A
    // banner is not remembered even at its end, and a user's play is already remembered at 1.5 s.
    for (const Case& c : {
             Case{ZUVPlaySourceListAutoplay, 10, 4, false},
             Case{ZUVPlaySourceListAutoplay, 10, 6, true},
             Case{ZUVPlaySourceListAutoplay, 3, 0, true},
             Case{ZUVPlaySourceBannerAutoplay, 10, 7, false},
             Case{ZUVPlaySourceBannerAutoplay, 3, 0, false},
             Case{ZUVPlaySourceUser, 10, 1.5, true},
         }) {
        ++vid;
        SCOPED_TRACE(testing::Message() << "source " << c.source << ", " << c.clipSeconds << " s, stop at " << c.stopAt);
        auto record = video(vid);
        install(serve(clip(90, 160, c.clipSeconds), "/media/v" + std::to_string(vid) + ".mp4"), record);
        // install() has just set the user source; it must be replaced before the queued work runs
        // and playback begins.
        player->sourceVideo = c.source;
        runUntilIdle();
        advance(ZUVPlayerView::kBufferingRetrySeconds);
        if (c.stopAt > 0) {
            playUntil(c.stopAt);
            player->stop();
        } else {
            advance(c.clipSeconds + 1);
            ASSERT_EQ(hud(), ZUVPlayHudTypeEnded);
        }
        auto rows = history();
        bool found = std::find(rows.begin(), rows.end(), vid) != rows.end();
        EXPECT_EQ(found, c.written);
        // The player's own flag has to agree with the database in every case, including after
        // stop().
        EXPECT_EQ(player->isSaveInfoVideoHistory, c.written);
    }
}

TEST_F(PlayerStatisticsTest, PlaySecondsCountWholeSecondsOfPlayingOnly) {
    auto time = ZUVStatisticTime::sharedStatisticTime();
    playClip(clip(90, 160, 10), video(7));
    // Read after playClip, so the starting second is left out: 3 s of play must add exactly 3, and
    // the 4 s pause nothing. The 10 s clip does not end meanwhile.
    uint64_t atStart = time->timePlayVideo;
    advance(3);
    EXPECT_EQ(time->timePlayVideo, atStart + 3);
    player->playControlPauseOrPlayClick();
    advance(4);
    EXPECT_EQ(time->timePlayVideo, atStart + 3) << "a paused player counts nothing";
}

TEST_F(PlayerStatisticsTest, ARecordWithoutAnIdSendsOnlyTheFailure) {
    // A plain ZUVBaseModel has no video id, so the load, effective and full play records are held
    // back although the clip plays to its end.
    playClip(portrait(), createObject<ZUVBaseModel>());
    advance(3);
    ASSERT_EQ(hud(), ZUVPlayHudTypeEnded);
    for (const char* code : {"e3015", "e3016", "e3019"}) EXPECT_EQ(count(code), 0u) << code;
    EXPECT_TRUE(history().empty());
    EXPECT_EQ(log->count(KeyNotification_PlayBegin_ZUVPlayerConfig), 1) << "the begin notification still comes";

    LoopbackServer::Reply missing;
    missing.status = 404;
    server.reply("GET", "/media/gone.mp4", missing);
    install(*NSURL::URLWithString(server.url("/media/gone.mp4")), createObject<ZUVBaseModel>());
    runUntilIdle();
    ASSERT_EQ(player->state(), ZUVPlayerStateFailed);
    auto failures = events("e3037");
    ASSERT_EQ(failures.size(), 1u);
    // Without an id the failure is still sent, with "0" as its value; s0001 carries the item's
    // error text.
    EXPECT_EQ(failures[0].value, "0");
    ASSERT_TRUE(failures[0].dimensions.contains("s0001"));
    EXPECT_EQ(failures[0].dimensions["s0001"], player->playerItem()->error()->localizedDescription());

    // Installing the same failing address again reports a second failure, this time with the
    // record's id.
    install(*NSURL::URLWithString(server.url("/media/gone.mp4")), video(12));
    runUntilIdle();
    auto again = events("e3037");
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[1].value, "12");
}

TEST_F(PlayerStatisticsTest, TheEndPanelsAdIsReportedWhenItShows) {
    auto withAd = video(7);
    withAd->adInfo = ZUVAdInfo::create();
    withAd->adInfo->adid = 55;
    withAd->adInfo->area = ZUVAdAreaVideoDetail;
    playClip(portrait(), withAd);
    advance(3);
    ASSERT_EQ(hud(), ZUVPlayHudTypeEnded);
    auto shown = events("e3023");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].value, "55");
    EXPECT_EQ(shown[0].position, "3");
    // The usage-analytics label is the ad's area name, while the record on the wire carries the ad
    // id and a position.
    EXPECT_EQ(twinLabels("UMe3023"), Labels{withAd->adInfo->advArea().value_or("?")});

    // A looping video's ends before its last show no panel.
    auto looping = video(8, true);
    looping->adInfo = withAd->adInfo;
    playClip(portrait(), looping);
    // With the second spent in playClip this passes the third end of the 3 s clip, yet no panel
    // has shown. The next 5 s reach the fourth and last end, which reports the ad once.
    advance(9);
    EXPECT_EQ(count("e3023"), 1u);
    advance(5);
    ASSERT_EQ(hud(), ZUVPlayHudTypeEnded);
    EXPECT_EQ(count("e3023"), 2u);
}

TEST_F(PlayerStatisticsTest, TheSeventhFullPlayOfTheDayOffersThePushPrompt) {
    // Looks for the prompt among the window's direct subviews.
    auto promptShown = [this] {
        for (const auto& view : window->subviews())
            if (std::dynamic_pointer_cast<ZUVAlertOpenNotification>(view)) return true;
        return false;
    };
    // Five counted plays plus the clip below make 6, one short of the prompt; the second clip
    // makes 7. The exact counts asserted rely on the day starting at zero.
    for (int i = 0; i < 5; ++i) Common::saveDailyFullPlayVideoCountAddOnce();
    playClip(portrait(), video(7));
    advance(3);
    ASSERT_EQ(Common::getDailyFullPlayVideoCount(), 6);
    EXPECT_FALSE(promptShown());
    playClip(portrait(), video(8));
    advance(3);
    ASSERT_EQ(Common::getDailyFullPlayVideoCount(), 7);
    EXPECT_TRUE(promptShown());
}

}  // namespace
