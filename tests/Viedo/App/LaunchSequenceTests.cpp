// The launch: the application delegate's start-up, the token login with
// its one retry, what an applied reply leads to and termination.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "../DataCenter/Network/AppConfigTest.h"
#include "App/Ads/ZUVLaunchAdvManager.h"
#include "App/Ads/ad.pb.h"
#include "App/TabBar/ZUVMainTabBarController.h"
#include "App/Guide/ZUVGuidePage.h"
#include "App/Guide/ZUVGuidePagePlayController.h"
#include "App/Launch/ZUVLaunchController.h"
#include "DeviceFacts.h"
#include "UIImageView.h"
#include "UIScreen.h"
#include "Common/Alert/ZUVAlert.h"
#include "DataCenter/DB/ZUVDatabaseManager.h"
#include "DataCenter/FileService/ZUVFileService.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "JsonValue.h"
#include "Log.h"
#include "NavigationFrames.h"
#include "NSFileManager.h"
#include "NSUserDefaults.h"
#include "ProcessExit.h"
#include "SampleMedia.h"
#include "TestFiles.h"
#include "NSBundle.h"
#include "PropertyList.h"
#include "UI/Notify/ZUVNotifyTool.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticTime.h"
#include "UIBarButtonItem.h"
#include "UIButton.h"
#include "UINavigationBar.h"
#include "UINavigationController.h"
#include "UITabBarController.h"
#include "PushService.h"
#include "Reachability.h"
#include "SocialPlatform.h"
#include "UsageAnalytics.h"
#include "UIWindow.h"

namespace {

// The path under which the tests stub the partner's bid request. It has to match the path of the
// endpoint they put into the settings.
constexpr const char* kLaunchBidPath = "/lb/api/online";

// The plainest successful login reply: a signed-in user 41, no upgrade and no ads. Tests take a
// copy and change single keys, so the constant itself stays as it is.
const Json kLaunchConfig = {
    {"time", AppConfigTest::kServerTime},
    {"uid", 41},
    {"token", "tok-41"},
    {"type", 2},
    {"UpType", 0},
    {"kpAdIdList", Json::array()},
};

// Every button title under a view, depth first.
void launchCollectTitles(const UIViewPtr& view, std::vector<std::string>& titles) {
    // A button without a title for the normal state adds nothing. The walk goes on into the
    // subviews of a button too, and a parent's title comes before those of its children.
    if (auto button = std::dynamic_pointer_cast<UIButton>(view))
        if (auto title = button->titleForState(UIControlStateNormal)) titles.push_back(*title);
    for (const auto& child : view->subviews()) launchCollectTitles(child, titles);
}

// Fixture that runs the application delegate's real start-up against stubbed logins. A test first
// sets its replies with answerLogins(), then calls launch(), which stops at the launch screen, and
// then moves on with runUntilIdle() or advance(). The outcome is read from the window: its root
// tells which screen opened and its subviews hold any alert.
class LaunchSequenceTest : public AppConfigTest {
protected:
    void SetUp() override {
        AppConfigTest::SetUp();
        // The guide video was seen on an earlier start of this version.
        ZUVGuidePage::setAppGuidePage();
    }

    // Answers the token logins in turn with the given replies; later ones
    // get the last.
    void answerLogins(std::vector<StubbedReply> replies) {
        // The responder keeps its own copy of the replies but counts in the fixture's
        // loginsAnswered, so the position lasts for the whole test.
        stubs->stubWithResponder(RequestStubs::pathIs("/qvapi/LoginByToken"),
                                 [this, replies](const URLRequest&) {
                                     // With two replies the first three logins get numbers 0, 1
                                     // and 1. The list needs at least one entry, because size() -
                                     // 1 on an empty list would wrap round to a huge index.
                                     size_t index = std::min(loginsAnswered++, replies.size() - 1);
                                     return replies[index];
                                 });
    }

    void launch() {
        // The start-up returns before the loop has run, so the launch screen is still the root
        // here and no login reply has been handled yet.
        ASSERT_TRUE(appDelegate->didFinishLaunchingWithOptions(*UIApplication::sharedApplication(), {}));
        launchController = std::dynamic_pointer_cast<ZUVLaunchController>(appDelegate->window()->rootViewController());
        // A fatal failure ends this helper and not the test, which would then go on with an empty
        // launchController.
        ASSERT_TRUE(launchController);
    }

    bool firstScreenOpened() const {
        auto root = appDelegate->window()->rootViewController();
        // True for whatever replaced the launch screen, the guide video as well as the main
        // screen. A window without a root counts as not opened.
        return root && !std::dynamic_pointer_cast<ZUVLaunchController>(root);
    }

