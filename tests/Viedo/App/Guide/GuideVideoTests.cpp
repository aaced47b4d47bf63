// The guide video: when it shows, which file it plays, and how it hands
// the window on when it ends, is skipped, cannot play or comes back from
// the background. The videos are real clips made by the sample-media
// library and put where the bundle looks for the build's resources.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../DataCenter/Network/AppConfigTest.h"
#include "App/Guide/ZUVGuidePage.h"
#include "App/Guide/ZUVGuidePagePlayController.h"
#include "App/TabBar/ZUVMainTabBarController.h"
#include "App/ZUVBaseNavigationController.h"
#include "ApplicationState.h"
#include "DeviceFacts.h"
#include "Finger.h"
#include "NSBundle.h"
#include "NSFileManager.h"
#include "NSUserDefaults.h"
#include "NavigationFrames.h"
#include "SampleMedia.h"
#include "TestFiles.h"
#include "UIApplication.h"
#include "UILabel.h"
#include "UIScreen.h"
#include "UIWindow.h"

namespace {

// Fixture for the guide tests. Each test copies clips into a folder that the main bundle takes for
// its built resources, makes the guide the root of a key window and moves time on with advance().
// Whether the guide still runs is read from the window's root: it is either the guide itself or
// the navigation controller with the main screen.
class GuideVideoTest : public AppConfigTest {
protected:
    // Serves both as the length of the clips made here and as the step that carries a test past
    // their end: after a first advance(0.5), another 2 seconds reach 2.5, half a second beyond the
    // last frame.
    static constexpr double kClipSeconds = 2;

    void SetUp() override {
        AppConfigTest::SetUp();
        // The bundle has to point here before a guide is created, since the guide looks its file
        // up by resource name. A test that copies no clip into the folder takes the missing-video
        // path.
        guideFolder = sandboxHome() + "/BuiltResources";
        NSFileManager::createDirectoryAtPath(guideFolder, true);
        NSBundle::mainBundle()->setBuiltResourcePath(guideFolder);
        window = UIWindow::create();
        // The delegate and the fixture hold the same window, so a root installed through the
        // delegate is the one guideOnScreen() and mainScreen() look at.
        appDelegate->setWindow(window);
        window->makeKeyAndVisible();
    }

    void TearDown() override {
        // Bounds and idiom sit on shared objects that outlive the test. The other tests count on
        // the 375 x 667 phone for their file name and their frames, so both go back here.
        UIScreen::mainScreen()->setBounds(CGRectMake(0, 0, 375, 667));
        DeviceFacts::shared()->setIdiom(DeviceFacts::IdiomPhone);
        // The guide and the window are let go first and the loop is drained afterwards, so work
        // still queued runs while the base fixture stands.
        guide.reset();
        window.reset();
        runUntilIdle();
        AppConfigTest::TearDown();
    }

    // A real clip under the resource name `name`.mp4.
    void putGuideVideo(const std::string& name) {
        // Two seconds at 10 frames make 20 small frames, quick to produce and decode. The clip's
        // own size has nothing to do with the size in the resource name, which lets a test tell a
        // decoded video from the screen it plays on.
        SampleMediaOptions options;
        options.width = 76;
        options.height = 134;
        options.durationSeconds = kClipSeconds;
        options.framesPerSecond = 10;
        options.audio = false;
        std::shared_ptr<NSError> error;
        std::string clip = SampleMedia::cachedSample(mediaSamplesDir(), options, &error);
        // An empty path means the clip could not be made. A fatal assertion leaves this helper and
        // not the test that called it, so the test itself runs on.
        ASSERT_FALSE(clip.empty()) << (error ? error->localizedDescription() : "");
        // A copy leaves the cached sample in place for the next test that asks for the same
        // options.
        ASSERT_TRUE(NSFileManager::copyItemAtPath(clip, guideFolder + "/" + name + ".mp4"));
    }

    // The guide video as the launch opens it: the window's root.
    void openGuide() {
        // May be called twice in a test: the new guide replaces the old one both here and as the
        // window's root. By the time the helper returns, the loop has been drained, so a guide
        // without a video has already handed the window on.
        guide = ZUVGuidePagePlayController::create();
        window->setRootViewController(guide);
        window->layoutIfNeeded();
        runUntilIdle();
    }

