/*
 * Draws the waiting state of a purchase as two stacked layers, a dim one and a panel that starts
 * off screen to the right. layoutSubviews sizes everything from the view's bounds but leaves the
 * panel's horizontal position to the owner. startLoading and stopLoading add and remove one keyed
 * animation on the image's layer, and isLoading looks for that same key, so there is no separate
 * flag to keep in step.
 */
#include "UI/Player/Pay/ZUVPlayPayingView.h"

#include <algorithm>

#include "CALayer.h"
#include "Common/Refresh/ZUVRefreshSpinner.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UIColor.h"
#include "UIImage.h"
#include "UIScreen.h"

namespace {
constexpr uint32_t kPayingViewTint = 0xFAA830;
}  // namespace

std::shared_ptr<ZUVPlayPayingView> ZUVPlayPayingView::create(CGRect frame) {
    return createObject<ZUVPlayPayingView>([&](ZUVPlayPayingView& view) { return view.initWithFrame(frame); });
}

bool ZUVPlayPayingView::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    contentView_ = UIView::create(bounds());
    contentView_->setBackgroundColor(UIColor::blackColor()->colorWithAlphaComponent(0.4));
    addSubview(contentView_);

    // The panel waits off the right edge until the owner slides it in.
    CGRect panel = bounds();
    // Only the left edge differs from the view's own bounds; layoutSubviews later reads this value
    // back instead of resetting it.
    panel.origin.x = UIScreen::mainScreen()->bounds().size.width;
    contentViewLoad_ = UIView::create(panel);
    contentViewLoad_->setBackgroundColor(UIColor::blackColor()->colorWithAlphaComponent(0.8));
    addSubview(contentViewLoad_);

    imageViewLoad_ = UIImageView::create();
    imageViewLoad_->setTintColor(UIColor_Extend::colorWithRGBHex(kPayingViewTint));
    imageViewLoad_->setClipsToBounds(true);
    contentViewLoad_->addSubview(imageViewLoad_);

    labelDesc_ = UILabel::create();
    labelDesc_->setFont(MakeSystemFont(16));
    labelDesc_->setTextColor(UIColor_Extend::colorWithRGBHex(kPayingViewTint));
    labelDesc_->setTextAlignment(NSTextAlignmentCenter);
    contentViewLoad_->addSubview(labelDesc_);
    return true;
}

void ZUVPlayPayingView::layoutSubviews() {
    UIView::layoutSubviews();
    CGSize size = bounds().size;
    contentView_->setFrame(bounds());
    // The panel keeps its left edge (the owner's slide) and takes the view's size.
    CGRect panel = contentViewLoad_->frame();
    contentViewLoad_->setFrame(CGRectMake(panel.origin.x, 0, size.width, size.height));

    // The smallest of the three wins: a view of 400 by 225 gives 120, 67.5 and 60, so 60; one of
    // 160 by 90 gives 27.
    double side = std::min({0.3 * size.width, 0.3 * size.height, kLargestSpinner});
    imageViewLoad_->setFrame(CGRectMake((size.width - side) / 2, (size.height - side) / 2, side, side));
    // Half the side makes the clipped image a circle, so it has to be set again whenever the side
    // changes.
    imageViewLoad_->layer()->setCornerRadius(side / 2);
    double textHeight = labelDesc_->font()->lineHeight();
    // For 400 by 225 with a side of 60 the image ends at 142.5 and the text starts at 162.5.
    labelDesc_->setFrame(CGRectMake(0, (size.height + side) / 2 + kTextGap, size.width, textHeight));
}

// Sets the image and words again each time, because the owner may have replaced them with an
// earlier outcome. A turn still running is removed first, so the new one starts afresh under the
// same key.
void ZUVPlayPayingView::startLoading() {
    imageViewLoad_->setImage(UIImage::imageNamed("loading_pay"));
    labelDesc_->setText(kPayingText);
    auto& layer = *imageViewLoad_->layer();
    layer.removeAnimationForKey(kAnimationKey);
    ZUVRefreshSpinner::start(layer, kTurnDuration, kAnimationKey);
}

// Ends the turning only; the image and words stay until someone writes others.
void ZUVPlayPayingView::stopLoading() { imageViewLoad_->layer()->removeAnimationForKey(kAnimationKey); }

bool ZUVPlayPayingView::isLoading() const { return imageViewLoad_->layer()->animationForKey(kAnimationKey) != nullptr; }
