#pragma once
// Search over the catalogue: "HomeSearch" ("key") answers the totals found
// of live anchors, users and videos with the first page of each (20 each;
// the app shows three anchors and three users and offers the rest in full
// lists) and an "adInfo" list for the search area; "GetSearchedVideos",
// "GetSearchedUsers" and "GetSearchedYZBUsers" page the same matches by
// "from" and "cnt" (the videos with their ads in a top-level "adInfo").
// A video matches by its title or description, a person by nickname, an
// anchor by nickname or room title; Latin letters in any case. Anchors
// carry their live state in "liveData", as JSON text for some and as an
// object for others, as the partner's relay sends both.
#include <cstdint>
#include <string>
#include <vector>

#include "ReplyTable.h"

namespace SearchReplies {

inline constexpr int64_t kFirstVideos = 20;
inline constexpr int64_t kFirstUsers = 20;
inline constexpr int64_t kFirstAnchors = 20;
// The area of search results' ads; ad ids are this base plus the video's.
inline constexpr int64_t kSearchAdArea = 7;
inline constexpr int64_t kSearchAdIdBase = 9700000;
// Every this many found videos one is followed by an ad.
inline constexpr std::size_t kVideosPerAd = 8;

// Whether `text` contains `key` (Latin letters in any case); an empty key
// matches nothing.
bool matches(const std::string& text, const std::string& key);

Json homeSearch(const ReplyContext& context);
Json searchedVideos(const ReplyContext& context);
Json searchedUsers(const ReplyContext& context);
Json searchedAnchors(const ReplyContext& context);

void registerReplies(ReplyTable& table);

}  // namespace SearchReplies
