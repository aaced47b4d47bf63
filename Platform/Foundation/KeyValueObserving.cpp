#include "KeyValueObserving.h"

#include <algorithm>

#include "NSObject.h"

void KeyValueObserverTable::add(const std::shared_ptr<Entry>& entry) {
    std::lock_guard lock(mutex_);
    entries_.push_back(entry);
}

void KeyValueObserverTable::remove(const Entry* entry) {
    std::lock_guard lock(mutex_);
    std::erase_if(entries_, [&](const auto& e) { return e.get() == entry; });
}

void KeyValueObserverTable::notify(const std::string& keyPath, const Value& oldValue, const Value& newValue) {
    std::vector<std::shared_ptr<Entry>> targets;
    {
        std::lock_guard lock(mutex_);
        for (const auto& e : entries_)
            if (e->keyPath == keyPath) targets.push_back(e);
    }
    for (const auto& e : targets) {
        if (!e->active) continue;
        KeyValueChange change;
        change.keyPath = keyPath;
        if (e->options & NSKeyValueObservingOptionNew) change.newValue = newValue;
        if (e->options & NSKeyValueObservingOptionOld) change.oldValue = oldValue;
        e->callback(change);
    }
}

bool KeyValueObserverTable::hasObservers(const std::string& keyPath) const {
    std::lock_guard lock(mutex_);
    return std::any_of(entries_.begin(), entries_.end(), [&](const auto& e) { return e->keyPath == keyPath; });
}

KeyValueObservation::KeyValueObservation(std::weak_ptr<KeyValueObserverTable> table,
                                         std::shared_ptr<KeyValueObserverTable::Entry> entry)
    : table_(std::move(table)), entry_(std::move(entry)) {}

KeyValueObservation::~KeyValueObservation() {
    invalidate();
}

void KeyValueObservation::invalidate() {
    std::shared_ptr<KeyValueObserverTable::Entry> entry;
    std::shared_ptr<KeyValueObserverTable> table;
    {
        std::lock_guard lock(mutex_);
        entry = std::move(entry_);
        table = table_.lock();
        table_.reset();
    }
    if (!entry) return;  // already ended
    if (table) {
        table->remove(entry.get());
    }
    entry->active = false;
}

bool KeyValueObservation::isValid() const {
    std::lock_guard lock(mutex_);
    return entry_ != nullptr && !table_.expired();
}

// NSObject's side: the table lives with the observed object.

std::shared_ptr<KeyValueObserverTable> NSObject::observerTable(bool create) {
    std::lock_guard lock(attachedMutex_);
    if (!observers_ && create) observers_ = std::make_shared<KeyValueObserverTable>();
    return observers_;
}

std::unique_ptr<KeyValueObservation> NSObject::observeValueForKeyPath(const std::string& keyPath, unsigned options,
                                                                      KeyValueObserver callback) {
    auto table = observerTable(true);
    auto entry = std::make_shared<KeyValueObserverTable::Entry>();
    entry->keyPath = keyPath;
    entry->options = options;
    entry->callback = std::move(callback);
    table->add(entry);
    auto observation = std::make_unique<KeyValueObservation>(table, entry);
    if (options & NSKeyValueObservingOptionInitial) {
        KeyValueChange change;
        change.keyPath = keyPath;
        change.isInitial = true;
        if (options & NSKeyValueObservingOptionNew) change.newValue = valueForKey(keyPath);
        entry->callback(change);
    }
    return observation;
}

void NSObject::didChangeValueForKey(const std::string& keyPath, const Value& oldValue, const Value& newValue) {
    if (auto table = observerTable(false)) table->notify(keyPath, oldValue, newValue);
}

bool NSObject::isObserved(const std::string& keyPath) {
    auto table = observerTable(false);
    return table && table->hasObservers(keyPath);
}

Value NSObject::valueForKey(const std::string&) const {
    return {};
}
