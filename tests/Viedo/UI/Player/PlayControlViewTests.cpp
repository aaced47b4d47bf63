// The control overlay: what each HUD and bottom type shows, the host's
// alpha hooks with their fallbacks, page play and the small window, the
// auto-hide timer, the taps and the relative seek drag.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "PlayControlTest.h"

namespace {

using Requests = std::vector<std::string>;

// Works through a table of HUD types, checking every indicator after each one. Type 9 stands apart
// from the others: it must act like Idle and Playing, so an unknown value hides both centre images
// and leaves the video area usable.
TEST_F(PlayControlTest, HudTypesSetTheIndicatorsThePlayImageAndThePanels) {
    EXPECT_EQ(control->typeHud(), ZUVPlayHudTypeIdle) << "at creation";
    EXPECT_EQ(control->typeBottom(), ZUVPlayBottomTypeHidden);
    EXPECT_TRUE(control->buttonHudEndControl->isHidden());
    EXPECT_EQ(barLook(), (BarLook{0, 0, 0}));

    struct Case {
        uint64_t type;
        bool loading;
        bool playImage;
        std::optional<bool> selected;  // none: left as it was
        bool videoArea;
        bool endPanel;
    };
    // The table runs twice because a single pass can't tell "set to false" from "left alone".
    // Starting from selected, Paused and Ended must clear the button while Idle, Playing and 9
    // must keep it.
    for (bool selectedBefore : {false, true}) {
        for (const Case& c : {Case{ZUVPlayHudTypeIdle, false, false, std::nullopt, true, false},
                              Case{ZUVPlayHudTypePlaying, false, false, std::nullopt, true, false},
                              Case{ZUVPlayHudTypeLoading, true, false, true, true, false},
                              Case{ZUVPlayHudTypePaused, false, true, false, true, false},
                              Case{ZUVPlayHudTypeEnded, false, false, false, false, true},
                              Case{9, false, false, std::nullopt, true, false}}) {
            SCOPED_TRACE(testing::Message() << "type " << c.type << ", selected before " << selectedBefore);
            control->buttonBottomControl->setSelected(selectedBefore);
            control->setTypeHud(c.type);
            EXPECT_EQ(control->typeHud(), c.type);
            EXPECT_EQ(control->imageViewLoading->isLoading(), c.loading);
            EXPECT_EQ(!control->imageViewLoading->isHidden(), c.loading);
            // Counting the layer's animation keys shows that the spin is really removed, not
            // merely hidden. Paused comes right after Loading in the table, so a leftover
            // animation would give 1 there instead of 0.
            EXPECT_EQ(control->imageViewLoading->imageViewLoad()->layer()->animationKeys().size(), c.loading ? 1u : 0u);
            EXPECT_EQ(!control->imageViewToPlay->isHidden(), c.playImage);
            EXPECT_EQ(control->buttonBottomControl->isSelected(), c.selected.value_or(selectedBefore));
            EXPECT_EQ(!control->buttonHudControl->isHidden(), c.videoArea);
            EXPECT_EQ(!control->buttonHudEndControl->isHidden(), c.endPanel);
        }
    }

    // Paused during a seek drag, or in page play, the play image stays away.
    control->isChangingTime = true;
    // The loop ended on type 9, which hides the play image, so an image seen here could come only
    // from this call. The flag is set by hand to stand for a drag in progress.
    control->setTypeHud(ZUVPlayHudTypePaused);
    EXPECT_TRUE(control->imageViewToPlay->isHidden());
    control->isChangingTime = false;
    // The drag flag is dropped first, leaving page play as the one reason for the image to stay
    // hidden.
    control->setIsPagePlay(true);
    control->setTypeHud(ZUVPlayHudTypePaused);
    EXPECT_TRUE(control->imageViewToPlay->isHidden());
    control->setIsPagePlay(false);
    EXPECT_FALSE(control->imageViewToPlay->isHidden()) << "leaving page play re-applies the type";
}

TEST_F(PlayControlTest, CentreImagesAreCirclesOfAThirdAtMostSeventyPoints) {
    // By these numbers the side is 0.3 of the shorter edge, cut off at 70: 211 gives 63.3, 375
    // would give 112.5 and becomes 70, and the upright 100 by 300 takes its width and gives 30.
    for (auto [size, side] : {std::pair{CGSizeMake(375, 211), 63.3}, std::pair{CGSizeMake(667, 375), 70.0},
                              std::pair{CGSizeMake(100, 300), 30.0}}) {
        control->setFrame(CGRectMake(0, kTop, size.width, size.height));
        // The frames are read straight away, so the layout has to be forced here after each change
        // of size.
        control->layoutIfNeeded();
        for (const UIViewPtr& view : {UIViewPtr(control->imageViewLoading), UIViewPtr(control->imageViewToPlay)}) {
            EXPECT_NEAR(view->frame().size.width, side, 0.01);
            EXPECT_EQ(view->frame().size.height, view->frame().size.width);
            EXPECT_NEAR(CGRectGetMidX(view->frame()), size.width / 2, 1e-9);
            EXPECT_NEAR(CGRectGetMidY(view->frame()), size.height / 2, 1e-9);
            EXPECT_NEAR(view->layer()->cornerRadius(), side / 2, 0.01);
        }
        // The bottom 44 points belong to the bar. At 375 by 211 the video area ends at y 167, the
        // full-screen button starts at (331, 167) and the thin line lies at y 209, along the lower
        // edge.
        EXPECT_EQ(control->buttonHudControl->frame(), CGRectMake(0, 0, size.width, size.height - 44));
        EXPECT_EQ(control->buttonFullScreen->frame(), CGRectMake(size.width - 44, size.height - 44, 44, 44));
        EXPECT_EQ(control->progressView->frame(), CGRectMake(0, size.height - 2, size.width, 2));
    }
}

// The host's `answers` flag is still false, so both hooks return nullopt and the overlay must
// choose the alphas itself. Each look lists the bar, the thin line and the full-screen button, in
// that order.
TEST_F(PlayControlTest, BottomTypesFallBackWhenTheHostGivesNoAlpha) {
    struct Case {
        uint64_t type;
        bool fullScreen;
        bool smallScreen;
        uint64_t hud;
        BarLook look;
    };
    for (const Case& c : {
             // An open bar replaces the thin line. A closed one brings the line back outside full
             // screen, and keeps the button unless the video has ended or the overlay is in the
             // small window. Closed in full screen leaves nothing visible, as Hidden does
             // everywhere.
             Case{ZUVPlayBottomTypeOpen, false, false, ZUVPlayHudTypePlaying, {1, 0, 1}},
             Case{ZUVPlayBottomTypeOpen, true, false, ZUVPlayHudTypePlaying, {1, 0, 1}},
             Case{ZUVPlayBottomTypeClosed, false, false, ZUVPlayHudTypePlaying, {0, 1, 1}},
             Case{ZUVPlayBottomTypeClosed, true, false, ZUVPlayHudTypePlaying, {0, 0, 0}},
             Case{ZUVPlayBottomTypeClosed, false, false, ZUVPlayHudTypeEnded, {0, 1, 0}},
             Case{ZUVPlayBottomTypeClosed, false, true, ZUVPlayHudTypePlaying, {0, 1, 0}},
             Case{ZUVPlayBottomTypeHidden, false, false, ZUVPlayHudTypePlaying, {0, 0, 0}},
         }) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " full " << c.fullScreen << " small "
                                        << c.smallScreen << " hud " << c.hud);
        control->setIsSmallScreen(c.smallScreen);
        control->setIsFullScreen(c.fullScreen);
        control->setTypeHud(c.hud);
        // The setters above can re-apply the bar and so tell the host something. Clearing the
        // record here makes the count of 1 below belong to setTypeBottom alone.
        host->told.clear();
        control->setTypeBottom(c.type);
        EXPECT_EQ(control->typeBottom(), c.type);
        EXPECT_EQ(barLook(), c.look);
        EXPECT_TRUE(barPiecesAgree());
        ASSERT_EQ(host->told.size(), 1u) << "the host hears of the change first";
        EXPECT_EQ(host->told[0], (std::pair<bool, uint64_t>{c.fullScreen, c.type}));
    }
}