    // Compares pointers, so it needs `guide` to be set. A test that gave up its reference asks
    // mainScreen() instead.
    bool guideOnScreen() const { return window->rootViewController() == guide; }

    // The main screen without a splash ad, on the app's navigation controller.
    std::shared_ptr<ZUVMainTabBarController> mainScreen() const {
        // Null while the guide is still the root, because the cast fails, and null as well when
        // something other than the tab bar controller is on top.
        auto navigation = std::dynamic_pointer_cast<ZUVBaseNavigationController>(window->rootViewController());
        return navigation ? std::dynamic_pointer_cast<ZUVMainTabBarController>(navigation->topViewController())
                          : nullptr;
    }

    // The values of the guide's "e3026" events, in order.
    std::vector<std::string> guideEvents() {
        // Draining first lets an event that was just recorded reach the stubs. The value is "1"
        // for a video that played out and "0" for one that was skipped.
        runUntilIdle();
        std::vector<std::string> values;
        for (const auto& query : eventQueries("e3026")) values.push_back(queryValue(query, "v"));
        return values;
    }

    std::string guideFolder;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<ZUVGuidePagePlayController> guide;
    Finger finger;
};

// Checks the decision apart from the page first, then what opening the page does to it. The
// server's switch wins over the stored version, and with the switch on, just the exact text of the
// running version keeps the guide away.
TEST_F(GuideVideoTest, ItShowsOncePerVersionUnlessTheServerSwitchesItOff) {
    auto defaults = NSUserDefaults::standardUserDefaults();
    auto bundle = NSBundle::mainBundle();
    bundle->setInfoValue("CFBundleShortVersionString", "2.3.7");
    struct Case {
        const char* what;
        Json configuration;  // merged into the remote switches
        Json stored;         // under the guide's key; null: nothing stored
        bool shows;
    };
    // Against the running 2.3.7, a stored "2.3.6" shows the guide while the switch is 1 and hides
    // it while the switch is 0. The number 237 does not match the text "2.3.7", so it counts as
    // another version.
    const Case cases[] = {
        {"nothing stored, no configuration", Json::object(), nullptr, true},
        {"another version stored", {{"showWelcome", 1}}, "2.3.6", true},
        {"a number is not the version text", Json::object(), 237, true},
        {"this version stored", {{"showWelcome", 1}}, "2.3.7", false},
        {"switched off", {{"showWelcome", 0}}, nullptr, false},
        {"switched off, another version", {{"showWelcome", 0}}, "2.3.6", false},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.what);
        // setVersionInfo() merges, so a 0 from an earlier row would stay in force. Writing 1 first
        // gives each row the same start, and a row with an empty object runs with this 1.
        manager->setVersionInfo({{"showWelcome", 1}});
        manager->setVersionInfo(testCase.configuration);
        // The key must really be absent for a null row, or the value stored by the row before
        // would decide.
        if (testCase.stored.is_null()) defaults->removeObjectForKey(ZUVGuidePage::kShownVersionKey);
        else defaults->setObject(testCase.stored, ZUVGuidePage::kShownVersionKey);
        EXPECT_EQ(ZUVGuidePage::showAppGuidePage(), testCase.shows);
    }

    // Opening it marks the version, even when it goes straight on.
    manager->setVersionInfo({{"showWelcome", 1}});
    // The last row left "2.3.6" under the key, so it is removed to show that the value read below
    // was written by the opening.
    defaults->removeObjectForKey(ZUVGuidePage::kShownVersionKey);
    // No clip was put into the bundle, so this guide leaves at once, and the version must be
    // marked all the same.
    openGuide();
    EXPECT_EQ(defaults->stringForKey(ZUVGuidePage::kShownVersionKey), "2.3.7");
    EXPECT_FALSE(ZUVGuidePage::showAppGuidePage());
    bundle->setInfoValue("CFBundleShortVersionString", "2.4.0");
    EXPECT_TRUE(ZUVGuidePage::showAppGuidePage()) << "the next version shows it again";
}

