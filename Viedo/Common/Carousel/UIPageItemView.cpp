/*
 * Builds the content of a carousel page and fills it with an item. Initialisation stacks the
 * picture, the shade and then the counter, kind icon and caption, so later views draw over earlier
 * ones, and lines the icon and caption up with the counter. Setting an item afterwards only swaps
 * images and text and restores alpha; the constraints stay as built, and the counter's text is
 * left to the owner.
 */
#include "Common/Carousel/UIPageItemView.h"

#include "Common/Helpers/UIImageView+RetryLoad.h"
#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NSNull+m.h"
#include "DataCenter/Helpers/NSURL+Encode.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UI/Home/Model/ZUVRollModel.h"

std::shared_ptr<UIPageItemView> UIPageItemView::create(CGRect frame) {
    return createObject<UIPageItemView>([&](UIPageItemView& view) { return view.initWithFrame(frame); });
}

bool UIPageItemView::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    auto self = sharedView();
    layer()->setCornerRadius(2.5);
    layer()->setBorderWidth(0.5);
    layer()->setBorderColor(UIColor_Extend::colorWithRGBHex(0xE8E8E8));
    // Aspect fill lets the picture spill past the view's bounds, and the corner radius alone would
    // not cut it off.
    setClipsToBounds(true);

    imageViewIcon_ = UIImageView::create();
    imageViewIcon_->setContentMode(UIViewContentModeScaleAspectFill);
    addSubview(imageViewIcon_);
    imageViewIcon_->mas_makeConstraints([&](ConstraintMaker& make) { make.edges.equalTo(self); });

    imageViewMask_ = UIImageView::create();
    imageViewMask_->setImage(UIImage::imageNamed("scrollpage_mask"));
    imageViewMask_->setContentMode(UIViewContentModeScaleToFill);
    addSubview(imageViewMask_);
    imageViewMask_->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right | make.bottom).equalTo(self);
        make.height.equalTo(kMaskHeight);
    });

    labelCountIndex_ = UILabel::create();
    labelCountIndex_->setFont(MakeSystemFont(11));
    labelCountIndex_->setTextColor(UIColor::whiteColor());
    labelCountIndex_->setBackgroundColor(UIColor::blackColor()->colorWithAlphaComponent(0.4));
    labelCountIndex_->setTextAlignment(NSTextAlignmentCenter);
    labelCountIndex_->setAdjustsFontSizeToFitWidth(true);
    // Half of the 25-point side, 12.5, turns the square label into a circle once its background is
    // clipped.
    labelCountIndex_->layer()->setCornerRadius(kBadgeSide / 2);
    labelCountIndex_->setClipsToBounds(true);
    addSubview(labelCountIndex_);
    labelCountIndex_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.size.equalTo(CGSizeMake(kBadgeSide, kBadgeSide));
        make.right.equalTo(self).offset(-kBadgeMargin);
        make.bottom.equalTo(self).offset(-kBadgeMargin);
    });

    imageViewToPlay_ = UIImageView::create();
    imageViewToPlay_->setBackgroundColor(UIColor::clearColor());
    imageViewToPlay_->setContentMode(UIViewContentModeScaleAspectFit);
    imageViewToPlay_->setImage(UIImage::imageNamed(iconNameForType(ZUVRollTypeVideo)));
    addSubview(imageViewToPlay_);
    imageViewToPlay_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.size.equalTo(CGSizeMake(kBadgeSide, kBadgeSide));
        make.left.equalTo(self).offset(kBadgeMargin);
        make.centerY.equalTo(labelCountIndex_->mas_centerY());
    });

    labelDesc_ = UILabel::create();
    labelDesc_->setFont(MakeSystemFont(16));
    labelDesc_->setTextColor(UIColor::whiteColor());
    addSubview(labelDesc_);
    // The caption takes the room between icon and counter, so both must exist by now. On a page
    // 300 points wide the icon spans 5 to 30, the caption starts at 32 and the counter at 270,
    // which leaves 238 points for the text.
    labelDesc_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(imageViewToPlay_->mas_right()).offset(2);
        make.right.equalTo(labelCountIndex_->mas_left());
        make.centerY.equalTo(labelCountIndex_->mas_centerY());
    });
    return true;
}

// Types without a case of their own fall to the theme icon, so the result is never null.
const char* UIPageItemView::iconNameForType(uint64_t type) {
    switch (type) {
        case ZUVRollTypeVideo: return "scrollpage_playicon";
        case ZUVRollTypeLiveRoom: return "scrollpage_live";
        case ZUVRollTypeAdWebPage: return "scrollpage_ad";
        default: return "scrollpage_themeicon";
    }
}

void UIPageItemView::setInfo(const NSObjectPtr& info) {
    auto item = std::dynamic_pointer_cast<ZUVRollModel>(info);
    // The cast gives null for a null argument as well as for another class; the view then keeps
    // the item it already shows.
    if (!item) return;
    info_ = item;
    imageViewToPlay_->setImage(UIImage::imageNamed(iconNameForType(item->type)));
    UIImageView_RetryLoad::loadImageWithURL_Retry(imageViewIcon_, NSURL_Encode::URLWithEncodeString(item->imgUrl),
                                                  UIImage::imageNamed("placeholder_viedo"));
    labelDesc_->setText(NSNull_m::replaceNull(item->desc, ""));
    // The overlays' alpha can be changed from outside through the getters, so a view that is
    // filled again must not carry a faded state over to the new item.
    for (const UIViewPtr& overlay : {UIViewPtr(labelDesc_), UIViewPtr(labelCountIndex_), UIViewPtr(imageViewMask_),
                                     UIViewPtr(imageViewToPlay_)}) {
        overlay->setAlpha(1);
    }
}
