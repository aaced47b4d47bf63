/*
 * Runs one load per view and slot, with two values attached to the view for each slot: the running
 * operation, and the text of the URL last asked for. A new load cancels the old operation before
 * it touches the view, and the final callback clears the operation again.
 */
#include "ViewImageLoading.h"

#include <cmath>

#include "ImageLoader.h"
#include "UIScreen.h"

namespace ViewImageLoading {

namespace {
std::string operationKey(const std::string& slot) {
    return "ImageLoading.operation." + slot;
}
std::string urlKey(const std::string& slot) {
    return "ImageLoading.url." + slot;
}
}  // namespace

void cancel(const std::shared_ptr<UIView>& view, const std::string& slot) {
    if (!view) return;
    if (auto operation = view->attachedValue(operationKey(slot)).objectAs<ImageLoadOperation>()) operation->cancel();
    view->setAttachedValue(operationKey(slot), Value());
}

std::optional<NSURL> url(const std::shared_ptr<UIView>& view, const std::string& slot) {
    if (!view) return std::nullopt;
    Value stored = view->attachedValue(urlKey(slot));
    const Json& text = stored.json();
    return text.is_string() ? NSURL::URLWithString(text.get<std::string>()) : std::nullopt;
}

// At scale 3, 100.5 points make 301.5 and so 302 pixels, while a product of 300.0000001 stays 300.
// Zero or negative lengths give 0.
CGSize devicePixels(CGSize points) {
    const double scale = UIScreen::mainScreen()->scale();
    // A hair over a whole pixel is rounding, not another pixel.
    auto pixels = [&](double length) { return length > 0 ? std::ceil(length * scale - 1e-6) : 0.0; };
    return {pixels(points.width), pixels(points.height)};
}

void load(const std::shared_ptr<UIView>& view, const std::string& slot, const std::optional<NSURL>& url,
          const UIImagePtr& placeholder, uint64_t options, ImageLoadProgress progress,
          ImageViewLoadCompletion completed, ShowImage show, CGSize shownSize) {
    if (!view) return;
    // Must come before the placeholder is shown: from here on the old load's callbacks do nothing,
    // so its picture cannot replace the new one.
    cancel(view, slot);
    view->setAttachedValue(urlKey(slot), url ? Value(url->absoluteString()) : Value());
    show(*view, placeholder);
    std::weak_ptr<UIView> weak = view;
    // Shared with the callback, which may run inside the call below or long after this function
    // has returned.
    auto finished = std::make_shared<bool>(false);
    auto operation = ImageLoader::sharedLoader()->loadImageWithURL(
        url, options, std::move(progress),
        [weak, slot, show, completed, finished](const UIImagePtr& image, const std::shared_ptr<NSError>& error,
                                                ImageCacheType cacheType, bool last, const std::optional<NSURL>& loaded) {
            auto view = weak.lock();
            if (!view) return;
            if (image) {
                show(*view, image);
                view->setNeedsLayout();
            }
            // The cached picture of a refreshing load stops here, leaving the operation attached
            // so that the download can still be cancelled.
            if (!last) return;
            *finished = true;
            // Cleared before the caller's completion runs, since that may start a new load in this
            // slot, whose operation would otherwise be wiped.
            view->setAttachedValue(operationKey(slot), Value());
            if (completed) completed(image, error, cacheType, loaded);
        },
        devicePixels(shownSize));
    // A memory hit (or no URL) has finished already.
    if (!*finished) view->setAttachedValue(operationKey(slot), operation);
}

}  // namespace ViewImageLoading
