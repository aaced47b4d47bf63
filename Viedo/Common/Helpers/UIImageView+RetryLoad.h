#pragma once
// Remote pictures in image views that try a failing address once more
// before giving up: covers and avatars on flaky networks. Every form of the
// call is this one function: leave out what the caller does not use (a
// null placeholder, no options, no progress, no completion).
#include <memory>
#include <optional>

#include "ImageLoaderTypes.h"
#include "UIImageView.h"

namespace UIImageView_RetryLoad {

// Loads `url` into the view through the shared image loader (placeholder
// first, the picture when it arrives). When that load fails and the view
// still exists, the same load runs once more. `completed` hears the last
// load's image, error and cache kind with `url`, exactly once; a load the
// view drops (a new load on it, or the view going away) reports nothing.
void loadImageWithURL_Retry(const std::shared_ptr<UIImageView>& view, const std::optional<NSURL>& url,
                            const UIImagePtr& placeholder = nullptr, uint64_t options = ImageLoaderOptionNone,
                            ImageLoadProgress progress = nullptr, ImageViewLoadCompletion completed = nullptr);
// The same for a picture the caller shows at `shownSize` points (a feed
// cover): decoded once for the pixels it covers on the screen.
void loadImageWithURL_RetryShownAt(const std::shared_ptr<UIImageView>& view, const std::optional<NSURL>& url,
                                   CGSize shownSize, const UIImagePtr& placeholder = nullptr,
                                   uint64_t options = ImageLoaderOptionNone, ImageLoadProgress progress = nullptr,
                                   ImageViewLoadCompletion completed = nullptr);

}  // namespace UIImageView_RetryLoad