TEST_F(GuideVideoTest, TheFileFollowsTheDeviceAndTheScreen) {
    struct Case {
        DeviceFacts::Idiom idiom;
        CGSize screen;
        const char* resource;
    };
    // A phone 480 points high has its own file and the three taller ones share another. The last
    // row gives a pad the small phone's 320 x 480 and still expects the pad's file, so the idiom
    // outranks the screen.
    const Case cases[] = {
        {DeviceFacts::IdiomPhone, {320, 480}, "guidevideo_640x960"},
        {DeviceFacts::IdiomPhone, {320, 568}, "guidevideo_750x1334"},
        {DeviceFacts::IdiomPhone, {375, 667}, "guidevideo_750x1334"},
        {DeviceFacts::IdiomPhone, {414, 736}, "guidevideo_750x1334"},
        {DeviceFacts::IdiomPad, {768, 1024}, "guidevideo_1536x2048"},
        {DeviceFacts::IdiomPad, {320, 480}, "guidevideo_1536x2048"},
    };
    for (const auto& testCase : cases) {
        DeviceFacts::shared()->setIdiom(testCase.idiom);
        UIScreen::mainScreen()->setBounds(CGRect{CGPointZero, testCase.screen});
        EXPECT_EQ(ZUVGuidePagePlayController::guideVideoResourceName(), testCase.resource)
            << testCase.screen.width << "x" << testCase.screen.height;
    }

    // Only the small phone's video is there: that phone plays it, and the
    // ordinary phone finds none of its own and goes straight on.
    DeviceFacts::shared()->setIdiom(DeviceFacts::IdiomPhone);
    putGuideVideo("guidevideo_640x960");
    UIScreen::mainScreen()->setBounds(CGRectMake(0, 0, 320, 480));
    openGuide();
    ASSERT_TRUE(guide->playerItem);
    EXPECT_EQ(guide->playerItem->status(), AVPlayerItemStatusReadyToPlay);
    // 76 x 134 is the size the clip was made with, which proves that the item read the file and
    // did not take over the screen's 320 x 480.
    EXPECT_EQ(guide->playerItem->presentationSize(), CGSizeMake(76, 134));
    EXPECT_TRUE(guideOnScreen());

    UIScreen::mainScreen()->setBounds(CGRectMake(0, 0, 375, 667));
    openGuide();
    // Without a file no player item is created at all, and one openGuide() is enough to reach the
    // main screen.
    EXPECT_FALSE(guide->playerItem);
    EXPECT_TRUE(mainScreen());
}

// Follows one undisturbed run: playing with the status bar hidden, the skip control in place, then
// a single event, the main screen and the status bar back.
TEST_F(GuideVideoTest, PlayedToTheEndItRecordsOneAndOpensTheMainScreen) {
    putGuideVideo("guidevideo_750x1334");
    openGuide();
    ASSERT_TRUE(guide->player);
    EXPECT_EQ(guide->player->rate(), 1);
    EXPECT_TRUE(UIApplication::sharedApplication()->isStatusBarHidden());
    EXPECT_TRUE(guide->view()->backgroundColor()->isEqual(*UIColor::whiteColor()));
    // Half a second gives the first picture time to be decoded and stays well inside the 2-second
    // clip.
    advance(0.5);
    EXPECT_TRUE(guide->playerLayer->isReadyForDisplay()) << "the video's picture is shown";
    EXPECT_EQ(guide->playerLayer->frame(), CGRectMake(0, 0, 375, 667));

    // The skip control in the top right corner.
    std::shared_ptr<UILabel> skip;
    // The label is found by its text among the direct subviews of the guide's view.
    for (const auto& view : guide->view()->subviews())
        if (auto label = std::dynamic_pointer_cast<UILabel>(view); label && label->text() == "跳过") skip = label;
    ASSERT_TRUE(skip);
    // 310 + 45 = 355, which leaves 20 points to the right edge of the 375-point screen, the same
    // as the distance from the top.
    EXPECT_EQ(shownInWindow(skip), CGRectMake(310, 20, 45, 25));
    // Both are centred on (332.5, 32.5), so the button widens the touch area evenly around the
    // label. Being the last subview it lies on top and receives the tap.
    EXPECT_EQ(guide->view()->subviews().back()->frame(), CGRectMake(307.5, 7.5, 50, 50)) << "the button over it";

    EXPECT_TRUE(guideEvents().empty());
    advance(kClipSeconds);
    EXPECT_EQ(guideEvents(), std::vector<std::string>{"1"});
    auto tabs = mainScreen();
    ASSERT_TRUE(tabs);
    // After the guide the main screen must carry neither an ad view nor the data for one.
    EXPECT_FALSE(tabs->showAdView());
    EXPECT_FALSE(tabs->adInfo());
    EXPECT_FALSE(UIApplication::sharedApplication()->isStatusBarHidden());
}

