#pragma once
// A controller of one screen's view. Its view is made on first use
// (loadView, then viewDidLoad) and sits in the responder chain between the
// view and the view's superview.
//
// Appearance: a controller hears viewWillAppear / viewDidAppear and
// viewWillDisappear / viewDidDisappear when its view comes onto or leaves
// the screen (the window shows its root, a navigation controller pushes or
// pops, a tab bar controller switches tabs, a controller is presented or
// dismissed), once per change, in the phone's order. Containers pass the
// calls on to the children they show.
//
// Ownership: a parent owns its children, a presenting controller owns the
// controller it presents; the way back (parent, presenting controller) is
// weak. The view holds its controller weakly.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "UIRectEdge.h"
#include "UIResponder.h"
#include "UIView.h"

class UINavigationController;
class UINavigationItem;
class UIStoryboard;
class UIStoryboardSegue;
class UITabBarController;
class UITabBarItem;
class ControllerTransition;

enum UIStatusBarStyle : int64_t {
    UIStatusBarStyleDefault = 0,       // dark text
    UIStatusBarStyleLightContent = 1,  // white text
};

enum UIModalPresentationStyle : int64_t {
    // The presented view covers the screen; the presenter's view leaves the
    // window once it is covered.
    UIModalPresentationFullScreen = 0,
    // The presented view lies over the presenter, which stays on screen and
    // keeps its appearance (alerts, see-through screens).
    UIModalPresentationOverFullScreen = 5,
};

enum UIModalTransitionStyle : int64_t {
    UIModalTransitionStyleCoverVertical = 0,  // slides up from the bottom
    UIModalTransitionStyleCrossDissolve = 2,  // fades in
};

// Seconds a present or dismiss takes when animated.
inline constexpr double UIModalTransitionDuration = 0.4;

class UIViewController : public UIResponder {
public:
    static std::shared_ptr<UIViewController> create();
    ~UIViewController() override;

    // The view. Loads it when it is not loaded yet.
    UIViewPtr view();
    void setView(const UIViewPtr& view);
    bool isViewLoaded() const { return view_ != nullptr; }
    UIViewPtr viewIfLoaded() const { return view_; }
    void loadViewIfNeeded();
    // Makes the view: a plain view the size of the main screen.
    virtual void loadView();
    virtual void viewDidLoad() {}

    // Appearance (see the top of this file).
    virtual void viewWillAppear(bool animated) { (void)animated; }
    virtual void viewDidAppear(bool animated) { (void)animated; }
    virtual void viewWillDisappear(bool animated) { (void)animated; }
    virtual void viewDidDisappear(bool animated) { (void)animated; }
    // Around the root view's layoutSubviews.
    virtual void viewWillLayoutSubviews() {}
    virtual void viewDidLayoutSubviews() {}
    virtual void didReceiveMemoryWarning() {}

    // Drives the appearance calls by hand (containers of the app's own).
    // A call that would repeat the state the controller is in does nothing.
    void beginAppearanceTransition(bool isAppearing, bool animated);
    void endAppearanceTransition();
    // Whether the view is on screen, or on its way there.
    bool isAppearing() const;
    // Whether appearance calls reach the children shown in this view, and
    // whether a child hears them when its view alone is put into or taken
    // out of this controller's view while it is on screen (a container of
    // the app's own switching its children).
    virtual bool shouldAutomaticallyForwardAppearanceMethods() const { return true; }

    // The title; it is also the navigation item's and the tab bar item's.
    const std::string& title() const { return title_; }
    virtual void setTitle(const std::string& title);

    // Containment. Adding calls willMoveToParentViewController(parent);
    // the parent calls didMoveToParentViewController once the child's view
    // is in place. Removing calls didMoveToParentViewController(nullptr).
    std::shared_ptr<UIViewController> parentViewController() const { return parent_.lock(); }
    const std::vector<std::shared_ptr<UIViewController>>& childViewControllers() const { return children_; }
    virtual void addChildViewController(const std::shared_ptr<UIViewController>& child);
    void removeFromParentViewController();
    virtual void willMoveToParentViewController(const std::shared_ptr<UIViewController>& parent) { (void)parent; }
    virtual void didMoveToParentViewController(const std::shared_ptr<UIViewController>& parent) { (void)parent; }

    // The nearest navigation / tab bar controller among the ancestors.
    std::shared_ptr<UINavigationController> navigationController() const;
    std::shared_ptr<UITabBarController> tabBarController() const;

    // What a navigation bar shows while this controller is on top, and what
    // a tab bar shows for it. Made on first use.
    std::shared_ptr<UINavigationItem> navigationItem();
    std::shared_ptr<UITabBarItem> tabBarItem();
    void setTabBarItem(const std::shared_ptr<UITabBarItem>& item);
    // The tab bar of an enclosing tab bar controller hides while this
    // controller is pushed on a navigation stack.
    bool hidesBottomBarWhenPushed() const { return hidesBottomBarWhenPushed_; }
    void setHidesBottomBarWhenPushed(bool hides) { hidesBottomBarWhenPushed_ = hides; }
    // The edges the view reaches under see-through bars (all by default);
    // opaque bars always keep it out.
    uint64_t edgesForExtendedLayout() const { return edgesForExtendedLayout_; }
    void setEdgesForExtendedLayout(uint64_t edges) { edgesForExtendedLayout_ = edges; }

