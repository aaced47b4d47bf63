/*
 * Drives an audio player through loops, seeks, pause and stop on a clock that moves only by
 * advance(), and checks that unusable sources give no player. A player comes from songPlayer(), is
 * started with play(), and its position is then compared with the time advanced, less whole passes
 * of the 2 s song. Work set off by a call is let through with runUntilIdle before the position is
 * read where that matters.
 */
#include <string>

#include "AVAudioPlayer.h"
#include "AVError.h"
#include "MediaTest.h"

namespace {

class AudioPlayerTest : public MediaTest {
protected:
    // A 2 s song.
    AVAudioPlayerPtr songPlayer() {
        SampleMediaOptions song;
        song.video = false;
        song.durationSeconds = 2;
        std::shared_ptr<NSError> error;
        auto player = AVAudioPlayer::create(NSURL::fileURLWithPath(sample(song)), &error);
        // A failed EXPECT does not stop the caller, which may still receive null; each test
        // therefore asserts on the player before using it.
        EXPECT_NE(player, nullptr) << (error ? error->localizedDescription() : "");
        EXPECT_EQ(error, nullptr);
        return player;
    }

    // Loops lose up to a display refresh each at their turn.
    static constexpr double kSlack = 0.05;
};

TEST_F(AudioPlayerTest, PlaysItsLoopsOnTheClockAndStopsAtTheStartAfterTheLast) {
    auto player = songPlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_NEAR(player->duration(), 2, 0.05);
    EXPECT_FALSE(player->isPlaying());
    // The count is of repeats, not passes: 1 gives two passes of 2 s, so playing ends at 4 s.
    player->numberOfLoops = 1;  // twice in all
    EXPECT_TRUE(player->prepareToPlay());
    runUntilIdle();
    EXPECT_EQ(player->currentTime(), 0) << "preparing does not play";
    EXPECT_TRUE(player->play());
    runUntilIdle();
    advance(1.2);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_NEAR(player->currentTime(), 1.2, kSlack);
    advance(1.3);
    EXPECT_TRUE(player->isPlaying()) << "the second pass";
    // 2.5 s have passed in all, and 2.5 - 2 leaves 0.5 s into the second pass.
    EXPECT_NEAR(player->currentTime(), 0.5, kSlack);
    // This brings the total to 4.5 s, beyond the 4 s of both passes, so the player has stopped by
    // itself and gone back to 0.
    advance(2);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->currentTime(), 0);

    // Without end.
    player->numberOfLoops = -1;
    player->play();
    advance(7.3);
    EXPECT_TRUE(player->isPlaying());
    // 7.3 s are three full passes and 1.3 s more. Each of the three turns may lose some time, so
    // the tolerance is widened to 0.2 s.
    EXPECT_NEAR(player->currentTime(), 1.3, 4 * kSlack);
}

TEST_F(AudioPlayerTest, CurrentTimeMovesThePositionAndPauseAndStopHoldIt) {
    auto player = songPlayer();
    ASSERT_NE(player, nullptr);
    player->setCurrentTime(1.5);
    EXPECT_EQ(player->currentTime(), 1.5) << "set before playing";
    player->play();
    runUntilIdle();
    advance(0.2);
    EXPECT_NEAR(player->currentTime(), 1.7, kSlack);
    player->pause();
    EXPECT_FALSE(player->isPlaying());
    advance(1);
    EXPECT_NEAR(player->currentTime(), 1.7, kSlack);
    // A seek while paused moves the position but does not resume, so the value can be checked
    // closely.
    player->setCurrentTime(0.5);
    runUntilIdle();
    EXPECT_NEAR(player->currentTime(), 0.5, 1e-3);
    player->play();
    advance(0.5);
    EXPECT_NEAR(player->currentTime(), 1.0, kSlack);
    // Unlike reaching the end, which goes back to 0, stop() leaves the position where it was.
    player->stop();
    advance(0.5);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_NEAR(player->currentTime(), 1.0, kSlack) << "the position stays";
    // Positions outside the song are clamped rather than refused: 60 becomes about 2 and -3
    // becomes 0.
    player->setCurrentTime(60);
    runUntilIdle();
    EXPECT_NEAR(player->currentTime(), 2, 0.05) << "no further than the end";
    player->setCurrentTime(-3);
    runUntilIdle();
    EXPECT_EQ(player->currentTime(), 0);
}

TEST_F(AudioPlayerTest, AFileWithoutSoundThatCanBePlayedGivesNoPlayerAndAnError) {
    SampleMediaOptions silent = portraitClip();
    silent.audio = false;
    const std::pair<const char*, NSURL> cases[] = {
        {"a missing file", NSURL::fileURLWithPath(sandboxHome() + "/missing.mp3")},
        {"a page", NSURL::fileURLWithPath(writeFile("page.mp3", {'<', 'h', 't', 'm', 'l', '>'}))},
        {"a video without sound", NSURL::fileURLWithPath(sample(silent))},
        {"a remote file", *NSURL::URLWithString("http://127.0.0.1:1/song.mp3")},
    };
    for (const auto& [name, url] : cases) {
        std::shared_ptr<NSError> error;
        // create() has to fail on the spot: the error is read straight after it, with no run of
        // the main loop in between.
        EXPECT_EQ(AVAudioPlayer::create(url, &error), nullptr) << name;
        ASSERT_NE(error, nullptr) << name;
        EXPECT_FALSE(error->localizedDescription().empty()) << name;
    }
}

}  // namespace
