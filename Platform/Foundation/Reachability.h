#pragma once
// Whether the network can be reached, and how. One process-wide monitor
// serves the whole app: the HTTP client's reachability flag, the network
// kind in request signatures, and the screens that react to a change.
//
// In the app, startNotifier() checks at once and then every 30 s (monotonic
// time): the device's interfaces give the local connection (Wi-Fi or
// cellular), and an HTTPS HEAD request to the ping host tells whether the
// network beyond answers. Tests set the status directly instead.
//
// Every change of the current status posts kReachabilityChangedNotification
// on the default centre with the monitor as object; previousStatus() then
// holds the status before the change.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "NSObject.h"

class NSTimer;

enum ReachabilityStatus : int64_t {
    ReachabilityStatusNotDetermined = -1,  // no check has finished yet
    ReachabilityStatusNotReachable = 0,
    ReachabilityStatusViaWWAN = 1,  // cellular data
    ReachabilityStatusViaWiFi = 2,
};

// The generation of the cellular radio.
enum ReachabilityCellularGeneration : int64_t {
    ReachabilityCellularUnknown = -1,
    ReachabilityCellular4G = 0,
    ReachabilityCellular3G = 1,
    ReachabilityCellular2G = 3,
};

inline constexpr const char* kReachabilityChangedNotification = "ReachabilityChangedNotification";

class Reachability : public NSObject {
public:
    static constexpr double kDefaultCheckInterval = 30;
    static constexpr double kPingTimeout = 5;

    static std::shared_ptr<Reachability> sharedReachability();
    ~Reachability() override;

    // Any thread.
    ReachabilityStatus currentStatus() const;
    ReachabilityStatus previousStatus() const;
    // From the device's interfaces alone (never NotDetermined once checked).
    ReachabilityStatus localConnectionStatus() const;
    ReachabilityCellularGeneration cellularGeneration() const;
    // Wi-Fi or cellular; a status not yet determined counts as unreachable.
    bool isReachable() const;
    bool isReachableViaWiFi() const { return currentStatus() == ReachabilityStatusViaWiFi; }

    // Sets the current status (a check's result, or a test); a change posts
    // the notification on the calling thread.
    void setStatus(ReachabilityStatus status);
    void setLocalConnectionStatus(ReachabilityStatus status);
    void setCellularGeneration(ReachabilityCellularGeneration generation);

    // Checks now and then every `interval` seconds, on the main run loop;
    // the probe runs on the global queue and the result is applied on the
    // main queue. `host` is a host name (asked over HTTPS) or a URL; plain
    // HTTP reaches only loopback hosts, as for every request.
    void startNotifier(const std::string& host, double interval = kDefaultCheckInterval);
    void stopNotifier();
    bool isNotifierRunning() const;
    // One check now (the notifier's step).
    void checkNow();

    // How the local connection is learned; tests replace the interface scan.
    void setLocalConnectionProbe(std::function<ReachabilityStatus()> probe);
    // The kind of connection a network interface gives, by its name
    // ("wlan0", "eth0": Wi-Fi; "wwan0", "rmnet0", "pdp_ip0", "ppp0": cellular).
    static ReachabilityStatus kindOfInterface(const std::string& name);
    // The device's up, non-loopback interfaces with an address: cellular
    // only when every such interface is cellular.
    static ReachabilityStatus scanInterfaces();

private:
    void applyCheck(ReachabilityStatus local, bool answered);

    mutable std::mutex mutex_;
    ReachabilityStatus status_ = ReachabilityStatusNotDetermined;
    ReachabilityStatus previous_ = ReachabilityStatusNotDetermined;
    ReachabilityStatus local_ = ReachabilityStatusNotDetermined;
    ReachabilityCellularGeneration generation_ = ReachabilityCellularUnknown;
    std::function<ReachabilityStatus()> localProbe_;
    std::string pingURL_;
    bool checking_ = false;
    std::shared_ptr<NSTimer> timer_;
};
