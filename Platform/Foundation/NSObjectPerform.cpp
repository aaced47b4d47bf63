// Delayed performs of NSObject: default-mode entries on the main run loop.
#include "Clock.h"
#include "NSObject.h"
#include "NSRunLoop.h"

// The object must already be owned by a shared_ptr, otherwise shared_from_this throws. A negative
// delay counts as zero, so -2 is due at the current time.
void NSObject::performSelectorAfterDelay(const std::string& selector, const NSObjectPtr& argument,
                                         double delay, std::function<void()> body) {
    auto self = shared_from_this();  // kept alive until the perform runs or is cancelled
    // The default body also holds the argument, keeping it alive until the perform is dropped.
    if (!body) body = [self, selector, argument] { self->performAction(selector, argument); };
    // The wrapper captures self again, so a body passed by the caller keeps the object alive too.
    NSRunLoop::mainRunLoop().schedulePerform(Clock::monotonicTime() + std::max(0.0, delay), this, selector,
                                             argument.get(), [self, body = std::move(body)] { body(); });
}

void NSObject::cancelPreviousPerformRequestsWithTarget(const NSObject* target) {
    NSRunLoop::mainRunLoop().cancelPerforms(target);
}

void NSObject::cancelPreviousPerformRequestsWithTargetSelector(const NSObject* target,
                                                               const std::string& selector,
                                                               const NSObjectPtr& argument) {
    // The argument is passed as an address, just as it was when the perform was scheduled.
    NSRunLoop::mainRunLoop().cancelPerforms(target, &selector, argument.get());
}