    std::shared_ptr<ZUVAlert> shownAlert() const {
        // Looks at the window's direct subviews, so it finds an alert laid over the current
        // screen, and returns null when there is none.
        for (const auto& view : appDelegate->window()->subviews())
            if (auto alert = std::dynamic_pointer_cast<ZUVAlert>(view)) return alert;
        return nullptr;
    }

    // Frame by frame from the launch until a second after the main screen
    // took the window: the bar slides away without moving the screen out
    // of the window or uncovering a band.
    void checkTheMainScreenOpening() {
        // At most 180 frames of a sixtieth, which is 3 seconds. That leaves room for the half
        // second before the login's retry, and a launch that hangs ends in a failed assertion
        // instead of an endless loop.
        for (int frame = 0; frame < 180 && !firstScreenOpened(); ++frame) advance(1.0 / 60);
        ASSERT_TRUE(firstScreenOpened());
        auto window = appDelegate->window();
        auto navigation = std::dynamic_pointer_cast<UINavigationController>(window->rootViewController());
        // Each cast is asserted before the next step uses it. A launch that ended on the guide
        // video would stop here.
        ASSERT_TRUE(navigation);
        auto tabs = std::dynamic_pointer_cast<UITabBarController>(navigation->topViewController());
        ASSERT_TRUE(tabs);
        checkNavigationFrames(window, navigation, {tabs->tabBar()}, 1);
        EXPECT_TRUE(navigation->navigationBar()->isHidden());
        EXPECT_EQ(tabs->view()->frame(), window->bounds());
        // 618 + 49 = 667, so the tab bar ends exactly at the bottom of the screen.
        EXPECT_EQ(shownInWindow(tabs->tabBar()), CGRectMake(0, 618, 375, 49));
    }

