#pragma once
// A category page's videos ("GetRandomVideoListOfType"): a random batch of
// the category's videos, never more than a few, so that a later batch
// repeats some and brings others. Beside the batch stand the category
// grid's ads (area 8): one anchored after the batch's second video, and on
// the day's first visit ("firstTime" 1) one more at the top of the grid.
#include <cstddef>
#include <cstdint>

#include "ReplyTable.h"

namespace CategoryReplies {

// Videos in one batch at most (and never more than "cnt").
inline constexpr std::size_t kBatchVideos = 6;
inline constexpr int64_t kCategoryGridArea = 8;
// The ad put at the top of the grid (anchored at 0) and the one after a
// video of the batch.
inline constexpr int64_t kTopAdId = 9003;
inline constexpr int64_t kAnchoredAdId = 9004;
inline constexpr std::size_t kAnchoredAdAfter = 1;  // index of the video in the batch

Json randomVideosOfType(const ReplyContext& context);

void registerReplies(ReplyTable& table);

}  // namespace CategoryReplies
