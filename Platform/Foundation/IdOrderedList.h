#pragma once
// Values under ids that grow (tasks, transfers), kept in one vector in order
// of id: the order a map gives, without a node allocated and freed for every
// entry. Ids mostly come in growing order, so adding is mostly appending.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

template <class Value>
class IdOrderedList {
public:
    using Entry = std::pair<uint64_t, Value>;
    using iterator = typename std::vector<Entry>::iterator;
    using const_iterator = typename std::vector<Entry>::const_iterator;

    // The value under `id`, added (default-made) when there is none.
    Value& operator[](uint64_t id) {
        auto it = lowerBound(id);
        if (it == entries_.end() || it->first != id) it = entries_.emplace(it, id, Value());
        return it->second;
    }
    // Adds `value` under `id` unless the id has one already.
    void emplace(uint64_t id, Value value) {
        auto it = lowerBound(id);
        if (it == entries_.end() || it->first != id) entries_.emplace(it, id, std::move(value));
    }
    iterator find(uint64_t id) {
        auto it = lowerBound(id);
        return it != entries_.end() && it->first == id ? it : entries_.end();
    }
    iterator erase(iterator it) { return entries_.erase(it); }
    void clear() { entries_.clear(); }
    bool empty() const { return entries_.empty(); }

    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

private:
    iterator lowerBound(uint64_t id) {
        return std::lower_bound(entries_.begin(), entries_.end(), id,
                                [](const Entry& entry, uint64_t wanted) { return entry.first < wanted; });
    }

    std::vector<Entry> entries_;
};
