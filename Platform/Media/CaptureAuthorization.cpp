/*
 * Works out camera and microphone permission from a setting plus a record of what was granted
 * during this run. The status is computed anew on each call, so a changed setting takes effect at
 * once. Asking records a grant, which later status calls then find.
 */
#include "CaptureAuthorization.h"

#include <mutex>
#include <set>

#include "AVMediaFormat.h"
#include "Log.h"
#include "Settings.h"
#include "SingletonRegistry.h"

namespace {

// The kinds granted by asking during this run; a singleton, so each test
// starts with none.
class GrantedKinds {
public:
    static std::shared_ptr<GrantedKinds> create() { return std::make_shared<GrantedKinds>(); }
    static std::shared_ptr<GrantedKinds> shared() { return SingletonRegistry::shared<GrantedKinds>(); }

    bool contains(const std::string& kind) {
        std::lock_guard lock(mutex_);
        return kinds_.count(kind) != 0;
    }
    void add(const std::string& kind) {
        // A std::set can't be searched while another thread inserts, so both methods take the
        // lock.
        std::lock_guard lock(mutex_);
        kinds_.insert(kind);
    }

private:
    std::mutex mutex_;
    std::set<std::string> kinds_;
};

AVAuthorizationStatus statusFromSettings(const char* key) {
    std::string text = Settings::sharedSettings()->stringForKey(key);
    // Empty text counts as authorized, so any other answer has to be spelled out in the setting.
    if (text.empty() || text == "authorized") return AVAuthorizationStatusAuthorized;
    if (text == "notDetermined") return AVAuthorizationStatusNotDetermined;
    if (text == "restricted") return AVAuthorizationStatusRestricted;
    if (text == "denied") return AVAuthorizationStatusDenied;
    // Matching is exact, so "Denied" with a capital lands here: a mistyped value refuses access
    // instead of granting it.
    Log::warning("the setting {} has the unknown value \"{}\"; taken as denied", key, text);
    return AVAuthorizationStatusDenied;
}

const char* settingFor(const std::string& mediaType) {
    if (mediaType == AVMediaTypeVideo) return SettingsKey::cameraAuthorization;
    if (mediaType == AVMediaTypeAudio) return SettingsKey::microphoneAuthorization;
    return nullptr;
}

}  // namespace

namespace CaptureAuthorization {

AVAuthorizationStatus statusForMediaType(const std::string& mediaType) {
    const char* key = settingFor(mediaType);
    // No setting governs this media type, so there is nothing to refuse it.
    if (!key) return AVAuthorizationStatusAuthorized;
    AVAuthorizationStatus status = statusFromSettings(key);
    // A grant only lifts notDetermined. If the setting later says denied or restricted, that wins
    // over the earlier grant.
    if (status == AVAuthorizationStatusNotDetermined && GrantedKinds::shared()->contains(mediaType))
        return AVAuthorizationStatusAuthorized;
    return status;
}

bool requestAccessForMediaType(const std::string& mediaType) {
    switch (statusForMediaType(mediaType)) {
    case AVAuthorizationStatusAuthorized:
        return true;
    case AVAuthorizationStatusNotDetermined:
        GrantedKinds::shared()->add(mediaType);
        return true;
    // Denied and restricted record no grant, so asking leaves the status unchanged.
    default:
        return false;
    }
}

}  // namespace CaptureAuthorization
