/*
 * Checks which loading, appearance, containment and layout calls view controllers hear as windows,
 * parents and views change around them. The controllers in a test write into one shared
 * ControllerLog, so the order between them can be compared as well. Taking the log also empties
 * it, so each expectation covers just the steps since the previous take, and removing a take would
 * push its entries into the next comparison.
 */
#include "ControllerLog.h"
#include "UIKitTest.h"
#include "UINavigationItem.h"
#include "UITabBarItem.h"

namespace {

using Entries = std::vector<std::string>;

// Writes down containment and layout calls beside the appearance ones.
class ContainmentController : public UIViewController {
public:
    static std::shared_ptr<ContainmentController> create(std::string name, std::shared_ptr<ControllerLog> log) {
        // The name and log are filled in after construction, and the hooks use the log unchecked,
        // so a controller has to be made here before it is given a parent or shown.
        auto controller = createObject<ContainmentController>();
        controller->name_ = std::move(name);
        controller->log_ = std::move(log);
        return controller;
    }
    void willMoveToParentViewController(const std::shared_ptr<UIViewController>& parent) override {
        // A null parent means the controller is being taken out of its container.
        log_->add(name_ + (parent ? " will move to a parent" : " will leave its parent"));
    }
    void didMoveToParentViewController(const std::shared_ptr<UIViewController>& parent) override {
        log_->add(name_ + (parent ? " did move to a parent" : " did leave its parent"));
    }
    void viewWillAppear(bool) override { log_->add(name_ + " will appear"); }
    void viewDidAppear(bool) override { log_->add(name_ + " did appear"); }
    void viewWillLayoutSubviews() override { log_->add(name_ + " will lay out"); }
    void viewDidLayoutSubviews() override { log_->add(name_ + " did lay out"); }

private:
    std::string name_;
    std::shared_ptr<ControllerLog> log_;
};

class RootView : public UIView {
public:
    static std::shared_ptr<RootView> create(std::shared_ptr<ControllerLog> log) {
        auto view = createObject<RootView>();
        view->log = std::move(log);
        return view;
    }
    // Writing to the controllers' log lets the view's layout be placed between its controller's
    // two layout calls.
    void layoutSubviews() override { log->add("view lays out"); }
    std::shared_ptr<ControllerLog> log;
};

using ViewControllerTest = UIKitTest;

TEST_F(ViewControllerTest, TheWindowTellsTheControllersThatComeAndGo) {
    auto log = std::make_shared<ControllerLog>();
    auto first = LoggingController::create("First", log);
    auto window = UIWindow::create();
    // Giving a window its root controller loads the view at once, even while the window is hidden;
    // the appearance calls wait until it is shown.
    window->setRootViewController(first);
    EXPECT_EQ(log->take(), (Entries{"First did load"})) << "a hidden window shows nothing";
    window->makeKeyAndVisible();
    EXPECT_EQ(log->take(), (Entries{"First will appear", "First did appear"}));
    auto second = LoggingController::create("Second", log);
    // In a visible window the old controller finishes disappearing before the new one even loads
    // its view.
    window->setRootViewController(second);
    EXPECT_EQ(log->take(), (Entries{"First will disappear", "First did disappear", "Second did load",
                                    "Second will appear", "Second did appear"}));
}

TEST_F(ViewControllerTest, ChildrenHearTheirParentsAppearanceAndLayoutSurroundsTheRootView) {
    auto log = std::make_shared<ControllerLog>();
    auto parent = ContainmentController::create("Parent", log);
    auto child = ContainmentController::create("Child", log);
    auto hidden = ContainmentController::create("Unshown", log);
    parent->addChildViewController(child);
    parent->view()->addSubview(child->view());
    // Adding a child sends the "will move" call by itself, while "did move" is left to the
    // container's code. The second child never gets that call here, so its log stops at "will
    // move".
    child->didMoveToParentViewController(parent);
    // This child's view is never put into the parent's view, so it is a child by containment but
    // hears no appearance calls.
    parent->addChildViewController(hidden);
    EXPECT_EQ(log->take(), (Entries{"Child will move to a parent", "Child did move to a parent",
                                    "Unshown will move to a parent"}));
    EXPECT_EQ(parent->childViewControllers(), (std::vector<UIViewControllerPtr>{child, hidden}));

    auto window = showInKeyWindow(parent);
    EXPECT_EQ(log->take(), (Entries{"Parent will appear", "Child will appear", "Parent did appear", "Child did appear"}))
        << "only a child whose view is shown hears it";

    auto view = RootView::create(log);
    parent->setView(view);
    view->layoutIfNeeded();
    EXPECT_EQ(log->take(), (Entries{"Parent will lay out", "view lays out", "Parent did lay out"}));

    // Removal is the mirror image of adding: it sends "did leave" by itself, and the "will leave"
    // call is left to the container.
    child->removeFromParentViewController();
    EXPECT_EQ(log->take(), (Entries{"Child did leave its parent"}));
    EXPECT_EQ(child->parentViewController(), nullptr);
}

TEST_F(ViewControllerTest, AContainerOnScreenSwitchingItsChildrensViewsTellsThoseChildren) {
    auto log = std::make_shared<ControllerLog>();
    auto parent = LoggingController::create("Parent", log);
    auto camera = LoggingController::create("Camera", log);
    auto album = LoggingController::create("Album", log);
    parent->addChildViewController(camera);
    parent->addChildViewController(album);
    parent->view()->addSubview(camera->view());
    // Asking for the view loads it without placing it anywhere, so Album's load entry falls before
    // the steps on screen.
    album->view();
    EXPECT_EQ(log->take(), (Entries{"Parent did load", "Camera did load", "Album did load"}))
        << "off screen, putting a child's view in tells nothing";
    auto window = showInKeyWindow(parent);
    // Drops the entries from showing the window, leaving the switch of views to be compared alone.
    log->take();

    parent->view()->addSubview(album->view());
    camera->view()->removeFromSuperview();
    EXPECT_EQ(log->take(), (Entries{"Album will appear", "Album did appear", "Camera will disappear",
                                    "Camera did disappear"}));
    // Camera's view had left, so this insertion makes it appear again. The next line merely
    // reorders it under the same superview, which adds no entries.
    parent->view()->insertSubviewBelowSubview(camera->view(), album->view());
    parent->view()->addSubview(camera->view());
    EXPECT_EQ(log->take(), (Entries{"Camera will appear", "Camera did appear"})) << "once, however the view moves after";

    auto inner = UIView::create(CGRectMake(0, 0, 10, 10));
    album->view()->addSubview(inner);
    inner->removeFromSuperview();
    EXPECT_EQ(log->take(), Entries{}) << "only the child's own view counts";
}

TEST_F(ViewControllerTest, TheTitleNamesTheItemsAndTheViewLoadsOnce) {
    auto log = std::make_shared<ControllerLog>();
    auto controller = LoggingController::create("Screen", log);
    EXPECT_FALSE(controller->isViewLoaded());
    // The item has its title before the view is loaded, so a bar can show it early.
    EXPECT_EQ(controller->navigationItem()->title(), "Screen");
    controller->setTitle("设置");
    EXPECT_EQ(controller->navigationItem()->title(), "设置");
    EXPECT_EQ(controller->tabBarItem()->title(), "设置");
    // Titles flow one way: the controller's title reaches its items, but an item's own title does
    // not change the controller.
    controller->navigationItem()->setTitle("Only the bar");
    EXPECT_EQ(controller->title(), "设置");
    controller->view();
    // The second request returns the view already there, which is why the log below holds a single
    // load.
    controller->view();
    EXPECT_EQ(log->take(), (Entries{"Screen did load"}));
    EXPECT_EQ(controller->view()->frame(), CGRectMake(0, 0, 375, 667));
    // The controller follows its view in the responder chain, so events the view leaves unhandled
    // can reach it.
    EXPECT_EQ(controller->view()->nextResponder(), controller);
}

}  // namespace
