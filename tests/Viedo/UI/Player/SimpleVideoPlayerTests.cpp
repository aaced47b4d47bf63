// The preview player on a real clip file, tapped like a finger on the
// virtual clock.
#include <memory>
#include <string>

#include "CMTime.h"
#include "PlayerViewTest.h"
#include "UIColor.h"
#include "UIImage.h"
#include "UI/Player/SimpleVideoPlayer.h"

namespace {

// The player fixture's window and clips; the preview plays a local file,
// as drafts and downloads are.
class SimpleVideoPlayerTest : public PlayerViewTest {
protected:
    // The base set-up runs first because the host view and window used below come from it.
    void SetUp() override {
        PlayerViewTest::SetUp();
        std::shared_ptr<NSError> error;
        // The clip's length of 2 seconds matters: the end-of-clip test advances the clock past it.
        std::string file = SampleMedia::cachedSample(mediaSamplesDir(), clip(160, 90, 2), &error);
        ASSERT_FALSE(file.empty()) << (error ? error->localizedDescription() : "");

        icon = UIImage::imageNamed("play_hud");
        ASSERT_TRUE(icon);
        cover = UIImage::imageFilledWithColor(UIColor::redColor(), CGSizeMake(160, 90));
        preview = SimpleVideoPlayer::create(NSURL::fileURLWithPath(file), icon, cover);
        ASSERT_TRUE(preview);
        preview->setFrame(CGRectMake(0, 300, 320, 180));
        host->view()->addSubview(preview);
        window->layoutIfNeeded();
        runUntilIdle();
    }
    void TearDown() override {
        // Lets go of the fixture's own reference before the base class takes the player set-up
        // apart.
        preview = nullptr;
        PlayerViewTest::TearDown();
    }

    double previewPosition() const { return CMTimeGetSeconds(preview->player->currentTime()); }
    bool iconShows() const { return !preview->playIconView()->isHidden(); }

    UIImagePtr icon;
    UIImagePtr cover;
    std::shared_ptr<SimpleVideoPlayer> preview;
};

TEST_F(SimpleVideoPlayerTest, ShowsCoverAndCentredIconAndPlaysOnlyWhenAsked) {
    EXPECT_EQ(preview->image(), cover);
    EXPECT_TRUE(iconShows());
    EXPECT_FALSE(preview->playing);
    // A second passes with nothing asked, so a preview that started by itself would show up in the
    // rate and position.
    advance(1);
    EXPECT_EQ(preview->player->rate(), 0);
    EXPECT_DOUBLE_EQ(previewPosition(), 0) << "nothing plays before a tap or play";

    auto iconView = preview->playIconView();
    EXPECT_EQ(iconView->frame().size, icon->size());
    // Half of the 320 by 180 frame, in the preview's own coordinates, so its offset of 300 does
    // not count.
    EXPECT_EQ(iconView->center(), CGPointMake(160, 90));
    EXPECT_EQ(preview->playerLayer()->frame(), preview->bounds());
    preview->setFrame(CGRectMake(0, 300, 200, 300));
    // The icon and the player layer are placed during layout, so it has to run before the new
    // frame can be checked: 200 by 300 gives the centre 100, 150.
    window->layoutIfNeeded();
    EXPECT_EQ(iconView->center(), CGPointMake(100, 150)) << "stays centred when resized";
    EXPECT_EQ(preview->playerLayer()->frame(), preview->bounds());

    preview->play();
    EXPECT_TRUE(preview->playing);
    EXPECT_FALSE(iconShows());
    EXPECT_EQ(preview->image(), cover) << "play() leaves the cover to the caller";
    advance(0.5);
    EXPECT_GT(previewPosition(), 0);
    preview->pause();
    EXPECT_FALSE(preview->playing);
    EXPECT_TRUE(iconShows());
    // The position is noted after pausing, then half a second passes; an equal reading shows the
    // clip really stopped and not just the flag.
    double pausedAt = previewPosition();
    advance(0.5);
    EXPECT_DOUBLE_EQ(previewPosition(), pausedAt);
    // pause() is no toggle: called while paused, it must not start the clip again.
    preview->pause();
    EXPECT_FALSE(preview->playing) << "a second pause changes nothing";
}

TEST_F(SimpleVideoPlayerTest, TapsPlayPauseAndResumeAndTheEndGoesBackToTheStart) {
    // Unlike play(), the first tap also removes the cover, which is why the image is null below.
    finger.tap(preview);
    runUntilIdle();
    EXPECT_TRUE(preview->playing);
    EXPECT_FALSE(iconShows());
    EXPECT_FALSE(preview->image()) << "the first play takes the cover away";
    advance(0.6);
    finger.tap(preview);
    runUntilIdle();
    EXPECT_FALSE(preview->playing);
    EXPECT_TRUE(iconShows());
    double pausedAt = previewPosition();
    EXPECT_GT(pausedAt, 0);
    finger.tap(preview);
    runUntilIdle();
    EXPECT_TRUE(preview->playing);
    // No time is advanced after the tap, so the position may still equal pausedAt; a restart from
    // zero would fall below it.
    EXPECT_GE(previewPosition(), pausedAt) << "resumes where it paused";

    // About 1.4 seconds of the clip remain here, so 3 seconds run well past its end and leave time
    // for the return to the start.
    advance(3);  // past the end of the 2 s clip
    EXPECT_FALSE(preview->playing);
    EXPECT_TRUE(iconShows());
    EXPECT_DOUBLE_EQ(previewPosition(), 0) << "back at the start";
    finger.tap(preview);
    runUntilIdle();
    advance(0.5);
    EXPECT_TRUE(preview->playing);
    EXPECT_GT(previewPosition(), 0);
    // Half a second after the tap the position must be under 1, which a clip resumed near its end
    // could not give.
    EXPECT_LT(previewPosition(), 1) << "plays from the beginning";
}

}  // namespace
