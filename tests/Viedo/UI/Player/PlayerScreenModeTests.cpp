/*
 * Checks how the player moves between its host view, the small window and full screen, and what
 * turns with it. Full screen puts the player into the window, and a landscape clip rotates both it
 * and the host's root view. The flags change at once while the view tree settles when the
 * animation ends, so the tests read flags first, advance 0.31 s and then read geometry. A second
 * group covers the push prompt, which copies the player's rotation.
 */
#include <cmath>

#include "PlayerViewTest.h"
#include "NSBundle.h"
#include "UI/Notify/ZUVAlertOpenNotification.h"
#include "UI/Player/ZUVPlayerHost.h"
#include "../Share/SharePanelTaps.h"
#include "UI/Share/ZUVShareView.h"

namespace {

class PlayerScreenModeTest : public PlayerViewTest {
protected:
    void SetUp() override {
        // The base set-up runs first, because the delegate needs the window it creates.
        PlayerViewTest::SetUp();
        UIApplication::sharedApplication()->setDelegate(std::make_shared<WindowDelegate>(window));
    }
    void TearDown() override {
        // The application object is shared between tests and its delegate owns a reference to the
        // window, so it is taken off before the base class clears up.
        UIApplication::sharedApplication()->setDelegate(nullptr);
        PlayerViewTest::TearDown();
    }

    struct WindowDelegate : UIApplicationDelegate {
        explicit WindowDelegate(std::shared_ptr<UIWindow> window) : window_(std::move(window)) {}
        std::shared_ptr<UIWindow> window() const override { return window_; }
        std::shared_ptr<UIWindow> window_;
    };

    // For a rotation a is the cosine and b the sine, so atan2 gives the signed angle: a quarter
    // turn has a = 0 and b = 1, which yields pi/2. Left and right landscape therefore differ in
    // sign.
    static double angleOf(const CGAffineTransform& transform) { return std::atan2(transform.b, transform.a); }

