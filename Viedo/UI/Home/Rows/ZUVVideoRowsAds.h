#pragma once
// Placing a page reply's feed ads among its videos for the row lists. The
// mixing reads only the reply, so it runs on the global queue; the rows
// come back on the main queue, where the lists change.
#include <cstdint>
#include <functional>
#include <memory>

#include "Value.h"

class ZUVResult;

namespace ZUVVideoRowsAds {

// `done` gets the videos with the reply's ads of `area` after the videos
// they name, and whether the reply held any video.
void mixAdsOffMain(std::shared_ptr<ZUVResult> result, Value::List videos, uint64_t area,
                   std::function<void(Value::List rows, bool replyHadVideos)> done);

}  // namespace ZUVVideoRowsAds
