#pragma once
// Remote pictures in image views through the shared image loader: the
// placeholder shows at once, the picture replaces it when it arrives (at
// once from memory), and a failed load leaves the placeholder. A new call
// on the same view drops the load still running for it, so a reused cell
// never shows its previous row's picture.
#include <memory>
#include <optional>

#include "ImageLoaderTypes.h"
#include "UIImageView.h"

namespace UIImageView_ImageLoading {

// No URL shows the placeholder and reports ImageLoaderErrorNoURL.
void setImageWithURL(const std::shared_ptr<UIImageView>& view, const std::optional<NSURL>& url,
                     const UIImagePtr& placeholder = nullptr, uint64_t options = ImageLoaderOptionNone,
                     ImageLoadProgress progress = nullptr, ImageViewLoadCompletion completed = nullptr);
// The same for a view the caller knows will show the picture at
// `shownSize` points (a feed cover, sized before its cell is laid out): the
// picture is decoded once for the screen pixels that covers and kept in
// memory at that size, not decoded at its file's size and scaled on every
// draw.
void setImageWithURLShownAt(const std::shared_ptr<UIImageView>& view, const std::optional<NSURL>& url,
                            CGSize shownSize, const UIImagePtr& placeholder = nullptr,
                            uint64_t options = ImageLoaderOptionNone, ImageLoadProgress progress = nullptr,
                            ImageViewLoadCompletion completed = nullptr);
void cancelCurrentImageLoad(const std::shared_ptr<UIImageView>& view);
// The URL last asked for.
std::optional<NSURL> imageURL(const std::shared_ptr<UIImageView>& view);

}  // namespace UIImageView_ImageLoading
