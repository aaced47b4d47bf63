#pragma once
// What the push service tells the app about a notification on newer
// systems: one is about to be presented while the app is in the
// foreground, or the user opened one. The app completes each exactly once.
#include <cstdint>
#include <functional>

#include "Json.h"

enum PushPresentationOption : int64_t {
    PushPresentationOptionBadge = 1 << 0,
    PushPresentationOptionSound = 1 << 1,
    PushPresentationOptionAlert = 1 << 2,
};

struct PushNotification {
    Json userInfo = Json::object();
    bool isRemote = true;  // false for a notification the app scheduled itself
};

class PushNotificationCenterDelegate {
public:
    virtual ~PushNotificationCenterDelegate() = default;

    // `completion` gets the PushPresentationOption bits to present with.
    virtual void willPresentNotification(const PushNotification& notification,
                                         std::function<void(int64_t options)> completion) = 0;
    virtual void didReceiveNotificationResponse(const PushNotification& notification,
                                                std::function<void()> completion) = 0;
};
