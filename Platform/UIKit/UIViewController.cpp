/*
 * Runs the basic life of a controller: loading its view on demand, stepping through appearance
 * states, holding children and performing segues. Each appearance change is a begin call, which
 * runs the will-hook, and an end call, which runs the did-hook; both then pass down to the
 * children shown. A parent's children_ and the child's parent_ are changed together, and the
 * searches for enclosing containers climb the parent links.
 */
#include "UIViewController.h"

#include <algorithm>

#include "Log.h"
#include "UIApplication.h"
#include "UINavigationController.h"
#include "UINavigationItem.h"
#include "UIScreen.h"
#include "UIStoryboard.h"
#include "UIStoryboardSegue.h"
#include "UITabBarController.h"
#include "UITabBarItem.h"
#include "UIWindow.h"

std::shared_ptr<UIViewController> UIViewController::create() {
    return createObject<UIViewController>();
}

UIViewController::~UIViewController() = default;

std::shared_ptr<UIViewController> UIViewController::sharedController() const {
    return std::static_pointer_cast<UIViewController>(sharedResponder());
}

UIViewPtr UIViewController::view() {
    loadViewIfNeeded();
    return view_;
}

void UIViewController::setView(const UIViewPtr& view) {
    if (view_ == view) return;
    // The old view's link back is cut first, so it stops naming this controller as its own.
    if (view_) view_->viewController_.reset();
    view_ = view;
    if (view_) view_->viewController_ = std::static_pointer_cast<UIResponder>(sharedResponder());
}

void UIViewController::loadViewIfNeeded() {
    if (view_) return;
    // An override must call setView before it uses view(), or view() would find nothing loaded and
    // start loading again.
    loadView();
    // Covers a loadView override that set no view, so viewDidLoad has one to work with.
    if (!view_) setView(UIView::create(UIScreen::mainScreen()->bounds()));
    viewDidLoad();
}

void UIViewController::loadView() {
    auto view = UIView::create(UIScreen::mainScreen()->bounds());
    view->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    setView(view);
}

// Appearance ---------------------------------------------------------------

void UIViewController::beginAppearanceTransition(bool isAppearing, bool animated) {
    if (isAppearing) {
        // Only a repeat in the same direction is ignored. A controller that is still Disappearing
        // may turn back to Appearing, and then viewDidDisappear is not called for the broken-off
        // change.
        if (appearance_ == Appearance::Appeared || appearance_ == Appearance::Appearing) return;
        // The state changes before the hooks run, so a nested begin in the same direction from
        // viewDidLoad or viewWillAppear returns at once.
        appearance_ = Appearance::Appearing;
        appearanceAnimated_ = animated;
        loadViewIfNeeded();
        viewWillAppear(animated);
    } else {
        if (appearance_ == Appearance::Disappeared || appearance_ == Appearance::Disappearing) return;
        appearance_ = Appearance::Disappearing;
        appearanceAnimated_ = animated;
        viewWillDisappear(animated);
    }
    if (!shouldAutomaticallyForwardAppearanceMethods()) return;
    // The list is a separate copy, so hooks that add or remove children do not disturb this loop.
    for (const auto& child : childViewControllersForAppearance()) child->beginAppearanceTransition(isAppearing, animated);
}

void UIViewController::endAppearanceTransition() {
    // The direction and the animated flag come from the matching begin call. With no transition
    // open, neither this controller nor its children hear anything.
    if (appearance_ == Appearance::Appearing) {
        appearance_ = Appearance::Appeared;
        viewDidAppear(appearanceAnimated_);
    } else if (appearance_ == Appearance::Disappearing) {
        appearance_ = Appearance::Disappeared;
        viewDidDisappear(appearanceAnimated_);
    } else {
        return;
    }
    if (!shouldAutomaticallyForwardAppearanceMethods()) return;
    for (const auto& child : childViewControllersForAppearance()) child->endAppearanceTransition();
}

void UIViewController::rootViewWillMoveToWindow(bool toWindow) {
    auto parent = parentViewController();
    // Containers that make their children's appearance calls themselves, or that do not forward
    // them, get no extra calls from a view move.
    if (!parent || parent->drivesChildAppearance() || !parent->shouldAutomaticallyForwardAppearanceMethods()) return;
    // While the parent is itself in transition, its own begin and end calls reach the child
    // instead.
    if (parent->appearance_ != Appearance::Appeared) return;
    const Appearance settled = toWindow ? Appearance::Disappeared : Appearance::Appeared;
    // Moving in counts only from Disappeared and moving out only from Appeared, so a transition
    // already begun by hand is left to whoever began it.
    if (appearance_ != settled) return;
    appearanceFromViewMove_ = true;
    beginAppearanceTransition(toWindow, false);
}

void UIViewController::rootViewDidMoveToWindow() {
    // Ends only a transition that rootViewWillMoveToWindow began, and clears the mark before the
    // hooks run.
    if (!appearanceFromViewMove_) return;
    appearanceFromViewMove_ = false;
    endAppearanceTransition();
}

bool UIViewController::isAppearing() const {
    return appearance_ == Appearance::Appearing || appearance_ == Appearance::Appeared;
}

