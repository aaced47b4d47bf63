/*
 * Runs a navigation controller in a window and checks its stack, the calls its screens and
 * delegate hear, the layout of its bar, and the swipe that pops. The screens and the delegate
 * write into one shared log, so a single list shows how their calls interleave. A test changes the
 * stack, takes the entries out of the log, then calls advance() to let the slide run to its end
 * and takes the next ones. The lists are compared whole, so entries left by preparation have to be
 * taken out before the step under test.
 */
#include <string>
#include <vector>

#include "ControllerLog.h"
#include "NavigationFrames.h"
#include "UITabBar.h"
#include "UITabBarController.h"
#include "UIWindow.h"
#include "UIKitTest.h"
#include "UINavigationController.h"
#include "UINavigationItem.h"
#include "ViewTreeDescription.h"

namespace {

using Entries = std::vector<std::string>;

class DelegateLog : public UINavigationControllerDelegate {
public:
    // Must be given the same log as the screens, as two separate logs would lose the order between
    // screen calls and delegate calls.
    explicit DelegateLog(std::shared_ptr<ControllerLog> log) : log_(std::move(log)) {}
    void willShowViewController(UINavigationController&, const UIViewControllerPtr& controller, bool) override {
        log_->add("delegate will show " + controller->title());
    }
    void didShowViewController(UINavigationController&, const UIViewControllerPtr& controller, bool) override {
        log_->add("delegate did show " + controller->title());
    }

private:
    std::shared_ptr<ControllerLog> log_;
};

// Refuses to pop a screen titled "Locked", as the app's own navigation
// controller lets a screen refuse.
class GuardedNavigationController : public UINavigationController {
public:
    static std::shared_ptr<GuardedNavigationController> create(const UIViewControllerPtr& root) {
        return createObject<GuardedNavigationController>(
            [&](GuardedNavigationController& controller) { return controller.initWithRootViewController(root); });
    }
    // Refuses by leaving the stack alone and returning the screen that is still on top. The title
    // is read on each call, so renaming the screen lifts the refusal.
    UIViewControllerPtr popViewControllerAnimated(bool animated) override {
        auto top = topViewController();
        // The size check leaves a lone root to the base class, even one titled "Locked". With A
        // and "Locked" on the stack the size is 2 and the pop is refused.
        if (viewControllers().size() > 1 && top->title() == "Locked") return top;
        return UINavigationController::popViewControllerAnimated(animated);
    }
};

class PopGestureGate : public InteractivePopGestureDelegate {
public:
    bool gestureRecognizerShouldBegin(InteractivePopGesture&) override { return allows; }
    // Public so that a test can close and open the gate between two swipes with the same delegate.
    bool allows = true;
};

class NavigationControllerTest : public UIKitTest {
protected:
    // The log is made first because the delegate and screen A both keep it. The delegate is set
    // before the window shows the controller, and the last step throws away what that first
    // showing logged, so each test starts from an empty log with A as the root.
    void SetUp() override {
        UIKitTest::SetUp();
        log = std::make_shared<ControllerLog>();
        delegateLog = std::make_shared<DelegateLog>(log);
        a = LoggingController::create("A", log);
        navigation = UINavigationController::createWithRootViewController(a);
        navigation->setDelegate(delegateLog);
        window = showInKeyWindow(navigation);
        log->take();
    }

    // Every screen made here shares the fixture's log, and its name is the title that the entries
    // and the back button show.
    std::shared_ptr<LoggingController> screen(const std::string& name) { return LoggingController::create(name, log); }
    // Moves the clock by one whole transition, which is enough for a slide that has just begun.
    void finishSlide() { advance(UINavigationControllerTransitionDuration); }

