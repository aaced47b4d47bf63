#pragma once
// A stack of screens with a bar on top. The stack owns its screens; a
// popped screen stays a child until its pop has ended and is released then.
//
// A change of the top screen (push, pop, pop to a screen, a new stack)
// tells the leaving and the coming screen in the phone's order: the leaving
// one will disappear, the coming one will appear, the delegate will show it;
// then, once the views have slid (UINavigationControllerTransitionDuration
// on the run loop's clock when animated, at once otherwise), the leaving one
// did disappear, the coming one did appear and the delegate did show it.
// The stack reads as changed from the first of these calls. A change asked
// for while another runs ends the running one first.
//
// push and the pops are virtual: a subclass may refuse a pop or add to a
// push. The back button and the swipe go through popViewControllerAnimated.
#include <cstdint>
#include <memory>
#include <vector>

#include "InteractivePopGesture.h"
#include "UINavigationBar.h"
#include "UIViewController.h"

class ControllerTransition;
class UINavigationController;

inline constexpr double UINavigationControllerTransitionDuration = 0.35;
inline constexpr double UINavigationControllerHideShowBarDuration = 0.2;

class UINavigationControllerDelegate {
public:
    virtual ~UINavigationControllerDelegate() = default;
    virtual void willShowViewController(UINavigationController& navigationController,
                                        const UIViewControllerPtr& viewController, bool animated) {
        (void)navigationController, (void)viewController, (void)animated;
    }
    virtual void didShowViewController(UINavigationController& navigationController,
                                       const UIViewControllerPtr& viewController, bool animated) {
        (void)navigationController, (void)viewController, (void)animated;
    }
};

class UINavigationController : public UIViewController, public UINavigationBarDelegate {
public:
    static std::shared_ptr<UINavigationController> create();
    static std::shared_ptr<UINavigationController> createWithRootViewController(const UIViewControllerPtr& root);
    bool init() override;
    virtual bool initWithRootViewController(const UIViewControllerPtr& root);

    // The stack, root first.
    const std::vector<UIViewControllerPtr>& viewControllers() const { return stack_; }
    void setViewControllers(std::vector<UIViewControllerPtr> controllers, bool animated);
    UIViewControllerPtr topViewController() const { return stack_.empty() ? nullptr : stack_.back(); }
    // What this controller presents, else the top screen.
    UIViewControllerPtr visibleViewController() const;

    virtual void pushViewController(const UIViewControllerPtr& controller, bool animated);
    // The popped screen; null with only the root left.
    virtual UIViewControllerPtr popViewControllerAnimated(bool animated);
    // The screens popped, bottom first; none when `controller` is not in
    // the stack or already on top.
    virtual std::vector<UIViewControllerPtr> popToViewController(const UIViewControllerPtr& controller, bool animated);
    virtual std::vector<UIViewControllerPtr> popToRootViewControllerAnimated(bool animated);
    // Whether a change of screens is running.
    bool isTransitioning() const { return changingStack_; }

    std::weak_ptr<UINavigationControllerDelegate> delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<UINavigationControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    const std::shared_ptr<UINavigationBar>& navigationBar() const { return navigationBar_; }
    bool isNavigationBarHidden() const { return navigationBarHidden_; }
    void setNavigationBarHidden(bool hidden, bool animated);

    // The swipe-back gesture, and the interactive pop it drives. begin
    // starts a pop through popViewControllerAnimated (so a refusing
    // subclass refuses it); the screen then follows update (0: where it
    // was, 1: gone) until finish or cancel.
    const std::shared_ptr<InteractivePopGesture>& interactivePopGestureRecognizer() const { return popGesture_; }
    bool beginInteractivePop();
    void updateInteractivePop(double fraction);
    void finishInteractivePop();
    void cancelInteractivePop();

    void loadView() override;
    void viewWillLayoutSubviews() override;
    std::shared_ptr<UIViewController> childViewControllerForStatusBarStyle() const override { return topViewController(); }
    std::shared_ptr<UIViewController> childViewControllerForStatusBarHidden() const override { return topViewController(); }

    // The back button pops through popViewControllerAnimated.
    bool shouldPopItem(UINavigationBar& bar, const UINavigationItemPtr& item) override;

protected:
    std::vector<std::shared_ptr<UIViewController>> childViewControllersForAppearance() const override;
    bool drivesChildAppearance() const override { return true; }

private:
    enum class Operation { None, Push, Pop };

    // Every change of the stack comes here.
    void changeStack(std::vector<UIViewControllerPtr> stack, bool animated);
    void endChange(const UIViewControllerPtr& from, const UIViewControllerPtr& to,
                   const std::vector<UIViewControllerPtr>& added, const std::vector<UIViewControllerPtr>& removed,
                   bool visible, bool animated);
    void cancelChange(std::vector<UIViewControllerPtr> stack, const UIViewControllerPtr& from,
                      const UIViewControllerPtr& to);
    // The leaving screen `fraction` of the way out, the one below following.
    void placeInteractiveViews(double fraction);
    // Where a screen's view lies: below the bar unless it may extend
    // under a see-through one, or the bar is still sliding in.
    CGRect contentFrame(const UIViewControllerPtr& controller) const;
    void layoutContent();
    // The bar where it belongs, at once, and the screen below it.
    void placeBar();
    CGRect barFrameFor(bool hidden) const;
    // After screens slid: a bar hidden meanwhile goes, the screen is laid out.
    void settleBar();
    void updateBarItems();
    std::shared_ptr<UINavigationController> sharedNavigationController() const;

    std::vector<UIViewControllerPtr> stack_;
    std::weak_ptr<UINavigationControllerDelegate> delegate_;
    std::shared_ptr<UINavigationBar> navigationBar_;
    bool navigationBarHidden_ = false;
    // The bar is sliding in over a screen that keeps the whole height.
    bool barSlidingIn_ = false;
    uint64_t barChange_ = 0;  // the latest hide or show of the bar
    std::shared_ptr<InteractivePopGesture> popGesture_;
    UIViewPtr contentView_;

    std::shared_ptr<ControllerTransition> transition_;
    bool changingStack_ = false;
    bool interactiveRequested_ = false;
    bool interactive_ = false;
    double interactiveFraction_ = 0;
    std::weak_ptr<UIViewController> interactiveFrom_;
    std::weak_ptr<UIViewController> interactiveTo_;
    std::vector<UIViewControllerPtr> stackBeforeInteractivePop_;
};

using UINavigationControllerPtr = std::shared_ptr<UINavigationController>;
