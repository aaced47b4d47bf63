#pragma once
// The push-message service: the app registers for alert, badge and sound
// notifications through it and starts it with its launch options and app
// key. There is no push service on this machine, so the stand-in keeps
// what it was asked, in order, for the app's log and for tests to read.
// Thread-safe.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <mutex>
#include <string>
#include <vector>

#include "Json.h"
#include "PushNotificationCenterDelegate.h"

class PushService {
public:
    enum NotificationType : int64_t { Badge = 1 << 0, Sound = 1 << 1, Alert = 1 << 2 };

    struct SetupOptions {
        std::vector<std::string> launchOptionKeys;  // the keys of the app's launch options
        std::string appKey;
        std::string channel;
        bool apsForProduction = false;
        std::string advertisingIdentifier;
        bool operator==(const SetupOptions&) const = default;
    };

    struct Request {
        enum Kind { Registration, Setup };
        Kind kind = Registration;
        int64_t types = 0;      // Registration: NotificationType bits
        SetupOptions options;   // Setup
        bool operator==(const Request&) const = default;
    };

    static std::shared_ptr<PushService> shared();
    static std::shared_ptr<PushService> create() { return std::make_shared<PushService>(); }

    // The delegate (held weakly) hears of notifications presented in the
    // foreground and of opened ones.
    void registerForRemoteNotificationTypes(int64_t types,
                                            std::weak_ptr<PushNotificationCenterDelegate> delegate = {});
    void setupWithOption(const SetupOptions& options);

    std::vector<Request> requests() const;

    // Posted (object: none) once the service's connection has logged in;
    // from then on the registration id is known.
    static constexpr const char* kNetworkDidLoginNotification = "kJPFNetworkDidLoginNotification";

    void registerDeviceToken(const std::string& deviceToken);
    std::string deviceToken() const;
    void setAlias(const std::string& alias);
    std::optional<std::string> alias() const;
    // None until the host or a test hands one over (the service may also
    // hand over an empty one).
    std::optional<std::string> registrationID() const;
    void setRegistrationID(std::optional<std::string> registrationID);
    void setBadge(int64_t badge);
    int64_t badge() const;
    // A received message's payload, as the service is told of it.
    void handleRemoteNotification(const Json& payload);
    std::vector<Json> handledNotifications() const;

    // The system hands a notification to the registered delegate (no
    // delegate: nothing happens). `completion` hears the delegate's answer.
    void presentNotification(const PushNotification& notification, std::function<void(int64_t options)> completion);
    void openNotification(const PushNotification& notification, std::function<void()> completion);

private:
    mutable std::mutex mutex_;
    std::vector<Request> requests_;
    std::string deviceToken_;
    std::optional<std::string> alias_;
    std::optional<std::string> registrationID_;
    int64_t badge_ = 0;
    std::vector<Json> handledNotifications_;
    std::weak_ptr<PushNotificationCenterDelegate> delegate_;
};
