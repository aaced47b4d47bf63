/*
 * Holds usage settings, the signed-in account and a list of events in memory. The three event
 * calls differ only in the Event they build; all of them go through record, which appends it. One
 * mutex guards every field, and the getters return copies, so a caller's result doesn't change
 * when another thread writes. No call order is enforced: events are kept whether or not
 * startWithAppKey came first.
 */
#include "UsageAnalytics.h"

#include "Log.h"
#include "SingletonRegistry.h"

std::shared_ptr<UsageAnalytics> UsageAnalytics::shared() { return SingletonRegistry::shared<UsageAnalytics>(); }

void UsageAnalytics::setCrashReportEnabled(bool enabled) {
    std::lock_guard lock(mutex_);
    crashReportEnabled_ = enabled;
}

void UsageAnalytics::setReportPolicy(int64_t policy) {
    std::lock_guard lock(mutex_);
    reportPolicy_ = policy;
}

void UsageAnalytics::setAppVersion(const std::string& version) {
    std::lock_guard lock(mutex_);
    appVersion_ = version;
}

bool UsageAnalytics::crashReportEnabled() const {
    std::lock_guard lock(mutex_);
    return crashReportEnabled_;
}

int64_t UsageAnalytics::reportPolicy() const {
    std::lock_guard lock(mutex_);
    return reportPolicy_;
}

std::string UsageAnalytics::appVersion() const {
    std::lock_guard lock(mutex_);
    return appVersion_;
}

void UsageAnalytics::startWithAppKey(const std::string& appKey, const std::string& channel) {
    std::lock_guard lock(mutex_);
    // The key is the service's to check; an empty one is worth a line.
    if (appKey.empty()) Log::warning("usage analytics started without an app key");
    // A repeated start replaces the channel and leaves recorded events alone; the key is only
    // tested for emptiness, not stored.
    started_ = true;
    channel_ = channel;
}

void UsageAnalytics::profileSignIn(const std::string& userId, const std::string& provider) {
    std::lock_guard lock(mutex_);
    user_ = userId;
    provider_ = provider;
}

void UsageAnalytics::profileSignOff() {
    std::lock_guard lock(mutex_);
    // Reset rather than set to "", so signedInUser can tell nobody from an account with an empty
    // id.
    user_.reset();
    provider_.clear();
}

void UsageAnalytics::event(const std::string& eventId, const std::string& label) {
    // Event is filled by position (kind, id, label, attributes, counter), so reordering its fields
    // affects this call and the two below.
    record({Event::Labelled, eventId, label, {}, 0});
}

void UsageAnalytics::eventAttributes(const std::string& eventId, const Attributes& attributes) {
    record({Event::Attributed, eventId, "", attributes, 0});
}

void UsageAnalytics::eventCounter(const std::string& eventId, const Attributes& attributes, int64_t counter) {
    record({Event::Counter, eventId, "", attributes, counter});
}

bool UsageAnalytics::started() const {
    std::lock_guard lock(mutex_);
    return started_;
}

std::string UsageAnalytics::channel() const {
    std::lock_guard lock(mutex_);
    return channel_;
}

std::optional<std::string> UsageAnalytics::signedInUser() const {
    std::lock_guard lock(mutex_);
    return user_;
}

std::string UsageAnalytics::signInProvider() const {
    std::lock_guard lock(mutex_);
    return provider_;
}

std::vector<UsageAnalytics::Event> UsageAnalytics::events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

void UsageAnalytics::record(Event event) {
    // Logged before locking, so logging doesn't hold up other callers; log lines from two threads
    // may therefore be ordered differently from their events.
    Log::debug("usage analytics event {}", event.eventId);
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(event));
}
