/*
 * Exercises the base screen controller inside navigation stacks, tab bars and presentations: who
 * shows or hides the platform bar, what the screen's own bar does, how keyboard notices arrive and
 * which screen counts as visible. Logging screens write the bar's state into one log shared by the
 * whole test, so entries from different screens stand in the order they happened. A test usually
 * shows a stack, empties the log, makes one move and compares what was written. Animated moves
 * need the test clock advanced before their final state can be checked.
 */
#include <string>
#include <vector>

#include "App/ZUVBaseNavigationController.h"
#include "Common/Base/UIViewController+ZUVControllerBarExtend.h"
#include "Common/Base/ZUVBaseViewController.h"
#include "Common/Helpers/UIWindow+Extention.h"
#include "ControllerLog.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "Finger.h"
#include "GeometryValues.h"
#include "NSNotificationCenter.h"
#include "UIBarButtonItem.h"
#include "UIKitTest.h"
#include "UINavigationItem.h"
#include "UITabBarController.h"

namespace {

using BaseScreenBarLog = std::vector<std::string>;

// A screen that writes down, after the base's rule ran, whether the
// platform bar is hidden as it appears or disappears.
class BaseScreenBaseScreenBarLogger : public ZUVBaseViewController {
public:
    // The fields are filled in before the screen is returned, because viewDidLoad and the bar rule
    // read ownBar once the screen is shown.
    static std::shared_ptr<BaseScreenBaseScreenBarLogger> create(std::string name, bool ownBar, std::shared_ptr<BaseScreenBarLog> log) {
        auto screen = createObject<BaseScreenBaseScreenBarLogger>();
        screen->name = std::move(name);
        screen->ownBar = ownBar;
        screen->log = std::move(log);
        return screen;
    }
    bool customNavigationBar() const override { return ownBar; }
    void viewDidLoad() override {
        ZUVBaseViewController::viewDidLoad();
        // A screen without its own bar stops here, so bar() is not read and no bar is made for it.
        if (!ownBar) return;
        addZUVNavigationBar();
        addZUVNavigationBar_Back();
        bar()->setTitle(name);
    }
    void viewWillAppear(bool animated) override {
        // The base goes first so that the entry records the result of its rule and not the state
        // before it.
        ZUVBaseViewController::viewWillAppear(animated);
        write("appears");
    }
    void viewWillDisappear(bool animated) override {
        ZUVBaseViewController::viewWillDisappear(animated);
        write("disappears");
    }

    std::string name;
    bool ownBar = false;
    std::shared_ptr<BaseScreenBarLog> log;

private:
    void write(const std::string& what) {
        auto navigation = navigationController();
        // The bar is read at the moment of the callback, which gives entries such as "detail
        // disappears: bar hidden". A screen with no navigation controller gets its own wording
        // instead of a null access.
        std::string bar = !navigation ? "no navigation" : navigation->isNavigationBarHidden() ? "bar hidden" : "bar shown";
        if (log) log->push_back(name + " " + what + ": " + bar);
    }
};

// A screen that writes down what its keyboard hooks hear.
class BaseScreenKeyboard : public ZUVBaseViewController {
public:
    static std::shared_ptr<BaseScreenKeyboard> create() { return createObject<BaseScreenKeyboard>(); }
    // Each pair holds the height first and the duration second.
    void keyboardWillShowHeight(double height, double duration) override { shows.emplace_back(height, duration); }
    void keyboardWillHidden() override { ++hides; }
    std::vector<std::pair<double, double>> shows;
    int hides = 0;
};

class BaseScreenVisible : public ZUVBaseViewController {
public:
    static std::shared_ptr<BaseScreenVisible> create() { return createObject<BaseScreenVisible>(); }
};
// Adds nothing but a type, so the visible-screen check can be tried with a class, its subclass and
// the other way round.
class BaseScreenVisibleChild : public BaseScreenVisible {
public:
    static std::shared_ptr<BaseScreenVisibleChild> create() { return createObject<BaseScreenVisibleChild>(); }
};

class BaseScreenAppDelegate : public UIApplicationDelegate {
public:
    std::shared_ptr<UIWindow> window() const override { return appWindow; }
    std::shared_ptr<UIWindow> appWindow;
};

class BaseViewControllerTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        log = std::make_shared<BaseScreenBarLog>();
    }

    // The app's stack on `root`, shown in the app delegate's key window.
    void showStack(const UIViewControllerPtr& root) {
        navigation = ZUVBaseNavigationController::createWithRootViewController(root);
        // A second call in the same test replaces the stack and the window held by the fixture,
        // and the new delegate points to the new window.
        window = showInKeyWindow(navigation);
        auto delegate = std::make_shared<BaseScreenAppDelegate>();
        delegate->appWindow = window;
        UIApplication::sharedApplication()->setDelegate(delegate);
    }
    std::shared_ptr<BaseScreenBaseScreenBarLogger> screen(const std::string& name, bool ownBar) {
        return BaseScreenBaseScreenBarLogger::create(name, ownBar, log);
    }
    // The vector is emptied in place and stays the one the screens share, so they go on writing to
    // it. Each call returns only what was written since the last one.
    BaseScreenBarLog takeLog() { return std::exchange(*log, {}); }
    // Goes a hundredth of a second past the slide's length, so that the work done at its end has
    // run as well.
    void finishSlide() { advance(UINavigationControllerTransitionDuration + 0.01); }

    std::shared_ptr<BaseScreenBarLog> log;
    std::shared_ptr<ZUVBaseNavigationController> navigation;
    std::shared_ptr<UIWindow> window;
};

