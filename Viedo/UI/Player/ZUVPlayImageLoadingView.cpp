/*
 * Turns an image by a layer animation, with a flag that makes repeated starts harmless. Layout,
 * start and stop reach the image through one lazy accessor, so whichever runs first creates it.
 */
#include "UI/Player/ZUVPlayImageLoadingView.h"

#include <algorithm>

#include "UIImage.h"
#include "Common/Refresh/ZUVRefreshSpinner.h"

std::shared_ptr<ZUVPlayImageLoadingView> ZUVPlayImageLoadingView::create(CGRect frame) {
    return createObject<ZUVPlayImageLoadingView>(
        [&](ZUVPlayImageLoadingView& view) { return view.initWithFrame(frame); });
}

const std::shared_ptr<UIImageView>& ZUVPlayImageLoadingView::imageViewLoad() {
    if (!imageViewLoad_) {
        imageViewLoad_ = UIImageView::create();
        imageViewLoad_->setImage(UIImage::imageNamed("play_loading"));
        addSubview(imageViewLoad_);
    }
    return imageViewLoad_;
}

void ZUVPlayImageLoadingView::startLoading() {
    if (isLoading_) return;
    isLoading_ = true;
    auto& layer = *imageViewLoad()->layer();
    // Clears a leftover animation under this key before the new one is added.
    layer.removeAnimationForKey(kAnimationKey);
    ZUVRefreshSpinner::start(layer, kTurnDuration, kAnimationKey);
}

void ZUVPlayImageLoadingView::stopLoading() {
    isLoading_ = false;
    imageViewLoad()->layer()->removeAnimationForKey(kAnimationKey);
}

void ZUVPlayImageLoadingView::layoutSubviews() {
    UIView::layoutSubviews();
    // The height follows the width, keeping the image square: a width of 40 gives a side of 30,
    // and widths under 10 give 0 instead of a negative size.
    double side = std::max(0.0, bounds().size.width - 2 * kImageInset);
    imageViewLoad()->setFrame(CGRectMake(kImageInset, kImageInset, side, side));
}