    // The share panels in the key window.
    static int64_t panelsShown() {
        int64_t count = 0;
        // Only direct subviews of the key window count. Without a key window the result is 0.
        if (auto key = UIApplication::sharedApplication()->keyWindow())
            for (const auto& view : key->subviews()) count += std::dynamic_pointer_cast<ZUVShareView>(view) != nullptr;
        return count;
    }
};

TEST_F(PlayerScreenModeTest, ALandscapeVideoTurnsByGravityAndAPortraitOneDoesNot) {
    struct Case {
        const char* what;
        SampleMediaOptions clip;
        CMAcceleration gravity;
        double angle;
    };
    // An upright phone still turns a landscape clip, by the same quarter turn as landscape left.
    // The portrait and square cases use the gravity that turns a landscape clip the other way, so
    // their angle of 0 must come from the clip's shape.
    const Case cases[] = {
        {"landscape, phone upright", landscape(), {0, -1, 0}, M_PI_2},
        {"landscape, phone held landscape right", landscape(), {1, 0, 0}, -M_PI_2},
        {"landscape, phone held landscape left", landscape(), {-1, 0, 0}, M_PI_2},
        {"portrait", portrait(), {1, 0, 0}, 0},
        {"square", clip(100, 100), {1, 0, 0}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the wait below, so that the motion sample taken there already carries this
        // case's gravity.
        CMMotionManager::setDeviceGravity(c.gravity);
        playClip(c.clip, video());
        advance(0.6);  // a motion sample
        player->playControlFullScreenClick();
        EXPECT_TRUE(player->isFullScreen()) << "at once";
        EXPECT_EQ(player->superview(), window);
        EXPECT_TRUE(player->controlView()->isFullScreen());
        advance(0.31);
        EXPECT_NEAR(angleOf(player->transform()), c.angle, 1e-9);
        EXPECT_NEAR(angleOf(host->view()->transform()), c.angle, 1e-9) << "the root view turns with it";
        bool turned = c.angle != 0;
        // Bounds are in the player's own rotated coordinates, so a turned player is 667 wide and
        // 375 high. Its center is in the window's coordinates and stays at half of 375 by 667
        // either way.
        CGSize screen = turned ? CGSizeMake(667, 375) : CGSizeMake(375, 667);
        EXPECT_EQ(player->bounds().size, screen);
        EXPECT_EQ(player->center(), CGPointMake(187.5, 333.5));
        EXPECT_EQ(player->controlView()->frame(), CGRectMake(0, 0, screen.width, screen.height));
        EXPECT_TRUE(UIApplication::sharedApplication()->isStatusBarHidden());

        // The flag drops at once, but the player stays in the window until the way back has ended;
        // its superview and frame are meaningful only after the wait.
        player->playControlFullScreenClick();
        EXPECT_FALSE(player->isFullScreen());
        advance(0.31);
        EXPECT_EQ(player->superview(), hostView) << "back in its host";
        EXPECT_EQ(player->frame(), hostView->bounds());
        EXPECT_NEAR(angleOf(host->view()->transform()), 0, 1e-9);
        EXPECT_EQ(player->controlView()->frame(), CGRectMake(0, 0, 375, 211));
        EXPECT_FALSE(UIApplication::sharedApplication()->isStatusBarHidden());
    }
}

// The larger of the two components by size decides between portrait and landscape, and its sign
// picks the side. For (0.2, 0.9) y wins and is positive, giving 2; for (-0.9, 0.2) x wins and is
// negative, giving 3.
TEST_F(PlayerScreenModeTest, OrientationFromGravity) {
    EXPECT_EQ(ZUVPlayerView::deviceOrientationForGravity(0, -1), 1);
    EXPECT_EQ(ZUVPlayerView::deviceOrientationForGravity(0.2, 0.9), 2);
    EXPECT_EQ(ZUVPlayerView::deviceOrientationForGravity(-0.9, 0.2), 3);
    EXPECT_EQ(ZUVPlayerView::deviceOrientationForGravity(0.9, -0.2), 4);
    EXPECT_EQ(ZUVPlayerView::deviceOrientationForGravity(0.5, 0.5), 2) << "a tie is portrait";
}

TEST_F(PlayerScreenModeTest, FullScreenWaitsForAReadyItemAndAHostMayKeepTheStatusBar) {
    // Pending work is left alone here, so the item isn't ready at the click. The completion still
    // has to run, or a caller waiting for it would hang.
    install(serve(landscape()), video());
    bool called = false;
    player->playControlFullScreenClickCompletion([&] { called = true; });
    EXPECT_TRUE(called) << "not ready: only the completion";
    EXPECT_FALSE(player->isFullScreen());
    runUntilIdle();

    // A host opts in by implementing ZUVPlayerHost beside UIViewController. It affects only the
    // status bar; full screen itself goes ahead as usual.
    struct KeepingHost : UIViewController, ZUVPlayerHost {
        bool keepStatusBarWithNoAnimation() const override { return true; }
    };
    auto keeping = std::make_shared<KeepingHost>();
    ASSERT_TRUE(keeping->init());
    player->setControllerPlay(keeping);
    player->playControlFullScreenClick();
    advance(0.31);
    EXPECT_TRUE(player->isFullScreen());
    EXPECT_FALSE(UIApplication::sharedApplication()->isStatusBarHidden()) << "the host keeps it";
}

TEST_F(PlayerScreenModeTest, ShareAndAdRequestsLeaveFullScreenFirst) {
    playClip(landscape(), video());
    player->playControlFullScreenClick();
    advance(0.31);
    ASSERT_EQ(panelsShown(), 0);
    player->playControlShareClick();
    EXPECT_EQ(panelsShown(), 0) << "not before the way back has ended";
    EXPECT_FALSE(player->isFullScreen());
    advance(0.31);
    EXPECT_EQ(panelsShown(), 1);
    EXPECT_EQ(player->superview(), hostView);
    ASSERT_TRUE(SharePanelTaps::shownPanel());
    // The panel is given time to finish sliding in before its button is tapped, and the same time
    // to slide out before it is counted as gone.
    advance(ZUVShareView::kAnimationDuration);
    finger.tap(SharePanelTaps::shownPanel()->cancelButton());
    advance(ZUVShareView::kAnimationDuration);
    EXPECT_EQ(panelsShown(), 0);

    // Outside full screen the panel comes at once.
    player->playControlShareClick();
    EXPECT_EQ(panelsShown(), 1);

    // A new URL clears the mode flags without moving the view.
    player->playControlFullScreenClick();
    advance(0.31);
    player->setUrlViedo(serve(portrait(), "/media/next.mp4"));
    EXPECT_FALSE(player->isFullScreen());
    EXPECT_FALSE(player->controlView()->isFullScreen());
}

TEST_F(PlayerScreenModeTest, AStopInLandscapeFullScreenTurnsTheScreenBackAndLetsGoOfTheItem) {
    struct Case {
        const char* what;
        double turning;     // seconds into full screen
        // A negative value means that the stop comes without leaving full screen first.
        double turningBack; // seconds into leaving it, when it leaves
    };
    const Case cases[] = {
        {"turned", 0.31, -1},
        {"while turning", 0.1, -1},
        {"while turning back", 0.31, 0.1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        playClip(landscape(), video());
        player->playControlFullScreenClick();
        // With 0.31 s the turn has finished, with 0.1 s the stop falls into the middle of it. The
        // third case does the same on the way back.
        advance(c.turning);
        if (c.turningBack >= 0) {
            player->playControlFullScreenClick();
            advance(c.turningBack);
        }
        // A weak pointer watches the item without keeping it alive. The assertion after it makes
        // sure there was an item at all, otherwise the later expiry check would pass for nothing.
        std::weak_ptr<AVPlayerItem> item = player->playerItem();
        ASSERT_FALSE(item.expired());
        player->stop();
        // Outlasts whatever is left of a turn, so a completion that arrives after the stop and
        // puts the player back into a view, or leaves it rotated, would show up below.
        advance(0.5);
        EXPECT_NEAR(angleOf(host->view()->transform()), 0, 1e-9) << "the screen stays upright";
        EXPECT_NEAR(angleOf(player->transform()), 0, 1e-9);
        EXPECT_FALSE(player->isFullScreen());
        EXPECT_FALSE(player->controlView()->isFullScreen());
        EXPECT_FALSE(UIApplication::sharedApplication()->isStatusBarHidden());
        EXPECT_EQ(player->superview(), nullptr) << "out of every host";
        EXPECT_EQ(player->playerItem(), nullptr);
        // Pending work may still hold the item, so it has to finish before the expiry is checked.
        runUntilIdle();
        EXPECT_TRUE(item.expired()) << "the last video is let go";

        // The next host gets an upright player of its own size.
        playClip(portrait(), video());
        EXPECT_EQ(player->frame(), hostView->bounds());
        player->stop();
    }
}

TEST_F(PlayerScreenModeTest, TheSmallWindowTurnsThePlayButtonIntoFullScreen) {
    playClip(portrait(), video());
    player->setIsSmallScreen(true);
    EXPECT_TRUE(player->controlView()->isSmallScreen());
    // The same button has two meanings: in the small window it enters full screen and leaves play
    // running, and once there it pauses.
    player->playControlPauseOrPlayClick();
    EXPECT_TRUE(player->isFullScreen());
    EXPECT_EQ(player->state(), ZUVPlayerStatePlaying) << "no pause";
    advance(0.31);
    player->playControlPauseOrPlayClick();
    EXPECT_EQ(player->state(), ZUVPlayerStatePaused) << "in full screen it pauses";
    player->playControlFullScreenClick();
    advance(0.31);
    EXPECT_EQ(player->controlView()->typeBottom(), ZUVPlayBottomTypeClosed) << "back to the small window, bar closed";
}

}  // namespace

namespace {

using PlayerPushPromptTest = PlayerViewTest;

// Returns the first match among the window's direct subviews, or null. A prompt left from an
// earlier case would be found before a new one.
std::shared_ptr<ZUVAlertOpenNotification> shownPrompt(const std::shared_ptr<UIWindow>& window) {
    for (const auto& view : window->subviews())
        if (auto prompt = std::dynamic_pointer_cast<ZUVAlertOpenNotification>(view)) return prompt;
    return nullptr;
}

TEST_F(PlayerPushPromptTest, ThePromptOpensTheBestSettingsLinkAndTurnsWithThePlayer) {
    auto& opener = UIApplication::sharedApplication()->urlOpener();
    struct Case {
        const char* what;
        bool prefsOpenable;
        bool settingsOpenable;
        // Two when one of the links can be opened, otherwise just the one that dismisses the
        // prompt.
        std::size_t buttons;
        std::string opened;  // after "现在开启"
    };
    const std::string prefs = "prefs:root=NOTIFICATIONS_ID&path=" + NSBundle::mainBundle()->bundleIdentifier();
    const Case cases[] = {
        {"the notification settings", true, true, 2, prefs},
        {"the app's settings", false, true, 2, UIApplicationOpenSettingsURLString},
        {"nothing to open", false, false, 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        opener.setSchemeOpenable("prefs", c.prefsOpenable);
        opener.setSchemeOpenable("app-settings", c.settingsOpenable);
        // Rotated by hand, without entering full screen, since the prompt takes over the transform
        // itself.
        player->setTransform(CGAffineTransformMakeRotation(M_PI_2));
        // The opener's list keeps growing from case to case, so each compares against its size
        // before the tap.
        std::size_t openedBefore = opener.openedURLs().size();
        player->showAlertOpenNotification();
        auto prompt = shownPrompt(window);
        ASSERT_TRUE(prompt);
        EXPECT_EQ(prompt->title, "开启推送通知");
        EXPECT_EQ(prompt->message, "每日推送爆笑视频，精彩不再错过");
        EXPECT_EQ(prompt->transform(), player->transform()) << "turned with a landscape player";
        std::vector<std::shared_ptr<UIButton>> buttons;
        // Collects buttons depth first, so front and back are the first and last in view order. It
        // needs std::function because it calls itself by name.
        std::function<void(const UIViewPtr&)> collect = [&](const UIViewPtr& view) {
            if (auto button = std::dynamic_pointer_cast<UIButton>(view)) buttons.push_back(button);
            for (const auto& subview : view->subviews()) collect(subview);
        };
        collect(prompt);
        ASSERT_EQ(buttons.size(), c.buttons);
        EXPECT_EQ(buttons.front()->currentTitle(), "下次再说");
        // With a single button, back is the same as front, so the third case taps the dismissing
        // button and nothing may be opened.
        buttons.back()->sendActionsForControlEvents(UIControlEventTouchUpInside);
        runUntilIdle();
        if (c.opened.empty()) {
            EXPECT_EQ(opener.openedURLs().size(), openedBefore);
        } else {
            ASSERT_EQ(opener.openedURLs().size(), openedBefore + 1);
            EXPECT_EQ(opener.openedURLs().back(), c.opened);
        }
        // Clears a prompt that is still in the window, so the next case can't pick it up.
        if (auto left = shownPrompt(window)) left->removeFromSuperview();
        player->setTransform(CGAffineTransformIdentity);
    }
}

}  // namespace