TEST_F(GuideVideoTest, SkippedItRecordsZeroStopsAndOpensTheMainScreen) {
    putGuideVideo("guidevideo_750x1334");
    openGuide();
    advance(0.5);
    // The player is held on its own so that its rate can still be read once the controller is
    // gone.
    auto player = guide->player;
    std::weak_ptr<ZUVGuidePagePlayController> released = guide;
    // Gives up the fixture's strong reference. From here the window keeps the guide alive, and the
    // weak pointer shows whether anything else still does after the root changes.
    guide.reset();

    // The button reaches down to y 57.5 and the label to y 45, so a tap at y 50 hits the button
    // alone.
    finger.tap(CGPointMake(345, 50));  // inside the button, beside the label
    EXPECT_EQ(player->rate(), 0);
    EXPECT_TRUE(mainScreen());
    // Runs past the moment the clip would have ended, so a late end notification would add a "1"
    // to the events.
    advance(kClipSeconds);
    EXPECT_EQ(guideEvents(), std::vector<std::string>{"0"}) << "no end after the skip";
    EXPECT_TRUE(released.expired()) << "the screen went with the window's old root";
}

TEST_F(GuideVideoTest, AMissingOrBrokenVideoGoesStraightOn) {
    // None in the bundle.
    openGuide();
    EXPECT_TRUE(mainScreen());
    EXPECT_FALSE(ZUVGuidePage::showAppGuidePage()) << "marked as shown for this version";

    // A file that is no video: the item fails after loading.
    NSUserDefaults::standardUserDefaults()->removeObjectForKey(ZUVGuidePage::kShownVersionKey);
    // The name is right and the content is not, so the lookup succeeds and the failure comes from
    // the item's loading. The mark was removed above so that this second opening has to set it
    // again.
    ASSERT_TRUE(NSFileManager::writeAtomically(guideFolder + "/guidevideo_750x1334.mp4", std::string_view("no video")));
    openGuide();
    // Leaves time for the load to fail and for the guide to react to it.
    advance(0.1);
    EXPECT_TRUE(mainScreen());
    EXPECT_FALSE(ZUVGuidePage::showAppGuidePage());
    EXPECT_TRUE(guideEvents().empty());
}

// Termination must stop playback without passing for an end or a skip: no event is recorded and
// the window stays with the guide.
TEST_F(GuideVideoTest, AsTheAppEndsTheVideoStopsAndLetsGoOfItsItem) {
    putGuideVideo("guidevideo_750x1334");
    openGuide();
    advance(0.5);
    // A weak pointer, since a strong one would itself keep the item alive and defeat the check.
    std::weak_ptr<AVPlayerItem> item = guide->playerItem;
    ApplicationState::shared()->terminate();
    EXPECT_TRUE(item.expired()) << "its decoding threads ended with it";
    EXPECT_EQ(guide->player->rate(), 0);
    advance(kClipSeconds);
    EXPECT_TRUE(guideEvents().empty());
    EXPECT_TRUE(guideOnScreen());
}

TEST_F(GuideVideoTest, BackFromTheBackgroundItPlaysAgain) {
    putGuideVideo("guidevideo_750x1334");
    // Puts the application into the active state first, so that the steps below form a full trip
    // to the background and back.
    ApplicationState::shared()->becomeActive();
    openGuide();
    advance(0.5);
    // The system stops a video as the app leaves.
    guide->player->pause();
    ApplicationState::shared()->enterBackground();
    // Longer than the whole clip, so a player that ran on in the background would have reached its
    // end by now.
    advance(5);
    EXPECT_EQ(guide->player->rate(), 0);
    ApplicationState::shared()->becomeActive();
    EXPECT_EQ(guide->player->rate(), 1);
    EXPECT_TRUE(guideOnScreen());
    // Two seconds are enough whether playback goes on from half a second or starts over. The
    // single "1" shows that the interruption recorded nothing.
    advance(kClipSeconds);
    EXPECT_EQ(guideEvents(), std::vector<std::string>{"1"});
}

}  // namespace
