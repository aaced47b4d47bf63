#pragma once
// Whether the app may use the camera and the microphone. On the desktop
// nobody is asked: the answers come from the settings ("cameraAuthorization",
// "microphoneAuthorization"), which tests set. A kind that is not
// determined yet is granted when the app asks (the person taps "allow"),
// and stays granted for the rest of the run.
#include <cstdint>
#include <string>

enum AVAuthorizationStatus : int64_t {
    AVAuthorizationStatusNotDetermined = 0,
    AVAuthorizationStatusRestricted = 1,
    AVAuthorizationStatusDenied = 2,
    AVAuthorizationStatusAuthorized = 3,
};

namespace CaptureAuthorization {

// For AVMediaTypeVideo (the camera) or AVMediaTypeAudio (the microphone);
// other kinds are authorised.
AVAuthorizationStatus statusForMediaType(const std::string& mediaType);
// What asking answers now (see above).
bool requestAccessForMediaType(const std::string& mediaType);

}  // namespace CaptureAuthorization
