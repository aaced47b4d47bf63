/*
 * Checks how windows become key, stack and take part in layout. Small subclasses count the
 * callbacks they receive, so a test can tell that something happened once and not merely that it
 * happened. The application is shared state: it tracks the key window and the list of windows, yet
 * holds neither alive, so each test keeps its windows in locals for as long as it needs them.
 */
#include "UIApplication.h"
#include "UIKitTest.h"
#include "UIScreen.h"
#include "UIViewController.h"
#include "UIWindow.h"

namespace {

class CountingController : public UIViewController {
public:
    static std::shared_ptr<CountingController> create() { return createObject<CountingController>(); }
    void viewDidLoad() override { ++loads; }
    int loads = 0;
};

// Counts the key changes it is told about; the overrides do nothing else, so the counts come from
// the application's switching alone.
class KeyWatcher : public UIWindow {
public:
    static std::shared_ptr<KeyWatcher> create() { return createObject<KeyWatcher>(); }
    void becomeKeyWindow() override { ++became; }
    void resignKeyWindow() override { ++resigned; }
    int became = 0;
    int resigned = 0;
};

using WindowTest = UIKitTest;

TEST_F(WindowTest, OneWindowIsKeyAndWindowsStackByLevel) {
    auto app = UIApplication::sharedApplication();
    auto main = KeyWatcher::create();
    EXPECT_EQ(main->frame(), UIScreen::mainScreen()->bounds());
    EXPECT_TRUE(main->isHidden()) << "windows start hidden";
    main->makeKeyAndVisible();
    EXPECT_FALSE(main->isHidden());
    EXPECT_TRUE(main->isKeyWindow());
    EXPECT_EQ(app->keyWindow(), main);

    auto alert = KeyWatcher::create();
    alert->setWindowLevel(UIWindowLevelAlert);
    auto status = UIWindow::create(CGRectMake(0, 0, 375, 20));
    status->setWindowLevel(UIWindowLevelStatusBar);
    // The order follows the level, not creation: status was made after alert but sits below it.
    // Neither of these two has been shown, so hidden windows are listed too.
    EXPECT_EQ(app->windows(), (std::vector<std::shared_ptr<UIWindow>>{main, status, alert}));
    alert->makeKeyWindow();
    EXPECT_FALSE(main->isKeyWindow());
    EXPECT_EQ(main->resigned, 1);
    EXPECT_EQ(alert->became, 1);
    // This drops the only strong reference while alert is key. The key window then reads as null
    // instead of falling back to main, and the list shrinks from three to main and status.
    alert.reset();
    EXPECT_EQ(app->keyWindow(), nullptr) << "the application does not keep windows alive";
    EXPECT_EQ(app->windows().size(), 2u);
}

TEST_F(WindowTest, TheRootControllersViewFillsTheWindowAndOverlaysComeToTheFront) {
    auto window = UIWindow::create();
    auto controller = CountingController::create();
    EXPECT_FALSE(controller->isViewLoaded());
    window->setRootViewController(controller);
    window->makeKeyAndVisible();
    EXPECT_EQ(controller->loads, 1);
    EXPECT_EQ(controller->view()->frame(), window->bounds());
    EXPECT_EQ(controller->view()->superview(), window);
    window->setFrame(CGRectMake(0, 0, 414, 736));
    EXPECT_EQ(controller->view()->frame(), CGRectMake(0, 0, 414, 736)) << "it follows the window's size";

    auto keyWindow = UIApplication::sharedApplication()->keyWindow();
    auto overlay = UIView::create(keyWindow->bounds());
    keyWindow->addSubview(overlay);
    EXPECT_EQ(keyWindow->subviews().back(), overlay);
    // The overlay was added last and so was in front; moving the controller's view puts it at the
    // end of subviews, which is the frontmost place.
    keyWindow->bringSubviewToFront(controller->view());
    EXPECT_EQ(keyWindow->subviews().back(), controller->view());

    auto replacement = CountingController::create();
    window->setRootViewController(replacement);
    EXPECT_EQ(controller->view()->superview(), nullptr);
    EXPECT_EQ(window->rootViewController(), replacement);
    EXPECT_EQ(controller->loads, 1) << "the view loads once";
}

TEST_F(WindowTest, APassLaysOutEveryWindowOnce) {
    class Counting : public UIView {
    public:
        static std::shared_ptr<Counting> create() { return createObject<Counting>(); }
        void layoutSubviews() override { ++layouts; }
        int layouts = 0;
    };
    // Neither window is made visible, so the single layout expected below shows that a pass
    // reaches hidden windows as well.
    auto first = UIWindow::create(), second = UIWindow::create();
    auto a = Counting::create(), b = Counting::create();
    first->addSubview(a);
    second->addSubview(b);
    runUntilIdle();
    EXPECT_EQ(a->layouts, 1);
    EXPECT_EQ(b->layouts, 1);
    auto loose = Counting::create();
    loose->setNeedsLayout();
    runUntilIdle();
    EXPECT_EQ(loose->layouts, 0) << "outside a window nothing lays it out";
    // A direct call still works without a window, and the earlier setNeedsLayout is still pending,
    // which gives the one layout.
    loose->layoutIfNeeded();
    EXPECT_EQ(loose->layouts, 1);
}

}  // namespace
