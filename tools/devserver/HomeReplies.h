#pragma once
// The home tab's recommend page from the catalogue: the page itself
// ("GetHomePage": carousel, topics, today's picks, every category), its
// category sections ("GetHomeVideoTypes"), the further categories
// ("GetMoreVideoTypeList") and the carousel's fresh stream addresses
// ("GetRollVideoUrl").
#include "ReplyTable.h"

namespace HomeReplies {

// How many videos each part of the page shows.
inline constexpr std::size_t kCarouselVideos = 3;
inline constexpr std::size_t kTodaysPicks = 6;
inline constexpr std::size_t kTopicVideos = 4;
inline constexpr std::size_t kSectionVideos = 4;
// Categories with a section on the page; the rest are offered as more.
inline constexpr std::size_t kSectionCategories = 5;

Json homePage(const ReplyContext& context);
Json homeVideoTypes(const ReplyContext& context);
Json moreVideoTypes(const ReplyContext& context);
Json rollVideoUrls(const ReplyContext& context);

void registerReplies(ReplyTable& table);

}  // namespace HomeReplies