    // Counts the logins answered so far and so picks the next reply. It starts at 0 for each test,
    // since every test gets a fixture of its own.
    size_t loginsAnswered = 0;
    std::shared_ptr<ZUVLaunchController> launchController;
};

TEST_F(LaunchSequenceTest, StartUpKeepsAPushThatLaunchedTheAppAndSetsTheSharedLooks) {
    // The keys must be there before the start-up, as the services are registered from them while
    // it runs.
    setSetting(SettingsKey::analyticsAppKey, "0123456789abcdef01234567");
    setSetting(SettingsKey::shareAppKey, "0123456789abc");
    setSetting(SettingsKey::qqAppId, "1105000000");
    answerLogins({StubbedReply::failure(URLErrorKind::TimedOut)});
    // A push as it arrives in the launch options: the page to open, its data and the push
    // service's own message id. The delegate must keep the whole of it, extra key included.
    Json payload = {{"page_key", 1}, {"data", {{"vid", 5}}}, {"_j_msgid", 99}};
    // Called directly because launch() passes no options. The failed login above keeps a
    // configuration from being applied.
    ASSERT_TRUE(appDelegate->didFinishLaunchingWithOptions(
        *UIApplication::sharedApplication(), {{UIApplicationLaunchOptionsRemoteNotificationKey, Value(payload)}}));
    EXPECT_TRUE(appDelegate->isLaunch);
    EXPECT_EQ(appDelegate->pushDicData, payload);
    EXPECT_EQ(manager->launchOptions.size(), 1u);
    EXPECT_EQ(UINavigationBar::appearance()->barStyle(), UIBarStyleBlack);
    EXPECT_FALSE(UINavigationBar::appearance()->isTranslucent());
    EXPECT_TRUE(UIBarButtonItem::appearance()->titleTextAttributesForState(UIControlStateNormal).count(NSForegroundColorAttributeName));
    EXPECT_TRUE(UsageAnalytics::shared()->started());
    EXPECT_FALSE(UsageAnalytics::shared()->crashReportEnabled());
    EXPECT_EQ(UsageAnalytics::shared()->reportPolicy(), 6);
    EXPECT_FALSE(UsageAnalytics::shared()->appVersion().empty());
    auto social = SocialPlatform::shared()->registration();
    ASSERT_TRUE(social);
    EXPECT_EQ(social->shareAppKey, "0123456789abc");
    // Counted before the lookup by name, so an entry that the lookup might add cannot disturb the
    // number.
    EXPECT_EQ(social->platforms.size(), 3u);
    EXPECT_EQ(social->platforms["QQ"].appKey, "1105000000");
    EXPECT_GT(ZUVStatisticTime::sharedStatisticTime()->launchStartTs, 0);
    EXPECT_EQ(appDelegate->supportedInterfaceOrientationsForWindow(*UIApplication::sharedApplication(), nullptr),
              UIInterfaceOrientationMaskPortrait);
    auto reachability = Reachability::sharedReachability();
    // The notifier runs as soon as the start-up returns, while the status needs the loop to run,
    // since it depends on a reply from the network.
    EXPECT_TRUE(reachability->isNotifierRunning());
    runUntilIdle();
    EXPECT_EQ(reachability->currentStatus(), ReachabilityStatusViaWiFi) << "the ping host answered";
}

// Follows the clock closely: one login at once, none at 0.4 seconds, the second at 0.5. The app
// opens on that second reply.
TEST_F(LaunchSequenceTest, AFailedLoginIsRetriedHalfASecondLaterAndItsConfigurationApplied) {
    answerLogins({StubbedReply::failure(URLErrorKind::TimedOut), StubbedReply::json(configReply(kLaunchConfig))});
    launch();
    EXPECT_TRUE(NSFileManager::fileExistsAtPath(ZUVDatabaseManager::databaseFolderPath() + "/" +
                                                ZUVDatabaseManager::kDatabaseFileName));
    EXPECT_TRUE(appDelegate->window()->isKeyWindow());
    runUntilIdle();
    ASSERT_EQ(configRequests().size(), 1u);
    // A first failure must not open the app, because the retry may still bring a configuration
    // that changes what opens.
    EXPECT_FALSE(firstScreenOpened());
    advance(0.4);
    EXPECT_EQ(configRequests().size(), 1u);
    advance(0.1);
    ASSERT_EQ(configRequests().size(), 2u);
    EXPECT_TRUE(firstScreenOpened());
    // The failed first login must not announce a configuration, so there is one notification for
    // two requests.
    EXPECT_EQ(configNotifications, 1) << "the configuration is applied once";
    EXPECT_EQ(ZUVLoginToken::storedLoginToken(), "tok-41");
    EXPECT_TRUE(ZUVLoginToken::getLoginState());
    EXPECT_TRUE(NSUserDefaults::standardUserDefaults()->boolForKey(ZUVDataManager::kFirstLoginByTokenKey));
    EXPECT_FALSE(manager->isFailedForGetAppConfigInfo);
    // The data centre's loop stays idle after a launch that got its
    // configuration.
    advance(5);
    // Five seconds would show five more requests if the loop that takes over after two failures
    // were running.
    EXPECT_EQ(configRequests().size(), 2u);
    EXPECT_EQ(shownAlert(), nullptr);
}

// After the second failure the app opens without a configuration and a repeating request goes on
// looking for one.
TEST_F(LaunchSequenceTest, TwoFailuresOpenTheAppAndLeaveTheConfigurationToTheOneSecondLoop) {
    answerLogins({StubbedReply::failure(URLErrorKind::NotConnectedToInternet)});
    launch();
    runUntilIdle();
    advance(0.5);
    // Two launch logins, then the loop's first request at once.
    ASSERT_EQ(configRequests().size(), 3u);
    EXPECT_TRUE(firstScreenOpened());
    EXPECT_TRUE(manager->isFailedForGetAppConfigInfo);
    // 0.9 seconds after the loop's first request there is still no new one; the next 0.1 completes
    // the second. So the count goes 3, 3, 4 and, after another second, 5.
    advance(0.9);
    EXPECT_EQ(configRequests().size(), 3u);
    advance(0.1);
    EXPECT_EQ(configRequests().size(), 4u) << "one request a second";
    advance(1);
    EXPECT_EQ(configRequests().size(), 5u);
    // None of the five requests succeeded, so no configuration was announced and the login state
    // stays off.
    EXPECT_EQ(configNotifications, 0);
    EXPECT_FALSE(ZUVLoginToken::getLoginState());
    EXPECT_EQ(shownAlert(), nullptr) << "no upgrade prompt and no black-list alert";
}

TEST_F(LaunchSequenceTest, ABlackListedAccountIsSignedOutAndToldAfterTheLaunch) {
    // A token from an earlier sign-in, so that the check below shows it being removed and not
    // merely missing.
    ZUVLoginToken::setLoginToken("old-token", 41);
    // An error code together with data: the reply is refused as a login but still carries the
    // server time and the upgrade type.
    Json reply = {{"errcode", -14}, {"data", {{"time", kServerTime}, {"UpType", 0}}}};
    answerLogins({StubbedReply::json(reply)});
    launch();
    runUntilIdle();
    EXPECT_EQ(configRequests().size(), 1u) << "an answered -14 is no failure to retry";
    EXPECT_TRUE(appDelegate->isBlackUser());
    // The token is gone altogether, which is different from an empty one being stored.
    EXPECT_EQ(ZUVLoginToken::storedLoginToken(), std::nullopt);
    // The black-listed user still gets into the app; the alert lies over the screen that opened.
    EXPECT_TRUE(firstScreenOpened());
    auto alert = shownAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), "你的账号被拉黑,请联系管理员进行处理");
    std::vector<std::string> titles;
    launchCollectTitles(alert, titles);
    // Comparing the whole list also proves that the alert offers no second button.
    EXPECT_EQ(titles, std::vector<std::string>{"朕知道了"});
}

