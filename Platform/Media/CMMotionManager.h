#pragma once
// Device motion: the gravity vector sampled at an interval while updates
// run, read when asked (deviceMotion) or handed to a block. There is no
// sensor on this desktop: every manager samples one process-wide gravity
// that the shell (arrow keys) or a test sets. Main thread.
#include <functional>
#include <memory>

#include "DispatchQueue.h"
#include "NSError.h"
#include "NSObject.h"
#include "NSRunLoop.h"

// In units of g, in the device's axes: x to the right edge, y to the top
// edge, z out of the screen. Held upright, gravity is (0, -1, 0).
struct CMAcceleration {
    double x = 0;
    double y = 0;
    double z = 0;
    bool operator==(const CMAcceleration&) const = default;
};

class CMDeviceMotion : public NSObject {
public:
    CMAcceleration gravity;
    CMAcceleration userAcceleration;
    double timestamp = 0;  // monotonic seconds of the sample
};

class CMMotionManager : public NSObject {
public:
    using DeviceMotionHandler =
        std::function<void(const std::shared_ptr<CMDeviceMotion>& motion, const std::shared_ptr<NSError>& error)>;

    static std::shared_ptr<CMMotionManager> create();
    ~CMMotionManager() override;

    // Seconds between samples (at least 0.01).
    double deviceMotionUpdateInterval() const { return interval_; }
    void setDeviceMotionUpdateInterval(double seconds);
    bool isDeviceMotionAvailable() const { return true; }
    bool isDeviceMotionActive() const { return active_; }
    // The latest sample; null before updates start.
    const std::shared_ptr<CMDeviceMotion>& deviceMotion() const { return motion_; }

    void startDeviceMotionUpdates();
    // Each sample also goes to `handler` on `queue` (null: the main queue).
    void startDeviceMotionUpdatesToQueue(const std::shared_ptr<DispatchQueue>& queue, DeviceMotionHandler handler);
    void stopDeviceMotionUpdates();

    // The stand-in's sensor: the gravity every manager samples.
    static void setDeviceGravity(CMAcceleration gravity);
    static CMAcceleration deviceGravity();

private:
    void sample();
    void scheduleNext();

    double interval_ = 0.01;
    bool active_ = false;
    std::shared_ptr<CMDeviceMotion> motion_;
    std::shared_ptr<DispatchQueue> queue_;
    DeviceMotionHandler handler_;
    RunLoopTimerHandle timer_;
};
