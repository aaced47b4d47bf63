/*
 * Holds the title, views and buttons a navigation bar shows for one screen, and reports changes
 * through a single handler. The setters store their value and then call itemDidChange, so the
 * handler already reads the new state.
 */
#include "UINavigationItem.h"

std::shared_ptr<UINavigationItem> UINavigationItem::create(const std::string& title) {
    auto item = createObject<UINavigationItem>();
    item->title_ = title;
    return item;
}

void UINavigationItem::setTitle(const std::string& title) {
    // An equal title is not reported, which spares the bar a needless rebuild; the other setters
    // report even an unchanged value.
    if (title_ == title) return;
    title_ = title;
    itemDidChange();
}

void UINavigationItem::setTitleView(const UIViewPtr& view) {
    titleView_ = view;
    itemDidChange();
}

void UINavigationItem::setLeftBarButtonItems(std::vector<UIBarButtonItemPtr> items) {
    left_ = std::move(items);
    // Nulls are dropped so that the first entry, if there is one, is a real item.
    std::erase(left_, nullptr);
    itemDidChange();
}

void UINavigationItem::setLeftBarButtonItem(const UIBarButtonItemPtr& item) {
    // Null gives an empty list, which clears the side.
    setLeftBarButtonItems(item ? std::vector<UIBarButtonItemPtr>{item} : std::vector<UIBarButtonItemPtr>{});
}

void UINavigationItem::setRightBarButtonItems(std::vector<UIBarButtonItemPtr> items) {
    right_ = std::move(items);
    std::erase(right_, nullptr);
    itemDidChange();
}

void UINavigationItem::setRightBarButtonItem(const UIBarButtonItemPtr& item) {
    setRightBarButtonItems(item ? std::vector<UIBarButtonItemPtr>{item} : std::vector<UIBarButtonItemPtr>{});
}

void UINavigationItem::setBackBarButtonItem(const UIBarButtonItemPtr& item) {
    backBarButtonItem_ = item;
    itemDidChange();
}

void UINavigationItem::setHidesBackButton(bool hides) {
    hidesBackButton_ = hides;
    itemDidChange();
}

void UINavigationItem::setLeftItemsSupplementBackButton(bool supplements) {
    leftItemsSupplementBackButton_ = supplements;
    itemDidChange();
}

void UINavigationItem::setChangeHandler(std::function<void()> handler) {
    // A new handler replaces the previous one.
    changeHandler_ = std::move(handler);
}

void UINavigationItem::itemDidChange() {
    // An item without a handler changes silently.
    if (changeHandler_) changeHandler_();
}