    // Presentation. A controller inside a container presents from the
    // outermost container; a controller presents one controller at a time.
    // Dismissing a controller dismisses what it presents (or, when it
    // presents nothing, the controller itself) and everything presented on
    // top; the completion runs when the change is over. The presented
    // controller is answered by its presenter and by every controller inside
    // it, down to the screen that asked for the presentation.
    std::shared_ptr<UIViewController> presentedViewController() const;
    std::shared_ptr<UIViewController> presentingViewController() const;
    virtual void presentViewController(const std::shared_ptr<UIViewController>& controller, bool animated,
                                       std::function<void()> completion = nullptr);
    virtual void dismissViewControllerAnimated(bool animated, std::function<void()> completion = nullptr);
    UIModalPresentationStyle modalPresentationStyle() const { return modalPresentationStyle_; }
    void setModalPresentationStyle(UIModalPresentationStyle style) { modalPresentationStyle_ = style; }
    UIModalTransitionStyle modalTransitionStyle() const { return modalTransitionStyle_; }
    void setModalTransitionStyle(UIModalTransitionStyle style) { modalTransitionStyle_ = style; }
    bool isBeingPresented() const { return beingPresented_; }
    bool isBeingDismissed() const { return beingDismissed_; }

    // The status bar this controller asks for. The application follows the
    // visible controller when it runs with controller-based status bar
    // appearance (see UIApplication); containers defer to their children.
    virtual UIStatusBarStyle preferredStatusBarStyle() const { return UIStatusBarStyleDefault; }
    virtual bool prefersStatusBarHidden() const { return false; }
    virtual std::shared_ptr<UIViewController> childViewControllerForStatusBarStyle() const { return nullptr; }
    virtual std::shared_ptr<UIViewController> childViewControllerForStatusBarHidden() const { return nullptr; }
    void setNeedsStatusBarAppearanceUpdate();

    // Storyboards: the storyboard a scene came from, and its segues.
    // performSegueWithIdentifier asks shouldPerformSegueWithIdentifier,
    // makes the destination, calls prepareForSegue and then shows it.
    std::shared_ptr<UIStoryboard> storyboard() const { return storyboard_; }
    const std::string& storyboardIdentifier() const { return storyboardIdentifier_; }
    void performSegueWithIdentifier(const std::string& identifier, const NSObjectPtr& sender);
    virtual bool shouldPerformSegueWithIdentifier(const std::string& identifier, const NSObjectPtr& sender) {
        (void)identifier, (void)sender;
        return true;
    }
    virtual void prepareForSegue(const std::shared_ptr<UIStoryboardSegue>& segue, const NSObjectPtr& sender) {
        (void)segue, (void)sender;
    }

    // The view's superview (for a window's root controller, the window).
    std::shared_ptr<UIResponder> nextResponder() const override;

protected:
    std::shared_ptr<UIWindow> responderWindow() const override;
    std::shared_ptr<UIViewController> sharedController() const;

    // The children that appearance calls reach: by default those whose
    // views are inside this controller's view.
    virtual std::vector<std::shared_ptr<UIViewController>> childViewControllersForAppearance() const;
    // Containers that drive their children's appearance calls themselves
    // around their own changes (pushes, tab switches) answer true, so moving
    // a child's view adds no calls of its own.
    virtual bool drivesChildAppearance() const { return false; }

    // Containers attach and detach children without the hooks that
    // addChildViewController adds (a tab bar controller's adds a tab).
    void attachChild(const std::shared_ptr<UIViewController>& child);
    void detachChild(const std::shared_ptr<UIViewController>& child);
    // Puts the children in the order of `order` (others keep their order
    // after them).
    void orderChildren(const std::vector<std::shared_ptr<UIViewController>>& order);

private:
    friend class UIStoryboard;
    friend class UIWindow;
    friend class PresentationChange;
    friend class UIView;

    // Called by the root view when it alone moves into or out of a window.
    void rootViewWillMoveToWindow(bool toWindow);
    void rootViewDidMoveToWindow();

    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };

    UIViewPtr view_;
    std::string title_;
    std::weak_ptr<UIViewController> parent_;
    std::vector<std::shared_ptr<UIViewController>> children_;
    std::shared_ptr<UINavigationItem> navigationItem_;
    std::shared_ptr<UITabBarItem> tabBarItem_;
    bool hidesBottomBarWhenPushed_ = false;
    uint64_t edgesForExtendedLayout_ = UIRectEdgeAll;
    Appearance appearance_ = Appearance::Disappeared;
    bool appearanceAnimated_ = false;
    bool appearanceFromViewMove_ = false;

    std::shared_ptr<UIViewController> presented_;
    std::weak_ptr<UIViewController> presenting_;
    UIModalPresentationStyle modalPresentationStyle_ = UIModalPresentationFullScreen;
    UIModalTransitionStyle modalTransitionStyle_ = UIModalTransitionStyleCoverVertical;
    bool beingPresented_ = false;
    bool beingDismissed_ = false;
    // The present or dismiss running from this controller, if any.
    std::shared_ptr<ControllerTransition> presentation_;

    std::shared_ptr<UIStoryboard> storyboard_;
    std::string storyboardIdentifier_;

    // The controller that presents on behalf of this one.
    std::shared_ptr<UIViewController> presentationHost() const;
};

using UIViewControllerPtr = std::shared_ptr<UIViewController>;
