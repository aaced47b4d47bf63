#pragma once
// Named notifications. The sender is a weak identity; user info maps keys to
// JSON values or object references. Posting is thread-safe and runs the
// observers synchronously on the posting thread, in registration order.
// Observers are removed by identity, by name, or all at once; an observer
// removed during a post is not called afterwards.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "NSObject.h"

class NSNotification : public NSObject {
public:
    static std::shared_ptr<NSNotification> create(std::string name, NSObjectPtr object = nullptr,
                                                  ValueMap userInfo = {});

    const std::string& name() const { return name_; }
    // The sender, kept alive while the notification is delivered.
    const NSObjectPtr& object() const { return object_; }
    const ValueMap& userInfo() const { return userInfo_; }
    // One user-info entry; null when absent.
    Value userInfoValue(const std::string& key) const;

private:
    std::string name_;
    NSObjectPtr object_;
    ValueMap userInfo_;
};

class NSNotificationCenter {
public:
    using Block = std::function<void(const std::shared_ptr<NSNotification>& notification)>;

    static std::shared_ptr<NSNotificationCenter> defaultCenter();
    static std::shared_ptr<NSNotificationCenter> create() { return std::make_shared<NSNotificationCenter>(); }

    // The observer is held weakly and receives `selector` with the
    // notification as the sender argument. An empty name observes every
    // notification; a null object observes every sender.
    void addObserver(const NSObjectPtr& observer, const std::string& selector, const std::string& name,
                     const NSObjectPtr& object = nullptr);
    // A block registered under an observer identity (usually `this`), removed
    // with removeObserver(identity). The block must not keep the observer alive.
    void addObserver(const void* observer, const std::string& name, Block block,
                     const NSObjectPtr& object = nullptr);
    // A block whose registration is identified by the returned token.
    NSObjectPtr addObserverForName(const std::string& name, const NSObjectPtr& object, Block block);

    void removeObserver(const void* observer);
    void removeObserver(const void* observer, const std::string& name, const NSObject* object = nullptr);

    void postNotificationName(const std::string& name, const NSObjectPtr& object = nullptr,
                              ValueMap userInfo = {});
    void postNotification(const std::shared_ptr<NSNotification>& notification);

    // How many registrations observe `name` (tests and diagnostics).
    std::size_t observerCount(const std::string& name) const;

private:
    struct Registration;
    void add(std::shared_ptr<Registration> registration);

    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<Registration>> registrations_;
};
