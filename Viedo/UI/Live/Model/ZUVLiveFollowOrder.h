#pragma once
// The order of followed anchors wherever they are listed: on air (10)
// first, then replay (11), then every other status. Pure functions over
// lists of shared records, safe to run on any thread on a snapshot.
#include <cstdint>
#include <memory>
#include <vector>

class ZUVLiveFollowsInfo;

namespace ZUVLiveFollowOrder {

using Anchors = std::vector<std::shared_ptr<ZUVLiveFollowsInfo>>;

// 0 on air, 1 replay, 2 anything else.
int statusRank(int32_t status);

// A first page: ordered by rank, the reply's order kept within a rank.
Anchors sortedFirstPage(Anchors page);

// A next page added to `held`: each new anchor on air goes in before the
// first held one that is not (right after the new ones placed before it),
// any other is appended; the new ones are not sorted otherwise.
Anchors mergedNextPage(Anchors held, const Anchors& page);

// `anchor` (held in `list`) takes `status` and moves: taken out, put in at
// the first i >= 1 where the anchor at i - 1 has the status and the one at
// i either has another or has it too with `anchor`'s time between theirs
// (earlier one's time >= anchor's >= later one's), else at the end. A list
// without the anchor is left alone; answers whether it moved.
bool moveAnchor(Anchors& list, const std::shared_ptr<ZUVLiveFollowsInfo>& anchor, int32_t status);

}  // namespace ZUVLiveFollowOrder
