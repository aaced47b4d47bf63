#pragma once
// The batch updates of a sectioned list (a table's rows, a collection's
// items), as on the phone: deletions, reloads and the sources of moves name
// the positions before the batch; insertions and the destinations of moves
// the positions after it. Applying a batch carries every other entry (and
// whatever it holds: a height, a selection, a cell) to its new place.
#include <algorithm>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "NSIndexPath.h"

struct SectionedUpdates {
    std::set<int64_t> deletedSections;
    std::set<int64_t> insertedSections;
    std::set<NSIndexPath> deletedItems;
    std::set<NSIndexPath> insertedItems;
    std::set<NSIndexPath> reloadedItems;
    std::vector<std::pair<NSIndexPath, NSIndexPath>> movedItems;  // from, to

    bool empty() const {
        return deletedSections.empty() && insertedSections.empty() && deletedItems.empty() && insertedItems.empty() &&
               reloadedItems.empty() && movedItems.empty();
    }
};

// `sections[s].*items` holds the entries of section s. `counts` are the
// numbers of entries per section after the batch. Entries that go away
// (deleted, or replaced by a reload) are handed back in `removed`. Answers
// false, changing nothing, when the batch does not lead to `counts`.
template <class Section, class Item>
bool applySectionedUpdates(std::vector<Section>& sections, std::vector<Item> Section::*items,
                           const SectionedUpdates& updates, const std::vector<int64_t>& counts,
                           std::vector<Item>& removed) {
    auto holds = [&](const std::vector<Section>& list, NSIndexPath path) {
        return path.section >= 0 && path.section < static_cast<int64_t>(list.size()) && path.row >= 0 &&
               path.row < static_cast<int64_t>((list[static_cast<std::size_t>(path.section)].*items).size());
    };
    std::vector<Section> old = sections;
    std::vector<Item> gone;
    for (const auto& path : updates.reloadedItems) {
        if (!holds(old, path)) continue;
        auto& entry = (old[static_cast<std::size_t>(path.section)].*items)[static_cast<std::size_t>(path.row)];
        gone.push_back(std::move(entry));
        entry = Item{};
    }

    // Entries on the move leave their places first.
    std::vector<std::pair<NSIndexPath, Item>> arriving;
    std::set<NSIndexPath> leaving;
    for (const auto& [from, to] : updates.movedItems) {
        if (!holds(old, from)) return false;
        leaving.insert(from);
        arriving.push_back({to, (old[static_cast<std::size_t>(from.section)].*items)[static_cast<std::size_t>(from.row)]});
    }
    for (const auto& path : updates.insertedItems) arriving.push_back({path, Item{}});
    std::sort(arriving.begin(), arriving.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    // What is left of the old sections, in order.
    std::vector<Section> survivors;
    for (std::size_t s = 0; s < old.size(); ++s) {
        auto& section = old[s];
        bool sectionGoes = updates.deletedSections.count(static_cast<int64_t>(s)) != 0;
        std::vector<Item> kept;
        auto& entries = section.*items;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            NSIndexPath path{static_cast<int64_t>(s), static_cast<int64_t>(i)};
            if (leaving.count(path)) continue;
            if (sectionGoes || updates.deletedItems.count(path)) gone.push_back(std::move(entries[i]));
            else kept.push_back(std::move(entries[i]));
        }
        if (sectionGoes) continue;
        entries = std::move(kept);
        survivors.push_back(std::move(section));
    }

    // Sections as they are now: new ones where inserted, the survivors between.
    std::vector<Section> result;
    auto next = survivors.begin();
    for (std::size_t s = 0; s < counts.size(); ++s) {
        if (updates.insertedSections.count(static_cast<int64_t>(s))) {
            Section fresh{};
            (fresh.*items).resize(static_cast<std::size_t>(std::max<int64_t>(0, counts[s])));
            result.push_back(std::move(fresh));
        } else {
            if (next == survivors.end()) return false;
            result.push_back(std::move(*next++));
        }
    }
    if (next != survivors.end()) return false;

    for (auto& [path, entry] : arriving) {
        if (path.section < 0 || path.section >= static_cast<int64_t>(result.size())) return false;
        if (updates.insertedSections.count(path.section)) continue;  // a new section comes whole
        auto& entries = result[static_cast<std::size_t>(path.section)].*items;
        if (path.row < 0 || path.row > static_cast<int64_t>(entries.size())) return false;
        entries.insert(entries.begin() + path.row, std::move(entry));
    }
    for (std::size_t s = 0; s < result.size(); ++s) {
        if (static_cast<int64_t>((result[s].*items).size()) != counts[s]) return false;
    }
    sections = std::move(result);
    removed.insert(removed.end(), std::make_move_iterator(gone.begin()), std::make_move_iterator(gone.end()));
    return true;
}
