/*
 * Builds three fixed devices once, shares them through the singleton registry, and answers every
 * lookup from that set. The identity of a device is filled in while it is made and then read
 * without a lock, while the torch and the configuration lock are guarded by its mutex. To change
 * the torch, a caller first takes the configuration lock, then sets a supported mode, then
 * unlocks. Access questions go to CaptureAuthorization, and its answer to a request reaches the
 * handler through a serial queue kept beside the devices.
 */
#include "AVCaptureDevice.h"

#include "AVError.h"
#include "AVMediaFormat.h"
#include "DispatchQueue.h"
#include "Log.h"
#include "SingletonRegistry.h"

// The three devices of a run, made together on first use, and the queue
// that answers access requests.
struct CaptureDevices {
    AVCaptureDevicePtr back, front, microphone;
    std::shared_ptr<DispatchQueue> accessQueue = DispatchQueue::createSerial("capture access");
};

std::shared_ptr<CaptureDevices> AVCaptureDevice::sharedDevices() {
    return SingletonRegistry::shared<CaptureDevices>([] {
        auto made = std::make_shared<CaptureDevices>();
        made->back = makeDevice(AVMediaTypeVideo, AVCaptureDevicePositionBack);
        made->front = makeDevice(AVMediaTypeVideo, AVCaptureDevicePositionFront);
        made->microphone = makeDevice(AVMediaTypeAudio, AVCaptureDevicePositionUnspecified);
        return made;
    });
}

// Writes the fields without locking, since nobody else holds the device yet. Whatever is neither
// audio nor at the front becomes the back camera.
AVCaptureDevicePtr AVCaptureDevice::makeDevice(const std::string& mediaType, AVCaptureDevicePosition position) {
    auto device = create();
    device->mediaType_ = mediaType;
    device->position_ = position;
    if (mediaType == AVMediaTypeAudio) {
        device->uniqueID_ = "microphone";
        device->localizedName_ = "Microphone";
    } else if (position == AVCaptureDevicePositionFront) {
        device->uniqueID_ = "camera.front";
        device->localizedName_ = "Front Camera";
    } else {
        device->uniqueID_ = "camera.back";
        device->localizedName_ = "Back Camera";
        device->hasTorch_ = true;
    }
    return device;
}

// Other kinds are turned away before the devices are made. The order matters:
// defaultDeviceWithMediaType takes the first entry and cameraAtPosition picks by index, so the
// back camera must stay ahead of the front one.
std::vector<AVCaptureDevicePtr> AVCaptureDevice::devicesWithMediaType(const std::string& mediaType) {
    if (mediaType != AVMediaTypeVideo && mediaType != AVMediaTypeAudio) return {};
    auto devices = sharedDevices();
    if (mediaType == AVMediaTypeAudio) return {devices->microphone};
    return {devices->back, devices->front};
}

AVCaptureDevicePtr AVCaptureDevice::defaultDeviceWithMediaType(const std::string& mediaType) {
    auto devices = devicesWithMediaType(mediaType);
    return devices.empty() ? nullptr : devices.front();
}

AVCaptureDevicePtr AVCaptureDevice::cameraAtPosition(AVCaptureDevicePosition position) {
    auto cameras = devicesWithMediaType(AVMediaTypeVideo);
    // An unspecified position gives the back camera.
    return position == AVCaptureDevicePositionFront ? cameras[1] : cameras[0];
}

AVAuthorizationStatus AVCaptureDevice::authorizationStatusForMediaType(const std::string& mediaType) {
    return CaptureAuthorization::statusForMediaType(mediaType);
}

void AVCaptureDevice::requestAccessForMediaType(const std::string& mediaType,
                                                std::function<void(bool granted)> handler) {
    // Without a handler nothing is requested at all.
    if (!handler) return;
    // The answer is obtained on the caller's thread; just the handler call is queued, so handlers
    // run one after another in the order they were queued.
    bool granted = CaptureAuthorization::requestAccessForMediaType(mediaType);
    sharedDevices()->accessQueue->async(
        [handler = std::move(handler), granted] { handler(granted); });
}

bool AVCaptureDevice::hasTorch() const {
    std::lock_guard lock(mutex_);
    return hasTorch_;
}

bool AVCaptureDevice::isTorchModeSupported(AVCaptureTorchMode mode) const {
    std::lock_guard lock(mutex_);
    // A camera without a torch supports no mode, not even off. With one, a value outside the three
    // modes, such as 3 cast to the enum, is refused.
    return hasTorch_ && (mode == AVCaptureTorchModeOff || mode == AVCaptureTorchModeOn || mode == AVCaptureTorchModeAuto);
}

AVCaptureTorchMode AVCaptureDevice::torchMode() const {
    std::lock_guard lock(mutex_);
    return torchMode_;
}

void AVCaptureDevice::setTorchMode(AVCaptureTorchMode mode) {
    // Must come before the lock below: isTorchModeSupported takes mutex_ itself, and locking it
    // twice on one thread would deadlock.
    if (!isTorchModeSupported(mode)) {
        Log::error("{}: torch mode {} is not supported", localizedName_, static_cast<int64_t>(mode));
        return;
    }
    std::lock_guard lock(mutex_);
    if (!locked_) {
        Log::error("{}: the torch was set without locking the device for configuration", localizedName_);
        return;
    }
    torchMode_ = mode;
}

bool AVCaptureDevice::lockForConfiguration(std::shared_ptr<NSError>* error) {
    std::lock_guard lock(mutex_);
    if (refusesLock_) {
        if (error) {
            *error = NSError::create(AVFoundationErrorDomain, AVErrorUnknown,
                                     {{NSLocalizedDescriptionKey, Value("The device is in use by another application.")}});
        }
        return false;
    }
    // A flag, not a count or an owner: locking again succeeds, and a single unlock from any thread
    // clears it. The torch mode outlasts the unlock.
    locked_ = true;
    return true;
}

void AVCaptureDevice::unlockForConfiguration() {
    std::lock_guard lock(mutex_);
    locked_ = false;
}

bool AVCaptureDevice::isLockedForConfiguration() const {
    std::lock_guard lock(mutex_);
    return locked_;
}

void AVCaptureDevice::setHasTorch(bool hasTorch) {
    std::lock_guard lock(mutex_);
    hasTorch_ = hasTorch;
    // Keeps the rule that a device without a torch reports it as off. This needs no configuration
    // lock, unlike setTorchMode.
    if (!hasTorch) torchMode_ = AVCaptureTorchModeOff;
}

void AVCaptureDevice::setRefusesConfigurationLock(bool refuses) {
    std::lock_guard lock(mutex_);
    // Affects later attempts to lock; a lock already held stays until it is released.
    refusesLock_ = refuses;
}
