#include "UITabBarController.h"

#include <algorithm>

#include "UIApplication.h"
#include "UINavigationController.h"
#include "UIScreen.h"

std::shared_ptr<UITabBarController> UITabBarController::create() {
    return createObject<UITabBarController>();
}

bool UITabBarController::init() {
    if (!UIViewController::init()) return false;
    CGRect screen = UIScreen::mainScreen()->bounds();
    setTabBar(UITabBar::create(CGRectMake(0, screen.size.height - UITabBarHeight, screen.size.width, UITabBarHeight)));
    return true;
}

// Tabs -----------------------------------------------------------------------------

void UITabBarController::setViewControllers(std::vector<UIViewControllerPtr> controllers, bool) {
    auto previous = selectedViewController();
    std::vector<UIViewControllerPtr> unique;
    for (const auto& controller : controllers) {
        if (controller && std::find(unique.begin(), unique.end(), controller) == unique.end()) unique.push_back(controller);
    }
    std::vector<UIViewControllerPtr> leaving;
    for (const auto& old : childViewControllers()) {
        if (std::find(unique.begin(), unique.end(), old) == unique.end()) leaving.push_back(old);
    }
    for (const auto& old : leaving) old->willMoveToParentViewController(nullptr);
    std::vector<UIViewControllerPtr> arriving;
    for (const auto& controller : unique) {
        if (controller->parentViewController().get() == this) continue;
        attachChild(controller);
        arriving.push_back(controller);
    }
    orderChildren(unique);

    auto kept = std::find(unique.begin(), unique.end(), previous);
    int64_t index = kept != unique.end() ? kept - unique.begin() : unique.empty() ? -1 : 0;
    tabBarItemsDidChange();
    showTab(index, previous);
    // Leaving tabs go once the new selection shows.
    for (const auto& old : leaving) {
        if (old->isViewLoaded() && old->view()->superview() == contentView_) old->view()->removeFromSuperview();
        detachChild(old);
    }
    for (const auto& controller : arriving) controller->didMoveToParentViewController(sharedController());
}

void UITabBarController::addChildViewController(const std::shared_ptr<UIViewController>& child) {
    if (!child || child->parentViewController().get() == this) return;
    auto controllers = childViewControllers();
    controllers.push_back(child);
    setViewControllers(std::move(controllers), false);
}

void UITabBarController::tabBarItemsDidChange() {
    std::vector<UITabBarItemPtr> items;
    for (const auto& controller : childViewControllers()) items.push_back(controller->tabBarItem());
    tabBar_->setItems(std::move(items), false);
    auto selected = selectedViewController();
    tabBar_->setSelectedItem(selected ? selected->tabBarItem() : nullptr);
}

UIViewControllerPtr UITabBarController::selectedViewController() const {
    const auto& children = childViewControllers();
    if (selectedIndex_ < 0 || selectedIndex_ >= static_cast<int64_t>(children.size())) return nullptr;
    return children[static_cast<std::size_t>(selectedIndex_)];
}

void UITabBarController::setSelectedIndex(int64_t index) {
    if (index < 0 || index >= static_cast<int64_t>(childViewControllers().size())) return;
    showTab(index, selectedViewController());
}

void UITabBarController::setSelectedViewController(const UIViewControllerPtr& controller) {
    const auto& children = childViewControllers();
    auto it = std::find(children.begin(), children.end(), controller);
    if (it != children.end()) showTab(it - children.begin(), selectedViewController());
}

void UITabBarController::showTab(int64_t index, const UIViewControllerPtr& from) {
    selectedIndex_ = index;
    auto to = selectedViewController();
    tabBar_->setSelectedItem(to ? to->tabBarItem() : nullptr);
    if (from == to) return;
    bool visible = isViewLoaded() && isAppearing();
    if (visible) {
        if (from) from->beginAppearanceTransition(false, false);
        if (to) to->beginAppearanceTransition(true, false);
    }
    if (isViewLoaded()) {
        if (from && from->isViewLoaded() && from->view()->superview() == contentView_) from->view()->removeFromSuperview();
        if (to) {
            auto view = to->view();
            view->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
            contentView_->addSubview(view);
        }
    }
    bottomBarVisibilityDidChange();
    if (visible) {
        if (from) from->endAppearanceTransition();
        if (to && isAppearing()) to->endAppearanceTransition();
        UIApplication::sharedApplication()->updateStatusBarAppearance();
    }
}

