#include "SocialPlatform.h"

#include "SingletonRegistry.h"

std::shared_ptr<SocialPlatform> SocialPlatform::shared() { return SingletonRegistry::shared<SocialPlatform>(); }

bool SocialPlatform::isWXAppInstalled() {
    std::lock_guard lock(mutex_);
    queries_.emplace_back("isWXAppInstalled");
    return wxAppInstalled_;
}

void SocialPlatform::setWXAppInstalled(bool installed) {
    std::lock_guard lock(mutex_);
    wxAppInstalled_ = installed;
}

std::vector<std::string> SocialPlatform::queries() const {
    std::lock_guard lock(mutex_);
    return queries_;
}

void SocialPlatform::registerApp(Registration registration) {
    std::lock_guard lock(mutex_);
    registration_ = std::move(registration);
}

std::optional<SocialPlatform::Registration> SocialPlatform::registration() const {
    std::lock_guard lock(mutex_);
    return registration_;
}