TEST_F(LaunchSequenceTest, TheLaunchsFirstLinesReachTheLogFile) {
    // A token kept where an earlier version kept it moves at the launch
    // login, before the log files open.
    NSUserDefaults::standardUserDefaults()->setObject("tok-old", "loginToken");
    answerLogins({StubbedReply::json(configReply(kLaunchConfig))});
    launch();
    runUntilIdle();
    // Log lines may still be waiting to be written, so they are forced out before the files are
    // read.
    Log::flush();
    std::string text;
    // Reads every file in the folder into one text, so the check depends neither on a file's name
    // nor on how many there are.
    for (const auto& entry : std::filesystem::directory_iterator(Log::logsFolder())) {
        std::ifstream in(entry.path());
        text.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::string moved = "moved the login token from the user defaults into the keychain";
    std::size_t found = text.find(moved);
    ASSERT_NE(found, std::string::npos) << text;
    // Searching from one character after the first match finds any second copy of the line.
    EXPECT_EQ(text.find(moved, found + 1), std::string::npos) << "written once";
    // The line may say that a token was moved, but the token's value must not appear anywhere in
    // the log.
    EXPECT_EQ(text.find("tok-old"), std::string::npos);
}

TEST_F(LaunchSequenceTest, AfterADeadServerTheMainScreenOpensWithoutShiftingNorUncoveringABand) {
    // Both launch logins fail, so the main screen comes after the half-second retry, within the 3
    // seconds the helper waits.
    answerLogins({StubbedReply::failure(URLErrorKind::NotConnectedToInternet)});
    launch();
    checkTheMainScreenOpening();
}

TEST_F(LaunchSequenceTest, ForABlackListedAccountTheMainScreenOpensWithoutShiftingNorUncoveringABand) {
    // Here the login is answered and the alert joins the window during the opening, which must not
    // disturb the frames of the screen beneath.
    answerLogins({StubbedReply::json({{"errcode", -14}, {"data", {{"time", kServerTime}, {"UpType", 0}}}})});
    launch();
    checkTheMainScreenOpening();
}

TEST_F(LaunchSequenceTest, ANewSkinIsFetchedBeforeTheAppOpensAndAFailedFetchDoesNotStopIt) {
    Json config = kLaunchConfig;
    // A skin name in the configuration makes the launch fetch that skin's files first. This fetch
    // is made to fail.
    config["skin"] = "spring";
    answerLogins({StubbedReply::json(configReply(config))});
    size_t skinFetches = 0;
    stubs->stubWithResponder(
        [](const URLRequest& request) { return request.url.path().find("/static/skin/spring") != std::string::npos; },
        [&](const URLRequest&) {
            ++skinFetches;
            return StubbedReply::failure(URLErrorKind::NotConnectedToInternet);
        });
    launch();
    runUntilIdle();
    advance(1);
    // One attempt and no retry, so a skin that cannot be had does not hold the app up.
    EXPECT_EQ(skinFetches, 1u);
    EXPECT_TRUE(firstScreenOpened());
}

// With UpType 2 the launch must stop at the alert. The test then presses the store button and
// follows it to the opened link and the end of the process.
TEST_F(LaunchSequenceTest, AForcedUpgradeKeepsTheLaunchScreenUnderItsAlert) {
    setSetting(SettingsKey::appStoreId, "123456789");  // the market app is not installed
    Json config = kLaunchConfig;
    config["UpType"] = 2;
    config["IosNearestVerUrl"] = "https://store.example/app/quavel";
    config["UpTips"] = "请升级到新版本";
    config["UpWord"] = "去升级";
    // An explicit null in place of the market button's text, as a server may send it, must be
    // accepted.
    config["UpWordMKQT"] = nullptr;
    answerLogins({StubbedReply::json(configReply(config))});
    launch();
    runUntilIdle();
    EXPECT_FALSE(firstScreenOpened());
    auto alert = shownAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), "请升级到新版本");
    std::vector<std::string> titles;
    launchCollectTitles(alert, titles);
    // The store button's title is the configured "UpWord", and it is the only button in the alert.
    EXPECT_EQ(titles, std::vector<std::string>{"去升级"}) << "no market button without the market app";
    EXPECT_EQ(eventQueries("e3002").size(), 1u);

    std::vector<int> exitStatuses;
    // Ending the app would end the test process too. The interceptor takes the status instead and
    // lets the test go on.
    ProcessExit::setInterceptor([&exitStatuses](int status) { exitStatuses.push_back(status); });
    // The store button carries the tag 100 within the alert's content view.
    auto store = std::dynamic_pointer_cast<UIButton>(alert->contentView()->viewWithTag(100));
    ASSERT_TRUE(store);
    store->sendActionsForControlEvents(UIControlEventTouchUpInside);
    runUntilIdle();
    EXPECT_EQ(UIApplication::sharedApplication()->urlOpener().openedURLs(),
              std::vector<std::string>{"https://store.example/app/quavel"});
    // Exactly one exit with status 0. The list would show a second call as a second entry.
    EXPECT_EQ(exitStatuses, std::vector<int>{0}) << "the app ends after sending the user to the store";
    EXPECT_FALSE(firstScreenOpened());
}

