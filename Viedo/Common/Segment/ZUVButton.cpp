/*
 * Builds a button from an icon, a label and a separator, and keeps the text colour in step with
 * the selected state. Constraints set once at creation hold the icon and the label, while the
 * separator has a computed frame. The colour is worked out in one place, reached from creation,
 * from the flag's setter and from the state hook.
 */
#include "Common/Segment/ZUVButton.h"

#include "ConstraintMaker.h"
#include "DataCenter/Helpers/UIColor+Extend.h"

namespace {

constexpr double kSegmentButtonIconTop = 2;
constexpr double kSegmentButtonTextGap = 2;
constexpr double kSegmentSeparatorTop = 10;
constexpr double kSegmentSeparatorHeight = 27;
constexpr double kSegmentSeparatorWidth = 0.5;

}  // namespace

std::shared_ptr<ZUVButton> ZUVButton::create(CGRect frame) {
    return createObject<ZUVButton>([&](ZUVButton& button) { return button.initWithFrame(frame); });
}

bool ZUVButton::initWithFrame(CGRect frame) {
    if (!UIButton::initWithFrame(frame)) return false;
    auto self = sharedView();

    iconImageView_ = UIImageView::create();
    iconImageView_->setImage(UIImage::imageNamed("video_icon"));
    iconImageView_->setContentMode(UIViewContentModeScaleAspectFit);
    iconImageView_->setClipsToBounds(true);
    addSubview(iconImageView_);
    // The icon has to be a subview by now, since a constraint between two views needs a common
    // ancestor.
    iconImageView_->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.width | make.height).equalTo(kIconSize);
        make.centerX.equalTo(self);
        make.top.equalTo(self).offset(kSegmentButtonIconTop);
    });

    numLabel_ = UILabel::create();
    numLabel_->setTextAlignment(NSTextAlignmentCenter);
    addSubview(numLabel_);
    auto icon = iconImageView_;
    numLabel_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.centerX.equalTo(self);
        // The icon starts at 2 and is 24 high, so the text starts at 2 + 24 + 2 = 28.
        make.top.equalTo(icon->mas_bottom()).offset(kSegmentButtonTextGap);
    });

    separateView_ = UIView::create();
    separateView_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xE8E8E8));
    addSubview(separateView_);
    placeSeparator();
    updateTextColor();
    return true;
}

void ZUVButton::setIsNeedChange(bool needChange) {
    isNeedChange_ = needChange;
    updateTextColor();
}

void ZUVButton::layoutSubviews() {
    UIButton::layoutSubviews();
    // The separator's x depends on the width, so it is worked out again here: in a button 80 wide
    // it is 79.5.
    placeSeparator();
}

void ZUVButton::placeSeparator() {
    // Null until initWithFrame has made the separator, and after setSeparateView was given an
    // empty pointer.
    if (!separateView_) return;
    separateView_->setFrame(CGRectMake(bounds().size.width - kSegmentSeparatorWidth, kSegmentSeparatorTop,
                                       kSegmentSeparatorWidth, kSegmentSeparatorHeight));
}

void ZUVButton::stateDidChange() {
    UIButton::stateDidChange();
    updateTextColor();
}

void ZUVButton::updateTextColor() {
    // Without a label there is nothing to colour yet; initWithFrame calls this again once the
    // label exists.
    if (!numLabel_) return;
    // Red needs both the flag and the selected state. With the flag off, as ZUVSegment sets it,
    // selecting leaves the text grey.
    numLabel_->setTextColor(isNeedChange_ && isSelected() ? UIColor_Extend::colorWithRGBHex(0xFF0000)
                                                           : UIColor_Extend::colorWithRGBHex(0x666666));
}