TEST_F(PlayControlTest, AHostsAlphasWinAndPagePlayKeepsTheBarAwayWithoutAskingIt) {
    host->answers = true;
    // Ended with a closed bar is picked because the fallback would be a line at 1 and a button at
    // 0. Seeing 0.25 and 0.5 instead proves that the host's answers were used.
    control->setTypeHud(ZUVPlayHudTypeEnded);
    control->setTypeBottom(ZUVPlayBottomTypeClosed);
    EXPECT_EQ(barLook(), (BarLook{0, 0.25, 0.5}));
    ASSERT_FALSE(host->buttonAsked.empty());
    EXPECT_TRUE(host->buttonAsked.back().bottomClose);
    EXPECT_EQ(host->buttonAsked.back().hud, ZUVPlayHudTypeEnded);

    control->setIsFullScreen(true);  // re-applies the bar
    EXPECT_TRUE(host->lineAsked.back()) << "asked with the full-screen flag";
    control->setTypeHud(ZUVPlayHudTypePlaying);
    control->setTypeBottom(ZUVPlayBottomTypeOpen);
    // The bar itself has no hook and follows the bottom type, hence 1. The line stays at 0.25
    // although an open bar would hide it by the fallback.
    EXPECT_EQ(barLook(), (BarLook{1, 0.25, 0.5}));
    EXPECT_FALSE(host->buttonAsked.back().bottomClose);
    EXPECT_TRUE(host->buttonAsked.back().fullScreen);

    // Page play: everything of the bar at 0 whatever is set, and the host hears nothing.
    host->told.clear();
    // The records are emptied before page play is switched on, so a question asked during the
    // switch itself would also fail the checks below.
    host->lineAsked.clear();
    host->buttonAsked.clear();
    control->setIsPagePlay(true);
    for (uint64_t type : {ZUVPlayBottomTypeOpen, ZUVPlayBottomTypeClosed, ZUVPlayBottomTypeHidden}) {
        control->setTypeBottom(type);
        EXPECT_EQ(barLook(), (BarLook{0, 0, 0}));
        EXPECT_TRUE(barPiecesAgree());
    }
    control->setTypeHud(ZUVPlayHudTypePaused);
    EXPECT_TRUE(control->imageViewToPlay->isHidden());
    EXPECT_TRUE(host->told.empty());
    EXPECT_TRUE(host->lineAsked.empty());
    EXPECT_TRUE(host->buttonAsked.empty());
}