TEST_F(BaseViewControllerTest, AWhiteScreenWhoseBarIsMadeOnFirstReadAndPlacedOnRequest) {
    auto plain = ZUVBaseViewController::create();
    EXPECT_EQ(UIColor_Extend::hex(*plain->view()->backgroundColor()), 0xFFFFFFu);
    EXPECT_EQ(plain->preferredStatusBarStyle(), UIStatusBarStyleLightContent);
    EXPECT_FALSE(plain->prefersStatusBarHidden());
    EXPECT_FALSE(UIViewController_ZUVControllerBarExtend::customNavigationBar(*plain));
    // A plain platform controller has no rule of its own, and the helper answers false for it.
    EXPECT_FALSE(UIViewController_ZUVControllerBarExtend::customNavigationBar(*UIViewController::create()));
    EXPECT_TRUE(UIViewController_ZUVControllerBarExtend::customNavigationBar(*screen("own", true)));

    auto bar = plain->bar();
    EXPECT_EQ(plain->bar(), bar) << "the same bar on every read";
    EXPECT_EQ(bar->superview(), nullptr) << "reading does not place it";
    EXPECT_EQ(bar->frame(), CGRectMake(0, 0, 375, 64));
    // With the screen as target, actions added to the bar by name reach the screen.
    EXPECT_EQ(bar->target(), plain);

    // The content goes in first, so finding the bar last among the subviews shows that it was
    // placed above it.
    plain->view()->addSubview(UIView::create(CGRectMake(0, 0, 375, 667)));
    plain->addZUVNavigationBar();
    EXPECT_EQ(plain->view()->subviews().back(), bar) << "on top of the screen's content";

    plain->setBar(nullptr);
    // The local variable still holds the old bar, so a new one cannot have the same address by
    // chance.
    EXPECT_NE(plain->bar(), bar) << "a new one after clearing";
}

TEST_F(BaseViewControllerTest, TheBackArrowPopsAndThePlatformBarComesBackForTheScreenBelow) {
    auto list = screen("list", false);
    showStack(list);
    EXPECT_FALSE(navigation->isNavigationBarHidden());
    // The weak pointer watches the screen without keeping it alive, and the block below drops the
    // test's own reference, so its lifetime is left to the navigation controller.
    std::weak_ptr<BaseScreenBaseScreenBarLogger> detail;
    {
        auto own = screen("detail", true);
        detail = own;
        navigation->pushViewController(own, true);
        finishSlide();
    }
    EXPECT_TRUE(navigation->isNavigationBarHidden()) << "a screen with its own bar hides the platform's";
    auto shown = detail.lock();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->bar()->superview(), shown->view());
    EXPECT_EQ(shown->bar()->labelTitle()->text(), "detail");
    takeLog();

    Finger finger;
    finger.tap(shown->bar()->buttonLeftAction());
    // The strong reference must go before the slide ends, or the expiry check at the end would
    // fail because of the test itself.
    shown.reset();
    EXPECT_EQ(navigation->viewControllers(), (std::vector<UIViewControllerPtr>{list}));
    // The leaving screen is told first, while the bar is still hidden. The list then shows the bar
    // as it appears, without waiting for the slide to finish.
    EXPECT_EQ(takeLog(), (BaseScreenBarLog{"detail disappears: bar hidden", "list appears: bar shown"}))
        << "the popped screen leaves the bar to the screen that comes back";
    finishSlide();
    EXPECT_FALSE(navigation->isNavigationBarHidden());
    EXPECT_TRUE(detail.expired()) << "popped and released";
}

