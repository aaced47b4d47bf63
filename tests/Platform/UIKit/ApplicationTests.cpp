/*
 * Drives the application object by hand through launch, background and foreground, URLs, push
 * registration and the status bar, and checks what the delegate hears and what the getters answer.
 * The recording delegate and the lifecycle observers write to the same list of strings, so
 * comparing that list also checks the order between them. The last tests place containers in the
 * key window and follow the walk to the visible controller, which the status bar can depend on
 * too.
 */
#include "ControllerLog.h"
#include "NSError.h"
#include "NSNotificationCenter.h"
#include "UIApplication.h"
#include "UIKitTest.h"
#include "UINavigationController.h"
#include "UITabBarController.h"

namespace {

using Entries = std::vector<std::string>;

// The app's delegate is a responder that owns its window.
class RecordingAppDelegate : public UIResponder, public UIApplicationDelegate {
public:
    static std::shared_ptr<RecordingAppDelegate> create() { return createObject<RecordingAppDelegate>(); }

    // Null until didFinishLaunchingWithOptions has made the window.
    std::shared_ptr<UIWindow> window() const override { return window_; }
    bool willFinishLaunchingWithOptions(UIApplication&, const ValueMap&) override {
        heard.emplace_back("will finish launching");
        return true;
    }
    bool didFinishLaunchingWithOptions(UIApplication&, const ValueMap& options) override {
        // Only the number of options is recorded, enough to show that they were passed through.
        heard.emplace_back("did finish launching with " + std::to_string(options.size()) + " options");
        window_ = UIWindow::create();
        window_->setRootViewController(UIViewController::create());
        window_->makeKeyAndVisible();
        return true;
    }
    void applicationDidBecomeActive(UIApplication&) override { heard.emplace_back("did become active"); }
    void applicationWillResignActive(UIApplication&) override { heard.emplace_back("will resign active"); }
    void applicationDidEnterBackground(UIApplication&) override { heard.emplace_back("did enter background"); }
    void applicationWillEnterForeground(UIApplication&) override { heard.emplace_back("will enter foreground"); }
    void applicationWillTerminate(UIApplication&) override { heard.emplace_back("will terminate"); }
    bool openURLSourceApplication(UIApplication&, const NSURL& url, const std::string& source, const Value&) override {
        heard.emplace_back("open " + url.absoluteString() + " from " + source);
        return true;
    }
    // Tokens go to a list of their own, so the tests can compare the other entries word for word
    // without knowing a token's text.
    void didRegisterForRemoteNotificationsWithDeviceToken(UIApplication&, const std::string& token) override {
        tokens.push_back(token);
    }
    void didFailToRegisterForRemoteNotificationsWithError(UIApplication&, const std::shared_ptr<NSError>& error) override {
        heard.emplace_back("registration failed " + std::to_string(error->code()));
    }
    void didRegisterUserNotificationSettings(UIApplication&, const UIUserNotificationSettings& settings) override {
        // Writes the type flags as a plain number, so a combination of types shows up as the sum
        // of its bits.
        heard.emplace_back("settings " + std::to_string(settings.types));
    }

    std::vector<std::string> heard;
    std::vector<std::string> tokens;

private:
    std::shared_ptr<UIWindow> window_;
};

class ApplicationTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        application = UIApplication::sharedApplication();
        delegate = RecordingAppDelegate::create();
    }

    // Each of the five lifecycle notifications, as "notification <name>".
    void observeLifecycle() {
        for (const char* name : {UIApplicationDidBecomeActiveNotification, UIApplicationWillResignActiveNotification,
                                 UIApplicationDidEnterBackgroundNotification,
                                 UIApplicationWillEnterForegroundNotification, UIApplicationWillTerminateNotification,
                                 UIApplicationDidFinishLaunchingNotification}) {
            // Each observer keeps its own copy of the name, since it runs long after this loop.
            std::string shortName = name;
            // Writes into the delegate's list on purpose: an entry's place there shows whether the
            // delegate or the observers were told first. The fixture is registered as the
            // observer, which lets TearDown remove all of these at once.
            NSNotificationCenter::defaultCenter()->addObserver(this, name, [this, shortName](const auto&) {
                delegate->heard.emplace_back("notification " + shortName);
            });
        }
    }
    void TearDown() override {
        // The observers hold a pointer to this fixture, while the default centre lives on after
        // the test. Left in place, they would be called on a destroyed object by the next test's
        // notifications. Tests that observed nothing pass through here as well.
        NSNotificationCenter::defaultCenter()->removeObserver(this);
        UIKitTest::TearDown();
    }

    std::shared_ptr<UIApplication> application;
    std::shared_ptr<RecordingAppDelegate> delegate;
};

