/*
 * Presents and dismisses modal screens and checks the appearance callbacks, the presenter links,
 * the window's subviews and the lifetime of the controllers. The fixture puts a logging root
 * controller in a key window, and the controllers a test creates write to one shared log. Taking
 * the log also empties it, so each expected list holds just what happened since the last take.
 * Animated changes log their first half at once and the rest when the test moves time on; changes
 * without animation are complete when the call returns.
 */
#include "ControllerLog.h"
#include "UIKitTest.h"
#include "UINavigationController.h"
#include "UITabBarController.h"

namespace {

using Entries = std::vector<std::string>;

class PresentationTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        log = std::make_shared<ControllerLog>();
        root = LoggingController::create("Root", log);
        window = showInKeyWindow(root);
        // Showing the root has already logged its own entries; dropping them lets each test start
        // from an empty log.
        log->take();
    }

    // Moves time on by the whole length of a modal transition, so an animated change reaches its
    // "did" entries and its completion block. Changes made without animation need no call to this.
    void finish() { advance(UIModalTransitionDuration); }

    std::shared_ptr<ControllerLog> log;
    std::shared_ptr<LoggingController> root;
    std::shared_ptr<UIWindow> window;
};

TEST_F(PresentationTest, PresentingOverAPresentedScreenAndDismissingBack) {
    // Weak on purpose: the test later asks whether the screens have died, and a strong pointer
    // kept here would hold them alive. The block below ends the strong ones for the same reason.
    std::weak_ptr<LoggingController> weakSignIn, weakRegister;
    {
        auto signIn = LoggingController::create("SignIn", log);
        auto signInStack = UINavigationController::createWithRootViewController(signIn);
        weakSignIn = signIn;
        bool presented = false;
        root->presentViewController(signInStack, true, [&] { presented = true; });
        // Time has not moved yet, so only the view load and the "will" half are logged. The
        // leaving screen is told before the arriving one.
        EXPECT_EQ(log->take(), (Entries{"SignIn did load", "Root will disappear", "SignIn will appear"}));
        EXPECT_EQ(root->presentedViewController(), signInStack);
        EXPECT_EQ(signIn->presentingViewController(), root) << "a screen inside a presented stack reaches its presenter";
        EXPECT_TRUE(signInStack->isBeingPresented());
        finish();
        EXPECT_TRUE(presented);
        EXPECT_EQ(log->take(), (Entries{"SignIn did appear", "Root did disappear"}));
        EXPECT_EQ(root->view()->superview(), nullptr) << "the covered screen leaves the window";
        EXPECT_EQ(signInStack->view()->superview(), window);

        // A screen inside the presented stack presents from the stack.
        auto registration = LoggingController::create("Register", log);
        // The block's own pointer ends with the block; after that the presentation is what keeps
        // the screen alive.
        weakRegister = registration;
        signIn->presentViewController(registration, true);
        finish();
        EXPECT_EQ(signInStack->presentedViewController(), registration);
        EXPECT_EQ(registration->presentingViewController(), signInStack);
        EXPECT_EQ(log->take(), (Entries{"Register did load", "SignIn will disappear", "Register will appear",
                                        "Register did appear", "SignIn did disappear"}));
    }

    // Dismissing the top screen goes back to the one below it.
    weakRegister.lock()->dismissViewControllerAnimated(true);
    // Root hears nothing here: it is still covered by the sign-in stack, the screen that comes
    // back.
    EXPECT_EQ(log->take(), (Entries{"Register will disappear", "SignIn will appear"}));
    EXPECT_FALSE(weakRegister.expired()) << "it lives while it slides away";
    finish();
    EXPECT_EQ(log->take(), (Entries{"Register did disappear", "SignIn did appear"}));
    EXPECT_TRUE(weakRegister.expired());
    EXPECT_EQ(weakSignIn.lock()->view()->window(), window);

    bool dismissed = false;
    // The pointer from lock() lasts only for this statement, so it does not hold the screen past
    // the end of its dismissal.
    weakSignIn.lock()->dismissViewControllerAnimated(true, [&] { dismissed = true; });
    finish();
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(log->take(), (Entries{"SignIn will disappear", "Root will appear", "SignIn did disappear",
                                    "Root did appear"}));
    EXPECT_TRUE(weakSignIn.expired());
    EXPECT_EQ(root->presentedViewController(), nullptr);
    // The comparison is exact, so it also catches a dismissed screen's view left behind in the
    // window.
    EXPECT_EQ(window->subviews(), (std::vector<UIViewPtr>{root->view()}));
}