TEST_F(BaseViewControllerTest, PushesAndPopsSwitchThePlatformBarByTheScreenOnTop) {
    auto a = screen("A", true);
    showStack(a);
    EXPECT_EQ(takeLog(), (BaseScreenBarLog{"A appears: bar hidden"}));

    navigation->pushViewController(screen("B", false), true);
    // The bar is already shown when A writes its entry, so the change comes from A's own
    // disappearing and not from B's appearing.
    EXPECT_EQ(takeLog(), (BaseScreenBarLog{"A disappears: bar shown", "B appears: bar shown"}))
        << "the screen covered by one without its own bar shows the platform bar";
    finishSlide();

    navigation->pushViewController(screen("C", true), true);
    // B leaves the bar shown although a screen with its own bar covers it; C hides it on
    // appearing.
    EXPECT_EQ(takeLog(), (BaseScreenBarLog{"B disappears: bar shown", "C appears: bar hidden"}));
    finishSlide();

    navigation->popViewControllerAnimated(true);
    EXPECT_EQ(takeLog(), (BaseScreenBarLog{"C disappears: bar hidden", "B appears: bar shown"}));
    finishSlide();

    // B ends up two below the top: it leaves the bar as it is.
    navigation->setNavigationBarHidden(true, false);
    // The stack is A, B here and becomes A, B, D, E. B sits at index 1 under E at index 3, and D
    // writes nothing because it goes in below the top.
    auto stack = navigation->viewControllers();
    stack.push_back(screen("D", true));
    stack.push_back(screen("E", false));
    navigation->setViewControllers(stack, true);
    // The bar was hidden by hand just before, so "bar hidden" at B's turn shows that B did not
    // touch it. E then shows it.
    EXPECT_EQ(takeLog(), (BaseScreenBarLog{"B disappears: bar hidden", "E appears: bar shown"}));
    finishSlide();

    // The back action on the root changes nothing.
    navigation->popToRootViewControllerAnimated(false);
    takeLog();
    // A is the only screen left, so there is nothing to pop and no screen appears or disappears.
    a->backAction();
    EXPECT_EQ(navigation->viewControllers(), (std::vector<UIViewControllerPtr>{a}));
    EXPECT_TRUE(takeLog().empty());
}

TEST_F(BaseViewControllerTest, TheRootShowsThePlatformBarWhenCoveredByAPresentedScreen) {
    auto root = screen("root", false);
    showStack(root);
    // Hidden by hand so that the "bar shown" below can come only from the root's rule as it
    // disappears.
    navigation->setNavigationBarHidden(true, false);
    takeLog();
    navigation->presentViewController(UIViewController::create(), false);
    EXPECT_EQ(takeLog(), (BaseScreenBarLog{"root disappears: bar shown"}));

    auto ownRoot = screen("own root", true);
    showStack(ownRoot);
    // Drops the entries from showing the new stack, leaving just the one that the presentation
    // causes.
    takeLog();
    navigation->presentViewController(UIViewController::create(), false);
    // The same move with the opposite outcome: a root with its own bar hid the platform bar on
    // appearing and keeps it hidden when covered.
    EXPECT_EQ(takeLog(), (BaseScreenBarLog{"own root disappears: bar hidden"}));
}

