/*
 * Gives an image view one fixed slot in ViewImageLoading, so its loads replace each other
 * whichever setter started them.
 */
#include "UIImageView+ImageLoading.h"

#include "ViewImageLoading.h"

namespace UIImageView_ImageLoading {

namespace {
constexpr const char* kSlot = "image";
}

void setImageWithURL(const std::shared_ptr<UIImageView>& view, const std::optional<NSURL>& url,
                     const UIImagePtr& placeholder, uint64_t options, ImageLoadProgress progress,
                     ImageViewLoadCompletion completed) {
    // A zero size stays zero when turned into device pixels, which the loader takes as the file's
    // own size.
    setImageWithURLShownAt(view, url, CGSizeZero, placeholder, options, std::move(progress), std::move(completed));
}

void setImageWithURLShownAt(const std::shared_ptr<UIImageView>& view, const std::optional<NSURL>& url,
                            CGSize shownSize, const UIImagePtr& placeholder, uint64_t options,
                            ImageLoadProgress progress, ImageViewLoadCompletion completed) {
    // The setter captures no view: it casts the one load() passes in, so a pending load does not
    // keep the view alive.
    ViewImageLoading::load(
        view, kSlot, url, placeholder, options, std::move(progress), std::move(completed),
        [](UIView& shown, const UIImagePtr& image) { static_cast<UIImageView&>(shown).setImage(image); }, shownSize);
}

void cancelCurrentImageLoad(const std::shared_ptr<UIImageView>& view) {
    ViewImageLoading::cancel(view, kSlot);
}

// Still answers after a cancel, which clears the operation but not the URL.
std::optional<NSURL> imageURL(const std::shared_ptr<UIImageView>& view) {
    return ViewImageLoading::url(view, kSlot);
}

}  // namespace UIImageView_ImageLoading
