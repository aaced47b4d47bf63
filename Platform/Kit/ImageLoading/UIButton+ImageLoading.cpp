/*
 * Turns each pair of picture kind and button state into a slot name and leaves the loading itself
 * to ViewImageLoading. Since the slot is what tells loads on one view apart, the setting and
 * cancelling functions must build it with the same helper.
 */
#include "UIButton+ImageLoading.h"

#include <string>

#include "ViewImageLoading.h"

namespace UIButton_ImageLoading {

namespace {
// State 0 gives "button.image.0" here and "button.background.0" below, so the two kinds load side
// by side for one state.
std::string imageSlot(uint64_t state) {
    return "button.image." + std::to_string(state);
}
std::string backgroundSlot(uint64_t state) {
    return "button.background." + std::to_string(state);
}
}  // namespace

void setImageWithURL(const std::shared_ptr<UIButton>& button, const std::optional<NSURL>& url, uint64_t state,
                     const UIImagePtr& placeholder, uint64_t options, ImageViewLoadCompletion completed) {
    ViewImageLoading::load(button, imageSlot(state), url, placeholder, options, nullptr, std::move(completed),
                           [state](UIView& shown, const UIImagePtr& image) {
                               // The cast holds because load() hands back the very view it was
                               // given, a UIButton.
                               static_cast<UIButton&>(shown).setImage(image, state);
                           });
}

void setBackgroundImageWithURL(const std::shared_ptr<UIButton>& button, const std::optional<NSURL>& url,
                               uint64_t state, const UIImagePtr& placeholder, uint64_t options,
                               ImageViewLoadCompletion completed) {
    ViewImageLoading::load(button, backgroundSlot(state), url, placeholder, options, nullptr, std::move(completed),
                           [state](UIView& shown, const UIImagePtr& image) {
                               static_cast<UIButton&>(shown).setBackgroundImage(image, state);
                           });
}

// Leaves a background load for the same state running, and the button keeps showing what it shows
// now.
void cancelImageLoadForState(const std::shared_ptr<UIButton>& button, uint64_t state) {
    ViewImageLoading::cancel(button, imageSlot(state));
}

void cancelBackgroundImageLoadForState(const std::shared_ptr<UIButton>& button, uint64_t state) {
    ViewImageLoading::cancel(button, backgroundSlot(state));
}

}  // namespace UIButton_ImageLoading