// The two pans differ: the one on the progress bar works from the start, while the one on the
// video area is enabled on entering full screen and must be disabled again on leaving it.
TEST_F(PlayControlTest, TheFullScreenFlagSwapsTheButtonImageAndEnablesTheVideoAreaPan) {
    EXPECT_FALSE(control->gestureHud()->isEnabled());
    EXPECT_TRUE(control->gestureProgress()->isEnabled());
    EXPECT_EQ(control->buttonFullScreen->currentImage(), UIImage::imageNamed("play_fullscreen"));
    control->setIsFullScreen(true);
    EXPECT_TRUE(control->gestureHud()->isEnabled());
    EXPECT_EQ(control->buttonFullScreen->currentImage(), UIImage::imageNamed("play_fullscreen_close"));
    control->setIsFullScreen(false);
    EXPECT_FALSE(control->gestureHud()->isEnabled());
}

TEST_F(PlayControlTest, AnOpenBarClosesThreeSecondsLaterUnlessPausedOrDragged) {
    // The overlay starts as Hidden, so it is put into Closed first to give the toggle a defined
    // state to open from.
    control->setTypeBottom(ZUVPlayBottomTypeClosed);
    control->changeBottomViewOpenOrClose();
    EXPECT_EQ(control->typeBottom(), ZUVPlayBottomTypeOpen);
    ASSERT_TRUE(control->timeShowHidden());
    // Stopping at 2.9 seconds and then adding 0.1 pins the close to the three-second tick; one
    // jump of 3 seconds would not notice a bar that closed too early.
    advance(2.9);
    EXPECT_EQ(control->typeBottom(), ZUVPlayBottomTypeOpen);
    advance(0.1);
    EXPECT_EQ(control->typeBottom(), ZUVPlayBottomTypeClosed) << "closed at the tick 3 s after opening";
    EXPECT_FALSE(control->timeShowHidden());

    // Paused: the bar opens and stays; playing again closes it and stops the timer.
    control->changePlayStatusPlaying(false);
    EXPECT_EQ(control->typeBottom(), ZUVPlayBottomTypeOpen);
    EXPECT_TRUE(control->noNeedDismiss);
    EXPECT_FALSE(control->buttonBottomControl->isSelected());
    ASSERT_TRUE(control->timeShowHidden()) << "it keeps ticking without counting";
    advance(10);
    EXPECT_EQ(control->typeBottom(), ZUVPlayBottomTypeOpen);
    control->changePlayStatusPlaying(true);
    EXPECT_EQ(control->typeBottom(), ZUVPlayBottomTypeClosed);
    EXPECT_FALSE(control->timeShowHidden());
    EXPECT_FALSE(control->noNeedDismiss);
    EXPECT_TRUE(control->buttonBottomControl->isSelected());

    // A long drag over the progress bar holds the bar open; its end starts the count again.
    control->changeBottomViewOpenOrClose();
    // One second is already counted when the drag starts. If the count ran on, the bar would close
    // two seconds into the drag; if it merely paused, the bar would close two seconds after the
    // end. Staying open for another 2.9 seconds shows that the count restarts from zero.
    advance(1);
    CGPoint onBar = onOverlay(180, kHeight - 22);
    finger.drag(onBar, CGPointMake(onBar.x + 40, onBar.y), 6, 30);
    EXPECT_FALSE(control->isChangingTime);
    EXPECT_EQ(control->typeBottom(), ZUVPlayBottomTypeOpen) << "held open through the drag";
    advance(2.9);
    EXPECT_EQ(control->typeBottom(), ZUVPlayBottomTypeOpen);
    advance(0.1);
    EXPECT_EQ(control->typeBottom(), ZUVPlayBottomTypeClosed);

    // The end of a video closes the bar and stops the timer.
    control->changeBottomViewOpenOrClose();
    // Ended has to be set before the play status changes. The same call with false opened the bar
    // and kept it open earlier in this test, when the video had not ended.
    control->setTypeHud(ZUVPlayHudTypeEnded);
    control->changePlayStatusPlaying(false);
    EXPECT_EQ(control->typeBottom(), ZUVPlayBottomTypeClosed);
    EXPECT_FALSE(control->timeShowHidden());
}

