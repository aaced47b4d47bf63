// Where the play screen's video plays while the table scrolls: the small
// window at the top right once the image has scrolled away while playing,
// and back over the image; nothing for a paused video; the mask pinned
// while the table is pulled down; the way back when the video ends in the
// small window; the bar's buttons fading with the picture and the player's
// controls. All on the virtual clock, with a clip from the sample-media
// program played from a file.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "Common/Base/ZUVNavigationBar.h"
#include "NSURL.h"
#include "PlayScreenTest.h"
#include "SampleMedia.h"
#include "TestFiles.h"
#include "UI/Player/ZUVPlayControlView.h"
#include "UI/Player/ZUVPlayViedoMaskView.h"

namespace {

class PlayScreenPlacementTest : public PlayScreenTest {
protected:
    void SetUp() override {
        PlayScreenTest::SetUp();
        SampleMediaOptions options;
        options.width = 160;
        options.height = 90;
        options.durationSeconds = 3;
        options.framesPerSecond = 10;
        options.keyFrameIntervalSeconds = 1;
        std::shared_ptr<NSError> error;
        clipPath = SampleMedia::cachedSample(mediaSamplesDir(), options, &error);
        ASSERT_FALSE(clipPath.empty()) << (error ? error->localizedDescription() : "");
    }

    // A loaded screen whose video plays over the mask (autoplay on Wi-Fi).
    std::shared_ptr<ZUVPlayController> openPlaying() {
        PlayScreenReply reply;
        reply.mp4Url = NSURL::fileURLWithPath(clipPath).absoluteString();
        auto play = openLoaded(reply);
        advance(ZUVPlayerView::kBufferingRetrySeconds);
        EXPECT_EQ(play->playerView()->superview(), play->viedomaskView());
        EXPECT_EQ(play->playerView()->state(), ZUVPlayerStatePlaying);
        return play;
    }

    void scrollTo(const std::shared_ptr<ZUVPlayController>& play, double y) {
        play->tableView()->setContentOffset(CGPointMake(0, y));
        runUntilIdle();
    }

    static double imageHeight(const std::shared_ptr<ZUVPlayController>& play) {
        return play->viedomaskView()->imageViewViedo()->frame().size.height;
    }

    static double barAlpha(const std::shared_ptr<ZUVPlayController>& play) {
        return play->navBar()->leftView()->alpha();
    }

