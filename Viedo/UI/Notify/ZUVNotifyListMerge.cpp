#include "UI/Notify/ZUVNotifyListMerge.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "JsonRecord.h"

namespace ZUVNotifyListMerge {

Notices mergeBatch(Notices& shown, const Notices& batch) {
    if (shown.empty()) return batch;
    // The batch positions of each id, in batch order.
    std::unordered_map<int64_t, std::vector<std::size_t>> positions;
    for (std::size_t i = 0; i < batch.size(); ++i)
        if (batch[i]) positions[batch[i]->notify_id].push_back(i);
    std::vector<bool> taken(batch.size(), false);
    for (auto& row : shown) {
        if (!row) continue;
        auto found = positions.find(row->notify_id);
        if (found == positions.end()) continue;
        const double shownTime = row->notify_time;
        std::shared_ptr<ZUVNotifyModel> newer;
        for (std::size_t position : found->second) {
            taken[position] = true;
            if (!newer && batch[position]->notify_time > shownTime) newer = batch[position];
        }
        if (newer) row = newer;
        positions.erase(found);  // a later shown row of the same id finds nothing left
    }
    Notices rest;
    for (std::size_t i = 0; i < batch.size(); ++i)
        if (batch[i] && !taken[i]) rest.push_back(batch[i]);
    return rest;
}

Notices withoutRepeats(const Notices& notices) {
    Notices kept;
    std::unordered_map<int64_t, std::size_t> place;
    for (const auto& notice : notices) {
        if (!notice) continue;
        auto [found, inserted] = place.emplace(notice->notify_id, kept.size());
        if (inserted) {
            kept.push_back(notice);
        } else if (notice->notify_time > kept[found->second]->notify_time) {
            kept[found->second] = notice;
        }
    }
    return kept;
}

void sortNewestFirst(Notices& notices) {
    std::stable_sort(notices.begin(), notices.end(),
                     [](const auto& a, const auto& b) { return a->notify_time > b->notify_time; });
}

std::unique_ptr<Notices> noticesFromReply(const Json& data, int32_t kind) {
    if (data.is_null()) return std::make_unique<Notices>();
    if (!data.is_array()) return nullptr;
    Notices notices;
    notices.reserve(data.size());
    for (const Json& element : data) {
        if (!element.is_object()) continue;
        auto notice = JsonRecord::recordFromJson<ZUVNotifyModel>(element);
        if (!notice) continue;
        notice->notify_type = kind;
        notices.push_back(std::move(notice));
    }
    return std::make_unique<Notices>(withoutRepeats(notices));
}

PageStart nextPageStart(const Notices& shown, double fallbackBound) {
    PageStart start{fallbackBound, 0};
    if (shown.empty() || !shown.back()) return start;
    start.bound = shown.back()->notify_time;
    for (auto row = shown.rbegin(); row != shown.rend() && *row && (*row)->notify_time == start.bound; ++row)
        ++start.offset;
    return start;
}

}  // namespace ZUVNotifyListMerge
