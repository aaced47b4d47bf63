#pragma once
// The notices of each account: likes of its videos and comments, comments
// on them, and official notices (a web page under app/notice, a topic, a
// person to follow). One notice arrives for every account at each whole
// multiple of the arrival interval of server time, its kind and content
// drawn from the catalogue by the account and the arrival, so every request
// and every restart sees the same notices. The last kHistoryArrivals
// arrivals are kept, so a new account already has notices older than
// itself; the client asks only for the ones after its newest.
//
// "GetNewNotifyCount" counts the notices newer than the four times asked
// ("lastTime1" liked videos, "ltmComment" liked comments, "lastTime2"
// comments, "lastTime3" official); "GetNewNotifys" answers them by "type"
// and "time" (likes also by "ltmComment"), newest first. A visitor has none.
#include <cstdint>
#include <vector>

#include "Json.h"
#include "ReplyTable.h"

namespace NotifyReplies {

inline constexpr double kArrivalInterval = 180;
// The settings switch "developmentFastNotices" (true) shortens it, so a
// notice shows within a minute or so while one works on the app.
inline constexpr const char* kFastArrivalsSetting = "developmentFastNotices";
inline constexpr double kFastArrivalInterval = 30;
inline constexpr int64_t kHistoryArrivals = 40;
// The most notices one "GetNewNotifys" answers.
inline constexpr std::size_t kLongestAnswer = 50;
// The official web page's path below the server's address.
inline constexpr const char* kNoticePagePath = "/app/notice/index.html";

struct Notice {
    int32_t kind = 0;  // 1 like, 2 comment, 3 official
    int64_t subtype = 0;
    int64_t time = 0;  // seconds since 1970, server clock
    Json record;       // as the list reply carries it
};

// The notices `account` holds at `now`, newest first.
std::vector<Notice> noticesOf(const Catalogue& catalogue, const MediaLinks& links, int64_t account, double now,
                              double interval);
// The arrival interval the settings ask for.
double arrivalInterval();

void registerReplies(ReplyTable& table);

}  // namespace NotifyReplies
