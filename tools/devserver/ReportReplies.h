#pragma once
// What viewers tell the service: opinions from the feedback page
// ("Feedback", kept for the run) and reports of a video ("VideoReport",
// kept in the catalogue, so a second report of the same video by the same
// account is known as such after a restart too).
#include <cstdint>

#include "ReplyTable.h"

namespace ReportReplies {

// Feedback needs an account to come from.
inline constexpr int64_t kNotSignedIn = -7;
// An unknown video or reason, or feedback longer than kLongestFeedback.
inline constexpr int64_t kRefused = -2;
// UTF-16 units, as the app counts characters.
inline constexpr std::size_t kLongestFeedback = 2000;

void registerReplies(ReplyTable& table);

}  // namespace ReportReplies
