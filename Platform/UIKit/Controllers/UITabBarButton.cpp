#include "UITabBarButton.h"

#include <algorithm>

#include "UIFont.h"

namespace {

constexpr double kTabImageTop = 7;
constexpr double kTabTitleHeight = 12;
constexpr double kTabTitleBottom = 3;
constexpr double kBadgeHeight = 18;

}  // namespace

std::shared_ptr<UITabBarButton> UITabBarButton::create(const UITabBarItemPtr& item) {
    auto button = createObject<UITabBarButton>([](UITabBarButton& b) { return b.initWithFrame(CGRectZero); });
    button->item_ = item;
    return button;
}

bool UITabBarButton::initWithFrame(CGRect frame) {
    if (!UIControl::initWithFrame(frame)) return false;
    imageView_ = UIImageView::create();
    addSubview(imageView_);
    titleLabel_ = UILabel::create();
    titleLabel_->setFont(UIFont::systemFontOfSize(10));
    titleLabel_->setTextAlignment(NSTextAlignmentCenter);
    addSubview(titleLabel_);
    badgeLabel_ = UILabel::create();
    badgeLabel_->setFont(UIFont::systemFontOfSize(13));
    badgeLabel_->setTextColor(UIColor::whiteColor());
    badgeLabel_->setTextAlignment(NSTextAlignmentCenter);
    badgeLabel_->setClipsToBounds(true);
    badgeLabel_->layer()->setCornerRadius(kBadgeHeight / 2);
    badgeLabel_->setHidden(true);
    addSubview(badgeLabel_);
    return true;
}

void UITabBarButton::update(bool selected, const UIColorPtr& selectedColor, const UIColorPtr& normalColor) {
    setSelected(selected);
    auto item = item_.lock();
    if (!item) return;
    uint64_t state = selected ? UIControlStateSelected : UIControlStateNormal;
    UIColorPtr color = TextAttributes::foregroundColor(item->titleTextAttributesForState(state));
    if (!color) color = selected ? selectedColor : normalColor;
    UIFontPtr font = TextAttributes::font(item->titleTextAttributesForState(state));

    UIImagePtr image = selected && item->selectedImage() ? item->selectedImage() : item->image();
    // Tab images are drawn in the state's colour unless they keep their own.
    if (image && image->renderingMode() == UIImageRenderingModeAutomatic) {
        image = image->imageWithRenderingMode(UIImageRenderingModeAlwaysTemplate);
    }
    imageView_->setTintColor(color);
    imageView_->setImage(image);
    titleLabel_->setText(item->title());
    titleLabel_->setTextColor(color);
    titleLabel_->setFont(font ? font : UIFont::systemFontOfSize(10));
    setEnabled(item->isEnabled());

    const auto& badge = item->badgeValue();
    badgeLabel_->setHidden(!badge.has_value());
    badgeLabel_->setText(badge.value_or(""));
    badgeLabel_->setBackgroundColor(item->badgeColor() ? item->badgeColor() : UIColor::systemRedColor());
    setNeedsLayout();
}

void UITabBarButton::layoutSubviews() {
    auto item = item_.lock();
    CGRect bounds = this->bounds();
    CGSize imageSize = imageView_->image() ? imageView_->image()->size() : CGSizeZero;
    CGRect imageFrame = CGRectMake((bounds.size.width - imageSize.width) / 2, kTabImageTop, imageSize.width,
                                   imageSize.height);
    if (item) imageFrame = UIEdgeInsetsInsetRect(imageFrame, item->imageInsets());
    imageView_->setFrame(imageFrame);

    UIOffset shift = item ? item->titlePositionAdjustment() : UIOffset{};
    titleLabel_->setFrame(CGRectMake(shift.horizontal, bounds.size.height - kTabTitleBottom - kTabTitleHeight + shift.vertical,
                                     bounds.size.width, kTabTitleHeight));

    // A badge without text is a dot of a fixed size: its text is measured
    // only when it has one.
    bool dot = badgeLabel_->text().empty();
    double badgeWidth =
        dot ? kBadgeHeight / 2
            : std::max(kBadgeHeight, badgeLabel_->sizeThatFits(CGSizeMake(bounds.size.width, kBadgeHeight)).width + 10);
    double badgeHeight = dot ? kBadgeHeight / 2 : kBadgeHeight;
    badgeLabel_->layer()->setCornerRadius(badgeHeight / 2);
    badgeLabel_->setFrame(CGRectMake(bounds.size.width / 2 + 6, 2, badgeWidth, badgeHeight));
}
