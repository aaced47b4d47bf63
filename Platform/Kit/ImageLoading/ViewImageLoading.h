#pragma once
// What the image view and button functions share: one load per view and
// slot (kept on the view as an attached value), the placeholder first, the
// picture set through `show` when it arrives.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ImageLoaderTypes.h"
#include "UIView.h"

namespace ViewImageLoading {

// Shows images in one slot of the view (its image, a button state's
// background...); called on the main thread while the view lives.
using ShowImage = std::function<void(UIView& view, const UIImagePtr& image)>;

// `shownSize`: the points the picture is shown at, when the caller knows
// them (zero: decoded at the file's size).
void load(const std::shared_ptr<UIView>& view, const std::string& slot, const std::optional<NSURL>& url,
          const UIImagePtr& placeholder, uint64_t options, ImageLoadProgress progress,
          ImageViewLoadCompletion completed, ShowImage show, CGSize shownSize = CGSizeZero);
// The screen's device pixels under `points` (whole pixels, rounded up).
CGSize devicePixels(CGSize points);
void cancel(const std::shared_ptr<UIView>& view, const std::string& slot);
std::optional<NSURL> url(const std::shared_ptr<UIView>& view, const std::string& slot);

}  // namespace ViewImageLoading
