// The overlay driven by the real player: the bar follows the play state,
// the overlay's buttons reach the player, and the end panel fits the video.
#include <gtest/gtest.h>

#include "PlayerViewTest.h"

namespace {

using PlayerOverlayTest = PlayerViewTest;

TEST_F(PlayerOverlayTest, TheBarClosesWhilePlayingStaysOpenWhilePausedAndClosesAtTheEnd) {
    install(serve(clip(90, 160, 6)), video());
    auto control = player->controlView();
    EXPECT_EQ(hud(), ZUVPlayHudTypeLoading);
    EXPECT_FALSE(control->imageViewLoading->isHidden());
    EXPECT_EQ(control->typeBottom(), ZUVPlayBottomTypeHidden);
    runUntilIdle();
    advance(ZUVPlayerView::kBufferingRetrySeconds);
    ASSERT_EQ(player->state(), ZUVPlayerStatePlaying);
    EXPECT_EQ(control->typeBottom(), ZUVPlayBottomTypeClosed);
    EXPECT_TRUE(control->imageViewLoading->isHidden());
    EXPECT_TRUE(control->buttonBottomControl->isSelected());

    // A tap on the video opens the bar; its play button pauses the player.
    finger.tap(CGPointMake(187, 64 + 80));
    advance(0.4);
    ASSERT_EQ(control->typeBottom(), ZUVPlayBottomTypeOpen);
    finger.tap(CGPointMake(22, 64 + 211 - 22));
    EXPECT_EQ(player->state(), ZUVPlayerStatePaused);
    EXPECT_FALSE(control->imageViewToPlay->isHidden()) << "the play image";
    advance(5);
    EXPECT_EQ(control->typeBottom(), ZUVPlayBottomTypeOpen) << "open for as long as it is paused";

    // A tap on the paused video plays again, and the bar closes.
    finger.tap(CGPointMake(187, 64 + 80));
    advance(0.4);
    EXPECT_EQ(player->state(), ZUVPlayerStatePlaying);
    EXPECT_EQ(control->typeBottom(), ZUVPlayBottomTypeClosed);
    EXPECT_FALSE(control->timeShowHidden());

    advance(6);
    ASSERT_EQ(hud(), ZUVPlayHudTypeEnded);
    EXPECT_FALSE(control->buttonHudEndControl->isHidden());
    EXPECT_EQ(control->typeBottom(), ZUVPlayBottomTypeClosed);
    EXPECT_EQ(control->buttonFullScreen->alpha(), 0) << "no full-screen button over the end panel";
    EXPECT_FALSE(control->buttonShare()->isHidden());

    // The replay button plays the video again from its start.
    finger.tap(control->buttonPlayAgain());
    runUntilIdle();
    EXPECT_EQ(player->state(), ZUVPlayerStatePlaying);
    EXPECT_TRUE(control->buttonHudEndControl->isHidden());
}

TEST_F(PlayerOverlayTest, APricedVideoEndsWithoutTheShareButton) {
    auto priced = video(7);
    priced->price = -30;  // bought
    install(serve(portrait()), priced);
    EXPECT_TRUE(player->controlView()->buttonShare()->isHidden());
    EXPECT_TRUE(player->controlView()->adThemeView->isHidden()) << "no ad on the record";
    auto free = video(8);
    install(serve(portrait(), "/media/free.mp4"), free);
    EXPECT_FALSE(player->controlView()->buttonShare()->isHidden());
}

}  // namespace
