#pragma once
// What the person lets the app's notifications do.
#include <cstdint>

enum UIUserNotificationType : uint64_t {
    UIUserNotificationTypeNone = 0,
    UIUserNotificationTypeBadge = 1 << 0,
    UIUserNotificationTypeSound = 1 << 1,
    UIUserNotificationTypeAlert = 1 << 2,
};

struct UIUserNotificationSettings {
    uint64_t types = UIUserNotificationTypeNone;
    bool operator==(const UIUserNotificationSettings&) const = default;
};
