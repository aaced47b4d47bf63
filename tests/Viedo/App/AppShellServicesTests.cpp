// What the app shell offers the data centre: the black-listed account's
// alert and push set-up; and the sign-in platform codes and the first
// server time the configuration records.
#include <gtest/gtest.h>

#include "../Common/OverlayTest.h"
#include "App/AppDelegate.h"
#include "Common/Alert/ZUVAlert.h"
#include "NSUserDefaults.h"
#include "PushService.h"
#include "Settings.h"
#include "UI/Account/ZUVLoginService.h"
#include "UI/Notify/ZUVUnreadCounters.h"
#include "UIApplication.h"

namespace {

using AppShellServicesTest = OverlayTest;

// Looks at the window's direct subviews and answers null when no alert is among them, so one
// helper serves both the absent and the present case.
std::shared_ptr<ZUVAlert> appShellShownAlert(const UIViewPtr& window) {
    for (const auto& view : window->subviews())
        if (auto alert = std::dynamic_pointer_cast<ZUVAlert>(view)) return alert;
    return nullptr;
}

TEST_F(AppShellServicesTest, TheBlackListAlertShowsOnlyForABlackListedAccount) {
    auto app = AppDelegate::create();
    // The shared accessor answers with the application's delegate, so the new object must be
    // installed before shared() can return it.
    UIApplication::sharedApplication()->setDelegate(app);
    EXPECT_EQ(AppDelegate::shared(), app);
    // A fresh delegate is not black-listed, so the call must come to nothing. Running the loop
    // before looking makes sure a late alert would be noticed.
    app->showAlertViewBlackUser();
    runUntilIdle();
    EXPECT_EQ(appShellShownAlert(window), nullptr);

    app->setIsBlackUser(true);
    app->showAlertViewBlackUser();
    runUntilIdle();
    auto alert = appShellShownAlert(window);
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), "你的账号被拉黑,请联系管理员进行处理");
    EXPECT_EQ(alert->labelTitle()->text(), "");
}

// Registration for notifications goes ahead with or without a key, while the push service is set
// up only with one.
TEST_F(AppShellServicesTest, PushSetUpNeedsTheAppKey) {
    Settings::sharedSettings()->setOverride(SettingsKey::pushAppKey, "");
    auto app = AppDelegate::create();
    app->configJPush({{"UIApplicationLaunchOptionsURLKey", Value("quavel://x")}});
    auto requests = PushService::shared()->requests();
    ASSERT_EQ(requests.size(), 1u) << "registration only, without a key";
    EXPECT_EQ(requests[0].kind, PushService::Request::Registration);
    // The platform's registration is complete only after the loop has run, whereas the service's
    // own requests could be read straight after the call.
    runUntilIdle();
    EXPECT_TRUE(UIApplication::sharedApplication()->isRegisteredForRemoteNotifications());
    EXPECT_EQ(UIApplication::sharedApplication()->currentUserNotificationSettings().types,
              UIUserNotificationTypeAlert | UIUserNotificationTypeBadge | UIUserNotificationTypeSound);

    Settings::sharedSettings()->setOverride(SettingsKey::pushAppKey, "0123456789abcdef01234567");
    app->configJPush({{"UIApplicationLaunchOptionsURLKey", Value("quavel://x")}});
    requests = PushService::shared()->requests();
    // The log is cumulative: one request from the first call and two from the second, with the
    // set-up last at index 2.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[2].kind, PushService::Request::Setup);
    EXPECT_EQ(requests[2].options.appKey, "0123456789abcdef01234567");
    EXPECT_EQ(requests[2].options.channel, "App Store");
    EXPECT_TRUE(requests[2].options.apsForProduction);
    // Of the launch options, the set-up request records the keys and not the values.
    EXPECT_EQ(requests[2].options.launchOptionKeys, std::vector<std::string>{"UIApplicationLaunchOptionsURLKey"});
}

TEST_F(AppShellServicesTest, PlatformCodesAndTheFirstServerTime) {
    // Codes 0 to 3 have a text. Anything else, negative numbers included, answers with no value
    // instead of falling back to one of the four.
    const std::vector<std::pair<int64_t, std::optional<std::string>>> codes = {
        {0, "QV"}, {1, "QQ"}, {2, "WX"}, {3, "WB"}, {7, std::nullopt}, {4, std::nullopt}, {-1, std::nullopt}};
    for (const auto& [platform, provider] : codes)
        EXPECT_EQ(ZUVLoginService::changeToStringByPlatFormType(platform), provider) << platform;
    // With nothing stored the platform reads as 0, the same number as the code for QV.
    EXPECT_EQ(ZUVLoginService::getLoginPlatformType(), 0);
    // Storing does not check the number: 7 comes back as it was, although it has no text.
    ZUVLoginService::setLoginPlatform(7);
    EXPECT_EQ(ZUVLoginService::getLoginPlatformType(), 7);

    RecordFirstServerTime(1466000000.5);
    // The second, later time must be ignored. The first stays in the defaults with its half
    // second, and it also becomes the time of the last unread poll.
    RecordFirstServerTime(1467000000);
    auto defaults = NSUserDefaults::standardUserDefaults();
    EXPECT_EQ(defaults->stringForKey("launch"), "YES");
    EXPECT_EQ(defaults->doubleForKey("firstTsServe"), 1466000000.5);
    EXPECT_EQ(LastUnreadPollTime(), 1466000000.5);
}

}  // namespace
