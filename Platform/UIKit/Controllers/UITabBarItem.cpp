/*
 * Holds a tab's selected image, badge and title shift; setters store the new value first and then
 * call itemDidChange().
 */
#include "UITabBarItem.h"

std::shared_ptr<UITabBarItem> UITabBarItem::create() {
    return createObject<UITabBarItem>();
}

std::shared_ptr<UITabBarItem> UITabBarItem::create(const std::string& title, const UIImagePtr& image,
                                                   const UIImagePtr& selectedImage) {
    auto item = create();
    item->setTitle(title);
    item->setImage(image);
    // Set through the field, so this step calls no itemDidChange().
    item->selectedImage_ = selectedImage;
    return item;
}

void UITabBarItem::setSelectedImage(const UIImagePtr& image) {
    selectedImage_ = image;
    itemDidChange();
}

void UITabBarItem::setBadgeValue(const std::optional<std::string>& value) {
    // An equal value, nullopt against nullopt included, ends here without a change call; the other
    // setters make theirs unconditionally.
    if (badgeValue_ == value) return;
    badgeValue_ = value;
    itemDidChange();
}

void UITabBarItem::setBadgeColor(const UIColorPtr& color) {
    badgeColor_ = color;
    itemDidChange();
}

void UITabBarItem::setTitlePositionAdjustment(UIOffset offset) {
    titlePositionAdjustment_ = offset;
    itemDidChange();
}
