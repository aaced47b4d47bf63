#pragma once
// The social platform's app-side library: which partner apps the device
// has, the app's registration with the partners, and signing a user in
// through a partner (QQ, WeChat, Sina Weibo), and sharing to the partners.
//
// There are no partner apps on this machine, so the stand-in answers what
// the host or a test set: a test scripts each platform's sign-in answer;
// without a script, the development account named by the settings
// ("socialDevelopmentAccount": {"uid", "nickname", "icon", "gender"}) is
// authorised on every platform, so the app's sign-in runs end to end
// against the local server; with neither, the partner app is "not
// installed" and the sign-in fails. It keeps the questions it was asked in
// order. Which partner apps are installed comes from the setting
// "socialInstalledApps" unless a test sets it.
//
// A share answers what a test scripted for its platform; without a script,
// success (failure when the platform's app is needed and not installed).
// Every share is kept (platform and parameters) and logged without the
// link's checksum. Thread-safe; sign-in and share steps run on the main
// queue.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Json.h"
#include "NSError.h"
#include "SocialShareParameters.h"
#include "SocialUser.h"

class SocialPlatform : public std::enable_shared_from_this<SocialPlatform> {
public:
    static constexpr const char* kNotInstalledError = "not installed";

    static std::shared_ptr<SocialPlatform> shared();
    static std::shared_ptr<SocialPlatform> create() { return std::make_shared<SocialPlatform>(); }

    bool isWXAppInstalled();
    void setWXAppInstalled(bool installed);
    bool isQQInstalled();
    void setQQInstalled(bool installed);

    // The share and sign-in library's registration: the app's key and each
    // platform's credentials. Kept for the host and tests to read; never
    // written to a log.
    enum class AuthMode { Native, Web, Both };
    struct PlatformCredentials {
        std::string appKey;  // the app id for WeChat and QQ
        std::string appSecret;
        std::string redirectUrl;
        AuthMode authMode = AuthMode::Both;
        bool operator==(const PlatformCredentials&) const = default;
    };
    struct Registration {
        std::string shareAppKey;
        std::map<std::string, PlatformCredentials> platforms;  // "SinaWeibo", "WeChat", "QQ"
    };
    void registerApp(Registration registration);
    std::optional<Registration> registration() const;

    // --- Sign-in.

    // The user-sync step confirms the authorised user to the library with
    // this: the user's id, the data kept with it and the user.
    using AssociateHandler = std::function<void(const std::string& uid, const SocialUser& data, const SocialUser& user)>;
    // Called once the partner authorised the user.
    using UserSyncStep = std::function<void(const SocialUser& user, const AssociateHandler& associate)>;
    // Each state of the sign-in (SocialResponseState); the user with
    // success, an error text with failure.
    using ResultStep =
        std::function<void(int64_t state, const std::optional<SocialUser>& user, const std::string& error)>;

    // Reports "began", then either the user-sync step followed by
    // "succeeded", or "failed" or "cancelled"; each step a main-queue block
    // of its own.
    void signIn(int64_t platformType, UserSyncStep userSync, ResultStep result);
    // Forgets every associated user.
    void logout();

    // What a platform's partner answers the next sign-ins.
    struct SignInAnswer {
        enum Kind { Authorised, Failed, Cancelled, NoAnswer };
        Kind kind = Failed;
        SocialUser user;    // Authorised
        std::string error;  // Failed
    };
    void setSignInAnswer(int64_t platformType, SignInAnswer answer);
    void clearSignInAnswers();

    // The users confirmed by user-sync steps, by platform.
    std::map<int64_t, SocialUser> associatedUsers() const;
    // The platforms of the sign-ins asked for, oldest first.
    std::vector<int64_t> signInRequests() const;
    int64_t logoutCount() const;

    // The questions asked so far ("isWXAppInstalled"), oldest first.
    std::vector<std::string> queries() const;

    // --- Sharing.

    // What the library reports it shared.
    struct ContentEntity {
        int64_t platform = 0;
        std::string text;
        std::string title;
        std::string url;
    };
    // A share's end: its state (SocialResponseState: success, failure or
    // cancel), the library's user data, the content shared (none after a
    // failure) and the error of a failure.
    using ShareStateChanged = std::function<void(int64_t state, const Json& userData,
                                                 const std::optional<ContentEntity>& entity,
                                                 const std::shared_ptr<NSError>& error)>;
    // Reports the end once, on the main queue, after the current turn.
    void share(int64_t platform, SocialShareParameters parameters, ShareStateChanged onStateChanged);

    struct ShareAnswer {
        enum Kind { Succeeded, Failed, Cancelled, NoAnswer };
        Kind kind = Succeeded;
        std::string error;  // Failed
    };
    void setShareAnswer(int64_t platform, ShareAnswer answer);
    void clearShareAnswers();

    struct RecordedShare {
        int64_t platform = 0;
        SocialShareParameters parameters;
    };
    // Every share asked for, oldest first.
    std::vector<RecordedShare> shares() const;

private:
    SignInAnswer answerFor(int64_t platformType) const;
    // The development account of the settings, when one is named.
    static std::optional<SocialUser> developmentAccount();
    // Whether the setting lists the app; `name` is "WeChat" or "QQ".
    static bool installedBySettings(const std::string& name);

    mutable std::mutex mutex_;
    std::optional<bool> wxAppInstalled_;
    std::optional<bool> qqInstalled_;
    std::map<int64_t, ShareAnswer> shareAnswers_;
    std::vector<RecordedShare> shares_;
    std::vector<std::string> queries_;
    std::optional<Registration> registration_;
    std::map<int64_t, SignInAnswer> answers_;
    std::map<int64_t, SocialUser> associatedUsers_;
    std::vector<int64_t> signInRequests_;
    int64_t logoutCount_ = 0;
};