TEST_F(ApplicationTest, LaunchAndTheLifecycleTellTheDelegateBeforeTheObservers) {
    observeLifecycle();
    // One launch option, which gives "1 options" in the list below.
    EXPECT_TRUE(application->launch(delegate, {{"UIApplicationLaunchOptionsRemoteNotificationKey", Json::object()}}));
    EXPECT_EQ(delegate->heard, (Entries{"will finish launching", "did finish launching with 1 options",
                                        "notification UIApplicationDidFinishLaunchingNotification",
                                        "did become active", "notification UIApplicationDidBecomeActiveNotification"}));
    EXPECT_EQ(application->applicationState(), UIApplicationStateActive);
    EXPECT_EQ(application->nextResponder(), delegate) << "the chain ends at the app's delegate";
    // Launch entries are dropped so that the second comparison starts with the move to the
    // background.
    delegate->heard.clear();

    // Four calls give five pairs of entries: going to the background from the active state first
    // resigns active, with no separate call for it.
    application->enterBackground();
    application->enterForeground();
    application->becomeActive();
    application->terminate();
    EXPECT_EQ(delegate->heard,
              (Entries{"will resign active", "notification UIApplicationWillResignActiveNotification",
                       "did enter background", "notification UIApplicationDidEnterBackgroundNotification",
                       "will enter foreground", "notification UIApplicationWillEnterForegroundNotification",
                       "did become active", "notification UIApplicationDidBecomeActiveNotification", "will terminate",
                       "notification UIApplicationWillTerminateNotification"}));
}

TEST_F(ApplicationTest, URLsOutAreRecordedAndURLsInReachTheDelegate) {
    application->launch(delegate);
    auto web = *NSURL::URLWithString("https://example.com/a");
    auto weibo = *NSURL::URLWithString("sinaweibo://userinfo?uid=1");
    auto settings = *NSURL::URLWithString(UIApplicationOpenSettingsURLString);
    EXPECT_TRUE(application->canOpenURL(web));
    EXPECT_TRUE(application->canOpenURL(settings));
    EXPECT_FALSE(application->canOpenURL(weibo)) << "no other app is installed";
    EXPECT_FALSE(application->openURL(weibo));
    // The scheme is registered in mixed case and the URL spells it in lower case, so schemes have
    // to match regardless of case.
    application->urlOpener().setSchemeOpenable("SinaWeibo", true);
    EXPECT_TRUE(application->openURL(weibo));
    EXPECT_TRUE(application->openURL(web));
    // openURL was called three times, but the attempt refused before the scheme was made openable
    // is not in the record.
    EXPECT_EQ(application->urlOpener().openedURLs(),
              (std::vector<std::string>{"sinaweibo://userinfo?uid=1", "https://example.com/a"}));

    delegate->heard.clear();
    // The sending app's identifier travels in the options and must come out as the source argument
    // of the delegate's older method.
    EXPECT_TRUE(application->receiveURL(*NSURL::URLWithString("wx1234://oauth?code=1"),
                                        {{UIApplicationOpenURLOptionsSourceApplicationKey, "com.tencent.xin"}}));
    EXPECT_EQ(delegate->heard, (Entries{"open wx1234://oauth?code=1 from com.tencent.xin"}))
        << "without the options form, the source-application form answers";
}

TEST_F(ApplicationTest, PushRegistrationAndNotificationSettingsAnswerOnTheMainQueue) {
    application->launch(delegate);
    delegate->heard.clear();
    application->registerForRemoteNotifications();
    EXPECT_TRUE(delegate->tokens.empty()) << "the answer comes later";
    runUntilIdle();
    // An ASSERT, because the lines below index the list.
    ASSERT_EQ(delegate->tokens.size(), 1u);
    EXPECT_EQ(delegate->tokens[0].size(), 32u);
    EXPECT_TRUE(application->isRegisteredForRemoteNotifications());
    // Registering again is answered again: the second call adds a second token entry, equal to the
    // first.
    application->registerForRemoteNotifications();
    runUntilIdle();
    EXPECT_EQ(delegate->tokens[1], delegate->tokens[0]) << "one installation keeps its token";

    // Arranged before the call it affects: the next registration gets this error, and the
    // registered state from the earlier successes is lost.
    application->failRemoteNotificationRegistration(NSError::create("push", 3010));
    application->registerForRemoteNotifications();
    runUntilIdle();
    EXPECT_FALSE(application->isRegisteredForRemoteNotifications());

    EXPECT_EQ(application->currentUserNotificationSettings().types, UIUserNotificationTypeNone);
    // Stands for the user's choice and has to be made before the app asks.
    application->setNotificationTypesAllowedByUser(UIUserNotificationTypeBadge);
    application->registerUserNotificationSettings(
        {UIUserNotificationTypeAlert | UIUserNotificationTypeBadge | UIUserNotificationTypeSound});
    runUntilIdle();
    // Three types were asked for and one is allowed; what is granted is the overlap, the badge
    // alone, which the delegate records as "settings 1".
    EXPECT_EQ(application->currentUserNotificationSettings().types, UIUserNotificationTypeBadge);
    // Both kinds of answer stand in the order of the requests; the successful registrations left
    // nothing here because tokens are kept apart.
    EXPECT_EQ(delegate->heard, (Entries{"registration failed 3010", "settings 1"}));

    application->setApplicationIconBadgeNumber(5);
    EXPECT_EQ(application->applicationIconBadgeNumber(), 5);
    application->setIdleTimerDisabled(true);
    EXPECT_TRUE(application->isIdleTimerDisabled());
}