TEST_F(PresentationTest, DismissingFromTheBottomTakesTheWholeChainAway) {
    std::weak_ptr<UIViewController> first, second;
    {
        auto a = LoggingController::create("A", log);
        auto b = LoggingController::create("B", log);
        first = a, second = b;
        root->presentViewController(a, false);
        a->presentViewController(b, false);
        // Throws away the entries of the two presentations, so the next list shows the dismissal
        // alone.
        log->take();
        // Root already presents A, so this request is refused. The log taken below has no entry
        // from it, not even a load, which means the refusal comes before the view is touched.
        root->presentViewController(LoggingController::create("Refused", log), false);
        EXPECT_EQ(root->presentedViewController(), a) << "one presentation at a time";
    }
    // Root is asked, not B, so everything above root goes in one transition. B was the visible
    // screen and root is the one uncovered; A was already hidden, so it has nothing to report.
    root->dismissViewControllerAnimated(true);
    EXPECT_EQ(log->take(), (Entries{"B will disappear", "Root will appear"})) << "the screen in between hears nothing";
    finish();
    EXPECT_EQ(log->take(), (Entries{"B did disappear", "Root did appear"}));
    EXPECT_TRUE(first.expired());
    EXPECT_TRUE(second.expired());
    EXPECT_EQ(root->view()->window(), window);
}

TEST_F(PresentationTest, AScreenPresentedOverTheScreenLeavesItShowing) {
    auto overlay = LoggingController::create("Overlay", log);
    overlay->setModalPresentationStyle(UIModalPresentationOverFullScreen);
    overlay->setModalTransitionStyle(UIModalTransitionStyleCrossDissolve);
    root->presentViewController(overlay, true);
    // The cross dissolve is still running here. Code that reads the view's alpha during the fade
    // gets the final value, not the one on screen.
    EXPECT_DOUBLE_EQ(overlay->view()->alpha(), 1) << "the model value changes at once";
    finish();
    // Root has no entries because the over-full-screen style leaves it on show beneath the
    // overlay.
    EXPECT_EQ(log->take(), (Entries{"Overlay did load", "Overlay will appear", "Overlay did appear"}));
    // The order matters: subviews run from back to front, so the overlay lies above root.
    EXPECT_EQ(window->subviews(), (std::vector<UIViewPtr>{root->view(), overlay->view()}));

    // A covering screen over the overlay covers both; dismissing it
    // reveals both again.
    auto cover = LoggingController::create("Cover", log);
    overlay->presentViewController(cover, false);
    // Covering tells the visible screens from the top down, overlay before root. With no animation
    // the "did" entries follow in the same call, so no finish() is needed.
    EXPECT_EQ(log->take(), (Entries{"Cover did load", "Overlay will disappear", "Root will disappear",
                                    "Cover will appear", "Cover did appear", "Overlay did disappear",
                                    "Root did disappear"}));
    EXPECT_EQ(window->subviews(), (std::vector<UIViewPtr>{cover->view()}));
    cover->dismissViewControllerAnimated(false);
    // The way back runs from the bottom up, root before overlay, the reverse of the order in which
    // they were covered.
    EXPECT_EQ(log->take(), (Entries{"Cover will disappear", "Root will appear", "Overlay will appear",
                                    "Cover did disappear", "Root did appear", "Overlay did appear"}));
    EXPECT_EQ(window->subviews(), (std::vector<UIViewPtr>{root->view(), overlay->view()}));

    overlay->dismissViewControllerAnimated(false);
    // Root stayed visible under the overlay, so it must not be told that it appears.
    EXPECT_EQ(log->take(), (Entries{"Overlay will disappear", "Overlay did disappear"}));
}

