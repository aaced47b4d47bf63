#pragma once
#include <map>
#include <optional>
// The social platform's app-side library: which partner apps the device
// has, for the features that hand work over to them (the WeChat pay
// channel). There are no partner apps on this machine, so the stand-in
// answers what the host or a test set, and keeps the questions it was asked
// in order. Thread-safe.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class SocialPlatform {
public:
    static std::shared_ptr<SocialPlatform> shared();
    static std::shared_ptr<SocialPlatform> create() { return std::make_shared<SocialPlatform>(); }

    bool isWXAppInstalled();
    void setWXAppInstalled(bool installed);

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

    // The questions asked so far ("isWXAppInstalled"), oldest first.
    std::vector<std::string> queries() const;

private:
    mutable std::mutex mutex_;
    bool wxAppInstalled_ = false;
    std::vector<std::string> queries_;
    std::optional<Registration> registration_;
};
