/*
 * Draws the pop-up's edge and fill in a separate sublayer, inset from the view's bounds. The layer
 * is framed once, at creation, from the bounds of that moment.
 */
#include "Common/PopView/MyView.h"

std::shared_ptr<MyView> MyView::create(CGRect frame) {
    return createObject<MyView>([&](MyView& view) { return view.initWithFrame(frame); });
}

bool MyView::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    auto style = CALayer::layer();
    style->setCornerRadius(4);
    style->setShadowColor(UIColor::whiteColor());
    style->setShadowOpacity(0.5);
    style->setShadowOffset(CGSizeMake(0, 0));
    style->setBorderColor(UIColor::whiteColor());
    style->setBorderWidth(0.5);
    style->setFrame(CGRectInset(bounds(), kStyleInset, kStyleInset));
    layer()->addSublayer(style);
    // Held weakly: the layer tree owns it.
    styleLayer_ = style;
    return true;
}

void MyView::setPopBackgroundColor(const UIColorPtr& color) {
    // Two colours compare by value; if either is null, only null against null counts as the same.
    bool same = color && popBackgroundColor_ ? color->isEqual(*popBackgroundColor_) : color == popBackgroundColor_;
    if (same) return;
    popBackgroundColor_ = color;
    if (auto style = styleLayer()) style->setBackgroundColor(color);
}
