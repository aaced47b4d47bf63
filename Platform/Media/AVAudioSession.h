#pragma once
// The app's sound session: its category, the current route's outputs, the
// route-change notification and the system output volume. On this desktop
// nothing is plugged or pulled by hand, so the route and the volume are
// set from outside (the shell, tests) through the stand-in setters below,
// which act as the device would: the change is announced on the main queue.
// Main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DispatchQueue.h"
#include "NSError.h"
#include "NSObject.h"

inline constexpr const char* AVAudioSessionCategoryAmbient = "AVAudioSessionCategoryAmbient";
inline constexpr const char* AVAudioSessionCategorySoloAmbient = "AVAudioSessionCategorySoloAmbient";
inline constexpr const char* AVAudioSessionCategoryPlayback = "AVAudioSessionCategoryPlayback";
inline constexpr const char* AVAudioSessionCategoryRecord = "AVAudioSessionCategoryRecord";
inline constexpr const char* AVAudioSessionCategoryPlayAndRecord = "AVAudioSessionCategoryPlayAndRecord";

inline constexpr const char* AVAudioSessionPortHeadphones = "Headphones";
inline constexpr const char* AVAudioSessionPortBuiltInSpeaker = "Speaker";
inline constexpr const char* AVAudioSessionPortBuiltInReceiver = "Receiver";
inline constexpr const char* AVAudioSessionPortBluetoothA2DP = "BluetoothA2DPOutput";

// Posted with the session as the object; the user info holds the reason
// (a number) and the route before the change.
inline constexpr const char* AVAudioSessionRouteChangeNotification = "AVAudioSessionRouteChangeNotification";
inline constexpr const char* AVAudioSessionRouteChangeReasonKey = "AVAudioSessionRouteChangeReasonKey";
inline constexpr const char* AVAudioSessionRouteChangePreviousRouteKey = "AVAudioSessionRouteChangePreviousRouteKey";

enum AVAudioSessionRouteChangeReason : int64_t {
    AVAudioSessionRouteChangeReasonUnknown = 0,
    AVAudioSessionRouteChangeReasonNewDeviceAvailable = 1,
    AVAudioSessionRouteChangeReasonOldDeviceUnavailable = 2,
    AVAudioSessionRouteChangeReasonCategoryChange = 3,
    AVAudioSessionRouteChangeReasonOverride = 4,
    AVAudioSessionRouteChangeReasonWakeFromSleep = 6,
    AVAudioSessionRouteChangeReasonNoSuitableRouteForCategory = 7,
    AVAudioSessionRouteChangeReasonRouteConfigurationChange = 8,
};

struct AVAudioSessionPortDescription {
    std::string portType;
    std::string portName;
    bool operator==(const AVAudioSessionPortDescription&) const = default;
};

struct AVAudioSessionRouteDescription {
    std::vector<AVAudioSessionPortDescription> inputs;
    std::vector<AVAudioSessionPortDescription> outputs;
    bool operator==(const AVAudioSessionRouteDescription&) const = default;
};

enum AVAudioSessionRecordPermission : uint64_t {
    AVAudioSessionRecordPermissionUndetermined = 0x756e6474,  // 'undt'
    AVAudioSessionRecordPermissionDenied = 0x64656e79,  // 'deny'
    AVAudioSessionRecordPermissionGranted = 0x67726e74,  // 'grnt'
};

class AVAudioSession : public NSObject {
public:
    static std::shared_ptr<AVAudioSession> sharedInstance();
    static std::shared_ptr<AVAudioSession> create();

    const std::string& category() const { return category_; }
    // False with an error for an empty category.
    bool setCategory(const std::string& category, std::shared_ptr<NSError>* error = nullptr);
    bool isActive() const { return active_; }
    bool setActive(bool active, std::shared_ptr<NSError>* error = nullptr);

    // Whether the app may record from the microphone (CaptureAuthorization.h).
    AVAudioSessionRecordPermission recordPermission() const;
    // Asks for the microphone. `response` runs on a queue of the session's
    // own (never on the caller's stack), as the phone answers.
    void requestRecordPermission(std::function<void(bool granted)> response);

    // The built-in speaker until headphones are plugged in.
    const AVAudioSessionRouteDescription& currentRoute() const { return route_; }
    // The system's output volume, 0...1. Observable as "outputVolume".
    float outputVolume() const { return outputVolume_; }

    // Stand-in for the device.
    void setOutputVolume(float volume);
    // Headphones plugged in (reason "new device available") or pulled out
    // ("old device unavailable"); nothing when that is already so.
    void setHeadphonesPluggedIn(bool plugged);
    // Any other route change.
    void changeRoute(AVAudioSessionRouteDescription route, AVAudioSessionRouteChangeReason reason);

    Value valueForKey(const std::string& key) const override;

    static AVAudioSessionRouteDescription speakerRoute();
    static AVAudioSessionRouteDescription headphonesRoute();

private:
    std::string category_ = AVAudioSessionCategorySoloAmbient;
    bool active_ = false;
    AVAudioSessionRouteDescription route_ = speakerRoute();
    float outputVolume_ = 0.5f;
    std::shared_ptr<DispatchQueue> permissionQueue_ = DispatchQueue::createSerial("record permission");
};