TEST_F(BaseViewControllerTest, AScreenOutsideTheStackNeverTouchesThePlatformBar) {
    auto tabs = UITabBarController::create();
    auto first = screen("first", true), second = screen("second", false);
    // The navigation stack holds the tab bar controller, not its pages, so the pages can reach the
    // navigation controller without being members of its stack.
    tabs->setViewControllers({first, second}, false);
    showStack(tabs);
    EXPECT_FALSE(navigation->isNavigationBarHidden()) << "a tab page with its own bar leaves it shown";
    // The bar is turned against the second page's wish. The first page would want it hidden and
    // finds it shown, the second would want it shown and finds it hidden, so interference in
    // either direction would be noticed.
    navigation->setNavigationBarHidden(true, false);
    tabs->setSelectedIndex(1);
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    EXPECT_EQ(takeLog(), (BaseScreenBarLog{"first appears: bar shown", "first disappears: bar hidden", "second appears: bar hidden"}));

    // Without any navigation controller nothing happens either.
    auto alone = screen("alone", false);
    auto otherWindow = showInKeyWindow(alone);
    EXPECT_EQ(takeLog(), (BaseScreenBarLog{"alone appears: no navigation"}));
}

TEST_F(BaseViewControllerTest, PlatformBarButtonsSendTheirActionsToTheScreen) {
    auto plain = ZUVBaseViewController::create();
    auto picture = UIImage::imageFilledWithColor(UIColor::redColor(), CGSizeMake(20, 20));
    plain->addLeftImage(picture, "backAction");
    plain->addRightTitle("保存", "saveTapped");
    auto left = plain->navigationItem()->leftBarButtonItem();
    auto right = plain->navigationItem()->rightBarButtonItem();
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    // Original rendering keeps the picture's own colours; a template image would be painted in the
    // tint colour.
    EXPECT_EQ(left->image()->renderingMode(), UIImageRenderingModeAlwaysOriginal);
    EXPECT_EQ(left->target(), plain);
    EXPECT_EQ(left->action(), "backAction");
    EXPECT_EQ(left->style(), UIBarButtonItemStylePlain);
    EXPECT_EQ(right->title(), "保存");
    EXPECT_EQ(right->action(), "saveTapped");
    EXPECT_EQ(UIColor_Extend::hex(*right->tintColor()), 0xFFFFFFu);
    auto font = TextAttributes::font(right->titleTextAttributesForState(UIControlStateNormal));
    ASSERT_NE(font, nullptr);
    EXPECT_DOUBLE_EQ(font->pointSize(), 15);

    // The left slot held a picture until now, so this also checks that a later call replaces the
    // earlier item.
    plain->addLeftTitle("取消", "cancelTapped");
    EXPECT_EQ(plain->navigationItem()->leftBarButtonItem()->title(), "取消");
    plain->addRightImage(picture, "shareTapped");
    EXPECT_EQ(plain->navigationItem()->rightBarButtonItem()->image()->renderingMode(), UIImageRenderingModeAlwaysOriginal);
}

TEST_F(BaseViewControllerTest, KeyboardHooksHearTheKeyboardInSinglePrecisionWhileObserving) {
    auto center = NSNotificationCenter::defaultCenter();
    // Builds the end frame the way the platform reports it, resting on the bottom of a 667-point
    // screen: a height of 216 gives a top edge at 451, and a height of 0 an empty frame at 667.
    auto post = [&](const char* name, double height) {
        center->postNotificationName(name, nullptr,
                                     {{"UIKeyboardFrameEndUserInfoKey", valueWithCGRect(CGRectMake(0, 667 - height, 375, height))},
                                      {"UIKeyboardAnimationDurationUserInfoKey", 0.3}});
    };
    auto screen = BaseScreenKeyboard::create();
    post("UIKeyboardWillShowNotification", 216);
    EXPECT_TRUE(screen->shows.empty()) << "not observing yet";

    screen->addKeyboard();
    post("UIKeyboardWillShowNotification", 216.3);
    post("UIKeyboardWillHideNotification", 0);
    ASSERT_EQ(screen->shows.size(), 1u);
    // The height passes through a float on its way to the hook, so 216.3 arrives as about
    // 216.300003. The expected value is narrowed the same way to match exactly.
    EXPECT_EQ(screen->shows[0].first, static_cast<double>(216.3f));
    // Guards the line above: it would fail if the value were passed on in double precision.
    EXPECT_NE(screen->shows[0].first, 216.3);
    EXPECT_EQ(screen->shows[0].second, static_cast<double>(0.3f));
    EXPECT_EQ(screen->hides, 1);

    screen->removeKeyboard();
    post("UIKeyboardWillShowNotification", 216);
    post("UIKeyboardWillHideNotification", 0);
    EXPECT_EQ(screen->shows.size(), 1u);
    EXPECT_EQ(screen->hides, 1);

    // A screen gone while still observing is forgotten by the centre.
    screen->addKeyboard();
    // Destroys the screen while it is still registered. The post that follows has no expectation;
    // it only has to run without calling the object that is gone.
    screen.reset();
    post("UIKeyboardWillShowNotification", 216);
}