TEST_F(PlayControlTest, TapsOnTheVideoAreaToggleTheBarOrAskForPlayAndPause) {
    control->setTypeHud(ZUVPlayHudTypePlaying);
    control->setTypeBottom(ZUVPlayBottomTypeClosed);
    // A height of 80 is well inside the video area, which ends at 167 in this overlay, so these
    // taps can't land on the bar.
    CGPoint video = onOverlay(187, 80);
    finger.tap(video);
    advance(0.4);  // the single tap waits for the double tap to fail
    EXPECT_EQ(control->typeBottom(), ZUVPlayBottomTypeOpen);
    EXPECT_TRUE(control->timeShowHidden());
    finger.tap(video);
    advance(0.4);
    EXPECT_EQ(control->typeBottom(), ZUVPlayBottomTypeClosed);
    EXPECT_FALSE(control->timeShowHidden());
    // While the video plays, single taps change the bar and must not reach the delegate.
    EXPECT_TRUE(recorder->requests.empty());

    finger.doubleTap(video);
    advance(0.4);
    EXPECT_EQ(recorder->requests, Requests{"pauseOrPlay"}) << "a double tap toggles playback";
    EXPECT_EQ(control->typeBottom(), ZUVPlayBottomTypeClosed) << "and leaves the bar";

    // Paused, a single tap asks to play; so it does in the small window.
    recorder->requests.clear();
    control->setTypeHud(ZUVPlayHudTypePaused);
    finger.tap(video);
    advance(0.4);
    // Going back to Playing before entering the small window matters: if the type were still
    // Paused, the second request would prove nothing about the small window.
    control->setTypeHud(ZUVPlayHudTypePlaying);
    control->setIsSmallScreen(true);
    EXPECT_EQ(control->typeBottom(), ZUVPlayBottomTypeClosed);
    finger.tap(video);
    advance(0.4);
    EXPECT_EQ(recorder->requests, (Requests{"pauseOrPlay", "pauseOrPlay"}));
}

