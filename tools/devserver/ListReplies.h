#pragma once
// The topic page and the tag list: a topic with its first page of videos
// ("GetHomeTopicWithFirstPage"), further pages of a topic ("GetTopicVideos")
// and the videos that carry a label ("GetVideoListOfLabel"; a video's labels
// are its category and the topics it belongs to). Each page carries one
// feed ad after its second video: area 4 for topics, area 6 for labels.
#include <cstdint>
#include <vector>

#include "ReplyTable.h"

namespace ListReplies {

inline constexpr int64_t kTopicAdArea = 4;
inline constexpr int64_t kLabelAdArea = 6;
inline constexpr int64_t kTopicAdId = 9041;
inline constexpr int64_t kLabelAdId = 9061;
inline constexpr std::size_t kAdAfter = 1;  // index of the video in the page

// The page's ad after its video at `after`, when the page has one.
Json listPageAds(const ReplyContext& context, const std::vector<const CatalogueVideo*>& page, int64_t adid,
                 int64_t area, std::size_t after = kAdAfter);

Json topicWithFirstPage(const ReplyContext& context);
Json topicVideos(const ReplyContext& context);
Json videoListOfLabel(const ReplyContext& context);

void registerReplies(ReplyTable& table);

}  // namespace ListReplies