std::vector<std::shared_ptr<UIViewController>> UITabBarController::childViewControllersForAppearance() const {
    auto selected = selectedViewController();
    if (!selected) return {};
    return {selected};
}

// Taps -------------------------------------------------------------------------------

int64_t UITabBarController::indexOfItem(const UITabBarItemPtr& item) const {
    const auto& children = childViewControllers();
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (children[i]->tabBarItem() == item) return static_cast<int64_t>(i);
    }
    return -1;
}

bool UITabBarController::shouldSelectItem(UITabBar&, const UITabBarItemPtr& item) {
    int64_t index = indexOfItem(item);
    if (index < 0) return false;
    auto controller = childViewControllers()[static_cast<std::size_t>(index)];
    auto delegate = delegate_.lock();
    return !delegate || delegate->shouldSelectViewController(*this, controller);
}

void UITabBarController::didSelectItem(UITabBar&, const UITabBarItemPtr& item) {
    int64_t index = indexOfItem(item);
    if (index < 0) return;
    auto keepAlive = sharedController();
    auto controller = childViewControllers()[static_cast<std::size_t>(index)];
    if (index == selectedIndex_) {
        if (auto navigation = std::dynamic_pointer_cast<UINavigationController>(controller)) {
            navigation->popToRootViewControllerAnimated(true);
        }
    } else {
        showTab(index, selectedViewController());
    }
    if (auto delegate = delegate_.lock()) delegate->didSelectViewController(*this, controller);
}

// The bar and the views -------------------------------------------------------------

void UITabBarController::setTabBar(const std::shared_ptr<UITabBar>& tabBar) {
    if (!tabBar || tabBar == tabBar_) return;
    auto old = tabBar_;
    tabBar_ = tabBar;
    tabBar_->setDelegate(std::static_pointer_cast<UITabBarDelegate>(
        std::static_pointer_cast<UITabBarController>(sharedController())));
    if (old) {
        old->setDelegate({});
        tabBar_->setFrame(old->frame());
        tabBar_->setHidden(old->isHidden());
        if (auto superview = old->superview()) {
            superview->insertSubviewAboveSubview(tabBar_, old);
            old->removeFromSuperview();
        }
    }
    tabBarItemsDidChange();
}

bool UITabBarController::bottomBarHidden() const {
    auto navigation = std::dynamic_pointer_cast<UINavigationController>(selectedViewController());
    if (!navigation) return false;
    const auto& stack = navigation->viewControllers();
    return std::any_of(stack.begin() + std::min<std::ptrdiff_t>(1, static_cast<std::ptrdiff_t>(stack.size())),
                       stack.end(), [](const UIViewControllerPtr& c) { return c->hidesBottomBarWhenPushed(); });
}

void UITabBarController::bottomBarVisibilityDidChange() {
    // Only a change of the stacks' wish moves the bar, so a bar the app
    // hid itself stays hidden.
    bool hide = bottomBarHidden();
    if (hide != hiddenForStack_) {
        hiddenForStack_ = hide;
        tabBar_->setHidden(hide);
    }
    if (isViewLoaded()) layoutContent();
}

CGRect UITabBarController::contentFrame(const UIViewControllerPtr& controller) const {
    CGRect bounds = contentView_->bounds();
    if (tabBar_->isHidden()) return bounds;
    bool underBar = tabBar_->isTranslucent() && controller &&
                    (controller->edgesForExtendedLayout() & UIRectEdgeBottom) != 0;
    if (underBar) return bounds;
    return CGRectMake(bounds.origin.x, bounds.origin.y, bounds.size.width,
                      std::max(0.0, bounds.size.height - tabBar_->frame().size.height));
}

void UITabBarController::loadView() {
    UIViewController::loadView();
    auto root = view();
    contentView_ = UIView::create(root->bounds());
    contentView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    root->addSubview(contentView_);
    root->addSubview(tabBar_);
    if (auto selected = selectedViewController()) contentView_->addSubview(selected->view());
    layoutContent();
}

void UITabBarController::viewWillLayoutSubviews() {
    UIViewController::viewWillLayoutSubviews();
    layoutContent();
}

void UITabBarController::layoutContent() {
    CGRect bounds = view()->bounds();
    double height = tabBar_->frame().size.height;
    tabBar_->setFrame(CGRectMake(0, bounds.size.height - height, bounds.size.width, height));
    auto selected = selectedViewController();
    if (selected && selected->isViewLoaded() && selected->view()->superview() == contentView_) {
        selected->view()->setFrame(contentFrame(selected));
    }
}
