#pragma once
// The unread counters behind every unread dot: one per notification kind
// (1 like, 2 comment, 3 official) and a total, kept in the standard user
// defaults so they outlive the process. Only the total's being zero or not
// is ever shown. The functions that write the total announce its state on
// the default centre (no object, no user info); the kind updates post
// nothing, so every caller follows one with a total operation.
//
// Every writer synchronises the user defaults before it returns. Called on
// the main thread, so observers run there.
#include <cstdint>

namespace ZUVUnreadCounters {

// The names as observers know them, spelling included.
inline constexpr const char* kHasNewMessageNotification = "notificationHasNewMesasge";
inline constexpr const char* kNoUnreadMessageNotification = "notificationNoUnreadMessgage";

inline constexpr const char* kTotalKey = "unreadMsg";
inline constexpr const char* kLikeKey = "unreadLikeMsg";
inline constexpr const char* kCommentKey = "unreadCommentMsg";
inline constexpr const char* kOfficialKey = "unreadOfficialMsg";
inline constexpr const char* kLastPollTimeKey = "lastGetUnreadMsgCntTs";
inline constexpr const char* kFirstServerTimeKey = "firstTsServe";
inline constexpr const char* kFirstServerTimeMarkKey = "launch";

}  // namespace ZUVUnreadCounters

int64_t UnreadMessageCount();
int64_t UnreadLikeCount();
int64_t UnreadCommentCount();
int64_t UnreadOfficialCount();

// The kind's counter := max(0, add ? stored + count : 0), the sum held at
// the 64-bit limit rather than wrapped.
void UpdateUnreadLikeCount(int64_t count, bool add);
void UpdateUnreadCommentCount(int64_t count, bool add);
void UpdateUnreadOfficialCount(int64_t count, bool add);

// Total := like + comment + official, then the total's notification.
void RecountUnreadMessages();
// Total := total + the whole counter of `kind` (other kinds add nothing),
// then the total's notification. Between two recounts the total can exceed
// the sum; each zeroing of a kind is followed by a recount.
void AddUnreadToTotalByType(int32_t kind);

// Server time (seconds since 1970) of the last successful count poll.
void SaveLastUnreadPollTime(double serverTime);
double LastUnreadPollTime();

// Only for the first app configuration this installation ever receives:
// keeps `serverTime` as the first server time and as the last poll time.
void RecordFirstServerTime(double serverTime);
