#include "PushService.h"

#include "SingletonRegistry.h"

std::shared_ptr<PushService> PushService::shared() { return SingletonRegistry::shared<PushService>(); }

void PushService::registerForRemoteNotificationTypes(int64_t types) {
    std::lock_guard lock(mutex_);
    requests_.push_back({Request::Registration, types, {}});
}

void PushService::setupWithOption(const SetupOptions& options) {
    std::lock_guard lock(mutex_);
    requests_.push_back({Request::Setup, 0, options});
}

std::vector<PushService::Request> PushService::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}