TEST_F(PlayControlTest, TheBarsButtonsAndTapsSendTheirRequests) {
    control->setTypeHud(ZUVPlayHudTypePlaying);
    control->setTypeBottom(ZUVPlayBottomTypeOpen);
    // The bar is 44 points high, so its middle is at 189. The x positions 22 and 353 are the
    // centres of the 44-point squares at its two ends.
    double barY = kHeight - 22;
    finger.tap(onOverlay(22, barY));
    finger.tap(onOverlay(375 - 22, barY));
    EXPECT_EQ(recorder->requests, (Requests{"pauseOrPlay", "fullScreen"}));
    EXPECT_EQ(control->typeBottom(), ZUVPlayBottomTypeOpen) << "buttons keep the bar's tap off";

    finger.tap(onOverlay(180, barY));
    EXPECT_EQ(control->typeBottom(), ZUVPlayBottomTypeClosed) << "a tap on the bar closes it";
    // The bar's pieces are at alpha 0 by now, yet the same point still takes the tap and opens the
    // bar again. No waiting is needed here, unlike on the video area, where a double tap must
    // first be ruled out.
    finger.tap(onOverlay(180, barY));
    EXPECT_EQ(control->typeBottom(), ZUVPlayBottomTypeOpen);

    // In the small window a tap on the bar asks for full screen.
    recorder->requests.clear();
    control->setIsSmallScreen(true);
    finger.tap(onOverlay(180, barY));
    EXPECT_EQ(recorder->requests, Requests{"fullScreen"});
}

TEST_F(PlayControlTest, TheEndPanelsButtonsBannerAndBackground) {
    control->changeAdViewShow(true, false);
    control->setTypeHud(ZUVPlayHudTypeEnded);
    control->setTypeBottom(ZUVPlayBottomTypeClosed);
    // The panel's buttons are about to be tapped at their positions, so they must be laid out for
    // the banner before the first tap.
    control->layoutIfNeeded();
    finger.tap(control->buttonPlayAgain());
    // One tap on replay sends two requests, and their order is part of the check: the replay event
    // first, then the play request.
    EXPECT_EQ(recorder->requests, (Requests{"replay", "pauseOrPlay"}));
    recorder->requests.clear();
    finger.tap(control->buttonShare());
    // The banner's top part: its lower end lies under the bar in a player this small.
    CGRect banner = control->adThemeView->convertRectToView(control->adThemeView->bounds(), nullptr);
    // In overlay coordinates the banner runs from 105.5 to 250.5, past the overlay's own height of
    // 211. Ten points below its top is 115.5, clear of the bar that begins at 167.
    finger.tap(CGPointMake(CGRectGetMidX(banner), banner.origin.y + 10));
    EXPECT_EQ(recorder->requests, (Requests{"share", "ad"}));

    // Outside its buttons the dark panel toggles the bar.
    recorder->requests.clear();
    finger.tap(onOverlay(20, 20));
    EXPECT_EQ(control->typeBottom(), ZUVPlayBottomTypeOpen);
    finger.tap(onOverlay(20, 20));
    EXPECT_EQ(control->typeBottom(), ZUVPlayBottomTypeClosed);
    EXPECT_TRUE(recorder->requests.empty());
}

