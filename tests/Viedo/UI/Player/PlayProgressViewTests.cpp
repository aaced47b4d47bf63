/*
 * Checks three small pieces of the player's interface: the progress bar made of three stacked
 * sliders, the control page with its time label and sound button, and the question whether
 * headphones are in use. The two view tests build the view at a fixed size and lay it out before
 * reading any frame, as the expected frames follow from that size. The headphone test changes the
 * route of the shared audio session step by step and asks again after each change.
 */
#include "AVAudioSession.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UI/Player/ZUVPlayControlPageView.h"
#include "UI/Player/ZUVPlayProgressView.h"
#include "UI/Player/ZUVPlayerConfig.h"
#include "UIImage.h"
#include "UIKitTest.h"

namespace {

using PlayProgressViewTest = UIKitTest;

TEST_F(PlayProgressViewTest, ThreeStackedSlidersThatTakeNoTouches) {
    auto progress = ZUVPlayProgressView::create(CGRectMake(0, 0, 200, 20));
    progress->layoutIfNeeded();
    auto subviews = progress->subviews();
    ASSERT_EQ(subviews.size(), 3u);
    EXPECT_EQ(subviews[0], progress->sliderBg) << "back to front";
    EXPECT_EQ(subviews[1], progress->sliderCache);
    EXPECT_EQ(subviews[2], progress->sliderPlay);
    for (const auto& slider : {progress->sliderBg, progress->sliderCache, progress->sliderPlay}) {
        EXPECT_FALSE(slider->isUserInteractionEnabled());
        EXPECT_EQ(slider->value(), 0);
        EXPECT_EQ(slider->frame(), progress->bounds()) << "each fills the bar";
        EXPECT_EQ(slider->minimumValue(), 0);
        EXPECT_EQ(slider->maximumValue(), 1);
    }
    EXPECT_EQ(UIColor_Extend::hex(*progress->sliderPlay->minimumTrackTintColor()), 0xE6453Cu);
    EXPECT_EQ(progress->sliderPlay->currentThumbImage()->name(), "play_sliderimage");
    EXPECT_EQ(UIColor_Extend::alpha(*progress->sliderBg->maximumTrackTintColor()), 0.5);
    EXPECT_EQ(UIColor_Extend::alpha(*progress->sliderCache->minimumTrackTintColor()), 0.3);
    // The point lies inside all three sliders, which fill the bar, so the bar itself is the answer
    // only because the sliders have user interaction off.
    EXPECT_EQ(progress->hitTest(CGPointMake(100, 10), nullptr), progress) << "touches go to the bar, not a slider";

    // The player sets the buffered and played parts; values stay in 0...1.
    progress->sliderCache->setValue(0.6f);
    progress->sliderPlay->setValueAnimated(0.25f, true);
    // 1.5 is above the maximum of 1, so the slider ends at 1.0. It also overrides the animated
    // move to 0.25 started just before.
    progress->sliderPlay->setValue(1.5f);
    EXPECT_FLOAT_EQ(progress->sliderCache->value(), 0.6f);
    EXPECT_FLOAT_EQ(progress->sliderPlay->value(), 1.0f);
    EXPECT_EQ(progress->sliderBg->value(), 0);
}

TEST_F(PlayProgressViewTest, TheControlPageShowsTheTimeAndTheSoundToggle) {
    auto page = ZUVPlayControlPageView::create(CGRectMake(0, 0, 375, 40));
    page->layoutIfNeeded();
    EXPECT_EQ(page->labelTime->text(), "00:00");
    EXPECT_EQ(page->labelTime->frame().origin, CGPointMake(5, 5));
    // A 40-point square at the right edge of the page: 375 - 40 = 335.
    EXPECT_EQ(page->buttonVolume->frame(), CGRectMake(335, 0, 40, 40));
    EXPECT_EQ(page->buttonVolume->imageEdgeInsets(), UIEdgeInsetsMake(5, 0, 5, 5));
    EXPECT_FALSE(page->buttonVolume->isSelected());
    EXPECT_EQ(page->buttonVolume->currentImage()->name(), "play_volumn_close") << "sound off until the player selects it";
    page->buttonVolume->setSelected(true);
    EXPECT_EQ(page->buttonVolume->currentImage()->name(), "play_volumn_open");
}

TEST_F(PlayProgressViewTest, HeadphonesAreAnOutputOfTheCurrentRoute) {
    auto session = AVAudioSession::sharedInstance();
    EXPECT_FALSE(ZUVPlayerConfig::isHeadsetPluggedIn()) << "the speaker";
    session->setHeadphonesPluggedIn(true);
    EXPECT_TRUE(ZUVPlayerConfig::isHeadsetPluggedIn());
    session->changeRoute({{}, {{AVAudioSessionPortBluetoothA2DP, "buds"}}}, AVAudioSessionRouteChangeReasonOverride);
    EXPECT_FALSE(ZUVPlayerConfig::isHeadsetPluggedIn()) << "other outputs are not headphones";
    // The headphones come second in this list, so a check of the first output alone would wrongly
    // answer false.
    session->changeRoute({{}, {{AVAudioSessionPortBuiltInSpeaker, "speaker"}, {AVAudioSessionPortHeadphones, "jack"}}},
                         AVAudioSessionRouteChangeReasonNewDeviceAvailable);
    EXPECT_TRUE(ZUVPlayerConfig::isHeadsetPluggedIn()) << "any output counts";
    runUntilIdle();
}

}  // namespace
