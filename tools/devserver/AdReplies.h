#pragma once
// The ads the local server shows at the end of a video
// ("GetAdInfoForVideo"): one ad per known video, made from the catalogue.
// It promotes the next video of the catalogue with that video's cover and
// title, and takes turns over the targets a click can open: videos with
// even ids open the server's start page in the app's web page, odd ones a
// store item (a store link whose path names the item by "/id" and digits).
#include <cstdint>

#include "ReplyTable.h"

namespace AdReplies {

// Ad ids are this base plus the video's id; store items the item base plus it.
inline constexpr int64_t kVideoAdIdBase = 9100000;
inline constexpr int64_t kStoreItemBase = 1000000000;
inline constexpr const char* kStoreLinkPrefix = "itms-apps://itunes.apple.com/app/id";
inline constexpr int64_t kVideoDetailArea = 3;

Json videoAds(const ReplyContext& context);

void registerReplies(ReplyTable& table);

}  // namespace AdReplies