TEST_F(ApplicationTest, TheStatusBarFollowsTheSettersOrTheVisibleScreen) {
    class LightScreen : public UIViewController {
    public:
        static std::shared_ptr<LightScreen> create() { return createObject<LightScreen>(); }
        UIStatusBarStyle preferredStatusBarStyle() const override { return UIStatusBarStyleLightContent; }
        bool prefersStatusBarHidden() const override { return hides; }
        // A plain field: changing it tells nobody, so a test must follow it with
        // setNeedsStatusBarAppearanceUpdate().
        bool hides = false;
    };
    auto navigation = UINavigationController::createWithRootViewController(UIViewController::create());
    auto window = showInKeyWindow(navigation);

    // Until the appearance is switched to follow the controllers, these setters decide.
    application->setStatusBarStyle(UIStatusBarStyleLightContent, false);
    application->setStatusBarHidden(true, UIStatusBarAnimationNone);
    EXPECT_EQ(application->statusBarStyle(), UIStatusBarStyleLightContent);
    // A hidden bar takes no room: its frame is zero, and the 20 points return when it is shown
    // again.
    EXPECT_EQ(application->statusBarFrame(), CGRectZero);
    application->setStatusBarHidden(false, UIStatusBarAnimationFade);
    EXPECT_EQ(application->statusBarFrame(), CGRectMake(0, 0, 375, 20));

    // From here on the light style set above no longer counts; the answer comes from the plain
    // controller at the root of the stack.
    application->setViewControllerBasedStatusBarAppearance(true);
    EXPECT_EQ(application->statusBarStyle(), UIStatusBarStyleDefault) << "the root screen's own style";
    auto light = LightScreen::create();
    // The navigation controller is the window's root, but the style comes from the screen it has
    // on top.
    navigation->pushViewController(light, false);
    EXPECT_EQ(application->statusBarStyle(), UIStatusBarStyleLightContent) << "through the stack's top";
    light->hides = true;
    light->setNeedsStatusBarAppearanceUpdate();
    EXPECT_TRUE(application->isStatusBarHidden());
    // Asks for the bar to be shown while the visible screen still wants it hidden; the screen
    // wins.
    application->setStatusBarHidden(false, UIStatusBarAnimationNone);
    EXPECT_TRUE(application->isStatusBarHidden()) << "the setters give way to the screens";
}

TEST_F(ApplicationTest, TheVisibleControllerWalkAndEndEditing) {
    auto log = std::make_shared<ControllerLog>();
    auto tabs = UITabBarController::create();
    auto home = LoggingController::create("Home", log);
    auto followRoot = LoggingController::create("Follow", log);
    auto follow = UINavigationController::createWithRootViewController(followRoot);
    // Home has index 0 and is the selected tab at first, which the first check relies on.
    tabs->setViewControllers({home, follow}, false);
    // The nesting is a navigation stack holding the tabs, whose second tab is another navigation
    // stack. The walk has to pass through each container to reach a plain screen.
    auto root = UINavigationController::createWithRootViewController(tabs);
    auto window = showInKeyWindow(root);
    EXPECT_EQ(application->visibleViewController(), home);

    tabs->setSelectedIndex(1);
    auto pushed = LoggingController::create("Pushed", log);
    // Pushed on the inner stack, so the outer stack's top is still the tab controller.
    follow->pushViewController(pushed, false);
    EXPECT_EQ(application->visibleViewController(), pushed) << "the selected tab's stack top";
    auto presented = LoggingController::create("Presented", log);
    // The innermost screen makes the request, yet the root ends up holding the presented
    // controller. The walk must find it both from the root and from the inner stack.
    pushed->presentViewController(presented, false);
    EXPECT_EQ(application->visibleViewController(), presented) << "what is presented covers the rest";
    EXPECT_EQ(root->presentedViewController(), presented) << "the outermost container presents";
    EXPECT_EQ(UIApplication::visibleViewControllerFrom(follow), presented) << "a stack inside it answers the same";

    class Field : public UIView {
    public:
        static std::shared_ptr<Field> create() { return createObject<Field>(); }
        // A plain view declines to be first responder, so the field has to accept explicitly.
        bool canBecomeFirstResponder() const override { return true; }
    };
    auto field = Field::create();
    // The field joins a view that is already on screen before it asks to become first responder,
    // since a view outside a window cannot take that role.
    presented->view()->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    // Called on the window while the field sits inside a presented screen, so the search for the
    // first responder has to go down through the view tree.
    EXPECT_TRUE(window->endEditing(true));
    EXPECT_FALSE(field->isFirstResponder()) << "ending the key window's editing drops the first responder";
}

}  // namespace
