#pragma once
// The capture devices: a back and a front camera and one microphone, with
// the access the app has to them and each camera's torch. On the desktop
// nothing is attached: the cameras film what VideoCamera makes, and the
// torch is a state the stand-in setters below shape as a device would
// (the back camera has a torch, the front one none). Any thread.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "CaptureAuthorization.h"
#include "NSError.h"
#include "NSObject.h"

enum AVCaptureDevicePosition : int64_t {
    AVCaptureDevicePositionUnspecified = 0,
    AVCaptureDevicePositionBack = 1,
    AVCaptureDevicePositionFront = 2,
};

enum AVCaptureTorchMode : int64_t {
    AVCaptureTorchModeOff = 0,
    AVCaptureTorchModeOn = 1,
    AVCaptureTorchModeAuto = 2,
};

struct CaptureDevices;

class AVCaptureDevice : public NSObject {
public:
    // The back and front cameras for AVMediaTypeVideo, the microphone for
    // AVMediaTypeAudio; none for other kinds. The same objects for the
    // whole run (fresh in each test).
    static std::vector<std::shared_ptr<AVCaptureDevice>> devicesWithMediaType(const std::string& mediaType);
    // The back camera, or the microphone.
    static std::shared_ptr<AVCaptureDevice> defaultDeviceWithMediaType(const std::string& mediaType);
    static std::shared_ptr<AVCaptureDevice> cameraAtPosition(AVCaptureDevicePosition position);

    static AVAuthorizationStatus authorizationStatusForMediaType(const std::string& mediaType);
    // Asks for access; `handler` runs on a queue of its own, as on the phone.
    static void requestAccessForMediaType(const std::string& mediaType, std::function<void(bool granted)> handler);

    const std::string& mediaType() const { return mediaType_; }
    AVCaptureDevicePosition position() const { return position_; }
    const std::string& uniqueID() const { return uniqueID_; }
    const std::string& localizedName() const { return localizedName_; }

    bool hasTorch() const;
    bool isTorchModeSupported(AVCaptureTorchMode mode) const;
    AVCaptureTorchMode torchMode() const;
    // Only between lockForConfiguration and unlockForConfiguration, and only
    // to a supported mode; otherwise logged and ignored.
    void setTorchMode(AVCaptureTorchMode mode);

    // False with an error when the device refuses (see the setter below).
    bool lockForConfiguration(std::shared_ptr<NSError>* error = nullptr);
    void unlockForConfiguration();
    bool isLockedForConfiguration() const;

    // Stand-in for the hardware: whether this camera has a torch, and
    // whether it refuses to be locked (another app holds it). Removing the
    // torch turns it off.
    void setHasTorch(bool hasTorch);
    void setRefusesConfigurationLock(bool refuses);

    // For the singleton registry.
    static std::shared_ptr<AVCaptureDevice> create() { return createObject<AVCaptureDevice>(); }

private:
    static std::shared_ptr<CaptureDevices> sharedDevices();
    static std::shared_ptr<AVCaptureDevice> makeDevice(const std::string& mediaType, AVCaptureDevicePosition position);

    std::string mediaType_;
    AVCaptureDevicePosition position_ = AVCaptureDevicePositionUnspecified;
    std::string uniqueID_;
    std::string localizedName_;
    mutable std::mutex mutex_;
    bool hasTorch_ = false;
    AVCaptureTorchMode torchMode_ = AVCaptureTorchModeOff;
    bool locked_ = false;
    bool refusesLock_ = false;
};

using AVCaptureDevicePtr = std::shared_ptr<AVCaptureDevice>;
