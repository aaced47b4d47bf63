#include "UITabBar.h"

#include <algorithm>

std::shared_ptr<UITabBar> UITabBar::create(CGRect frame) {
    return createObject<UITabBar>([&](UITabBar& bar) { return bar.initWithFrame(frame); });
}

bool UITabBar::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    installBackground(HairlineEdge::Top);
    return true;
}

void UITabBar::setUnselectedItemTintColor(const UIColorPtr& color) {
    unselectedItemTintColor_ = color;
    updateButtons();
}

void UITabBar::setItems(std::vector<UITabBarItemPtr> items, bool) {
    std::erase(items, nullptr);
    for (const auto& button : buttons_) button->removeFromSuperview();
    buttons_.clear();
    items_ = std::move(items);
    std::weak_ptr<UITabBar> weakSelf = std::static_pointer_cast<UITabBar>(sharedView());
    for (const auto& item : items_) {
        auto button = UITabBarButton::create(item);
        button->addTarget(sharedView(), "tabButtonTapped:", UIControlEventTouchUpInside);
        item->setChangeHandler([weakSelf] {
            if (auto self = weakSelf.lock()) self->updateButtons();
        });
        buttons_.push_back(button);
        addSubview(button);
    }
    auto selected = selectedItem();
    if (selected && std::find(items_.begin(), items_.end(), selected) == items_.end()) selectedItem_.reset();
    updateButtons();
    setNeedsLayout();
}

void UITabBar::setSelectedItem(const UITabBarItemPtr& item) {
    if (item && std::find(items_.begin(), items_.end(), item) == items_.end()) return;
    selectedItem_ = item;
    updateButtons();
}

std::shared_ptr<UITabBarButton> UITabBar::buttonForItem(const UITabBarItemPtr& item) const {
    for (const auto& button : buttons_) {
        if (button->item() == item) return button;
    }
    return nullptr;
}

void UITabBar::updateButtons() {
    auto selected = selectedItem();
    UIColorPtr normal = unselectedItemTintColor_ ? unselectedItemTintColor_ : UIColor::colorWithWhite(0.57, 1);
    for (const auto& button : buttons_) button->update(button->item() == selected, tintColor(), normal);
}

void UITabBar::layoutSubviews() {
    if (buttons_.empty()) return;
    CGRect bounds = this->bounds();
    double slot = bounds.size.width / static_cast<double>(buttons_.size());
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        buttons_[i]->setFrame(CGRectMake(slot * static_cast<double>(i), 0, slot, bounds.size.height));
    }
}

bool UITabBar::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<UITabBar> actions{{"tabButtonTapped:", &UITabBar::buttonTapped}};
    return actions.find(this, name, handler) || UIView::lookupAction(name, handler);
}

void UITabBar::buttonTapped(const NSObjectPtr& sender) {
    auto button = std::dynamic_pointer_cast<UITabBarButton>(sender);
    auto item = button ? button->item() : nullptr;
    if (!item || !item->isEnabled()) return;
    auto keepAlive = sharedView();
    auto delegate = delegate_.lock();
    if (delegate && !delegate->shouldSelectItem(*this, item)) return;
    setSelectedItem(item);
    if (delegate) delegate->didSelectItem(*this, item);
}