// Even a forced upgrade depends on a link that can be opened. With an unknown scheme the user
// would be held at an alert that leads nowhere, so the app opens as if there were no upgrade.
TEST_F(LaunchSequenceTest, AStoreLinkThatCannotOpenSuppressesEveryUpgradePrompt) {
    Json config = kLaunchConfig;
    config["UpType"] = 2;
    config["IosNearestVerUrl"] = "unknownscheme://nowhere";
    answerLogins({StubbedReply::json(configReply(config))});
    launch();
    runUntilIdle();
    EXPECT_TRUE(firstScreenOpened());
    EXPECT_EQ(shownAlert(), nullptr);
}

// Calls the controller's decision directly, without a launch. Three stored values steer it: the
// version last prompted for, the number of prompts for it and the day of the last one.
TEST_F(LaunchSequenceTest, OptionalPromptsAreCountedPerVersionAtMostOneADay) {
    auto controller = ZUVLaunchController::create();
    auto defaults = NSUserDefaults::standardUserDefaults();
    const std::string today = ZUVLaunchController::keyUpdate();
    EXPECT_EQ(today, "20160615");
    // Tells whether a prompt came up by whether the number of "e3002" events grew. Each call
    // therefore also moves the stored count and day on when it prompts.
    auto decide = [&](const std::string& newest, int64_t tipCount) {
        size_t before = eventQueries("e3002").size();
        controller->getVersionInfo({{"UpType", 1},
                                    {"IosNearestVerUrl", "https://store.example/app/quavel"},
                                    {"IosNewestVer", newest},
                                    {"TipUpCount", tipCount}});
        runUntilIdle();
        return eventQueries("e3002").size() > before;
    };
    // Overwrites the stored day with a different one, which has the same effect as a night passing
    // without touching the clock.
    auto anotherDay = [&] { defaults->setObject("20160101", ZUVLaunchController::kUpdateVersionDayKey); };

    // The first prompt for 2.1 sets the count to 1. With a limit of 3, two more follow on other
    // days and the fourth try is refused.
    EXPECT_TRUE(decide("2.1", 3)) << "a new version prompts at once";
    EXPECT_EQ(ZUVLaunchController::currentUpdateTipCountNow(), 1);
    EXPECT_EQ(ZUVLaunchController::currentSaveVersion(), "2.1");
    // The count of 1 is below the limit of 3 here, so it is the stored day that refuses.
    EXPECT_FALSE(decide("2.1", 3)) << "once a day";
    anotherDay();
    EXPECT_TRUE(decide("2.1", 3));
    anotherDay();
    EXPECT_TRUE(decide("2.1", 3));
    EXPECT_EQ(ZUVLaunchController::currentUpdateTipCountNow(), 3);
    anotherDay();
    EXPECT_FALSE(decide("2.1", 3)) << "three prompts for one version in all";
    // The new version resets the count to 1 and ignores the day, which anotherDay() had not been
    // called for since the refusal.
    EXPECT_TRUE(decide("2.2", 3)) << "a newer version starts again the same day";
    EXPECT_EQ(ZUVLaunchController::currentUpdateTipCountNow(), 1);
    anotherDay();
    // 2.2 has had its one prompt above. The day is different, so the refusal comes from the count:
    // a limit of 0 is treated as 1.
    EXPECT_FALSE(decide("2.2", 0)) << "a count of 0 means one prompt";
    // Holds after all the prompts above, in contrast to the forced upgrade, where the launch
    // screen stays.
    EXPECT_TRUE(controller->didOpenApp()) << "optional prompts never hold the app up";
}

