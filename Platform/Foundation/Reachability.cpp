/*
 * Keeps the current, previous and local connection status behind one mutex and renews them with a
 * repeating timer. A check scans the interfaces and, if one is usable, asks the ping host on the
 * global queue; the result is then applied on the main queue. The checking flag keeps checks from
 * overlapping, and a check does nothing until startNotifier has set the ping URL. Probes, timers
 * and notifications are called with the mutex released, as they may lead back into this object.
 */
#include "Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>

#include "DispatchQueue.h"
#include "NSNotificationCenter.h"
#include "NSTimer.h"
#include "SingletonRegistry.h"
#include "URLSession.h"

std::shared_ptr<Reachability> Reachability::sharedReachability() {
    return SingletonRegistry::shared<Reachability>([] { return createObject<Reachability>(); });
}

Reachability::~Reachability() {
    if (timer_) timer_->invalidate();
}

ReachabilityStatus Reachability::currentStatus() const {
    std::lock_guard lock(mutex_);
    return status_;
}

ReachabilityStatus Reachability::previousStatus() const {
    std::lock_guard lock(mutex_);
    return previous_;
}

ReachabilityStatus Reachability::localConnectionStatus() const {
    std::lock_guard lock(mutex_);
    return local_;
}

ReachabilityCellularGeneration Reachability::cellularGeneration() const {
    std::lock_guard lock(mutex_);
    return generation_;
}

bool Reachability::isReachable() const {
    // Read once, so both comparisons judge the same status even if another thread changes it.
    auto status = currentStatus();
    return status == ReachabilityStatusViaWWAN || status == ReachabilityStatusViaWiFi;
}

// An unchanged status returns early, so the previous status is always a different one: Wi-Fi,
// Wi-Fi, cellular posts once for the last step, with Wi-Fi as previous. The lock ends before
// posting because an observer that reads a status would otherwise deadlock on the mutex.
void Reachability::setStatus(ReachabilityStatus status) {
    {
        std::lock_guard lock(mutex_);
        if (status == status_) return;
        previous_ = status_;
        status_ = status;
    }
    NSNotificationCenter::defaultCenter()->postNotificationName(kReachabilityChangedNotification, shared_from_this());
}

void Reachability::setLocalConnectionStatus(ReachabilityStatus status) {
    std::lock_guard lock(mutex_);
    local_ = status;
}

void Reachability::setCellularGeneration(ReachabilityCellularGeneration generation) {
    std::lock_guard lock(mutex_);
    generation_ = generation;
}

void Reachability::setLocalConnectionProbe(std::function<ReachabilityStatus()> probe) {
    std::lock_guard lock(mutex_);
    localProbe_ = std::move(probe);
}

void Reachability::startNotifier(const std::string& host, double interval) {
    // Without this a second start would leave the old timer running beside the new one.
    stopNotifier();
    {
        std::lock_guard lock(mutex_);
        // Searching backwards from position 0 tests the beginning only. A bare host name gets the
        // HTTPS scheme and a final slash.
        bool isURL = host.rfind("https://", 0) == 0 || host.rfind("http://", 0) == 0;
        pingURL_ = isURL ? host : "https://" + host + "/";
    }
    // The monitor owns the timer, so a strong reference in the timer's block would keep both alive
    // forever.
    std::weak_ptr<Reachability> weak = std::static_pointer_cast<Reachability>(shared_from_this());
    auto timer = NSTimer::timerWithTimeInterval(
        interval,
        [weak](const std::shared_ptr<NSTimer>&) {
            if (auto self = weak.lock()) self->checkNow();
        },
        true);
    timer->addToRunLoop(RunLoopMode::Common);  // checks go on while a list scrolls
    {
        std::lock_guard lock(mutex_);
        timer_ = timer;
    }
    // Returns at once if an earlier check is still running; that one finishes with the URL it
    // copied.
    checkNow();
}

