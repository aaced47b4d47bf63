#pragma once
// Following or unfollowing a partner anchor, as every screen that offers it
// does: "YzbFollowUser" or "YzbUnFollowUser" with the login token, "myuid",
// the anchor's id as a number and its "nickname", "avatar" and "desc" (a
// null-like one sent as ""), and the texts the screens show around it.
#include <cstdint>
#include <functional>
#include <string>

namespace ZUVLiveFollowRequest {

inline constexpr const char* kFollowKey = "YzbFollowUser";
inline constexpr const char* kUnfollowKey = "YzbUnFollowUser";
inline constexpr const char* kFollowRunning = "关注中...";
inline constexpr const char* kUnfollowRunning = "取消关注中...";
inline constexpr const char* kFollowDone = "已关注";
inline constexpr const char* kUnfollowDone = "已取消关注";
inline constexpr const char* kFollowFailed = "关注失败";
inline constexpr const char* kUnfollowFailed = "取消关注失败";

struct Anchor {
    int64_t memberid = 0;
    std::string nickname;
    std::string avatar;
    std::string desc;
};

// Sends the request; `done` hears on the main queue whether the server took
// it (false for a failed exchange and for a refusal).
void send(const Anchor& anchor, bool toFollow, std::function<void(bool taken)> done);

}  // namespace ZUVLiveFollowRequest
