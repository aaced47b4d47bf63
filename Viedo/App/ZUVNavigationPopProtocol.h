#pragma once
// What a pushed screen may tell the app's navigation controller about
// leaving it. A screen that does not adopt this, or does not implement a
// question, is treated as answering yes.
class ZUVBaseNavigationController;

class ZUVNavigationPopProtocol {
public:
    virtual ~ZUVNavigationPopProtocol() = default;

    // No keeps the screen on top: the back button and programmatic pops do
    // nothing while it is there.
    virtual bool implementsShouldPopEnabledInNavigationController() const { return false; }
    virtual bool shouldPopEnabledInNavigationController(ZUVBaseNavigationController& navigationController) {
        (void)navigationController;
        return true;
    }
    // No turns the swipe-back gesture off while the screen is shown.
    virtual bool implementsShouldPopEnabledGestureInNavigationController() const { return false; }
    virtual bool shouldPopEnabledGestureInNavigationController(ZUVBaseNavigationController& navigationController) {
        (void)navigationController;
        return true;
    }
};
