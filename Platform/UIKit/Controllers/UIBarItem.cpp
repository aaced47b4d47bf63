/*
 * Stores what bar items share and reports changes through the one handler.
 */
#include "UIBarItem.h"

void UIBarItem::setTitle(const std::string& title) {
    // An equal title stops here and spares the bar a rebuild.
    if (title_ == title) return;
    title_ = title;
    itemDidChange();
}

void UIBarItem::setImage(const UIImagePtr& image) {
    image_ = image;
    itemDidChange();
}

void UIBarItem::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    itemDidChange();
}

void UIBarItem::setImageInsets(UIEdgeInsets insets) {
    imageInsets_ = insets;
    itemDidChange();
}

void UIBarItem::setTitleTextAttributes(const NSAttributes& attributes, uint64_t state) {
    titleTextAttributes_[state] = attributes;
    itemDidChange();
}

NSAttributes UIBarItem::titleTextAttributesForState(uint64_t state) const {
    auto it = titleTextAttributes_.find(state);
    // Key 0 is the normal state; with nothing stored there either, the result is empty.
    if (it == titleTextAttributes_.end()) it = titleTextAttributes_.find(0);
    return it == titleTextAttributes_.end() ? NSAttributes{} : it->second;
}

void UIBarItem::itemDidChange() const {
    // Calling an empty std::function would throw, and an item no bar has shown has none.
    if (changeHandler_) changeHandler_();
}
