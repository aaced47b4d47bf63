/*
 * Answers sign-ins and shares from scripted answers, the settings or defaults, and records what
 * was asked. signIn and share record the request and settle its answer under the mutex on the
 * calling thread, then post the callbacks to the main queue with the answer copied. Changing a
 * scripted answer afterwards does not affect a request already made, and callbacks run without the
 * mutex held, so they may call back into this object.
 */
#include "SocialPlatform.h"

#include <algorithm>

#include "DispatchQueue.h"
#include "Json.h"
#include "JsonValue.h"
#include "Log.h"
#include "SingletonRegistry.h"
#include "SocialSettings.h"

namespace {

constexpr const char* kShareErrorDomain = "SocialShareErrorDomain";
constexpr int64_t kShareErrorCode = 200;

// The partner app a platform's share goes through; none for Sina Weibo,
// which also shares through its web page.
const char* appNeededFor(int64_t platform) {
    // A platform not listed here gives null, so share asks no installed question for it and its
    // default answer is success.
    switch (platform) {
        case SocialSharePlatformWechatSession:
        case SocialSharePlatformWechatTimeline:
            return "WeChat";
        case SocialSharePlatformQQFriend:
        case SocialSharePlatformQZone:
            return "QQ";
        default:
            return nullptr;
    }
}

}  // namespace

std::shared_ptr<SocialPlatform> SocialPlatform::shared() { return SingletonRegistry::shared<SocialPlatform>(); }

bool SocialPlatform::isWXAppInstalled() {
    std::lock_guard lock(mutex_);
    // share asks through this method too, so a WeChat share also adds an entry.
    queries_.emplace_back("isWXAppInstalled");
    // A value that was set wins even when it is false. Only while none is set are the settings
    // consulted, and then afresh at each call.
    return wxAppInstalled_ ? *wxAppInstalled_ : installedBySettings("WeChat");
}

bool SocialPlatform::isQQInstalled() {
    std::lock_guard lock(mutex_);
    queries_.emplace_back("isQQInstalled");
    return qqInstalled_ ? *qqInstalled_ : installedBySettings("QQ");
}

void SocialPlatform::setQQInstalled(bool installed) {
    std::lock_guard lock(mutex_);
    qqInstalled_ = installed;
}

