#pragma once
// The values that must not be built in: server addresses, signing keys and
// partner keys. They come from one JSON file, the first that exists of
//   1. the file named by QUAVEL_SETTINGS,
//   2. Library/settings.json in the sandbox,
//   3. the repository's config/development.json (local-server values only).
// The whole file is used; keys never fall through to a later file, so a
// production file missing a secret never picks up a development value.
// Tests put values of their own over the file (QuavelTest::setSetting).
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "Json.h"
#include "NSObject.h"

namespace SettingsKey {
inline constexpr const char* apiBaseProduction = "apiBaseProduction";
inline constexpr const char* apiBaseTest = "apiBaseTest";
inline constexpr const char* webSiteBase = "webSiteBase";
inline constexpr const char* requestSignSalt = "requestSignSalt";
inline constexpr const char* statSignKey = "statSignKey";
inline constexpr const char* systemFontFamily = "systemFontFamily";
inline constexpr const char* interfaceNames = "interfaceNames";
inline constexpr const char* shareAppKey = "shareAppKey";
inline constexpr const char* weiboAppKey = "weiboAppKey";
inline constexpr const char* weiboAppSecret = "weiboAppSecret";
inline constexpr const char* weiboRedirectUrl = "weiboRedirectUrl";
inline constexpr const char* wechatAppId = "wechatAppId";
inline constexpr const char* wechatAppSecret = "wechatAppSecret";
inline constexpr const char* qqAppId = "qqAppId";
inline constexpr const char* qqAppKey = "qqAppKey";
inline constexpr const char* analyticsAppKey = "analyticsAppKey";
inline constexpr const char* pushAppKey = "pushAppKey";
inline constexpr const char* adPartnerAppId = "adPartnerAppId";
inline constexpr const char* adPartnerSlotId = "adPartnerSlotId";
inline constexpr const char* adPartnerEndpoint = "adPartnerEndpoint";
inline constexpr const char* appStoreId = "appStoreId";
// The cloud object storage's address (uploads put their files below it):
// https, or http to this device for the local server.
inline constexpr const char* cloudStorageEndpoint = "cloudStorageEndpoint";
// The host (or URL) the reachability monitor asks whether the network answers.
inline constexpr const char* reachabilityPingHost = "reachabilityPingHost";
// Development only: the partner account the social sign-in stand-in
// authorises ({"uid", "nickname", "icon", "gender"}), the phone and
// password the local server accepts, and the code its stand-in text
// messages carry for registration.
inline constexpr const char* socialDevelopmentAccount = "socialDevelopmentAccount";
inline constexpr const char* developmentPhone = "developmentPhone";
inline constexpr const char* developmentPassword = "developmentPassword";
// Development only, the local server's: a second phone (same password)
// whose account is a we-media account, and the key the server signs
// storage puts with (the app never sees it).
inline constexpr const char* developmentWeMediaPhone = "developmentWeMediaPhone";
inline constexpr const char* developmentStorageKey = "developmentStorageKey";
inline constexpr const char* developmentSmsCode = "developmentSmsCode";
// The photo library: its folder (a relative path is taken from the sandbox
// root; default PhotoLibrary/ there), the access the person gave (0 not
// determined, 1 restricted, 2 denied, 3 authorised, the default), and, in
// development, whether an empty library gets the build's sample clips.
inline constexpr const char* photoLibraryFolder = "photoLibraryFolder";
inline constexpr const char* photoLibraryAuthorization = "photoLibraryAuthorization";
inline constexpr const char* developmentPhotoLibrary = "developmentPhotoLibrary";

// The recording stand-ins: what the camera films (empty: a moving test
// pattern; else the path of a video that loops), what the microphone hears
// ("tone", "silence", or the path of a sound file), and the answers to the
// camera and microphone permission ("authorized" when not set,
// "notDetermined", "restricted" or "denied").
inline constexpr const char* cameraSource = "cameraSource";
inline constexpr const char* microphoneSource = "microphoneSource";
inline constexpr const char* cameraAuthorization = "cameraAuthorization";
inline constexpr const char* microphoneAuthorization = "microphoneAuthorization";
}  // namespace SettingsKey

class Settings : public NSObject {
public:
    static std::shared_ptr<Settings> sharedSettings();
    static std::shared_ptr<Settings> create() { return createObject<Settings>(); }
    bool init() override;

    // The file the values came from; empty when none was found.
    std::string sourcePath() const;
    // Reads the files again (after QUAVEL_SETTINGS or the sandbox changed).
    void reload();

    // Null when missing.
    Json objectForKey(const std::string& key) const;
    // Empty when missing or not a text.
    std::string stringForKey(const std::string& key) const;
    // A key the caller cannot work without: when it is missing or empty,
    // logs that once (never a value) and answers empty, so the caller fails
    // cleanly.
    std::string secret(const std::string& key);

    // Tests: a value that wins over the file; null removes the override.
    void setOverride(const std::string& key, const Json& value);

    static std::string developmentFilePath();

private:
    mutable std::mutex mutex_;
    std::string sourcePath_;
    Json file_ = Json::object();
    std::map<std::string, Json> overrides_;
    std::set<std::string> reportedMissing_;
};