TEST_F(LaunchSequenceTest, ThePushServiceLoginStoresAndSendsTheRegistrationId) {
    stubs->stub(RequestStubs::pathIs("/qvapi/JPushRegister"), StubbedReply::json({{"errcode", 0}}));
    answerLogins({StubbedReply::json(configReply(kLaunchConfig))});
    launch();
    // The login must be through first, since the alias expected below is the uid it brought.
    runUntilIdle();
    appDelegate->didRegisterForRemoteNotificationsWithDeviceToken(*UIApplication::sharedApplication(), "\x01\x02");
    EXPECT_EQ(PushService::shared()->deviceToken(), "\x01\x02");

    PushService::shared()->setRegistrationID("rid-9");
    // Posts the push service's own notification to show that the delegate listens for it. The
    // table further down calls the handler directly.
    NSNotificationCenter::defaultCenter()->postNotificationName(PushService::kNetworkDidLoginNotification, nullptr);
    runUntilIdle();
    EXPECT_EQ(PushService::shared()->alias(), "41") << "the signed-in user's uid";
    EXPECT_EQ(NSUserDefaults::standardUserDefaults()->stringForKey(AppDelegate::kPushRegistrationIdKey), "rid-9");
    ASSERT_EQ(requestsTo("/qvapi/JPushRegister"), 1u);

    // An empty id is stored as it is, none removes the stored one; only a
    // real id is sent.
    struct Case {
        std::optional<std::string> registrationId;
        std::optional<std::string> stored;
        size_t sent;  // JPushRegister requests in all
    };
    // The last column counts on from the one request for "rid-9". The empty id leaves it at 1,
    // "rid-10" raises it to 2, and neither the missing nor the empty id after that adds another.
    const Case cases[] = {
        {"", "", 1},
        {"rid-10", "rid-10", 2},
        {std::nullopt, std::nullopt, 2},
        {"", "", 2},
    };
    for (const auto& c : cases) {
        PushService::shared()->setRegistrationID(c.registrationId);
        appDelegate->jpushNetworkDidLogin();
        runUntilIdle();
        std::string what = c.registrationId ? "\"" + *c.registrationId + "\"" : "none";
        // Both sides are optional, so an empty stored text and no stored text are told apart.
        EXPECT_EQ(NSUserDefaults::standardUserDefaults()->stringForKey(AppDelegate::kPushRegistrationIdKey), c.stored)
            << what;
        EXPECT_EQ(requestsTo("/qvapi/JPushRegister"), c.sent) << what;
    }
}

// Calls the delegate's methods in the order the system uses. Each change of side must record its
// own event and no other.
TEST_F(LaunchSequenceTest, MovesBetweenForegroundAndBackgroundAreReported) {
    auto application = UIApplication::sharedApplication();
    // The badge is kept in two places, on the app's icon and at the push service. Both start at 4
    // so that clearing either one can be seen.
    application->setApplicationIconBadgeNumber(4);
    PushService::shared()->setBadge(4);
    appDelegate->applicationWillResignActive(*application);
    EXPECT_EQ(application->applicationIconBadgeNumber(), 0);
    EXPECT_EQ(PushService::shared()->badge(), 0);
    appDelegate->applicationDidEnterBackground(*application);
    runUntilIdle();
    EXPECT_EQ(eventQueries("e1004").size(), 1u);
    // Going to the background must not be recorded as a return to the foreground.
    EXPECT_TRUE(eventQueries("e1001").empty());
    appDelegate->applicationWillEnterForeground(*application);
    runUntilIdle();
    EXPECT_EQ(eventQueries("e1001").size(), 1u);
}

// What a run collects in memory has to be on disk when it ends. The file is read back directly,
// and then through a fresh data manager.
TEST_F(LaunchSequenceTest, TerminationSavesTheVideoBlacklistAndTheFailedCallCounters) {
    answerLogins({StubbedReply::failure(URLErrorKind::TimedOut)});
    manager->addVideoBlackList(12);
    manager->addVideoBlackList(34);
    // One failed call for this path, which the new run must still know about as a count of 1.
    manager->updateApiNetFailedCount(std::string("/Feed"));
    appDelegate->applicationWillTerminate(*UIApplication::sharedApplication());
    auto saved = PropertyList::readFile(ZUVFileService::getDocumentPathWithFileName("blist"));
    ASSERT_TRUE(saved);
    // The saved list holds the ids as numbers in the order they were added.
    EXPECT_EQ(*saved, Json::array({12, 34}));
    // A new run reads both back.
    auto reloaded = ZUVDataManager::create();
    // A newly created manager shares no memory with the old one, so the values it reports must
    // come from storage.
    EXPECT_EQ(reloaded->videoBlackList(), Json::array({12, 34}));
    EXPECT_EQ(JsonValue::integerValue(JsonValue::member(reloaded->apiFailedInfo(), "/Feed")), 1);
}

