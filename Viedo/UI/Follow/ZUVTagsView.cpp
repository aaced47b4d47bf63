/*
 * Lays out coloured tag labels in a single row from left to right and reports the width they take.
 * Each call replaces the labels of the previous one, and layoutSubviews later fits their height to
 * the view.
 */
#include "UI/Follow/ZUVTagsView.h"

#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NSNull+m.h"
#include "DataCenter/Helpers/NSString+Extension.h"
#include "UI/Follow/Model/ZUVLabelTagInfo.h"
#include "UILabel.h"

bool ZUVTagsView::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    setClipsToBounds(true);
    return true;
}

double ZUVTagsView::configWidthFromItems(const std::vector<std::shared_ptr<ZUVLabelTagInfo>>& items) {
    // Iterates over a copy, because removing a label changes the list of subviews.
    for (const auto& label : std::vector<UIViewPtr>(subviews())) label->removeFromSuperview();
    auto font = MakeSystemFont(kFontSize);
    const double height = bounds().size.height;
    double x = 0;
    // The limit is tested before a label is placed, so the last one may reach past kWidestRow and
    // the result may exceed it.
    for (std::size_t i = 0; i < items.size() && x < kWidestRow; ++i) {
        const auto& tag = items[i];
        if (!tag || NSNull_m::isNull(tag->label)) continue;
        if (i > 0) x += kGap;
        const double width = NSString_Extension::sizeWithFont(tag->label, font).width + kTextPadding;
        auto label = UILabel::create(CGRectMake(x, 0, width, height));
        label->setText(tag->label);
        label->setFont(font);
        label->setTextColor(UIColor::whiteColor());
        label->setTextAlignment(NSTextAlignmentCenter);
        label->layer()->setCornerRadius(kCornerRadius);
        label->setClipsToBounds(true);
        label->setBackgroundColor(tag->labelColorShow ? tag->labelColorShow : UIColor::grayColor());
        addSubview(label);
        x += width;
    }
    // The right edge of the last label, with no trailing gap, or 0 if no label was made.
    return x;
}

void ZUVTagsView::layoutSubviews() {
    UIView::layoutSubviews();
    // Labels are made before the row knows the view's height.
    const double height = bounds().size.height;
    for (const auto& label : subviews()) {
        CGRect frame = label->frame();
        // Only the height changes; x and width stay as measured.
        frame.size.height = height;
        label->setFrame(frame);
    }
}
