#pragma once
// The bar along the bottom of a tab bar controller: one UITabBarButton per
// item, side by side in equal slots, the selected one in the tint colour.
// A tap on a button asks the delegate, selects the item and tells the
// delegate. Subclasses may add views of their own and move the buttons in
// layoutSubviews after the bar's own layout.
#include <memory>
#include <vector>

#include "BarView.h"
#include "UIImage.h"
#include "UIImageView.h"
#include "UITabBarButton.h"
#include "UITabBarItem.h"
#include "UIView.h"

class UITabBar;

inline constexpr double UITabBarHeight = 49;

class UITabBarDelegate {
public:
    virtual ~UITabBarDelegate() = default;
    // Asked before a tapped item is selected (a tab bar controller asks
    // its own delegate here).
    virtual bool shouldSelectItem(UITabBar& tabBar, const UITabBarItemPtr& item) {
        (void)tabBar, (void)item;
        return true;
    }
    // After a tap selected the item (again, when it was selected already).
    virtual void didSelectItem(UITabBar& tabBar, const UITabBarItemPtr& item) { (void)tabBar, (void)item; }
};

class UITabBar : public BarView {
public:
    static std::shared_ptr<UITabBar> create(CGRect frame = CGRectMake(0, 618, 375, UITabBarHeight));
    bool initWithFrame(CGRect frame) override;

    const std::vector<UITabBarItemPtr>& items() const { return items_; }
    void setItems(std::vector<UITabBarItemPtr> items, bool animated);
    UITabBarItemPtr selectedItem() const { return selectedItem_.lock(); }
    void setSelectedItem(const UITabBarItemPtr& item);

    std::weak_ptr<UITabBarDelegate> delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<UITabBarDelegate> delegate) { delegate_ = std::move(delegate); }

    // Title and image colour of unselected items (null: grey); the selected
    // one takes the tint colour.
    const UIColorPtr& unselectedItemTintColor() const { return unselectedItemTintColor_; }
    void setUnselectedItemTintColor(const UIColorPtr& color);

    // The buttons, in the items' order.
    std::vector<std::shared_ptr<UITabBarButton>> itemButtons() const { return buttons_; }
    std::shared_ptr<UITabBarButton> buttonForItem(const UITabBarItemPtr& item) const;

    void layoutSubviews() override;
    void tintColorDidChange() override { updateButtons(); }

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    void updateButtons();
    void buttonTapped(const NSObjectPtr& sender);

    std::vector<UITabBarItemPtr> items_;
    std::weak_ptr<UITabBarItem> selectedItem_;
    std::weak_ptr<UITabBarDelegate> delegate_;
    UIColorPtr unselectedItemTintColor_;
    std::vector<std::shared_ptr<UITabBarButton>> buttons_;
};
