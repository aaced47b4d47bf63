#pragma once
// The server's own splash ads ("GetKpAdInfo"): two ads whose pictures are
// catalogue covers, one opening the video of its cover, one a topic. The
// launch configuration lists their ids with these modify times
// ("kpAdIdList" of the LoginByToken fixture); a request answers the ids it
// names, in its order, and leaves out ids it does not know.
#include <cstdint>

#include "ReplyTable.h"

namespace SplashAdReplies {

inline constexpr int64_t kVideoAdId = 801;
inline constexpr int64_t kTopicAdId = 802;
inline constexpr int64_t kModifyTime = 1;
// The video the first ad shows and opens; the topic of the second (its
// picture is the cover of the topic's first video).
inline constexpr int64_t kAdVideo = 3001;
inline constexpr int64_t kAdTopic = 501;

Json splashAds(const ReplyContext& context);

void registerReplies(ReplyTable& table);

}  // namespace SplashAdReplies
