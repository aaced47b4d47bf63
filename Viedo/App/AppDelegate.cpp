#include "App/AppDelegate.h"

#include "Common/Alert/ZUVAlert.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "PushService.h"
#include "Settings.h"
#include "UIApplication.h"

std::shared_ptr<AppDelegate> AppDelegate::shared() {
    return std::dynamic_pointer_cast<AppDelegate>(UIApplication::sharedApplication()->delegate());
}

void AppDelegate::configJPush(const ValueMap& launchOptions) {
    auto push = PushService::shared();
    push->registerForRemoteNotificationTypes(PushService::Alert | PushService::Badge | PushService::Sound);
    // What the push service's registration asks of the system.
    auto application = UIApplication::sharedApplication();
    UIUserNotificationSettings settings;
    settings.types = UIUserNotificationTypeAlert | UIUserNotificationTypeBadge | UIUserNotificationTypeSound;
    application->registerUserNotificationSettings(settings);
    application->registerForRemoteNotifications();
    std::string appKey = Settings::sharedSettings()->secret(SettingsKey::pushAppKey);
    if (appKey.empty()) return;
    PushService::SetupOptions options;
    for (const auto& [key, value] : launchOptions) options.launchOptionKeys.push_back(key);
    options.appKey = appKey;
    options.channel = kPushChannel;
    options.apsForProduction = true;
    options.advertisingIdentifier = ZUVStatisticData::getIDFA();
    push->setupWithOption(options);
}

void AppDelegate::showAlertViewBlackUser() {
    if (!isBlackUser_) return;
    ZUVAlert::create(std::nullopt, kBlackUserMessage, {}, {kBlackUserButton})->show();
}
