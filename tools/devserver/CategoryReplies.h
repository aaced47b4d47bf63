#pragma once
// A category page's videos ("GetRandomVideoListOfType"): a random batch of
// the category's videos, never more than a few, so that a later batch
// repeats some and brings others. Beside the batch stand the category
// grid's ads (area 8), each the category's own (its channel, its most
// played video's cover, its emblem as the logo): on the day's first visit
// ("firstTime" 1) one at the top of the grid and one after the batch's last
// video; on later visits only one after a video in the batch's second half,
// which one depending on the category. So no screen of cards holds two.
#include <cstddef>
#include <cstdint>

#include "ReplyTable.h"

namespace CategoryReplies {

// Videos in one batch at most (and never more than "cnt").
inline constexpr std::size_t kBatchVideos = 6;
inline constexpr int64_t kCategoryGridArea = 8;
// Ad ids: these bases plus the category's vtid, for the ad at the top of
// the grid (anchored at 0) and the one after a video of the batch.
inline constexpr int64_t kTopAdIdBase = 9300;
inline constexpr int64_t kAnchoredAdIdBase = 9400;
// Cards between two ads at least: about a screen of the two-column grid.
inline constexpr std::size_t kCardsBetweenAds = 4;

// Where in a batch of `batchSize` videos the anchored ad follows (an index),
// for a category and whether the top ad shows too.
std::size_t anchoredAdAfter(int64_t vtid, std::size_t batchSize, bool topAd);

Json randomVideosOfType(const ReplyContext& context);

void registerReplies(ReplyTable& table);

}  // namespace CategoryReplies