std::vector<std::shared_ptr<UIViewController>> UIViewController::childViewControllersForAppearance() const {
    std::vector<std::shared_ptr<UIViewController>> shown;
    // Uses view_ and viewIfLoaded rather than view(), so that asking which children are shown
    // loads no views.
    if (!view_) return shown;
    for (const auto& child : children_) {
        auto childView = child->viewIfLoaded();
        if (childView && childView->isDescendantOfView(view_.get())) shown.push_back(child);
    }
    return shown;
}

// Title and items ----------------------------------------------------------

void UIViewController::setTitle(const std::string& title) {
    title_ = title;
    // Items not made yet need no update, as they take title_ when first asked for.
    if (navigationItem_) navigationItem_->setTitle(title);
    if (tabBarItem_) tabBarItem_->setTitle(title);
}

std::shared_ptr<UINavigationItem> UIViewController::navigationItem() {
    if (!navigationItem_) navigationItem_ = UINavigationItem::create(title_);
    return navigationItem_;
}

std::shared_ptr<UITabBarItem> UIViewController::tabBarItem() {
    if (!tabBarItem_) {
        tabBarItem_ = UITabBarItem::create();
        tabBarItem_->setTitle(title_);
    }
    return tabBarItem_;
}

void UIViewController::setTabBarItem(const std::shared_ptr<UITabBarItem>& item) {
    tabBarItem_ = item;
    // Only a direct parent is told; a tab bar controller further up is not.
    if (auto tabs = std::dynamic_pointer_cast<UITabBarController>(parentViewController())) tabs->tabBarItemsDidChange();
}

// Containment --------------------------------------------------------------

void UIViewController::addChildViewController(const std::shared_ptr<UIViewController>& child) {
    attachChild(child);
}

void UIViewController::attachChild(const std::shared_ptr<UIViewController>& child) {
    // Adding a child that is already here does nothing, so it is neither listed twice nor told
    // twice.
    if (!child || child.get() == this || child->parentViewController().get() == this) return;
    // A child has one parent at a time, so it leaves the old one, hearing
    // didMoveToParentViewController(nullptr), before it hears of the new one.
    if (child->parentViewController()) child->removeFromParentViewController();
    auto self = sharedController();
    child->willMoveToParentViewController(self);
    children_.push_back(child);
    child->parent_ = self;
}

void UIViewController::detachChild(const std::shared_ptr<UIViewController>& child) {
    if (child && child->parentViewController().get() == this) child->removeFromParentViewController();
}

void UIViewController::orderChildren(const std::vector<std::shared_ptr<UIViewController>>& order) {
    auto rank = [&](const std::shared_ptr<UIViewController>& child) {
        // A child missing from order ranks as order.size(), after all listed ones, and the stable
        // sort keeps such children in their old order. With order {B, A}, children {A, C, B} rank
        // 1, 2, 0 and become {B, A, C}.
        return std::find(order.begin(), order.end(), child) - order.begin();
    };
    std::stable_sort(children_.begin(), children_.end(),
                     [&](const auto& a, const auto& b) { return rank(a) < rank(b); });
}

void UIViewController::removeFromParentViewController() {
    auto parent = parentViewController();
    if (!parent) return;
    auto self = sharedController();  // the parent may hold the last reference
    std::erase(parent->children_, self);
    parent_.reset();
    // Both links are already cut when the hook runs, so it sees no parent.
    didMoveToParentViewController(nullptr);
}

std::shared_ptr<UINavigationController> UIViewController::navigationController() const {
    // The search starts at the parent, so a navigation controller does not answer with itself.
    for (auto ancestor = parentViewController(); ancestor; ancestor = ancestor->parentViewController()) {
        if (auto navigation = std::dynamic_pointer_cast<UINavigationController>(ancestor)) return navigation;
    }
    return nullptr;
}

std::shared_ptr<UITabBarController> UIViewController::tabBarController() const {
    for (auto ancestor = parentViewController(); ancestor; ancestor = ancestor->parentViewController()) {
        if (auto tabs = std::dynamic_pointer_cast<UITabBarController>(ancestor)) return tabs;
    }
    return nullptr;
}

// Status bar ---------------------------------------------------------------

void UIViewController::setNeedsStatusBarAppearanceUpdate() {
    UIApplication::sharedApplication()->updateStatusBarAppearance();
}

// Segues -------------------------------------------------------------------

void UIViewController::performSegueWithIdentifier(const std::string& identifier, const NSObjectPtr& sender) {
    // The segue is looked up before shouldPerformSegueWithIdentifier is asked, so an unknown name,
    // or a controller without a storyboard, ends in the warning and the hook is not called.
    auto segue = storyboard_ ? storyboard_->segueWithIdentifier(identifier, sharedController()) : nullptr;
    if (!segue) {
        Log::warning("{} has no segue named \"{}\"", className(), identifier);
        return;
    }
    if (!shouldPerformSegueWithIdentifier(identifier, sender)) return;
    prepareForSegue(segue, sender);
    segue->perform();
}

// Responder chain ----------------------------------------------------------

std::shared_ptr<UIResponder> UIViewController::nextResponder() const {
    // Walking the chain does not load the view. Without a superview, the chain continues at the
    // presenting controller.
    if (view_) {
        if (auto superview = view_->superview()) return superview;
    }
    return presentingViewController();
}

std::shared_ptr<UIWindow> UIViewController::responderWindow() const {
    // Null until the view is loaded and in a window; until then becomeFirstResponder fails.
    return view_ ? view_->window() : nullptr;
}