TEST_F(PlayControlTest, TheEndPanelLaysOutItsButtonsAroundTheBanner) {
    // At the 375-point design width design points are points.
    const double midX = 187.5;
    const double midY = kHeight / 2;
    // The banner's centre lies 72.5 below the middle and half its height is also 72.5, so its top
    // falls exactly on the middle, at 105.5.
    const double bannerTop = midY + 72.5 - 145.0 / 2;
    struct Case {
        bool ad;
        bool hiddenShare;
        double buttonsTop;
        double shareCentreX;  // unused when hidden
        double replayCentreX;
    };
    for (const Case& c : {
             // With the banner, the 65-point buttons end 30 above it, so they start at 10.5.
             // Without it they are centred vertically and start at 73. Share and replay sit at
             // 99.15 and 275.85 across; when share is hidden, replay moves to the middle at 187.5.
             Case{true, false, bannerTop - 30 - 65, midX - 88.35, midX + 88.35},
             Case{true, true, bannerTop - 30 - 65, 0, midX},
             Case{false, false, midY - 65.0 / 2, midX - 88.35, midX + 88.35},
             Case{false, true, midY - 65.0 / 2, 0, midX},
         }) {
        SCOPED_TRACE(testing::Message() << "ad " << c.ad << " hidden share " << c.hiddenShare);
        control->changeAdViewShow(c.ad, c.hiddenShare);
        control->layoutIfNeeded();
        EXPECT_EQ(control->adThemeView->isHidden(), !c.ad);
        EXPECT_EQ(control->buttonShare()->isHidden(), c.hiddenShare);
        CGRect replay = control->buttonPlayAgain()->frame();
        EXPECT_EQ(replay.size, CGSizeMake(45, 65));
        EXPECT_NEAR(replay.origin.y, c.buttonsTop, 1e-9);
        EXPECT_NEAR(CGRectGetMidX(replay), c.replayCentreX, 1e-9);
        if (!c.hiddenShare) {
            CGRect share = control->buttonShare()->frame();
            EXPECT_NEAR(share.origin.y, c.buttonsTop, 1e-9);
            EXPECT_NEAR(CGRectGetMidX(share), c.shareCentreX, 1e-9);
        }
    }
    // The last case hid the banner, so this also checks that a hidden banner keeps its size and
    // place.
    CGRect banner = control->adThemeView->frame();
    EXPECT_EQ(banner.size, CGSizeMake(285, 145));
    EXPECT_NEAR(CGRectGetMidX(banner), midX, 1e-9);
    EXPECT_NEAR(CGRectGetMidY(banner), midY + 72.5, 1e-9);
}

// Adds what the seek tests share: dragBy empties the record before it moves, so the steps read
// afterwards belong to that one drag, and changes() leaves out the first and last steps, which
// carry the Began and Ended states.
class PlayControlSeekTest : public PlayControlTest {
protected:
    // The progress bar's span on screen.
    CGRect progressOnScreen() const { return control->progressSlider->convertRectToView(control->progressSlider->bounds(), nullptr); }

    void dragBy(CGPoint from, double dx, double dy = 0) {
        recorder->steps.clear();
        finger.drag(from, CGPointMake(from.x + dx, from.y + dy), 0.5, 20);
    }
    std::vector<RecordingControlDelegate::Step> changes() const {
        std::vector<RecordingControlDelegate::Step> found;
        for (const auto& step : recorder->steps)
            if (step.state == UIGestureRecognizerStateChanged) found.push_back(step);
        return found;
    }
};

TEST_F(PlayControlSeekTest, TheBarsDragIsRelativeClampedAndAlwaysForward) {
    control->setTypeBottom(ZUVPlayBottomTypeOpen);
    CGRect bar = progressOnScreen();
    // The drags below are fractions of this width, so a bar that has not been laid out must stop
    // the test here.
    ASSERT_GT(bar.size.width, 100);
    control->progressSlider->sliderPlay->setValue(0.5f);

    // Left by more than half the bar: the value stops at 0.
    dragBy(CGPointMake(CGRectGetMaxX(bar) - 5, CGRectGetMidY(bar)), -bar.size.width * 0.9);
    ASSERT_GE(recorder->steps.size(), 3u);
    EXPECT_EQ(recorder->steps.front().state, UIGestureRecognizerStateBegan);
    EXPECT_FLOAT_EQ(recorder->steps.front().value, 0.5) << "touching the bar does not jump";
    EXPECT_EQ(recorder->steps.back().state, UIGestureRecognizerStateEnded);
    EXPECT_EQ(recorder->steps.back().value, 0);
    for (const auto& step : recorder->steps) {
        // This drag goes left, yet every step still says forward; direction is reported by the
        // video area's drag in full screen.
        EXPECT_TRUE(step.forward) << "always forward outside full screen";
        EXPECT_FALSE(step.hud);
        EXPECT_GE(step.value, 0);
    }
    EXPECT_FALSE(control->isChangingTime);

    // Right by a whole bar from 0.25: the value stops at 1.
    control->progressSlider->sliderPlay->setValue(0.25f);
    dragBy(CGPointMake(bar.origin.x + 5, CGRectGetMidY(bar)), bar.size.width);
    EXPECT_EQ(recorder->steps.back().value, 1);
    auto steps = changes();
    ASSERT_FALSE(steps.empty());
    for (std::size_t i = 1; i < steps.size(); ++i) EXPECT_GE(steps[i].value, steps[i - 1].value);
    EXPECT_FLOAT_EQ(control->progressSlider->sliderPlay->value(), 1.0f);
}