TEST_F(LaunchSequenceTest, TheFirstStartOfAVersionOpensTheGuideVideo) {
    // Takes back the mark made in SetUp(), so this start counts as the first of the version.
    NSUserDefaults::standardUserDefaults()->removeObjectForKey(ZUVGuidePage::kShownVersionKey);
    std::string resources = sandboxHome() + "/BuiltResources";
    NSFileManager::createDirectoryAtPath(resources, true);
    SampleMediaOptions clip;
    clip.width = 76;
    clip.height = 134;
    clip.durationSeconds = 1;
    clip.framesPerSecond = 10;
    clip.audio = false;
    std::shared_ptr<NSError> error;
    std::string file = SampleMedia::cachedSample(mediaSamplesDir(), clip, &error);
    ASSERT_FALSE(file.empty()) << (error ? error->localizedDescription() : "");
    ASSERT_TRUE(NSFileManager::copyItemAtPath(file, resources + "/guidevideo_750x1334.mp4"));
    // Set before the launch, because the guide looks for its file when it opens. The name is the
    // one for the default 375 x 667 phone.
    NSBundle::mainBundle()->setBuiltResourcePath(resources);

    answerLogins({StubbedReply::json(configReply(kLaunchConfig))});
    launch();
    runUntilIdle();
    // The clip lasts a second and just the pending work has been run, so the guide is still in
    // place.
    auto guide = std::dynamic_pointer_cast<ZUVGuidePagePlayController>(appDelegate->window()->rootViewController());
    ASSERT_TRUE(guide);
    EXPECT_TRUE(guide->player);
    EXPECT_FALSE(ZUVGuidePage::showAppGuidePage()) << "the next start goes to the main screen";
}

TEST_F(LaunchSequenceTest, AServerThatSwitchesTheGuideVideoOffOpensTheMainScreen) {
    // The version is unmarked, so nothing but the server's 0 keeps the guide away.
    NSUserDefaults::standardUserDefaults()->removeObjectForKey(ZUVGuidePage::kShownVersionKey);
    Json config = kLaunchConfig;
    config["showWelcome"] = 0;
    answerLogins({StubbedReply::json(configReply(config))});
    launch();
    // The helper insists on a navigation controller with the tab bar on top, so it would fail if
    // the guide had opened.
    checkTheMainScreenOpening();
}

TEST_F(LaunchSequenceTest, TheLaunchImageFollowsTheDeviceAndTheScreenHeight) {
    // The width stays at 320 in every row, so it is the height alone that picks a phone's image.
    const std::vector<std::pair<double, std::string>> heights = {
        {480, "launch_640x960"}, {568, "launch_640x1136"}, {667, "launch_750x1334"}, {736, "launch_1242x2208"}};
    for (const auto& [height, image] : heights) {
        UIScreen::mainScreen()->setBounds(CGRectMake(0, 0, 320, height));
        EXPECT_EQ(ZUVLaunchController::launchImageName(), image) << height;
    }
    DeviceFacts::shared()->setIdiom(DeviceFacts::IdiomPad);
    // The screen is still 736 high from the last row, yet the pad's image is expected, so the
    // idiom is what counts here.
    EXPECT_EQ(ZUVLaunchController::launchImageName(), "launch_pad_768x1024");
    DeviceFacts::shared()->setIdiom(DeviceFacts::IdiomPhone);

    // Phone and default screen are put back before the launch, so the image view below shows the
    // phone's picture at its usual size.
    UIScreen::mainScreen()->setBounds(CGRectMake(0, 0, 375, 667));
    answerLogins({StubbedReply::failure(URLErrorKind::TimedOut)});
    launch();
    launchController->view()->layoutIfNeeded();
    ASSERT_TRUE(launchController->imageViewShow);
    runUntilIdle();  // read off the main thread, handed over on the main queue
    ASSERT_TRUE(launchController->imageViewShow->image()) << "the bundle holds every launch image";
    // The image view fills the launch screen's view completely, whatever the size of the image.
    EXPECT_EQ(launchController->imageViewShow->frame(), launchController->view()->bounds());
}

// The ad list takes turns. Ad 1 was the current one, so the partner's entry is next, and its bid
// request fails at the connection.
TEST_F(LaunchSequenceTest, ThePartnersTurnAsksForABidAndWithoutOneOpensWithTheNextOwnAdOrNone) {
    setSetting(SettingsKey::adPartnerEndpoint, "https://ads.partner.test/lb/api/online");
    stubs->stub(RequestStubs::pathIs(kLaunchBidPath), StubbedReply::failure(URLErrorKind::CannotConnectToHost));
    auto ads = ZUVLaunchAdvManager::sharedAdManager();
    // The second entry stands for the partner and has no record among the ads below, since its
    // content would come from the bid.
    ads->setArrayInfoAdids(Json::array({"1", "toutiao"}));
    ads->setInfoAds({{"1", {{"kpAdId", 1}, {"kpAdImgUrl", "https://img.quavel.test/ad1.jpg"}}}});
    ads->setCurrentAdid("1");
    Json config = kLaunchConfig;
    config["showToutiaoAdTime"] = 3;
    // A reply that carries no ad list. The last check shows what is left of the stored one: ad 1
    // is gone and the partner's entry remains.
    config.erase("kpAdIdList");
    answerLogins({StubbedReply::json(configReply(config))});
    launch();
    runUntilIdle();
    EXPECT_TRUE(firstScreenOpened());
    EXPECT_GT(ZUVStatisticTime::sharedStatisticTime()->advStartTs, 0) << "the bid was timed";
    // A start time with no end time marks a bid that was asked for and brought nothing.
    EXPECT_EQ(ZUVStatisticTime::sharedStatisticTime()->advEndTs, 0) << "no partner ad was won";
    // The turn moves on even though the bid failed, so the next launch does not start with the
    // partner again.
    EXPECT_EQ(ads->currentAdid(), "toutiao") << "the partner's turn counts as shown";
    EXPECT_EQ(ads->arrayInfoAdids(), Json::array({"toutiao"})) << "the reply's list is applied after the choice";
}

