#pragma once
// The lists tab: the catalogue's rank lists ("GetBangList") and the videos
// of one list in rank order, paged ("GetBangVideos"), each page with the
// rank lists' feed ad (area 5) after its second video. An unknown list is
// refused.
#include <cstdint>

#include "ReplyTable.h"

namespace RankReplies {

inline constexpr int64_t kRankListAdArea = 5;
inline constexpr int64_t kRankListAdId = 9051;

Json bangList(const ReplyContext& context);
Json bangVideos(const ReplyContext& context);

void registerReplies(ReplyTable& table);

}  // namespace RankReplies
