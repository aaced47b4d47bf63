#pragma once
// Property observation: an object announces changes of a named property
// (didChangeValueForKey) and observers registered for that key receive the
// new and old values. An observation ends through its handle, exactly once:
// invalidate() or the handle's destruction, whichever comes first; the
// observed object going away first ends it too.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Value.h"

class NSObject;

enum NSKeyValueObservingOptions : unsigned {
    NSKeyValueObservingOptionNew = 1,
    NSKeyValueObservingOptionOld = 2,
    // One call at registration with the current value (valueForKey).
    NSKeyValueObservingOptionInitial = 4,
};

struct KeyValueChange {
    std::string keyPath;
    Value newValue;  // set with the New option
    Value oldValue;  // set with the Old option (not on the initial call)
    bool isInitial = false;
};

using KeyValueObserver = std::function<void(const KeyValueChange& change)>;

// The observers of one object, keyed by property name.
class KeyValueObserverTable {
public:
    struct Entry {
        std::string keyPath;
        unsigned options = 0;
        KeyValueObserver callback;
        std::atomic<bool> active{true};
    };

    void add(const std::shared_ptr<Entry>& entry);
    void remove(const Entry* entry);
    // Calls every active observer of `keyPath`, outside the table's lock.
    void notify(const std::string& keyPath, const Value& oldValue, const Value& newValue);
    bool hasObservers(const std::string& keyPath) const;

private:
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<Entry>> entries_;
};

class KeyValueObservation {
public:
    KeyValueObservation(std::weak_ptr<KeyValueObserverTable> table, std::shared_ptr<KeyValueObserverTable::Entry> entry);
    KeyValueObservation(const KeyValueObservation&) = delete;
    KeyValueObservation& operator=(const KeyValueObservation&) = delete;
    ~KeyValueObservation();

    void invalidate();
    bool isValid() const;

private:
    mutable std::mutex mutex_;
    std::weak_ptr<KeyValueObserverTable> table_;
    std::shared_ptr<KeyValueObserverTable::Entry> entry_;
};
