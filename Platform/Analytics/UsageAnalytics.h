#pragma once
// The usage-analytics service the app reports to besides its own
// statistics endpoint: set-up with an app key, the signed-in account, and
// events with a label, with attributes, or with attributes and a counter.
// There is no such service on this machine, so the stand-in keeps what it
// is told, in order, for the app's log and for tests to read. Thread-safe.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class UsageAnalytics {
public:
    using Attributes = std::map<std::string, std::string>;

    struct Event {
        enum Kind { Labelled, Attributed, Counter };
        Kind kind = Labelled;
        std::string eventId;
        std::string label;
        Attributes attributes;
        int64_t counter = 0;
        bool operator==(const Event&) const = default;
    };

    static std::shared_ptr<UsageAnalytics> shared();
    static std::shared_ptr<UsageAnalytics> create() { return std::make_shared<UsageAnalytics>(); }

    // Set before starting: the service's own crash reports, how often it
    // sends (the service's policy code) and the app version it reports.
    void setCrashReportEnabled(bool enabled);
    void setReportPolicy(int64_t policy);
    void setAppVersion(const std::string& version);
    void startWithAppKey(const std::string& appKey, const std::string& channel);
    // The account the following events belong to; `provider` names the
    // sign-in platform ("" for the app's own accounts).
    void profileSignIn(const std::string& userId, const std::string& provider = "");
    void profileSignOff();

    void event(const std::string& eventId, const std::string& label = "");
    void eventAttributes(const std::string& eventId, const Attributes& attributes);
    void eventCounter(const std::string& eventId, const Attributes& attributes, int64_t counter);

    bool started() const;
    std::string channel() const;
    bool crashReportEnabled() const;
    int64_t reportPolicy() const;
    std::string appVersion() const;
    // Empty while nobody is signed in.
    std::optional<std::string> signedInUser() const;
    std::string signInProvider() const;
    std::vector<Event> events() const;

private:
    void record(Event event);

    mutable std::mutex mutex_;
    bool started_ = false;
    std::string channel_;
    bool crashReportEnabled_ = true;
    int64_t reportPolicy_ = 0;
    std::string appVersion_;
    std::optional<std::string> user_;
    std::string provider_;
    std::vector<Event> events_;
};