// The counterpart with a winning bid that arrives late. The launch screen has to wait for it, hand
// the ad to the main screen and record how long the request took.
TEST_F(LaunchSequenceTest, AWonPartnerBidCoversTheMainScreenAfterTheLaunchScreenWaitedForIt) {
    ad::BidResponse won;
    won.set_requestid("rq-launch");
    ad::MaterialMeta* creative = won.add_ads()->mutable_creative();
    creative->set_creativetype(ad::Image);
    creative->set_interactiontype(ad::Surfing);
    creative->mutable_image()->set_url("https://partner.test/splash.jpg");
    creative->set_targeturl("https://partner.test/landing");
    // The answer is the serialized protobuf message, not JSON.
    StubbedReply bid = StubbedReply::bytes(won.SerializeAsString());
    // Long enough to observe the launch screen waiting, and the exact figure expected in both time
    // checks below.
    bid.delay = 0.75;
    setSetting(SettingsKey::adPartnerEndpoint, "https://ads.partner.test/lb/api/online");
    stubs->stub(RequestStubs::pathIs(kLaunchBidPath, "POST"), bid);
    // Requests to the partner's own addresses, such as the one for the picture, get an empty body.
    stubs->stub(RequestStubs::urlStartsWith("https://partner.test/"), StubbedReply::bytes(""));
    auto ads = ZUVLaunchAdvManager::sharedAdManager();
    ads->setArrayInfoAdids(Json::array({"1", "toutiao"}));
    ads->setInfoAds({{"1", {{"kpAdId", 1}, {"kpAdImgUrl", "https://img.quavel.test/ad1.jpg"}}}});
    // As ad 1 was shown last, it is the partner's turn, and the stored ad is not used.
    ads->setCurrentAdid("1");
    Json config = kLaunchConfig;
    config["showToutiaoAdTime"] = 4;
    answerLogins({StubbedReply::json(configReply(config))});
    launch();
    runUntilIdle();
    EXPECT_FALSE(firstScreenOpened()) << "the launch screen stays while the bid runs";
    // Completes the 0.75 seconds of the bid's delay, after which the app must open at once.
    advance(0.75);
    ASSERT_TRUE(firstScreenOpened());
    auto navigation = std::dynamic_pointer_cast<UINavigationController>(appDelegate->window()->rootViewController());
    ASSERT_TRUE(navigation);
    // The tab bar controller sits at the bottom of the stack and is where the ad's data is handed
    // over.
    auto tabBar = std::dynamic_pointer_cast<ZUVMainTabBarController>(navigation->viewControllers().front());
    ASSERT_TRUE(tabBar);
    ASSERT_TRUE(tabBar->adInfo());
    EXPECT_TRUE(tabBar->adInfo()->isTouTiaoAd);
    EXPECT_EQ(tabBar->adInfo()->requestId, "rq-launch");
    // The number of seconds comes from the configuration's showToutiaoAdTime and not from the bid.
    EXPECT_EQ(tabBar->adInfo()->kpAdShowTime, 4);
    auto times = ZUVStatisticTime::sharedStatisticTime();
    // The test clock moves in exact steps, so the measured time equals the stub's delay.
    EXPECT_DOUBLE_EQ(times->advEndTs - times->advStartTs, 0.75);

    runUntilIdle();
    bool durationRecorded = false;
    for (const auto& query : statisticsQueries()) {
        // Other statistics are sent during the launch as well, so those with a different event
        // name are passed over.
        if (queryValue(query, "e") != "e3041") continue;
        Json dimensions = Json::parse(queryValue(query, "custom_dim"));
        // A missing key reads as 0.0 and so fails the comparison.
        EXPECT_DOUBLE_EQ(dimensions.value("advReqDuration", 0.0), 0.75);
        EXPECT_TRUE(dimensions.contains("tokenEndToAdvReqBegin"));
        durationRecorded = true;
    }
    // Without this flag the loop would pass silently if the event had not been sent at all.
    EXPECT_TRUE(durationRecorded);
}

}  // namespace