    std::shared_ptr<ControllerLog> log;
    std::shared_ptr<DelegateLog> delegateLog;
    std::shared_ptr<LoggingController> a;
    std::shared_ptr<UINavigationController> navigation;
    std::shared_ptr<UIWindow> window;
};

// Each change is checked in two halves: the "will" entries come with the call itself, the "did"
// entries only once the slide has run its time.
TEST_F(NavigationControllerTest, PushAndPopTellTheScreensInThePhonesOrder) {
    auto b = screen("B");
    navigation->pushViewController(b, true);
    EXPECT_EQ(navigation->viewControllers(), (std::vector<UIViewControllerPtr>{a, b})) << "the stack changes at once";
    EXPECT_EQ(log->take(), (Entries{"B did load", "A will disappear", "B will appear", "delegate will show B"}));
    advance(UINavigationControllerTransitionDuration / 2);
    EXPECT_TRUE(log->take().empty()) << "nothing ends while the screens slide";
    EXPECT_TRUE(navigation->isTransitioning());
    // The two halves add up to the full duration. The extra 0.01 carries the clock clearly past
    // the end, so rounding can't leave the slide unfinished.
    advance(UINavigationControllerTransitionDuration / 2 + 0.01);
    EXPECT_EQ(log->take(), (Entries{"A did disappear", "B did appear", "delegate did show B"}));
    EXPECT_EQ(b->navigationController(), navigation);
    EXPECT_EQ(b->view()->window(), window);
    EXPECT_EQ(a->view()->superview(), nullptr) << "the covered screen's view leaves the window";

    EXPECT_EQ(navigation->popViewControllerAnimated(true), b);
    EXPECT_EQ(navigation->viewControllers(), (std::vector<UIViewControllerPtr>{a}));
    EXPECT_EQ(log->take(), (Entries{"B will disappear", "A will appear", "delegate will show A"}));
    finishSlide();
    EXPECT_EQ(log->take(), (Entries{"B did disappear", "A did appear", "delegate did show A"}));
    // The parent link is cut only by the end of the pop, so this has to come after finishSlide().
    EXPECT_EQ(b->parentViewController(), nullptr);

    // The same B is pushed a second time. Its view exists already, so the list below has no "B did
    // load".
    navigation->pushViewController(b, false);
    EXPECT_EQ(log->take(), (Entries{"A will disappear", "B will appear", "delegate will show B", "A did disappear",
                                    "B did appear", "delegate did show B"}))
        << "without animation everything happens at once";
}

// Only weak pointers outlive the inner block, so from there on the stack, or a running pop, is
// what keeps B, C and D alive. A strong pointer left in the test would make the expired() checks
// fail.
TEST_F(NavigationControllerTest, APoppedScreenIsReleasedWhenItsPopEnds) {
    std::weak_ptr<LoggingController> b, c, d;
    {
        auto screenB = screen("B"), screenC = screen("C"), screenD = screen("D");
        b = screenB, c = screenC, d = screenD;
        navigation->setViewControllers({a, screenB, screenC, screenD}, false);
    }
    // The returned pointer is dropped at the end of the statement. Keeping it in a variable would
    // hold D alive past its pop.
    navigation->popViewControllerAnimated(true);
    EXPECT_FALSE(d.expired()) << "it lives while it slides away";
    EXPECT_EQ(d.lock()->parentViewController(), navigation);
    finishSlide();
    EXPECT_TRUE(d.expired());

    // C is on top and B below it, so one call pops both, and both have to be gone after the single
    // slide.
    navigation->popToRootViewControllerAnimated(true);
    finishSlide();
    EXPECT_TRUE(b.expired());
    EXPECT_TRUE(c.expired());
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_EQ(navigation->popViewControllerAnimated(true), nullptr) << "the root stays";
}

TEST_F(NavigationControllerTest, AChangeAskedForDuringASlideEndsTheSlideFirst) {
    auto b = screen("B"), c = screen("C");
    navigation->pushViewController(b, true);
    log->take();
    // B is still sliding in here. Its "did" entries come before C even loads, so no screen is told
    // to disappear before it was told that it did appear.
    navigation->pushViewController(c, true);
    EXPECT_EQ(log->take(), (Entries{"A did disappear", "B did appear", "delegate did show B", "C did load",
                                    "B will disappear", "C will appear", "delegate will show C"}));
    finishSlide();
    EXPECT_EQ(log->take(), (Entries{"B did disappear", "C did appear", "delegate did show C"}));

    auto popped = navigation->popToViewController(a, true);
    // The popped screens come back in stack order, the lowest first, not in the order they would
    // be popped one by one.
    EXPECT_EQ(popped, (std::vector<UIViewControllerPtr>{b, c}));
    EXPECT_EQ(log->take(), (Entries{"C will disappear", "A will appear", "delegate will show A"}))
        << "a screen passed over hears nothing";
    finishSlide();
    EXPECT_EQ(log->take(), (Entries{"C did disappear", "A did appear", "delegate did show A"}));
    EXPECT_TRUE(navigation->popToViewController(a, true).empty()) << "already on top";
}

TEST_F(NavigationControllerTest, AnOverriddenPopRefusesTheBackButtonAndTheSwipe) {
    auto guarded = GuardedNavigationController::create(a);
    // From here the window shows the guarded controller. It starts with the same A as its root, so
    // the back button is named "A".
    window->setRootViewController(guarded);
    auto locked = screen("Locked");
    guarded->pushViewController(locked, false);
    auto bar = guarded->navigationBar();
    ASSERT_NE(bar->backButton(), nullptr);
    EXPECT_EQ(bar->backButton()->currentTitle(), "A") << "the back button is named after the screen below";

    // The tap has to reach the overridden pop. If the button changed the stack by another way, the
    // "Locked" title would not hold it back.
    bar->backButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    finishSlide();
    EXPECT_EQ(guarded->topViewController(), locked);
    // The point lies at the left edge and there is a screen to pop, so only the refusal can make
    // the swipe fail to begin.
    EXPECT_FALSE(guarded->interactivePopGestureRecognizer()->began(CGPointMake(5, 300)));
    EXPECT_EQ(guarded->topViewController(), locked);

    // Only the title changes, and the same tap now pops the screen. This shows that the refusal
    // above came from the override and not from a dead button.
    locked->setTitle("Open");
    bar->backButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    finishSlide();
    EXPECT_EQ(guarded->topViewController(), a);
}

TEST_F(NavigationControllerTest, TheBarShowsTheTopScreensItems) {
    // Receives the button's action and keeps each sender, so the test can tell both how often the
    // action ran and what it was given.
    struct Target : NSObject {
        static std::shared_ptr<Target> create() { return createObject<Target>(); }
        void save(const NSObjectPtr& sender) { senders.push_back(sender); }
        // Turns an action's name into a method. Names not in the table go on to NSObject, so
        // inherited actions still resolve. The table is static and shared by all targets, which is
        // why the object is passed to find().
        bool lookupAction(const std::string& name, ActionHandler* handler) override {
            static const ActionTable<Target> actions{{"save:", &Target::save}};
            return actions.find(this, name, handler) || NSObject::lookupAction(name, handler);
        }
        std::vector<NSObjectPtr> senders;
    };
    auto target = Target::create();
    auto b = screen("B");
    auto save = UIBarButtonItem::createWithTitle("保存", UIBarButtonItemStylePlain, target, "save:");
    b->navigationItem()->setRightBarButtonItem(save);
    navigation->pushViewController(b, false);

    auto bar = navigation->navigationBar();
    EXPECT_EQ(bar->titleLabel()->text(), "B");
    // The cast gives null if the bar shows the item as anything but a button, and the assertion
    // after it stops the test before the pointer is used.
    auto saveButton = std::dynamic_pointer_cast<UIButton>(bar->viewForItem(save));
    ASSERT_NE(saveButton, nullptr);
    EXPECT_EQ(saveButton->currentTitle(), "保存");
    saveButton->sendActionsForControlEvents(UIControlEventTouchUpInside);
    // The sender is the bar button item and not the button that shows it. The list also proves
    // that one tap runs the action once.
    EXPECT_EQ(target->senders, (std::vector<NSObjectPtr>{save}));
    save->setEnabled(false);
    // The view is asked for again instead of reusing saveButton, so the check holds whether the
    // bar updates its button or makes a new one.
    auto disabled = std::dynamic_pointer_cast<UIButton>(bar->viewForItem(save));
    EXPECT_FALSE(disabled->isEnabled()) << "the bar follows changes of its items";

    b->setTitle("标题");
    EXPECT_EQ(bar->titleLabel()->text(), "标题");
    auto left = UIBarButtonItem::createWithTitle("关闭", UIBarButtonItemStylePlain, nullptr, "close");
    b->navigationItem()->setLeftBarButtonItem(left);
    EXPECT_EQ(bar->backButton(), nullptr) << "a left item takes the back button's place";
    // Frames are only settled by layout, and the left item has just been added, so this comes
    // before positions are compared.
    bar->layoutIfNeeded();
    EXPECT_LT(bar->viewForItem(left)->frame().origin.x, bar->titleLabel()->frame().origin.x);
    EXPECT_LT(bar->titleLabel()->frame().origin.x, bar->viewForItem(save)->frame().origin.x);
}

// Items are laid out from their own edge inwards, starting 8 points from it. A space placed first
// therefore shifts what follows it: a positive width moves it inwards, a negative one outwards.
TEST_F(NavigationControllerTest, FixedSpacesMoveTheItemsBesideThemAndANegativeOneTowardsTheEdge) {
    auto b = screen("B");
    auto leftView = UIView::create(CGRectMake(0, 0, 25, 25));
    auto rightView = UIView::create(CGRectMake(0, 0, 30, 20));
    auto left = UIBarButtonItem::createWithCustomView(leftView);
    auto right = UIBarButtonItem::createWithCustomView(rightView);
    b->navigationItem()->setLeftBarButtonItems({UIBarButtonItem::createFixedSpace(-9), left});
    b->navigationItem()->setRightBarButtonItems({UIBarButtonItem::createFixedSpace(-5), right});
    navigation->pushViewController(b, false);
    auto bar = navigation->navigationBar();
    bar->layoutIfNeeded();
    const double width = bar->bounds().size.width;
    const double leftWithout = leftView->frame().origin.x, rightWithout = CGRectGetMaxX(rightView->frame());
    // The margin of 8 and the space of -9 put the left view at -1, one point beyond the bar's
    // edge.
    EXPECT_DOUBLE_EQ(leftWithout, 8 - 9);
    // Mirrored on the right: the view's right end is at width - 8 + 5, which is 3 points from the
    // edge.
    EXPECT_DOUBLE_EQ(rightWithout, width - 8 + 5);
    // A space has a view of its own, which must not take touches meant for its neighbours.
    EXPECT_FALSE(bar->viewForItem(b->navigationItem()->leftBarButtonItems()[0])->isUserInteractionEnabled());

    auto space = UIBarButtonItem::createFixedSpace(10);
    // The space of 10 replaces the one of -5, so the view's right end moves from width - 3 to
    // width - 18.
    b->navigationItem()->setRightBarButtonItems({space, right});
    bar->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(CGRectGetMaxX(rightView->frame()), width - 8 - 10);
    // The width changes on an item already in the bar, and the items are not set again. The next
    // layout has to pick it up and move the view to width - 28.
    space->setWidth(20);
    bar->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(CGRectGetMaxX(rightView->frame()), width - 8 - 20);
}

TEST_F(NavigationControllerTest, NewBarsTakeTheLookTheAppGaveEveryBar) {
    // The look has to be complete before the controller below is made, because a bar takes it when
    // it is created. The fixture's own bar is older and serves as the counterexample at the end.
    auto look = UINavigationBar::appearance();
    look->setBarStyle(UIBarStyleBlack);
    look->setTranslucent(false);
    look->setTintColor(UIColor::whiteColor());
    // An image with nothing in it stands for no shadow, and the bar answers by hiding its shadow
    // view, which is checked below through the described view tree.
    look->setShadowImage(createObject<UIImage>());
    look->setBackgroundImage(UIImage::imageFilledWithColor(UIColor::colorWithRGBValue(0x272729), CGSizeMake(1, 1)));
    look->setTitleTextAttributes({{NSForegroundColorAttributeName, Value(UIColor::whiteColor())},
                                  {NSFontAttributeName, Value(UIFont::systemFontOfSize(17))}});
    UIBarButtonItem::appearance()->setTitleTextAttributes(
        {{NSForegroundColorAttributeName, Value(UIColor::colorWithRGBValue(0xE6453C))}}, UIControlStateNormal);

    auto styled = UINavigationController::createWithRootViewController(screen("Styled"));
    auto item = UIBarButtonItem::createWithTitle("完成", UIBarButtonItemStyleDone, nullptr, "done");
    styled->topViewController()->navigationItem()->setRightBarButtonItem(item);
    auto bar = styled->navigationBar();
    EXPECT_FALSE(bar->isTranslucent());
    // Compares pointers: the bar uses the very image that was set, not a copy.
    EXPECT_EQ(bar->backgroundImage(), look->backgroundImage());
    EXPECT_TRUE(bar->titleLabel()->textColor()->isEqual(*UIColor::whiteColor()));
    EXPECT_TRUE(bar->tintColor()->isEqual(*UIColor::whiteColor()));
    auto button = std::dynamic_pointer_cast<UIButton>(bar->viewForItem(item));
    // The item's colour comes from the look of bar button items, while the title keeps the white
    // given to the bar.
    EXPECT_TRUE(button->currentTitleColor()->isEqual(*UIColor::colorWithRGBValue(0xE6453C)));
    std::string picture = ViewTreeDescription::describe(*bar);
    // The shadow line is half a point high and ends at the bar's lower edge, 63.5 + 0.5 = 64. The
    // whole description is printed if the text isn't found.
    EXPECT_NE(picture.find("UIImageView (0,63.5 375x0.5) hidden"), std::string::npos) << picture;
    EXPECT_TRUE(navigation->navigationBar()->isTranslucent()) << "bars made before keep their look";
}

TEST_F(NavigationControllerTest, HidingTheBarGivesTheScreenTheWholeHeight) {
    navigation->navigationBar()->setTranslucent(false);
    // Layout is asked for by hand so that the frame below reflects the opaque bar: 667 - 64 = 603
    // points are left for the screen.
    navigation->view()->setNeedsLayout();
    window->layoutIfNeeded();
    EXPECT_EQ(a->view()->frame(), CGRectMake(0, 64, 375, 603)) << "an opaque bar keeps the screen below it";

    navigation->setNavigationBarHidden(true, true);
    // The controller's flag gives the state asked for and changes at once. The bar's own
    // isHidden() follows only when the slide is over.
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    EXPECT_FALSE(navigation->navigationBar()->isHidden()) << "it slides away first";
    advance(UINavigationControllerHideShowBarDuration);
    EXPECT_TRUE(navigation->navigationBar()->isHidden());
    EXPECT_EQ(a->view()->frame(), CGRectMake(0, 0, 375, 667));

    // A screen that shows the bar as it appears gets the place below it.
    class ShowsBar : public UIViewController {
    public:
        static std::shared_ptr<ShowsBar> create() { return createObject<ShowsBar>(); }
        // Changes the bar while the push is already under way, so the frame for the new screen has
        // to be worked out from the bar's state after this call.
        void viewWillAppear(bool animated) override { navigationController()->setNavigationBarHidden(false, animated); }
    };
    auto shows = ShowsBar::create();
    navigation->pushViewController(shows, true);
    finishSlide();
    EXPECT_FALSE(navigation->navigationBar()->isHidden());
    EXPECT_EQ(shows->view()->frame(), CGRectMake(0, 64, 375, 603));

    // Both are needed for the full height: the screen has to extend under the bars and the bar has
    // to be translucent. The bar itself stays visible here.
    a->setEdgesForExtendedLayout(UIRectEdgeAll);
    navigation->navigationBar()->setTranslucent(true);
    navigation->popViewControllerAnimated(false);
    EXPECT_EQ(a->view()->frame(), CGRectMake(0, 0, 375, 667)) << "a see-through bar lets the screen under it";
}

// A main screen as the app has it: tabs, with the navigation bar hidden,
// animated, as it appears; the tab bar is laid out with the view.
class BarHidingTabs : public UITabBarController {
public:
    static std::shared_ptr<BarHidingTabs> create() { return createObject<BarHidingTabs>(); }
    void viewWillAppear(bool animated) override {
        UITabBarController::viewWillAppear(animated);
        // Always animates, even when the appearance itself does not. The screen must be inside a
        // navigation controller by now, as the pointer is used unchecked.
        navigationController()->setNavigationBarHidden(true, true);
    }
};

// A screen that wants the navigation bar.
class BarShowingScreen : public UIViewController {
public:
    static std::shared_ptr<BarShowingScreen> create() { return createObject<BarShowingScreen>(); }
    void viewWillAppear(bool animated) override {
        UIViewController::viewWillAppear(animated);
        // Asks for the slide whatever the animated flag says, so that the bar and the screens move
        // at the same time.
        navigationController()->setNavigationBarHidden(false, true);
    }
};

// Goes through the bar's states in one run, each step starting from the state the last one left.
// The helper moves the clock itself: a duration of +0.05 runs past the end of the slide, one of
// -0.05 stops just short of it.
TEST_F(NavigationControllerTest, TheBarSlidesOverTheScreenWhichNeverLeavesTheWindowNorUncoversABand) {
    auto tabs = BarHidingTabs::create();
    tabs->setViewControllers({UIViewController::create(), UIViewController::create()}, false);
    auto main = UINavigationController::createWithRootViewController(tabs);
    main->navigationBar()->setTranslucent(false);
    // The launch screen makes way for the main screen, which hides the bar.
    window->setRootViewController(main);
    EXPECT_FALSE(main->navigationBar()->isHidden()) << "it slides away";
    checkNavigationFrames(window, main, {tabs->tabBar()}, UINavigationControllerHideShowBarDuration + 0.05);
    EXPECT_TRUE(main->navigationBar()->isHidden());
    EXPECT_EQ(tabs->view()->frame(), window->bounds());
    // The tab bar sits on the window's lower edge: 618 + 49 = 667.
    EXPECT_EQ(shownInWindow(tabs->tabBar()), CGRectMake(0, 618, 375, 49));

    // A pushed screen that wants the bar: it shows at once over both
    // screens while they slide.
    auto shows = BarShowingScreen::create();
    main->pushViewController(shows, true);
    EXPECT_FALSE(main->navigationBar()->isHidden());
    checkNavigationFrames(window, main, {}, UINavigationControllerTransitionDuration + 0.05);
    EXPECT_EQ(shows->view()->frame(), CGRectMake(0, 64, 375, 603));

    // Back to the tabs: the bar stays until the screens are in place.
    main->popViewControllerAnimated(true);
    // The flag is already true, although the bar can still be seen until the pop has ended.
    EXPECT_TRUE(main->isNavigationBarHidden());
    checkNavigationFrames(window, main, {tabs->tabBar()}, UINavigationControllerTransitionDuration - 0.05);
    EXPECT_FALSE(main->navigationBar()->isHidden());
    // About 0.05 of the slide is left, so 0.1 takes the clock over its end.
    advance(0.1);
    EXPECT_TRUE(main->navigationBar()->isHidden());
    EXPECT_EQ(tabs->view()->frame(), window->bounds());

    // Shown on a screen in place: the bar slides in over it, and the screen
    // moves below the bar once it is there.
    main->setNavigationBarHidden(false, true);
    checkNavigationFrames(window, main, {tabs->tabBar()}, UINavigationControllerHideShowBarDuration - 0.05);
    // The tabs keep the full height while the bar is still moving. Shrinking them early would
    // leave the strip above them empty.
    EXPECT_EQ(tabs->view()->frame(), window->bounds());
    advance(0.1);
    EXPECT_EQ(tabs->view()->frame(), CGRectMake(0, 64, 375, 603));
    // The tabs now start at 64 and are 603 high, which ends at 667 again, so the tab bar has not
    // moved in the window.
    EXPECT_EQ(shownInWindow(tabs->tabBar()), CGRectMake(0, 618, 375, 49));

    // Shown and hidden again before either slide ends: the last one wins.
    main->setNavigationBarHidden(true, true);
    // Long enough for the hiding to have begun, short enough that the second call meets it
    // unfinished.
    advance(0.05);
    main->setNavigationBarHidden(false, true);
    // Runs past the time at which both slides would end, so a late end of the first one would show
    // up as a hidden bar below.
    checkNavigationFrames(window, main, {tabs->tabBar()}, UINavigationControllerHideShowBarDuration + 0.05);
    EXPECT_FALSE(main->navigationBar()->isHidden());
    EXPECT_EQ(shownInWindow(main->navigationBar()), CGRectMake(0, 0, 375, 64));
    EXPECT_EQ(tabs->view()->frame(), CGRectMake(0, 64, 375, 603));
}

TEST_F(NavigationControllerTest, TheSwipeFollowsTheFingerAndFinishesOrSlidesBack) {
    auto gesture = navigation->interactivePopGestureRecognizer();
    EXPECT_FALSE(gesture->began(CGPointMake(5, 300))) << "nothing to pop on the root";
    // Held weakly so that the last line can check that a pop finished by swipe lets go of its
    // screen.
    std::weak_ptr<LoggingController> weakB;
    {
        auto b = screen("B");
        weakB = b;
        navigation->pushViewController(b, false);
    }
    log->take();

    // Released before half-way: the screen slides back.
    EXPECT_FALSE(gesture->began(CGPointMake(100, 300))) << "a swipe must start at the edge";
    ASSERT_TRUE(gesture->began(CGPointMake(5, 300)));
    // The swipe starts a real pop as soon as it begins, so the "will" entries come before the
    // finger has moved.
    EXPECT_EQ(log->take(), (Entries{"B will disappear", "A will appear", "delegate will show A"}));
    gesture->changed(100);
    // The top screen follows the finger point for point.
    EXPECT_DOUBLE_EQ(weakB.lock()->view()->frame().origin.x, 100);
    // 120 of 375 points is less than half, 187.5, and the speed is 0, so the pop is given up.
    gesture->ended(120, 0);
    advance(UINavigationControllerTransitionDuration);
    // Each "will appear" or "will disappear" already sent is answered by its opposite, so both
    // screens end with matching pairs. The delegate hears nothing more, since B never stopped
    // being the top screen.
    EXPECT_EQ(log->take(), (Entries{"A will disappear", "A did disappear", "B will appear", "B did appear"}));
    EXPECT_EQ(navigation->topViewController(), weakB.lock());
    EXPECT_DOUBLE_EQ(weakB.lock()->view()->frame().origin.x, 0);
    // The bar had started its change as well and has to be back on B's item.
    EXPECT_EQ(navigation->navigationBar()->topItem(), weakB.lock()->navigationItem());

    // Disabled, or refused by the delegate: no swipe.
    auto gate = std::make_shared<PopGestureGate>();
    gesture->setDelegate(gate);
    gate->allows = false;
    EXPECT_FALSE(gesture->began(CGPointMake(5, 300)));
    gate->allows = true;
    // The gate is open again, so only the disabled recogniser can refuse this swipe.
    gesture->setEnabled(false);
    EXPECT_FALSE(gesture->began(CGPointMake(5, 300)));
    gesture->setEnabled(true);

    // A fast flick finishes the pop even short of half-way.
    ASSERT_TRUE(gesture->began(CGPointMake(5, 300)));
    log->take();
    // 60 points is far less than half the width, so it is the speed of 800 that decides for the
    // pop.
    gesture->ended(60, 800);
    advance(UINavigationControllerTransitionDuration);
    EXPECT_EQ(log->take(), (Entries{"B did disappear", "A did appear", "delegate did show A"}));
    EXPECT_TRUE(weakB.expired());
}

}  // namespace