TEST_F(PresentationTest, AChangeAskedForDuringAnotherEndsTheFirstAndAPresenterNeedsAWindow) {
    auto offScreen = LoggingController::create("OffScreen", log);
    // Neither controller's view gets loaded by the refused call: the next log taken in this test
    // starts with the load of the screen called First.
    offScreen->presentViewController(LoggingController::create("Nowhere", log), false);
    EXPECT_EQ(offScreen->presentedViewController(), nullptr) << "a screen outside a window cannot present";

    std::weak_ptr<UIViewController> weakFirst;
    {
        auto first = LoggingController::create("First", log);
        weakFirst = first;
        root->presentViewController(first, true);
        // The presentation is still running when this dismissal is asked for. It is brought to its
        // end on the spot, and only then does the dismissal begin.
        first->dismissViewControllerAnimated(true);
    }
    // The first five entries are the whole presentation, its "did" half forced early; the last two
    // are the start of the dismissal, which still has to finish.
    EXPECT_EQ(log->take(), (Entries{"First did load", "Root will disappear", "First will appear", "First did appear",
                                    "Root did disappear", "First will disappear", "Root will appear"}));
    auto second = LoggingController::create("Second", log);
    root->presentViewController(second, true);
    // The same rule the other way round: presenting Second completed the dismissal of First, which
    // released it, with no time passing.
    EXPECT_TRUE(weakFirst.expired()) << "the dismissal ended before the next presentation";
    EXPECT_EQ(root->presentedViewController(), second);
    finish();
    EXPECT_EQ(log->take(), (Entries{"First did disappear", "Root did appear", "Second did load", "Root will disappear",
                                    "Second will appear", "Second did appear", "Root did disappear"}));
}

TEST_F(PresentationTest, EveryControllerOnTheWayToTheScreenThatPresentedAnswersWhatItPresents) {
    auto tabs = UITabBarController::create();
    auto home = LoggingController::create("Home", log);
    auto homeStack = UINavigationController::createWithRootViewController(home);
    auto other = LoggingController::create("Other", log);
    // Home sits two containers deep, tabs around stack around screen, so a question put to it has
    // to climb both.
    tabs->setViewControllers({homeStack, other}, false);
    auto tabsWindow = showInKeyWindow(tabs);

    auto signIn = LoggingController::create("SignIn", log);
    auto signInStack = UINavigationController::createWithRootViewController(signIn);
    // Home makes the request, but the presentation is recorded at the tab controller, the
    // outermost container.
    home->presentViewController(signInStack, false);
    const std::pair<const char*, UIViewControllerPtr> askers[] = {{"screen", home}, {"stack", homeStack}, {"tabs", tabs}};
    for (const auto& [name, asked] : askers) EXPECT_EQ(asked->presentedViewController(), signInStack) << name;
    EXPECT_EQ(signInStack->presentingViewController(), tabs) << "the outermost container presents";
    EXPECT_EQ(homeStack->visibleViewController(), signInStack);
    EXPECT_EQ(signIn->presentedViewController(), nullptr) << "the presented stack presents nothing itself";

    // Home is not itself presented, so the dismissal applies to what was presented on its behalf,
    // and the tab controller's link is cleared as well.
    home->dismissViewControllerAnimated(false);
    EXPECT_EQ(home->presentedViewController(), nullptr);
    EXPECT_EQ(tabs->presentedViewController(), nullptr);
}

}  // namespace
