#pragma once
// The base of the app's screens: a white view, its own navigation bar
// (made on first use of bar(), placed by addZUVNavigationBar), the platform
// bar hidden or shown by whether the screen on top draws its own bar,
// keyboard hooks, the analytics route and light status-bar text.
//
// Platform bar rule. On appearing, a screen that is in its navigation
// controller's stack sets the platform bar hidden exactly when it draws its
// own. On disappearing, a screen still in the stack shows the platform bar
// when the screen just pushed over it draws none, or when it is the root
// and draws none (something is presented over it). A popped screen is out
// of the stack and leaves the bar to the screen that comes back. Screens
// not in a stack themselves (pages of a tab bar or a pager) never touch it.
#include <memory>
#include <string>

#include "Common/Base/ZUVControllerBarProtocol.h"
#include "Common/Base/ZUVNavigationBar.h"
#include "UIApplication.h"
#include "UIViewController.h"

class ZUVBaseViewController : public UIViewController, public ZUVControllerBarProtocol {
public:
    static std::shared_ptr<ZUVBaseViewController> create();
    ~ZUVBaseViewController() override;

    // No by default; screens with their own bar answer yes.
    bool customNavigationBar() const override { return false; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The screen's own bar: on first use a bar the width of the screen and
    // 64 high whose target is this screen. Reading it does not place it.
    std::shared_ptr<ZUVNavigationBar> bar();
    // Null makes the next read create a new one.
    void setBar(const std::shared_ptr<ZUVNavigationBar>& bar) { bar_ = bar; }
    // Puts the bar on top of the root view.
    void addZUVNavigationBar();
    // The bar's back arrow, sending backAction (does not place the bar).
    void addZUVNavigationBar_Back();
    // Pops this screen, animated, unless its navigation controller refuses.
    virtual void backAction();
    // Whether this screen is on top of its navigation controller's stack:
    // a late reply to a screen already popped must not pop the one below.
    bool isTopOfNavigationStack() const;

    // Buttons of the platform bar's item for this screen, sending `action`
    // to this screen. Images keep their own colours; titles are white.
    void addLeftImage(const UIImagePtr& image, const std::string& action);
    void addLeftTitle(const std::string& title, const std::string& action);
    void addRightImage(const UIImagePtr& image, const std::string& action);
    void addRightTitle(const std::string& title, const std::string& action);

    // Keyboard hooks: between addKeyboard and removeKeyboard the keyboard's
    // will-show and will-hide notifications reach the two overridables.
    void addKeyboard();
    void removeKeyboard();
    void keyBoardWillShow_Base(const NSObjectPtr& notification);
    void keyBoardWillHide_Base(const NSObjectPtr& notification);
    // The keyboard's end height and animation duration, both carried in
    // single precision as the keyboard reports them.
    virtual void keyboardWillShowHeight(double height, double duration) { (void)height, (void)duration; }
    virtual void keyboardWillHidden() {}

    UIStatusBarStyle preferredStatusBarStyle() const override { return UIStatusBarStyleLightContent; }
    bool prefersStatusBarHidden() const override { return false; }

    // Whether the controller on show in the app delegate's window is a
    // Screen (or of a class derived from it), whichever instance it is.
    template <class Screen>
    static bool isVisibleViewController() {
        return std::dynamic_pointer_cast<Screen>(visibleControllerOfAppWindow()) != nullptr;
    }

    // When set, the status bar is hidden (without animation) as this screen
    // is destroyed: a screen pushed from a full-screen page that hides the
    // status bar gives it back hidden.
    bool popHiddenStatusBar = false;
    // The analytics route of the screen, set by whoever opens it.
    std::string route;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::shared_ptr<ZUVNavigationBar> bar_;

    static UIViewControllerPtr visibleControllerOfAppWindow();
    // Whether this screen is in its navigation controller's stack.
    bool isInNavigationStack() const;
};
