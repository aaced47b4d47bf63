#pragma once
// Remote pictures as a button's image or background image for a state,
// through the shared image loader, as the image view functions do: the
// placeholder at once, the picture when it arrives, a new call for the
// same state and kind dropping the load still running.
#include <cstdint>
#include <memory>
#include <optional>

#include "ImageLoaderTypes.h"
#include "UIButton.h"

namespace UIButton_ImageLoading {

void setImageWithURL(const std::shared_ptr<UIButton>& button, const std::optional<NSURL>& url, uint64_t state,
                     const UIImagePtr& placeholder = nullptr, uint64_t options = ImageLoaderOptionNone,
                     ImageViewLoadCompletion completed = nullptr);
void setBackgroundImageWithURL(const std::shared_ptr<UIButton>& button, const std::optional<NSURL>& url,
                               uint64_t state, const UIImagePtr& placeholder = nullptr,
                               uint64_t options = ImageLoaderOptionNone, ImageViewLoadCompletion completed = nullptr);
void cancelImageLoadForState(const std::shared_ptr<UIButton>& button, uint64_t state);
void cancelBackgroundImageLoadForState(const std::shared_ptr<UIButton>& button, uint64_t state);

}  // namespace UIButton_ImageLoading
