/*
 * Records in memory what the app asks of push messaging and passes notifications on to the app's
 * delegate. One mutex guards the whole state, and the getters return copies. The two calls that
 * reach the delegate let go of the mutex first. Nothing is delivered until a registration has
 * supplied a delegate that is still alive.
 */
#include "PushService.h"

#include <utility>

#include "SingletonRegistry.h"

std::shared_ptr<PushService> PushService::shared() { return SingletonRegistry::shared<PushService>(); }

void PushService::registerForRemoteNotificationTypes(int64_t types,
                                                     std::weak_ptr<PushNotificationCenterDelegate> delegate) {
    std::lock_guard lock(mutex_);
    // Registrations and setups share one list, which keeps their order relative to each other.
    requests_.push_back({Request::Registration, types, {}});
    // Each registration replaces the delegate; one made without a delegate clears the earlier one.
    delegate_ = std::move(delegate);
}

void PushService::presentNotification(const PushNotification& notification,
                                      std::function<void(int64_t options)> completion) {
    std::shared_ptr<PushNotificationCenterDelegate> delegate;
    {
        std::lock_guard lock(mutex_);
        // The strong reference keeps the delegate alive through the call below. The lock ends with
        // this block, so the delegate may call back into this service without waiting on a mutex
        // its own thread holds.
        delegate = delegate_.lock();
    }
    if (delegate) delegate->willPresentNotification(notification, std::move(completion));
}

void PushService::openNotification(const PushNotification& notification, std::function<void()> completion) {
    std::shared_ptr<PushNotificationCenterDelegate> delegate;
    {
        std::lock_guard lock(mutex_);
        delegate = delegate_.lock();
    }
    // With no live delegate the completion is not called, so a caller must not wait for it.
    if (delegate) delegate->didReceiveNotificationResponse(notification, std::move(completion));
}

void PushService::setupWithOption(const SetupOptions& options) {
    std::lock_guard lock(mutex_);
    // A setup has no notification types, so that field is 0.
    requests_.push_back({Request::Setup, 0, options});
}

std::vector<PushService::Request> PushService::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void PushService::registerDeviceToken(const std::string& deviceToken) {
    std::lock_guard lock(mutex_);
    deviceToken_ = deviceToken;
}

std::string PushService::deviceToken() const {
    std::lock_guard lock(mutex_);
    return deviceToken_;
}

void PushService::setAlias(const std::string& alias) {
    std::lock_guard lock(mutex_);
    alias_ = alias;
}

// Empty until an alias has been set; there is no call that takes it back to none.
std::optional<std::string> PushService::alias() const {
    std::lock_guard lock(mutex_);
    return alias_;
}

std::optional<std::string> PushService::registrationID() const {
    std::lock_guard lock(mutex_);
    return registrationID_;
}

void PushService::setRegistrationID(std::optional<std::string> registrationID) {
    std::lock_guard lock(mutex_);
    registrationID_ = std::move(registrationID);
}

void PushService::setBadge(int64_t badge) {
    std::lock_guard lock(mutex_);
    badge_ = badge;
}

int64_t PushService::badge() const {
    std::lock_guard lock(mutex_);
    return badge_;
}

void PushService::handleRemoteNotification(const Json& payload) {
    std::lock_guard lock(mutex_);
    // Payloads are kept in order of arrival, repeated ones included, and are not passed to the
    // delegate.
    handledNotifications_.push_back(payload);
}

std::vector<Json> PushService::handledNotifications() const {
    std::lock_guard lock(mutex_);
    return handledNotifications_;
}