// The ping URL stays, so checkNow still works afterwards, and a check already under way still
// applies its result.
void Reachability::stopNotifier() {
    std::shared_ptr<NSTimer> timer;
    {
        std::lock_guard lock(mutex_);
        timer.swap(timer_);
    }
    if (timer) timer->invalidate();
}

bool Reachability::isNotifierRunning() const {
    std::lock_guard lock(mutex_);
    return timer_ != nullptr;
}

void Reachability::checkNow() {
    std::function<ReachabilityStatus()> probe;
    std::string pingURL;
    {
        std::lock_guard lock(mutex_);
        if (checking_ || pingURL_.empty()) return;
        checking_ = true;
        probe = localProbe_ ? localProbe_ : &Reachability::scanInterfaces;
        pingURL = pingURL_;
    }
    // Keeps the monitor alive until the result is applied, which is also what clears the checking
    // flag.
    auto self = std::static_pointer_cast<Reachability>(shared_from_this());
    // Both values carry the result from the global to the main queue; their defaults make every
    // early return below count as unreachable.
    auto local = std::make_shared<ReachabilityStatus>(ReachabilityStatusNotReachable);
    auto answered = std::make_shared<bool>(false);
    dispatchToGlobalThenMain(
        [probe, pingURL, local, answered] {
            *local = probe();
            if (*local == ReachabilityStatusNotReachable) return;  // no interface: no need to ask
            auto url = NSURL::URLWithString(pingURL);
            if (!url) return;
            // A cached reply would say nothing about the network now, so the local cache is
            // ignored.
            URLRequest request(*url, URLRequestCachePolicy::ReloadIgnoringLocalCacheData, kPingTimeout);
            // Any response counts as an answer, even one with an error status.
            request.httpMethod = "HEAD";
            *answered = URLSession::shared()->sendSynchronousRequest(request).response.has_value();
        },
        [self, local, answered] { self->applyCheck(*local, *answered); });
}

void Reachability::applyCheck(ReachabilityStatus local, bool answered) {
    {
        std::lock_guard lock(mutex_);
        // Cleared before the status is posted, so an observer may start a new check.
        checking_ = false;
        local_ = local;
    }
    // With Wi-Fi up but no answer, the local status is Wi-Fi while the current one is not
    // reachable.
    setStatus(answered ? local : ReachabilityStatusNotReachable);
}

// Cellular names match by prefix, so "rmnet_data0" counts too; the loopback name must match
// exactly, and any unknown name counts as Wi-Fi.
ReachabilityStatus Reachability::kindOfInterface(const std::string& name) {
    for (const char* cellular : {"ww", "rmnet", "pdp_ip", "ppp", "ccmni"})
        if (name.rfind(cellular, 0) == 0) return ReachabilityStatusViaWWAN;
    if (name == "lo") return ReachabilityStatusNotReachable;
    return ReachabilityStatusViaWiFi;
}

ReachabilityStatus Reachability::scanInterfaces() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return ReachabilityStatusNotReachable;
    bool wifi = false;
    bool cellular = false;
    for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        // The list has an entry per address and may hold entries with none, whose null pointer
        // must not be read below.
        if (!entry->ifa_addr || !(entry->ifa_flags & IFF_UP) || !(entry->ifa_flags & IFF_RUNNING)) continue;
        if (entry->ifa_flags & IFF_LOOPBACK) continue;
        int family = entry->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        auto kind = kindOfInterface(entry->ifa_name);
        wifi = wifi || kind == ReachabilityStatusViaWiFi;
        cellular = cellular || kind == ReachabilityStatusViaWWAN;
    }
    freeifaddrs(list);
    // Wi-Fi wins when both are up: "wlan0" with "rmnet0" gives Wi-Fi.
    if (wifi) return ReachabilityStatusViaWiFi;
    return cellular ? ReachabilityStatusViaWWAN : ReachabilityStatusNotReachable;
}