    std::string clipPath;
};

TEST_F(PlayScreenPlacementTest, PastTheImageWhilePlayingTheSmallWindowShowsAndComesBack) {
    auto play = openPlaying();
    auto player = play->playerView();
    const double side = 0.4 * 375;
    scrollTo(play, imageHeight(play) + 1);
    EXPECT_EQ(player->superview(), play->view());
    EXPECT_TRUE(player->isSmallScreen());
    advance(ZUVPlayController::kPlacementAnimation + 0.05);
    EXPECT_EQ(player->frame(), CGRectMake(375 - side, 64, side, side));
    EXPECT_EQ(player->controlView()->frame(), CGRectMake(0, 0, side, side));
    EXPECT_EQ(player->frameDepend, CGRectMake(375 - side, 64, side, side));
    EXPECT_EQ(player->dependOldView.lock(), play->view());
    EXPECT_EQ(player->state(), ZUVPlayerStatePlaying);

    scrollTo(play, imageHeight(play) - 1);
    EXPECT_EQ(player->superview(), play->viedomaskView());
    EXPECT_FALSE(player->isSmallScreen());
    EXPECT_EQ(player->frame(), play->viedomaskView()->imageViewViedo()->frame());
    EXPECT_EQ(player->controlView()->frame().size.width, 375);
    EXPECT_EQ(player->dependOldView.lock(), play->viedomaskView());
}

TEST_F(PlayScreenPlacementTest, APausedVideoStaysPausedInItsPlace) {
    auto play = openPlaying();
    auto player = play->playerView();
    player->pause();
    scrollTo(play, imageHeight(play) + 40);
    EXPECT_EQ(player->superview(), play->viedomaskView());
    EXPECT_FALSE(player->isSmallScreen());
    EXPECT_EQ(player->state(), ZUVPlayerStatePaused);
}

TEST_F(PlayScreenPlacementTest, WithoutAVideoOfItsOwnScrollingTouchesNoPlayer) {
    PlayScreenReply reply;
    auto play = openLoaded(reply);  // its URL never loads; nothing plays
    play->playerView()->stop();
    scrollTo(play, imageHeight(play) + 40);
    EXPECT_EQ(play->playerView()->state(), ZUVPlayerStateStopped);
    EXPECT_FALSE(play->playerView()->superview());
}

TEST_F(PlayScreenPlacementTest, PulledDownTheMaskStaysAtTheTopUnderTheBar) {
    auto play = openPlaying();
    scrollTo(play, -60);
    auto mask = play->viedomaskView();
    EXPECT_EQ(mask->superview(), play->view());
    window->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(mask->frame().origin.y, 0);
    EXPECT_DOUBLE_EQ(mask->frame().size.height, play->heightPlayView());
    const auto& views = play->view()->subviews();
    auto at = [&](const UIViewPtr& view) { return std::find(views.begin(), views.end(), view) - views.begin(); };
    EXPECT_GT(at(play->navBar()), at(mask)) << "the bar stays in front";

    scrollTo(play, 10);
    EXPECT_EQ(mask->superview(), play->headerView());
}

TEST_F(PlayScreenPlacementTest, EndingInTheSmallWindowTheVideoSlidesBackIntoTheHeader) {
    auto play = openPlaying();
    auto player = play->playerView();
    scrollTo(play, imageHeight(play) + 1);
    advance(ZUVPlayController::kPlacementAnimation + 0.05);
    ASSERT_TRUE(player->isSmallScreen());

    // The clip plays to its end (3 s).
    advance(4);
    EXPECT_EQ(player->superview(), play->viedomaskView());
    EXPECT_FALSE(player->isSmallScreen());
    advance(ZUVPlayController::kPlacementAnimation + 0.05);
    EXPECT_EQ(player->frame(), play->viedomaskView()->imageViewViedo()->frame());
    EXPECT_EQ(player->frameDepend, play->viedomaskView()->imageViewViedo()->frame());
    EXPECT_EQ(play->viedomaskView()->superview(), play->headerView());
    EXPECT_DOUBLE_EQ(barAlpha(play), 1);
}

TEST_F(PlayScreenPlacementTest, TheBarsButtonsGiveWayToThePictureAndComeWithTheControls) {
    auto play = openPlaying();
    scrollTo(play, 5);
    EXPECT_DOUBLE_EQ(barAlpha(play), 0) << "playing with the image in view";
    EXPECT_DOUBLE_EQ(play->navBar()->rightView()->alpha(), 0);

    play->changeControlViewFullScreen(false, 1);
    advance(ZUVPlayController::kPlacementAnimation + 0.05);
    EXPECT_DOUBLE_EQ(barAlpha(play), 1);
    play->changeControlViewFullScreen(false, 0);
    advance(ZUVPlayController::kPlacementAnimation + 0.05);
    EXPECT_DOUBLE_EQ(barAlpha(play), 0);
    play->changeControlViewFullScreen(true, 1);
    advance(ZUVPlayController::kPlacementAnimation + 0.05);
    EXPECT_DOUBLE_EQ(barAlpha(play), 0) << "full screen leaves the bar alone";

    play->playerView()->pause();
    scrollTo(play, 6);
    EXPECT_DOUBLE_EQ(barAlpha(play), 1) << "not playing";
}

TEST_F(PlayScreenPlacementTest, ScrolledDownTheBarsButtonsStayInFrontOnDiscsOfTheirOwn) {
    auto play = openLoaded();
    scrollTo(play, play->headerView()->frame().size.height + 120);
    EXPECT_DOUBLE_EQ(play->navBar()->leftView()->alpha(), 1);
    EXPECT_DOUBLE_EQ(play->navBar()->rightView()->alpha(), 1);
    const auto& subviews = play->view()->subviews();
    const auto place = [&](const UIViewPtr& view) { return std::find(subviews.begin(), subviews.end(), view) - subviews.begin(); };
    EXPECT_GT(place(play->navBar()), place(play->tableView())) << "the bar lies over the list";
    // The list scrolls on under the fixed buttons: their own dark ground,
    // not the white list or a title passing there, shows around the
    // glyphs (a white back arrow alone would vanish on the list).
    for (const auto& button : {play->navBar()->buttonLeftAction(), play->navBar()->buttonRightAction()}) {
        ASSERT_TRUE(button);
        auto image = button->imageForState(UIControlStateNormal);
        ASSERT_TRUE(image);
        SCOPED_TRACE(image->name());
        const CGPixel ground = image->cgImage()->pixelAt(static_cast<int>(image->size().width * image->scale() / 2),
                                                         static_cast<int>(2 * image->scale()));
        EXPECT_GT(ground.alpha, 64);
        EXPECT_LT(ground.red + ground.green + ground.blue, 3 * 128);
    }
}

}  // namespace