bool SocialPlatform::installedBySettings(const std::string& name) {
    Json apps = Settings::sharedSettings()->objectForKey(SettingsKey::socialInstalledApps);
    // Without a list in the settings no app counts as installed; entries that are not strings are
    // passed over.
    if (!apps.is_array()) return false;
    return std::any_of(apps.begin(), apps.end(),
                       [&](const Json& app) { return app.is_string() && app.get<std::string>() == name; });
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
        // The answer is fixed here, together with the record of the request.
        answer = answerFor(platformType);
    }
    auto main = DispatchQueue::main();
    // Posted before the outcome, so the queue's order brings the begin state to `result` first.
    main->async([result] {
        if (result) result(SocialResponseStateBegin, std::nullopt, "");
    });
    switch (answer.kind) {
        case SignInAnswer::Authorised:
            // The weak pointer lets this object go away while the block waits or while someone
            // keeps `associate`; a late confirmation then does nothing.
            main->async([weak = weak_from_this(), platformType, user = answer.user, userSync, result] {
                AssociateHandler associate = [weak, platformType](const std::string&, const SocialUser&,
                                                                  const SocialUser& confirmed) {
                    auto self = weak.lock();
                    if (!self) return;
                    // Taken only when the handler is called, so the user-sync step may confirm the
                    // user straight away. A second confirmation for the same platform replaces the
                    // first.
                    std::lock_guard lock(self->mutex_);
                    self->associatedUsers_[platformType] = confirmed;
                };
                // Runs before the success report, so a user confirmed within this call is already
                // in associatedUsers_ when `result` runs. Success is reported whether or not the
                // step confirms anyone.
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
            // Only the begin state is reported; the sign-in stays open.
            break;
    }
}

void SocialPlatform::logout() {
    std::lock_guard lock(mutex_);
    // Scripted answers and the recorded requests stay, so a later sign-in is answered as before.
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

// Reads answers_ without locking: signIn already holds mutex_, which cannot be locked twice by one
// thread. A scripted answer comes before the development account, and with neither the sign-in
// fails.
SocialPlatform::SignInAnswer SocialPlatform::answerFor(int64_t platformType) const {
    if (auto scripted = answers_.find(platformType); scripted != answers_.end()) return scripted->second;
    if (auto account = developmentAccount()) return {SignInAnswer::Authorised, *account, ""};
    return {SignInAnswer::Failed, {}, kNotInstalledError};
}

std::optional<SocialUser> SocialPlatform::developmentAccount() {
    Json account = Settings::sharedSettings()->objectForKey(SettingsKey::socialDevelopmentAccount);
    const Json& uid = JsonValue::member(account, "uid");
    // The account counts only with a uid that is a non-empty string.
    if (!uid.is_string() || uid.get<std::string>().empty()) return std::nullopt;
    SocialUser user;
    user.uid = uid.get<std::string>();
    // Pairs each key with the field it fills; a value that is not a string leaves the field as it
    // was.
    for (auto [key, field] : {std::pair{"nickname", &user.nickname}, std::pair{"icon", &user.icon}}) {
        const Json& text = JsonValue::member(account, key);
        if (text.is_string()) *field = text.get<std::string>();
    }
    if (account.contains("gender")) user.gender = JsonValue::integerValue(account["gender"]);
    return user;
}

void SocialPlatform::share(int64_t platform, SocialShareParameters parameters, ShareStateChanged onStateChanged) {
    Log::info("share: {}", parameters.description());
    bool appMissing = false;
    // Asked before the lock below is taken, because both questions lock mutex_ themselves. They
    // are asked and recorded even when a scripted answer then decides.
    if (const char* app = appNeededFor(platform))
        appMissing = std::string(app) == "WeChat" ? !isWXAppInstalled() : !isQQInstalled();
    ShareAnswer answer;
    {
        std::lock_guard lock(mutex_);
        // Copies the parameters, since the entity below still reads them. Shares that get no
        // answer are kept as well.
        shares_.push_back({platform, parameters});
        // A script wins over a missing app: with QQ not installed and a scripted success, the
        // share succeeds. With neither a script nor a missing app, `answer` keeps its default,
        // Succeeded.
        if (auto scripted = shareAnswers_.find(platform); scripted != shareAnswers_.end()) answer = scripted->second;
        else if (appMissing) answer = {ShareAnswer::Failed, kNotInstalledError};
    }
    if (answer.kind == ShareAnswer::NoAnswer) return;
    ContentEntity entity{platform, parameters.text, parameters.title, parameters.url};
    DispatchQueue::main()->async([answer, entity, onStateChanged = std::move(onStateChanged)] {
        if (!onStateChanged) return;
        switch (answer.kind) {
            case ShareAnswer::Succeeded:
                onStateChanged(SocialResponseStateSuccess, Json::object(), entity, nullptr);
                break;
            case ShareAnswer::Failed:
                // Failure is the one outcome with an error and without the entity; the answer's
                // text becomes the error's localized description.
                onStateChanged(SocialResponseStateFail, Json::object(), std::nullopt,
                               NSError::create(kShareErrorDomain, kShareErrorCode,
                                               {{NSLocalizedDescriptionKey, Value(answer.error)}}));
                break;
            case ShareAnswer::Cancelled:
                onStateChanged(SocialResponseStateCancel, Json::object(), entity, nullptr);
                break;
            case ShareAnswer::NoAnswer:
                break;
        }
    });
}

void SocialPlatform::setShareAnswer(int64_t platform, ShareAnswer answer) {
    std::lock_guard lock(mutex_);
    shareAnswers_[platform] = std::move(answer);
}

void SocialPlatform::clearShareAnswers() {
    std::lock_guard lock(mutex_);
    // From here on the installed apps decide again whether a share succeeds.
    shareAnswers_.clear();
}

std::vector<SocialPlatform::RecordedShare> SocialPlatform::shares() const {
    std::lock_guard lock(mutex_);
    // Returns a copy made under the lock, so the caller can walk it while further shares are
    // recorded.
    return shares_;
}
