#include "SocialPlatform.h"

#include "DispatchQueue.h"
#include "Json.h"
#include "JsonValue.h"
#include "Settings.h"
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

void SocialPlatform::signIn(int64_t platformType, UserSyncStep userSync, ResultStep result) {
    SignInAnswer answer;
    {
        std::lock_guard lock(mutex_);
        signInRequests_.push_back(platformType);
        answer = answerFor(platformType);
    }
    auto main = DispatchQueue::main();
    main->async([result] {
        if (result) result(SocialResponseStateBegin, std::nullopt, "");
    });
    switch (answer.kind) {
        case SignInAnswer::Authorised:
            main->async([weak = weak_from_this(), platformType, user = answer.user, userSync, result] {
                AssociateHandler associate = [weak, platformType](const std::string&, const SocialUser&,
                                                                  const SocialUser& confirmed) {
                    auto self = weak.lock();
                    if (!self) return;
                    std::lock_guard lock(self->mutex_);
                    self->associatedUsers_[platformType] = confirmed;
                };
                if (userSync) userSync(user, associate);
                if (result) result(SocialResponseStateSuccess, user, "");
            });
            break;
        case SignInAnswer::Failed:
            main->async([result, error = answer.error] {
                if (result) result(SocialResponseStateFail, std::nullopt, error);
            });
            break;
        case SignInAnswer::Cancelled:
            main->async([result] {
                if (result) result(SocialResponseStateCancel, std::nullopt, "");
            });
            break;
        case SignInAnswer::NoAnswer:
            break;
    }
}

void SocialPlatform::logout() {
    std::lock_guard lock(mutex_);
    associatedUsers_.clear();
    ++logoutCount_;
}

void SocialPlatform::setSignInAnswer(int64_t platformType, SignInAnswer answer) {
    std::lock_guard lock(mutex_);
    answers_[platformType] = std::move(answer);
}

void SocialPlatform::clearSignInAnswers() {
    std::lock_guard lock(mutex_);
    answers_.clear();
}

std::map<int64_t, SocialUser> SocialPlatform::associatedUsers() const {
    std::lock_guard lock(mutex_);
    return associatedUsers_;
}

std::vector<int64_t> SocialPlatform::signInRequests() const {
    std::lock_guard lock(mutex_);
    return signInRequests_;
}

int64_t SocialPlatform::logoutCount() const {
    std::lock_guard lock(mutex_);
    return logoutCount_;
}

SocialPlatform::SignInAnswer SocialPlatform::answerFor(int64_t platformType) const {
    if (auto scripted = answers_.find(platformType); scripted != answers_.end()) return scripted->second;
    if (auto account = developmentAccount()) return {SignInAnswer::Authorised, *account, ""};
    return {SignInAnswer::Failed, {}, kNotInstalledError};
}

std::optional<SocialUser> SocialPlatform::developmentAccount() {
    Json account = Settings::sharedSettings()->objectForKey(SettingsKey::socialDevelopmentAccount);
    const Json& uid = JsonValue::member(account, "uid");
    if (!uid.is_string() || uid.get<std::string>().empty()) return std::nullopt;
    SocialUser user;
    user.uid = uid.get<std::string>();
    for (auto [key, field] : {std::pair{"nickname", &user.nickname}, std::pair{"icon", &user.icon}}) {
        const Json& text = JsonValue::member(account, key);
        if (text.is_string()) *field = text.get<std::string>();
    }
    if (account.contains("gender")) user.gender = JsonValue::integerValue(account["gender"]);
    return user;
}
