#pragma once
// A thread-safe in-memory cache from text keys to values, evicting the
// least recently used entries once the total cost or the count passes its
// limit (0: no limit). Reads and writes both count as use; an entry costing
// more than the whole limit is not kept.
#include <cstddef>
#include <iterator>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

template <class T>
class MemoryCache {
public:
    std::optional<T> objectForKey(const std::string& key) {
        std::lock_guard lock(mutex_);
        auto it = index_.find(key);
        if (it == index_.end()) return std::nullopt;
        entries_.splice(entries_.begin(), entries_, it->second);
        return it->second->value;
    }

    bool containsObjectForKey(const std::string& key) const {
        std::lock_guard lock(mutex_);
        return index_.count(key) != 0;
    }

    void setObject(const std::string& key, T value, std::size_t cost = 0) {
        std::lock_guard lock(mutex_);
        removeLocked(key);
        // One entry above the whole limit would only push the others out.
        if (totalCostLimit_ > 0 && cost > totalCostLimit_) return;
        entries_.push_front(Entry{key, std::move(value), cost});
        index_[key] = entries_.begin();
        totalCost_ += cost;
        trimLocked();
    }

    void removeObjectForKey(const std::string& key) {
        std::lock_guard lock(mutex_);
        removeLocked(key);
    }

    // Removes every entry whose key `matches` says yes to.
    template <class Predicate>
    void removeObjectsWhere(Predicate matches) {
        std::lock_guard lock(mutex_);
        for (auto it = entries_.begin(); it != entries_.end();) {
            auto next = std::next(it);
            if (matches(it->key)) removeLocked(std::string(it->key));
            it = next;
        }
    }

    void removeAllObjects() {
        std::lock_guard lock(mutex_);
        index_.clear();
        entries_.clear();
        totalCost_ = 0;
    }

    std::size_t totalCost() const {
        std::lock_guard lock(mutex_);
        return totalCost_;
    }
    std::size_t count() const {
        std::lock_guard lock(mutex_);
        return entries_.size();
    }

    std::size_t totalCostLimit() const {
        std::lock_guard lock(mutex_);
        return totalCostLimit_;
    }
    void setTotalCostLimit(std::size_t limit) {
        std::lock_guard lock(mutex_);
        totalCostLimit_ = limit;
        trimLocked();
    }
    std::size_t countLimit() const {
        std::lock_guard lock(mutex_);
        return countLimit_;
    }
    void setCountLimit(std::size_t limit) {
        std::lock_guard lock(mutex_);
        countLimit_ = limit;
        trimLocked();
    }

private:
    struct Entry {
        std::string key;
        T value;
        std::size_t cost = 0;
    };

    void removeLocked(const std::string& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return;
        totalCost_ -= it->second->cost;
        entries_.erase(it->second);
        index_.erase(it);
    }

    void trimLocked() {
        while (!entries_.empty() && ((totalCostLimit_ > 0 && totalCost_ > totalCostLimit_) ||
                                     (countLimit_ > 0 && entries_.size() > countLimit_))) {
            removeLocked(entries_.back().key);
        }
    }

    mutable std::mutex mutex_;
    std::list<Entry> entries_;  // most recently used first
    std::unordered_map<std::string, typename std::list<Entry>::iterator> index_;
    std::size_t totalCost_ = 0;
    std::size_t totalCostLimit_ = 0;
    std::size_t countLimit_ = 0;
};
