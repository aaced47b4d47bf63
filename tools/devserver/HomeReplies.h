#pragma once
// The home tab's recommend page from the catalogue: the page itself
// ("GetHomePage": carousel, topics, today's picks, every category), its
// category sections ("GetHomeVideoTypes"), the ad in today's picks
// ("GetAdInfoInTodayRecommend"), the footers promoted under the sections
// ("GetRollListAfterTypes"), the further categories
// ("GetMoreVideoTypeList"), the carousel's fresh stream addresses
// ("GetRollVideoUrl"), the today's picks screen ("GetTodayRecommend":
// the newest videos, a page of "from" and "cnt") and the sections' new
// batches ("GetHomeMoreVideosForType" of a category,
// "GetMoreVideosForTodayRecommend" of the newest videos; those not in
// "vids" first).
#include <string>

#include "ReplyTable.h"

namespace HomeReplies {

// How many videos each part of the page shows.
inline constexpr std::size_t kCarouselVideos = 3;
// The live area's pseudo category, first in the home bar's categories.
inline constexpr int64_t kLiveCategory = 999999999;
// The live area's emblem among the pictures the build drew.
inline constexpr const char* kLivePicture = "category-live";
inline constexpr std::size_t kTodaysPicks = 6;
// The today's picks screen asks for 30.
inline constexpr int64_t kTodaysPicksPage = 30;
inline constexpr std::size_t kTopicVideos = 4;
inline constexpr std::size_t kSectionVideos = 4;
// Categories with a section on the page; the rest are offered as more.
inline constexpr std::size_t kSectionCategories = 5;

// The ad of today's picks takes the grid's slot y + 2x (the fourth video's
// card); it opens the server's own start page.
inline constexpr int64_t kTodaysPicksAdId = 9001;
inline constexpr int64_t kTodaysPicksAdRow = 1;
inline constexpr int64_t kTodaysPicksAdColumn = 1;
// Footers: an ad page under the second section (today's picks counts as
// the first) and a topic under the fourth.
inline constexpr int64_t kFooterAdId = 9002;
inline constexpr int64_t kFooterAdSection = 2;
inline constexpr int64_t kFooterTopicSection = 4;

// The server's own start page, which the ads open.
std::string startPage(const ReplyContext& context);
// A picture of the catalogue for an ad: the cover of the newest video.
std::string adPicture(const ReplyContext& context);

Json homePage(const ReplyContext& context);
Json homeVideoTypes(const ReplyContext& context);
Json todaysPicks(const ReplyContext& context);
Json todaysPicksAds(const ReplyContext& context);
Json footersAfterTypes(const ReplyContext& context);
Json moreVideoTypes(const ReplyContext& context);
Json rollVideoUrls(const ReplyContext& context);
Json moreVideosForType(const ReplyContext& context);
Json moreTodaysPicks(const ReplyContext& context);

void registerReplies(ReplyTable& table);

}  // namespace HomeReplies
