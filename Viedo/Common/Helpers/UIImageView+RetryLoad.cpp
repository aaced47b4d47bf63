/*
 * Loads a remote picture into an image view and, on an error, starts the same load a second time.
 * Both public forms end in loadImageWithURL_RetryShownAt; the plain one passes a zero shown size.
 * The retry lives in the first load's completion, and the caller's completion is called from
 * whichever load turns out to be the last.
 */
#include "Common/Helpers/UIImageView+RetryLoad.h"

#include "UIImageView+ImageLoading.h"

namespace UIImageView_RetryLoad {

namespace {

// An empty std::function throws when called, so an omitted completion is checked for here, once
// for both loads.
void reportTo(const ImageViewLoadCompletion& completed, const std::optional<NSURL>& url, const UIImagePtr& image,
              const std::shared_ptr<NSError>& error, ImageCacheType cacheType) {
    if (completed) completed(image, error, cacheType, url);
}

}  // namespace

void loadImageWithURL_Retry(const std::shared_ptr<UIImageView>& view, const std::optional<NSURL>& url,
                            const UIImagePtr& placeholder, uint64_t options, ImageLoadProgress progress,
                            ImageViewLoadCompletion completed) {
    loadImageWithURL_RetryShownAt(view, url, CGSizeZero, placeholder, options, std::move(progress),
                                  std::move(completed));
}

void loadImageWithURL_RetryShownAt(const std::shared_ptr<UIImageView>& view, const std::optional<NSURL>& url,
                                   CGSize shownSize, const UIImagePtr& placeholder, uint64_t options,
                                   ImageLoadProgress progress, ImageViewLoadCompletion completed) {
    // The completion holds the view weakly so that a pending load does not keep it alive.
    std::weak_ptr<UIImageView> weakView = view;
    UIImageView_ImageLoading::setImageWithURLShownAt(
        view, url, shownSize, placeholder, options, progress,
        [weakView, url, shownSize, placeholder, options, progress, completed](
            const UIImagePtr& image, const std::shared_ptr<NSError>& error, ImageCacheType cacheType,
            const std::optional<NSURL>&) {
            auto view = weakView.lock();
            // Success ends here, and so does a failure whose view is gone, as there is nothing
            // left to load into; that error is still passed on.
            if (!error || !view) {
                reportTo(completed, url, image, error, cacheType);
                return;
            }
            UIImageView_ImageLoading::setImageWithURLShownAt(
                view, url, shownSize, placeholder, options, progress,
                [url, completed](const UIImagePtr& image, const std::shared_ptr<NSError>& error,
                                 ImageCacheType cacheType, const std::optional<NSURL>&) {
                    reportTo(completed, url, image, error, cacheType);
                });
        });
}

}  // namespace UIImageView_RetryLoad
