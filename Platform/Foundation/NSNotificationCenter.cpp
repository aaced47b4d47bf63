/*
 * Keeps a list of registrations and delivers each posted notification to those that match. Both
 * addObserver forms fill a Registration, either a weakly held observer with a selector or a block,
 * and add appends it under the mutex. postNotification copies the matching entries under the lock
 * and calls them after releasing it, so an observer may add, remove or post from its own callback.
 * Removal takes entries out of the list and then clears their active flag, which stops a post
 * already under way from calling them.
 */
#include "NSNotificationCenter.h"

#include <algorithm>
#include <atomic>

#include "SingletonRegistry.h"

struct NSNotificationCenter::Registration {
    // Compared as an address only and not dereferenced, so it may belong to an object of any type.
    const void* identity = nullptr;
    std::string name;
    // The sender filter: none, or a weak identity that matches nothing once gone.
    bool filtersSender = false;
    const NSObject* sender = nullptr;
    NSObjectWeak senderAlive;
    // Either a selector sent to a weakly held observer, or a block.
    NSObjectWeak observer;
    std::string selector;
    Block block;
    // Atomic because removal clears it after releasing the mutex, while a post on another thread
    // may be reading it.
    std::atomic<bool> active{true};

    bool matches(const NSNotification& notification) const {
        if (!name.empty() && name != notification.name()) return false;
        if (!filtersSender) return true;
        // A sender that is gone matches nothing, even if the addresses are equal. A notification
        // posted without a sender does not match a filtered registration either.
        return !senderAlive.expired() && notification.object().get() == sender;
    }
};

std::shared_ptr<NSNotification> NSNotification::create(std::string name, NSObjectPtr object, ValueMap userInfo) {
    auto notification = createObject<NSNotification>();
    notification->name_ = std::move(name);
    notification->object_ = std::move(object);
    notification->userInfo_ = std::move(userInfo);
    return notification;
}

Value NSNotification::userInfoValue(const std::string& key) const {
    auto it = userInfo_.find(key);
    return it == userInfo_.end() ? Value() : it->second;
}

std::shared_ptr<NSNotificationCenter> NSNotificationCenter::defaultCenter() {
    return SingletonRegistry::shared<NSNotificationCenter>([] { return create(); });
}

void NSNotificationCenter::add(std::shared_ptr<Registration> registration) {
    std::lock_guard lock(mutex_);
    registrations_.push_back(std::move(registration));
}

namespace {
// A template because Registration is a private nested type that a free function cannot name.
template <class Registration>
void setSenderFilter(Registration& registration, const NSObjectPtr& object) {
    // Leaving the filter off makes the registration match every sender.
    if (!object) return;
    registration.filtersSender = true;
    registration.sender = object.get();
    registration.senderAlive = object;
}
}  // namespace

void NSNotificationCenter::addObserver(const NSObjectPtr& observer, const std::string& selector,
                                       const std::string& name, const NSObjectPtr& object) {
    if (!observer) return;
    auto registration = std::make_shared<Registration>();
    registration->identity = observer.get();
    registration->name = name;
    registration->observer = observer;
    registration->selector = selector;
    setSenderFilter(*registration, object);
    add(std::move(registration));
}

void NSNotificationCenter::addObserver(const void* observer, const std::string& name, Block block,
                                       const NSObjectPtr& object) {
    // An empty block must not get in: postNotification tells the two kinds of registration apart
    // by whether the block is set.
    if (!observer || !block) return;
    auto registration = std::make_shared<Registration>();
    registration->identity = observer;
    registration->name = name;
    registration->block = std::move(block);
    setSenderFilter(*registration, object);
    add(std::move(registration));
}

NSObjectPtr NSNotificationCenter::addObserverForName(const std::string& name, const NSObjectPtr& object,
                                                     Block block) {
    auto token = NSObject::create();
    // Only the token's address is stored, so the caller needs the token for removeObserver.
    // Letting go of the token does not end the registration.
    addObserver(token.get(), name, std::move(block), object);
    return token;
}

void NSNotificationCenter::removeObserver(const void* observer) {
    // Declared outside the locked scope so that the entries, with whatever their blocks captured,
    // are destroyed after the mutex is released. A destructor that called back into this center
    // under the lock would lock the mutex twice.
    std::vector<std::shared_ptr<Registration>> removed;
    {
        std::lock_guard lock(mutex_);
        // The stable form keeps the remaining entries in registration order, which is also the
        // order of delivery.
        auto split = std::stable_partition(registrations_.begin(), registrations_.end(),
                                           [&](const auto& r) { return r->identity != observer; });
        removed.assign(split, registrations_.end());
        registrations_.erase(split, registrations_.end());
    }
    for (auto& r : removed) r->active = false;
}

void NSNotificationCenter::removeObserver(const void* observer, const std::string& name, const NSObject* object) {
    std::vector<std::shared_ptr<Registration>> removed;
    {
        std::lock_guard lock(mutex_);
        auto split = std::stable_partition(registrations_.begin(), registrations_.end(), [&](const auto& r) {
            // An empty name or a null object widens the match. With an object given, a
            // registration that observes every sender stays, even for the same observer and name.
            bool hit = r->identity == observer && (name.empty() || r->name == name) &&
                       (!object || (r->filtersSender && r->sender == object));
            return !hit;
        });
        removed.assign(split, registrations_.end());
        registrations_.erase(split, registrations_.end());
    }
    for (auto& r : removed) r->active = false;
}

void NSNotificationCenter::postNotificationName(const std::string& name, const NSObjectPtr& object,
                                                ValueMap userInfo) {
    postNotification(NSNotification::create(name, object, std::move(userInfo)));
}

void NSNotificationCenter::postNotification(const std::shared_ptr<NSNotification>& notification) {
    if (!notification) return;
    std::vector<std::shared_ptr<Registration>> targets;
    {
        std::lock_guard lock(mutex_);
        for (const auto& r : registrations_)
            if (r->matches(*notification)) targets.push_back(r);
    }
    bool sawDeadObserver = false;
    for (const auto& r : targets) {
        // Checked right before each call, because an observer called earlier in this loop may have
        // removed this one.
        if (!r->active) continue;
        if (r->block) {
            r->block(notification);
            continue;
        }
        // The locked pointer keeps the observer alive for the length of the call.
        if (auto observer = r->observer.lock()) {
            observer->performAction(r->selector, notification);
        } else {
            sawDeadObserver = true;
        }
    }
    if (sawDeadObserver) {
        std::lock_guard lock(mutex_);
        // Block entries are exempt: their weak observer was never set and would read as expired.
        std::erase_if(registrations_, [](const auto& r) { return !r->block && r->observer.expired(); });
    }
}

std::size_t NSNotificationCenter::observerCount(const std::string& name) const {
    std::lock_guard lock(mutex_);
    // Counts exact names, so registrations for every notification (empty name) are left out when a
    // name is given. Observers that died but were not yet swept by a post still count.
    return std::count_if(registrations_.begin(), registrations_.end(),
                         [&](const auto& r) { return r->name == name; });
}
