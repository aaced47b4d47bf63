#pragma once
// The app's navigation controller. Every push gives the screen the app's
// back button and stops the shared player (unless the caller hands the
// playing video to the pushed screen); a screen on top may refuse to be
// popped and may switch the swipe-back gesture off (ZUVNavigationPopProtocol).
//
// The swipe-back gesture is off from the start of each push until the
// pushed screen has been shown, then on unless the screen says no or is the
// live partner's room; on the root screen it is always off.
#include <memory>

#include "InteractivePopGesture.h"
#include "UIBarButtonItem.h"
#include "UINavigationController.h"

class ZUVBaseNavigationController : public UINavigationController,
                                    public UINavigationControllerDelegate,
                                    public InteractivePopGestureDelegate {
public:
    static std::shared_ptr<ZUVBaseNavigationController> create();
    static std::shared_ptr<ZUVBaseNavigationController> createWithRootViewController(const UIViewControllerPtr& root);

    void viewDidLoad() override;

    // Pushes with the app's back button; with `stopPlay` the shared player
    // stops after the push.
    void pushViewControllerAnimatedStopPlay(const UIViewControllerPtr& controller, bool animated, bool stopPlay);
    // The push nearly every screen uses: it stops the player.
    void pushViewController(const UIViewControllerPtr& controller, bool animated) override;
    // With more than the root on the stack, a top screen that refuses keeps
    // its place and is answered; otherwise the platform's pop.
    UIViewControllerPtr popViewControllerAnimated(bool animated) override;

    // A new back button: "bar_backdirection" in its own colours, popping
    // animated when tapped.
    std::shared_ptr<UIBarButtonItem> leftBackItem();
    void back(const NSObjectPtr& sender);

    void didShowViewController(UINavigationController& navigationController, const UIViewControllerPtr& viewController,
                               bool animated) override;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::shared_ptr<ZUVBaseNavigationController> sharedSelf();
};