TEST_F(PlayControlSeekTest, InFullScreenTheVideoAreaDragReportsItsDirection) {
    control->setIsFullScreen(true);
    // Loading is chosen so that an indicator is visible, which lets the test see it vanish during
    // the drag and return afterwards.
    control->setTypeHud(ZUVPlayHudTypeLoading);
    control->progressSlider->sliderPlay->setValue(0.2f);
    double width = control->buttonHudControl->bounds().size.width;

    // Forward by a tenth of the area. The drag counts from where the pan
    // was recognised, a step past its 10-point threshold.
    finger.down(onOverlay(100, 80));
    // A single move of 12 points crosses the threshold at once, and counting starts there, so this
    // short drag leaves the value at 0.2 for the next one.
    finger.moveTo(onOverlay(112, 80), 0.1, 1);
    EXPECT_TRUE(control->imageViewLoading->isHidden()) << "the drag hides the indicators";
    finger.up();
    EXPECT_FALSE(control->imageViewLoading->isHidden()) << "its end re-applies the HUD type";
    dragBy(onOverlay(100, 80), width * 0.1);
    ASSERT_FALSE(changes().empty());
    for (const auto& step : changes()) {
        EXPECT_TRUE(step.forward);
        EXPECT_TRUE(step.hud) << "the seek box is used in full screen";
    }
    // The width is 375, so the drag covers 37.5 points, of which about 10 are spent on
    // recognition: 0.3 less 0.027 is roughly 0.273. The tolerance of 0.01, or 3.75 points, covers
    // the overshoot of the step that crosses the threshold.
    EXPECT_NEAR(recorder->steps.back().value, 0.3 - 10 / width, 0.01);

    // Back past the start: backward steps, the last ones at 0.
    dragBy(onOverlay(300, 80), -width * 0.6);
    auto back = changes();
    ASSERT_FALSE(back.empty());
    // Steps already held at 0 must report backward too, because the finger is still moving left.
    for (const auto& step : back) EXPECT_FALSE(step.forward) << step.value;
    EXPECT_EQ(back.back().value, 0);

    // A drag that does not move sideways: forward, unless the value is 0.
    dragBy(onOverlay(200, 40), 0, 100);
    ASSERT_FALSE(changes().empty());
    for (const auto& step : changes()) EXPECT_FALSE(step.forward) << "at 0 a still step reports backward";
    control->progressSlider->sliderPlay->setValue(0.6f);
    dragBy(onOverlay(200, 40), 0, 100);
    ASSERT_FALSE(changes().empty());
    for (const auto& step : changes()) EXPECT_TRUE(step.forward);
}

TEST_F(PlayControlSeekTest, AStepWithNoWidthIsDropped) {
    // The pan on the video area is enabled in full screen, so without this the drag would never
    // begin.
    control->setIsFullScreen(true);
    CGPoint start = onOverlay(150, 80);
    finger.down(start);
    finger.moveTo(CGPointMake(start.x + 20, start.y), 0.1, 2);
    ASSERT_TRUE(control->isChangingTime);
    // The video area squeezed to nothing in the middle of the drag.
    control->buttonHudControl->setFrame(CGRectMake(0, 0, 0, kHeight - 44));
    // Began and the first changes are cleared away, so whatever is recorded from here on comes
    // from the area without width, where a movement can't be turned into a fraction.
    recorder->steps.clear();
    finger.moveTo(CGPointMake(start.x + 60, start.y), 0.1, 2);
    EXPECT_TRUE(recorder->steps.empty());
    finger.up();
    // The end must still be reported and must still clear the dragging flag, even though the step
    // before it was dropped; otherwise the overlay would stay in its seeking state.
    ASSERT_EQ(recorder->steps.size(), 1u);
    EXPECT_EQ(recorder->steps[0].state, UIGestureRecognizerStateEnded);
    EXPECT_FALSE(control->isChangingTime);
}

}  // namespace
