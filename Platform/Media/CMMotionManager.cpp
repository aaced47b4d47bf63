/*
 * Samples the process-wide gravity through a chain of one-shot timers on the main run loop.
 * Starting takes a sample at once, each sample schedules the next, and stopping or destroying the
 * manager cancels the pending timer.
 */
#include "CMMotionManager.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "Clock.h"
#include "SingletonRegistry.h"

namespace {

// The one gravity of the desktop "device"; tests start from upright.
class DeviceGravity {
public:
    static std::shared_ptr<DeviceGravity> create() { return std::make_shared<DeviceGravity>(); }
    CMAcceleration value() const {
        // Reader and writer share the lock, so a caller can't see x from one vector and y from
        // another.
        std::lock_guard lock(mutex_);
        return value_;
    }
    void setValue(CMAcceleration value) {
        std::lock_guard lock(mutex_);
        value_ = value;
    }

private:
    mutable std::mutex mutex_;
    CMAcceleration value_{0, -1, 0};
};

}  // namespace

std::shared_ptr<CMMotionManager> CMMotionManager::create() {
    return createObject<CMMotionManager>();
}

CMMotionManager::~CMMotionManager() {
    NSRunLoop::mainRunLoop().cancel(timer_);
}

void CMMotionManager::setDeviceGravity(CMAcceleration gravity) {
    SingletonRegistry::shared<DeviceGravity>()->setValue(gravity);
}

CMAcceleration CMMotionManager::deviceGravity() {
    return SingletonRegistry::shared<DeviceGravity>()->value();
}

void CMMotionManager::setDeviceMotionUpdateInterval(double seconds) {
    // NaN and infinity leave the interval as it was; 0 becomes 0.01. A timer already pending keeps
    // its time, and the new interval counts from the next scheduling.
    interval_ = std::isfinite(seconds) ? std::max(0.01, seconds) : interval_;
}

void CMMotionManager::startDeviceMotionUpdates() {
    startDeviceMotionUpdatesToQueue(nullptr, nullptr);
}

void CMMotionManager::startDeviceMotionUpdatesToQueue(const std::shared_ptr<DispatchQueue>& queue,
                                                      DeviceMotionHandler handler) {
    queue_ = queue ? queue : DispatchQueue::main();
    handler_ = std::move(handler);
    active_ = true;
    // On a restart the old timer is still pending; without the cancel, two chains of samples would
    // run side by side.
    NSRunLoop::mainRunLoop().cancel(timer_);
    sample();
}

void CMMotionManager::stopDeviceMotionUpdates() {
    active_ = false;
    handler_ = nullptr;
    NSRunLoop::mainRunLoop().cancel(timer_);
    timer_ = nullptr;
}

void CMMotionManager::sample() {
    auto motion = createObject<CMDeviceMotion>();
    motion->gravity = deviceGravity();
    motion->timestamp = Clock::monotonicTime();
    motion_ = motion;
    if (handler_) {
        // The block holds its own copies of the handler and the sample, so one posted before a
        // stop can still call the handler afterwards.
        queue_->async([handler = handler_, motion] { handler(motion, nullptr); });
    }
    scheduleNext();
}

void CMMotionManager::scheduleNext() {
    // A weak reference, so that the pending timer doesn't keep the manager alive.
    std::weak_ptr<CMMotionManager> weakSelf = std::static_pointer_cast<CMMotionManager>(shared_from_this());
    timer_ = NSRunLoop::mainRunLoop().schedule(Clock::monotonicTime() + interval_, RunLoopMode::Common, [weakSelf] {
        if (auto self = weakSelf.lock(); self && self->active_) self->sample();
    });
}
