#include "Clock.h"

#include <atomic>
#include <chrono>
#include <mutex>

namespace {
struct VirtualState {
    std::mutex mutex;
    // Read without the lock on every clock reading: the system clock, as in
    // the app, costs no lock. Changed only under the lock.
    std::atomic<bool> active{false};
    double wall = 0;
    double monotonic = 0;
};

VirtualState& state() {
    static VirtualState s;
    return s;
}

// The virtual monotonic clock starts well away from zero so that code
// treating 0 as "never" cannot mistake a real reading for it.
constexpr double kVirtualMonotonicOrigin = 1000.0;
}  // namespace

double Clock::wallTime() {
    auto& s = state();
    if (s.active.load(std::memory_order_acquire)) {
        std::lock_guard lock(s.mutex);
        if (s.active) return s.wall;
    }
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

double Clock::monotonicTime() {
    auto& s = state();
    if (s.active.load(std::memory_order_acquire)) {
        std::lock_guard lock(s.mutex);
        if (s.active) return s.monotonic;
    }
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

bool Clock::isVirtual() {
    return state().active.load(std::memory_order_acquire);
}

void Clock::useVirtual(double wallStart) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.active = true;
    s.wall = wallStart;
    s.monotonic = kVirtualMonotonicOrigin;
}

void Clock::useSystem() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.active = false;
}

void Clock::advanceVirtual(double seconds) {
    if (seconds <= 0) return;
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.active) return;
    s.wall += seconds;
    s.monotonic += seconds;
}

void Clock::setVirtualWallTime(double wallTime) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (s.active) s.wall = wallTime;
}
