/*
 * Creates four stacked subviews once, without frames, and places them in a single pass,
 * configMiddleShow, which layoutSubviews repeats on each layout. The pass measures the label first
 * because the group's width and the tap area follow from it. It reads specialList at that moment,
 * so a changed flag or text is only laid out by the next pass. The pop borrows the icon's frame
 * and so needs a pass before it.
 */
#include "UI/Player/Foot/ZUVButtonView.h"

#include <algorithm>

#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UI/Player/ZUVImagePopAnimation.h"

std::shared_ptr<ZUVButtonView> ZUVButtonView::create(CGRect frame) {
    return createObject<ZUVButtonView>([&](ZUVButtonView& view) { return view.initWithFrame(frame); });
}

bool ZUVButtonView::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    imageView_ = UIImageView::create();
    imageView_->setContentMode(UIViewContentModeCenter);
    addSubview(imageView_);

    label_ = UILabel::create();
    label_->setFont(MakeSystemFont(14));
    label_->setTextColor(UIColor_Extend::colorWithRGBHex(0x333333));
    addSubview(label_);

    // Over the icon and the label, so it takes every tap.
    buttonClick_ = UIButton::buttonWithType(UIButtonTypeCustom);
    addSubview(buttonClick_);

    lineSepView_ = UIView::create();
    lineSepView_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xE6E6E6));
    addSubview(lineSepView_);
    return true;
}

void ZUVButtonView::layoutSubviews() {
    UIView::layoutSubviews();
    configMiddleShow();
}

void ZUVButtonView::configMiddleShow() {
    double height = bounds().size.height;
    double width = bounds().size.width;
    label_->sizeToFit();
    double labelWidth = label_->frame().size.width + 2;
    double gap = label_->text().empty() ? 0 : 5;
    float content = std::min(static_cast<float>(labelWidth) + static_cast<float>(kIconSide) + static_cast<float>(gap),
                             static_cast<float>(width));

    // Special list at width 86 with a 30 point text: labelWidth is 32, content is 32 + 20 + 5 =
    // 57, so the icon starts at 43 - 28.5 = 14.5 and the label at 39.5. Capping content at width
    // keeps iconX from going below 0.
    double iconX = specialList ? width / 2 - content / 2 : 0;
    imageView_->setFrame(CGRectMake(iconX, height / 2 - kIconSide / 2, kIconSide, kIconSide));
    label_->setFrame(CGRectMake(iconX + kIconSide + gap, 0, labelWidth, height));
    if (specialList) {
        double tapWidth = std::max<double>(content, width / 2);
        buttonClick_->setFrame(CGRectMake(width / 2 - tapWidth / 2, 0, tapWidth, height));
        lineSepView_->setFrame(CGRectMake(width - 0.5, height / 2 - 10, 0.5, 20));
    } else {
        buttonClick_->setFrame(CGRectMake(0, 0, std::min<double>(content, width / 2), height));
    }
}

void ZUVButtonView::beginAnimate() {
    // The icon is a direct subview, so its frame is already in this view's coordinates.
    if (imageAnimate) ZUVImagePopAnimation::popImage(imageAnimate, *this, imageView_->frame());
}
