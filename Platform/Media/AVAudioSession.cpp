/*
 * Keeps the category, active flag, route and volume as plain state. A changed volume is told to
 * key observers within the setter, while a changed route is stored first and announced later by a
 * notification from the main queue. The microphone permission is not stored here: each query goes
 * to CaptureAuthorization, and answers to requests are delivered on permissionQueue_.
 */
#include "AVAudioSession.h"

#include <algorithm>
#include <cmath>

#include "AVMediaFormat.h"
#include "CaptureAuthorization.h"
#include "DispatchQueue.h"
#include "NSNotificationCenter.h"
#include "SingletonRegistry.h"

namespace {

// Turns a route into plain values for the notification's user info: a map with "inputs" and
// "outputs", each a list of maps holding portType and portName.
Value routeValue(const AVAudioSessionRouteDescription& route) {
    auto ports = [](const std::vector<AVAudioSessionPortDescription>& list) {
        Value::List values;
        for (const auto& port : list) {
            values.emplace_back(ValueMap{{"portType", Value(port.portType)}, {"portName", Value(port.portName)}});
        }
        return Value(std::move(values));
    };
    return Value(ValueMap{{"inputs", ports(route.inputs)}, {"outputs", ports(route.outputs)}});
}

}  // namespace

std::shared_ptr<AVAudioSession> AVAudioSession::sharedInstance() {
    return SingletonRegistry::shared<AVAudioSession>();
}

std::shared_ptr<AVAudioSession> AVAudioSession::create() {
    return createObject<AVAudioSession>();
}

AVAudioSessionRouteDescription AVAudioSession::speakerRoute() {
    return {{{"MicrophoneBuiltIn", "iPhone Microphone"}}, {{AVAudioSessionPortBuiltInSpeaker, "Speaker"}}};
}

AVAudioSessionRouteDescription AVAudioSession::headphonesRoute() {
    return {{{"MicrophoneBuiltIn", "iPhone Microphone"}}, {{AVAudioSessionPortHeadphones, "Headphones"}}};
}

bool AVAudioSession::setCategory(const std::string& category, std::shared_ptr<NSError>* error) {
    if (category.empty()) {
        if (error) *error = NSError::create("NSOSStatusErrorDomain", -50, {{NSLocalizedDescriptionKey, Value("No category.")}});
        return false;
    }
    category_ = category;
    return true;
}

// Succeeds for either value and leaves the error argument untouched.
bool AVAudioSession::setActive(bool active, std::shared_ptr<NSError>*) {
    active_ = active;
    return true;
}

void AVAudioSession::setOutputVolume(float volume) {
    float old = outputVolume_;
    // The finite check comes first because clamp would let a NaN through; such a volume keeps the
    // old one, while 1.7 becomes 1.0.
    outputVolume_ = std::clamp(std::isfinite(volume) ? volume : old, 0.0f, 1.0f);
    // Compared after clamping, so asking for 1.7 when the volume is already 1.0 announces nothing.
    if (old != outputVolume_ && isObserved("outputVolume")) {
        didChangeValueForKey("outputVolume", Value(double(old)), Value(double(outputVolume_)));
    }
}

AVAudioSessionRecordPermission AVAudioSession::recordPermission() const {
    switch (CaptureAuthorization::statusForMediaType(AVMediaTypeAudio)) {
    case AVAuthorizationStatusAuthorized:
        return AVAudioSessionRecordPermissionGranted;
    case AVAuthorizationStatusNotDetermined:
        return AVAudioSessionRecordPermissionUndetermined;
    // Any status other than authorized or not determined counts as denied.
    default:
        return AVAudioSessionRecordPermissionDenied;
    }
}

void AVAudioSession::requestRecordPermission(std::function<void(bool granted)> response) {
    if (!response) return;
    // The decision is made before this returns; only its delivery is put off. The queue is serial,
    // so answers arrive in the order of the requests.
    bool granted = CaptureAuthorization::requestAccessForMediaType(AVMediaTypeAudio);
    permissionQueue_->async([response = std::move(response), granted] { response(granted); });
}

void AVAudioSession::setHeadphonesPluggedIn(bool plugged) {
    auto wanted = plugged ? headphonesRoute() : speakerRoute();
    // The whole route is compared, so after changeRoute has set some other output, unplugging
    // still moves to the speaker and announces it.
    if (route_ == wanted) return;
    changeRoute(wanted, plugged ? AVAudioSessionRouteChangeReasonNewDeviceAvailable
                                : AVAudioSessionRouteChangeReasonOldDeviceUnavailable);
}

void AVAudioSession::changeRoute(AVAudioSessionRouteDescription route, AVAudioSessionRouteChangeReason reason) {
    // Captured before route_ is replaced, as the notification has to carry the old route.
    Value previous = routeValue(route_);
    route_ = std::move(route);
    // The block holds the session alive until it has posted. If two changes are made before the
    // main queue runs, both notifications find the last route in currentRoute(), but each carries
    // its own previous one.
    auto self = std::static_pointer_cast<AVAudioSession>(shared_from_this());
    DispatchQueue::main()->async([self, previous, reason] {
        NSNotificationCenter::defaultCenter()->postNotificationName(
            AVAudioSessionRouteChangeNotification, self,
            ValueMap{{AVAudioSessionRouteChangeReasonKey, Value(static_cast<std::int64_t>(reason))},
                     {AVAudioSessionRouteChangePreviousRouteKey, previous}});
    });
}

// The volume is given as a double, the same form the change announcement uses.
Value AVAudioSession::valueForKey(const std::string& key) const {
    if (key == "outputVolume") return Value(double(outputVolume_));
    if (key == "category") return Value(category_);
    return NSObject::valueForKey(key);
}
