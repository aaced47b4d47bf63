#pragma once
// The list arithmetic of the notification pages, free of any screen so it
// can run on a global queue over copies: merging a new batch into the shown
// rows, the newest-first order, and where a load-more read of the store
// starts.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "Json.h"
#include "UI/Notify/ZUVNotifyModel.h"

namespace ZUVNotifyListMerge {

using Notices = std::vector<std::shared_ptr<ZUVNotifyModel>>;

// The most notices one reply puts on the screen at once; the rest are
// stored and come with the following load-more pages.
inline constexpr std::size_t kShownPerReply = 200;

// Merges `batch` into `shown`: every batch notice whose notify_id is shown
// leaves the batch; when it is strictly later than the shown row it takes
// that row's place (of several, the earliest in the batch). Answers what is
// left of the batch, in batch order. An empty `shown` takes nothing away.
Notices mergeBatch(Notices& shown, const Notices& batch);

// One notice per notify_id, at the place of its first copy, holding the
// latest copy (the first of equal times).
Notices withoutRepeats(const Notices& notices);

// Newest first by notify_time; notices of one time keep their order.
void sortNewestFirst(Notices& notices);

// The notices of a "GetNewNotifys" reply's "data", each stamped with
// `kind`, repeats merged. Elements that are no object give no notice. Null
// when "data" is neither an array nor null (a malformed reply).
std::unique_ptr<Notices> noticesFromReply(const Json& data, int32_t kind);

// Where the next store page starts after `shown` (newest first): the
// oldest shown time as the inclusive bound, and as the offset the number
// of shown rows of exactly that time. `fallbackBound` is the bound of an
// empty list.
struct PageStart {
    double bound = 0;
    int64_t offset = 0;
};
PageStart nextPageStart(const Notices& shown, double fallbackBound);

}  // namespace ZUVNotifyListMerge