TEST_F(BaseViewControllerTest, TheVisibleScreenIsTestedByClassThroughTabsStacksAndPresentations) {
    EXPECT_FALSE(ZUVBaseViewController::isVisibleViewController<BaseScreenVisible>()) << "no app window";

    auto tabs = UITabBarController::create();
    // The search has to go from the outer navigation controller to the tab bar, on to the selected
    // tab's own stack and then to the top of that stack.
    auto inner = UINavigationController::createWithRootViewController(BaseScreenVisible::create());
    tabs->setViewControllers({inner, UIViewController::create()}, false);
    showStack(tabs);
    EXPECT_EQ(UIWindow_Extention::getVisibleViewControllerFrom(navigation), inner->topViewController());
    EXPECT_TRUE(ZUVBaseViewController::isVisibleViewController<BaseScreenVisible>());
    // The class test works one way only: an instance of the base class does not count as its
    // subclass.
    EXPECT_FALSE(ZUVBaseViewController::isVisibleViewController<BaseScreenVisibleChild>());

    auto child = BaseScreenVisibleChild::create();
    inner->topViewController()->presentViewController(child, false);
    EXPECT_EQ(UIWindow_Extention::getVisibleViewControllerFrom(navigation), child);
    EXPECT_TRUE(ZUVBaseViewController::isVisibleViewController<BaseScreenVisible>()) << "a subclass counts";
    EXPECT_TRUE(ZUVBaseViewController::isVisibleViewController<BaseScreenVisibleChild>());

    child->dismissViewControllerAnimated(false);
    // The second tab holds a plain controller, so the first tab's screen no longer counts although
    // it still exists in its stack.
    tabs->setSelectedIndex(1);
    EXPECT_FALSE(ZUVBaseViewController::isVisibleViewController<BaseScreenVisible>());
    EXPECT_EQ(UIWindow_Extention::getVisibleViewControllerFrom(nullptr), nullptr);
}

TEST_F(BaseViewControllerTest, TheVisibleControllerOfATabBarIsWhatItsSelectedStackShowsOrPresents) {
    auto tabs = UITabBarController::create();
    auto inner = UINavigationController::createWithRootViewController(UIViewController::create());
    auto top = UIViewController::create();
    inner->pushViewController(top, false);
    tabs->setViewControllers({UIViewController::create(), inner}, false);
    // The first tab is a plain controller too, so the search must follow the selected index to
    // find the right one.
    tabs->setSelectedIndex(1);
    auto tabWindow = showInKeyWindow(tabs);
    EXPECT_EQ(UIWindow_Extention::getVisibleViewControllerFrom(tabs), top);

    // The screen presents from the tab bar controller, which holds it.
    auto presented = UIViewController::create();
    top->presentViewController(presented, false);
    EXPECT_EQ(UIWindow_Extention::getVisibleViewControllerFrom(tabs), presented);
}

TEST_F(BaseViewControllerTest, AScreenGoneWithTheFlagHidesTheStatusBar) {
    auto application = UIApplication::sharedApplication();
    showStack(screen("pager", true));
    // Both values run through the same steps, so the difference at the end can come only from the
    // flag.
    for (bool flag : {false, true}) {
        SCOPED_TRACE(flag);
        // Each round starts with the status bar visible, so a result from the round before cannot
        // carry over.
        application->setStatusBarHidden(false, UIStatusBarAnimationNone);
        {
            // The variable ends with this block, which leaves the navigation controller holding
            // the screen. That matters because the status bar changes when the screen goes away,
            // not when the pop is asked for.
            auto pushed = screen("detail", true);
            pushed->popHiddenStatusBar = flag;
            navigation->pushViewController(pushed, false);
        }
        navigation->popViewControllerAnimated(true);
        EXPECT_FALSE(application->isStatusBarHidden()) << "the screen lives while it slides away";
        finishSlide();
        EXPECT_EQ(application->isStatusBarHidden(), flag);
    }
}

}  // namespace
