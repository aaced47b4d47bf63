#pragma once
// Screens side by side behind a tab bar; one shows at a time. The
// controller owns its screens (its children, in tab order) and draws the
// bar from their tab bar items. A tap on a tab asks the delegate, switches
// (the leaving screen will disappear, the coming one will appear, then did
// disappear and did appear) and tells the delegate, also when the tab was
// already selected (a navigation controller in it then pops to its root).
//
// The bar may be replaced by a subclass of the app's own (setTabBar); it
// hides while a navigation controller in the selected tab holds a screen
// that hides the bottom bar.
#include <cstdint>
#include <memory>
#include <vector>

#include "UITabBar.h"
#include "UIViewController.h"

class UITabBarController;

class UITabBarControllerDelegate {
public:
    virtual ~UITabBarControllerDelegate() = default;
    virtual bool shouldSelectViewController(UITabBarController& tabBarController,
                                            const UIViewControllerPtr& viewController) {
        (void)tabBarController, (void)viewController;
        return true;
    }
    virtual void didSelectViewController(UITabBarController& tabBarController,
                                         const UIViewControllerPtr& viewController) {
        (void)tabBarController, (void)viewController;
    }
};

class UITabBarController : public UIViewController, public UITabBarDelegate {
public:
    static std::shared_ptr<UITabBarController> create();
    bool init() override;

    const std::vector<UIViewControllerPtr>& viewControllers() const { return childViewControllers(); }
    void setViewControllers(std::vector<UIViewControllerPtr> controllers, bool animated);
    // Adds a tab at the end.
    void addChildViewController(const std::shared_ptr<UIViewController>& child) override;

    // -1 with no tabs.
    int64_t selectedIndex() const { return selectedIndex_; }
    void setSelectedIndex(int64_t index);
    UIViewControllerPtr selectedViewController() const;
    void setSelectedViewController(const UIViewControllerPtr& controller);

    std::weak_ptr<UITabBarControllerDelegate> delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<UITabBarControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    const std::shared_ptr<UITabBar>& tabBar() const { return tabBar_; }
    // Takes over the items, the selection and the place of the old bar.
    void setTabBar(const std::shared_ptr<UITabBar>& tabBar);

    // A child's tab bar item was replaced.
    void tabBarItemsDidChange();
    // A navigation controller in a tab changed its stack.
    void bottomBarVisibilityDidChange();

    void loadView() override;
    void viewWillLayoutSubviews() override;
    std::shared_ptr<UIViewController> childViewControllerForStatusBarStyle() const override {
        return selectedViewController();
    }
    std::shared_ptr<UIViewController> childViewControllerForStatusBarHidden() const override {
        return selectedViewController();
    }

    bool shouldSelectItem(UITabBar& tabBar, const UITabBarItemPtr& item) override;
    void didSelectItem(UITabBar& tabBar, const UITabBarItemPtr& item) override;

protected:
    std::vector<std::shared_ptr<UIViewController>> childViewControllersForAppearance() const override;
    bool drivesChildAppearance() const override { return true; }

private:
    // Shows the tab at `index` in place of `from` (the views swap at once,
    // as on the phone).
    void showTab(int64_t index, const UIViewControllerPtr& from);
    int64_t indexOfItem(const UITabBarItemPtr& item) const;
    bool bottomBarHidden() const;
    CGRect contentFrame(const UIViewControllerPtr& controller) const;
    void layoutContent();

    std::shared_ptr<UITabBar> tabBar_;
    std::weak_ptr<UITabBarControllerDelegate> delegate_;
    int64_t selectedIndex_ = -1;
    bool hiddenForStack_ = false;
    UIViewPtr contentView_;
};

using UITabBarControllerPtr = std::shared_ptr<UITabBarController>;
