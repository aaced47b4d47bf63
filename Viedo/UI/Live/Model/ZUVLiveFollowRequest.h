#pragma once
// Following or unfollowing a partner anchor, as every screen that offers it
// does: "YzbFollowUser" or "YzbUnFollowUser" with the login token, "myuid",
// the anchor's id as a number and its "nickname", "avatar" and "desc" (a
// null-like one sent as ""), and the texts the screens show around it.
// Every follow the server took is told to the lists that keep their own copy
// of the anchor (search results) with a notification.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "NSObject.h"

namespace ZUVLiveFollowRequest {

inline constexpr const char* kFollowKey = "YzbFollowUser";
inline constexpr const char* kUnfollowKey = "YzbUnFollowUser";
inline constexpr const char* kFollowRunning = "关注中...";
inline constexpr const char* kUnfollowRunning = "取消关注中...";
inline constexpr const char* kFollowDone = "已关注";
inline constexpr const char* kUnfollowDone = "已取消关注";
inline constexpr const char* kFollowFailed = "关注失败";
inline constexpr const char* kUnfollowFailed = "取消关注失败";

// Posted on the main queue after the sender's completion has run, for a
// request the server took: "KeyInfo_MemberId" (number) and
// "KeyInfo_IsFollow".
inline constexpr const char* kFollowChangedNotification = "KeyNotification_LiveFollowUnFollow";
inline constexpr const char* kInfoMemberId = "KeyInfo_MemberId";
inline constexpr const char* kInfoIsFollow = "KeyInfo_IsFollow";

struct Anchor {
    int64_t memberid = 0;
    std::string nickname;
    std::string avatar;
    std::string desc;
};

// Sends the request; `done` hears on the main queue whether the server took
// it (false for a failed exchange and for a refusal).
void send(const Anchor& anchor, bool toFollow, std::function<void(bool taken)> done);

struct FollowChange {
    int64_t memberid = 0;
    bool follow = false;
};

// The change a kFollowChangedNotification tells; none for another object or
// an id that is no positive number.
std::optional<FollowChange> followChangeOf(const NSObjectPtr& notification);

// Sets `isfocus` of an anchor whose id text is `memberid` when the change
// is about it; whether the flag changed.
bool applyFollowChange(const FollowChange& change, const std::string& memberid, bool& isfocus);

}  // namespace ZUVLiveFollowRequest
