/*
 * Pushes and pops screens on the app's navigation controller in a key window and checks its back
 * button, its right to refuse a pop and its swipe back. A guarded screen answers the controller's
 * questions from flags that the tests set. Time is moved by hand, and an animated change has to be
 * run to its end before the swipe is read, because the swipe is off while a push runs. One test
 * registers a class in a registry that outlives it, so its steps allow for a class that is already
 * there.
 */
#include <memory>
#include <vector>

#include "App/ZUVBaseNavigationController.h"
#include "App/ZUVNavigationPopProtocol.h"
#include "ClassRegistry.h"
#include "Common/Base/ZUVBaseViewController.h"
#include "ControllerLog.h"
#include "Finger.h"
#include "UIKitTest.h"
#include "../UI/Player/PlayerNotificationLog.h"
#include "UINavigationItem.h"

namespace {

// A screen with its own bar that may refuse to be popped or swiped back.
class NavTestGuardedScreen : public ZUVBaseViewController, public ZUVNavigationPopProtocol {
public:
    // The flags are set on the finished object, so they must be in place before the screen is
    // pushed and the controller starts asking.
    static std::shared_ptr<NavTestGuardedScreen> create(bool popAllowed, bool swipeAllowed) {
        auto screen = createObject<NavTestGuardedScreen>();
        screen->popAllowed = popAllowed;
        screen->swipeAllowed = swipeAllowed;
        return screen;
    }
    bool customNavigationBar() const override { return true; }
    // The test taps this bar's back arrow, which exists only after the view has loaded and both
    // calls have run, the bar before its button.
    void viewDidLoad() override {
        ZUVBaseViewController::viewDidLoad();
        addZUVNavigationBar();
        addZUVNavigationBar_Back();
    }
    // The protocol's questions are optional. This says that the answer below is there to be used,
    // and the swipe question has a switch of its own.
    bool implementsShouldPopEnabledInNavigationController() const override { return true; }
    bool shouldPopEnabledInNavigationController(ZUVBaseNavigationController&) override {
        // Counting lets a test tell a refusal from a pop that was decided without asking.
        ++popQuestions;
        return popAllowed;
    }
    bool implementsShouldPopEnabledGestureInNavigationController() const override { return true; }
    bool shouldPopEnabledGestureInNavigationController(ZUVBaseNavigationController&) override { return swipeAllowed; }

    bool popAllowed = true;
    bool swipeAllowed = true;
    int popQuestions = 0;
};

}  // namespace

// Stands in for the live partner's room, known to the app only by name (a
// namespace of its own keeps the name apart from other tests').
namespace navigation_test_partner {
class YXLiveViewController : public UIViewController {
public:
    static std::shared_ptr<YXLiveViewController> create() { return createObject<YXLiveViewController>(); }
};
}  // namespace navigation_test_partner

namespace {

class BaseNavigationControllerTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        root = ZUVBaseViewController::create();
        navigation = ZUVBaseNavigationController::createWithRootViewController(root);
        window = showInKeyWindow(navigation);
    }
    // Goes a hundredth of a second past the slide's length, so that its completion has surely run.
    void finishSlide() { advance(UINavigationControllerTransitionDuration + 0.01); }
    bool swipeEnabled() const { return navigation->interactivePopGestureRecognizer()->isEnabled(); }

    std::shared_ptr<ZUVBaseViewController> root;
    std::shared_ptr<ZUVBaseNavigationController> navigation;
    std::shared_ptr<UIWindow> window;
};

TEST_F(BaseNavigationControllerTest, APushedScreenGetsTheAppsBackButton) {
    // Listens from before the first push, so that the stop sent by that push is counted.
    PlayerNotificationLog player;
    // A plain platform controller is used on purpose: the button comes from the push and needs
    // nothing from the app's own base class.
    auto pushed = UIViewController::create();
    navigation->pushViewController(pushed, false);
    auto back = pushed->navigationItem()->leftBarButtonItem();
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->image(), nullptr);
    EXPECT_EQ(back->image()->name(), "bar_backdirection");
    EXPECT_EQ(back->image()->renderingMode(), UIImageRenderingModeAlwaysOriginal);
    EXPECT_EQ(back->style(), UIBarButtonItemStylePlain);
    EXPECT_EQ(back->imageInsets(), UIEdgeInsetsZero);
    EXPECT_EQ(back->target(), navigation);
    EXPECT_EQ(root->navigationItem()->leftBarButtonItem(), nullptr) << "the root gets none";

    // Sending the action stands in for a tap. The button's target is the navigation controller, so
    // this goes through its pop and leaves the root.
    EXPECT_TRUE(back->sendAction());
    EXPECT_EQ(navigation->viewControllers(), (std::vector<UIViewControllerPtr>{root}));
    EXPECT_EQ(player.stops(), 1) << "the push stopped the player";

    // A push that hands the playing video over keeps the back button and
    // leaves the player alone.
    auto handedOver = UIViewController::create();
    // The last argument switches off stopping the player, so the count stays at the one stop from
    // the first push.
    navigation->pushViewControllerAnimatedStopPlay(handedOver, false, false);
    EXPECT_NE(handedOver->navigationItem()->leftBarButtonItem(), nullptr);
    EXPECT_EQ(navigation->topViewController(), handedOver);
    EXPECT_EQ(player.stops(), 1);
}

TEST_F(BaseNavigationControllerTest, AScreenThatRefusesStaysOnTop) {
    auto guarded = NavTestGuardedScreen::create(false, true);
    navigation->pushViewController(guarded, false);
    // Loads and lays out the pushed screen, without which there would be no back arrow to tap.
    window->layoutIfNeeded();
    Finger finger;
    finger.tap(guarded->bar()->buttonLeftAction());
    EXPECT_EQ(navigation->topViewController(), guarded) << "the back arrow does nothing";
    EXPECT_EQ(navigation->popViewControllerAnimated(true), guarded) << "a pop answers the refusing screen";
    // The arrow and the direct pop asked once each, so both ways back go through the same
    // question.
    EXPECT_EQ(guarded->popQuestions, 2);

    guarded->popAllowed = true;
    // A successful pop returns the popped screen, the same object a refused pop returned above.
    // The result alone does not tell them apart; the stack does.
    EXPECT_EQ(navigation->popViewControllerAnimated(false), guarded);
    EXPECT_EQ(navigation->viewControllers(), (std::vector<UIViewControllerPtr>{root}));

    // With only the root left the platform answers, without asking.
    auto lonely = NavTestGuardedScreen::create(false, true);
    // The screen would refuse, but as the root it is not asked and the pop answers null.
    auto alone = ZUVBaseNavigationController::createWithRootViewController(lonely);
    EXPECT_EQ(alone->popViewControllerAnimated(true), nullptr);
    EXPECT_EQ(lonely->popQuestions, 0);
}

TEST_F(BaseNavigationControllerTest, TheSwipeBackWorksOnlyOnceAPushedScreenIsShownAndNeverOnTheRoot) {
    EXPECT_TRUE(navigation->interactivePopGestureRecognizer()->delegate().lock() != nullptr);
    navigation->pushViewController(UIViewController::create(), true);
    // Swiping back in the middle of a push would start a second transition on top of the first, so
    // the recogniser is off until the slide has ended.
    EXPECT_FALSE(swipeEnabled()) << "off while the push runs";
    finishSlide();
    EXPECT_TRUE(swipeEnabled());

    // This screen allows the pop but not the swipe, which shows that the two answers are used
    // separately.
    navigation->pushViewController(NavTestGuardedScreen::create(true, false), true);
    finishSlide();
    EXPECT_FALSE(swipeEnabled()) << "the screen said no";

    // The room counts only once the partner's kit has registered its class
    // (the registry lives as long as the process).
    if (!ClassRegistry::isRegistered("YXLiveViewController")) {
        navigation->pushViewController(navigation_test_partner::YXLiveViewController::create(), true);
        finishSlide();
        EXPECT_TRUE(swipeEnabled()) << "without the partner's kit the name means nothing";
        ClassRegistry::registerClass<navigation_test_partner::YXLiveViewController>("YXLiveViewController");
    }
    // The same kind of screen as before the registration, now with the opposite result: it has no
    // say of its own, and the controller goes by its registered class.
    navigation->pushViewController(navigation_test_partner::YXLiveViewController::create(), true);
    finishSlide();
    EXPECT_FALSE(swipeEnabled()) << "the partner's live room";

    navigation->pushViewController(NavTestGuardedScreen::create(true, true), true);
    finishSlide();
    // The swipe is decided by the screen now on top; the refusing room beneath it no longer
    // matters.
    EXPECT_TRUE(swipeEnabled());

    navigation->popToRootViewControllerAnimated(true);
    finishSlide();
    EXPECT_FALSE(swipeEnabled());
    // Back on the root the controller has withdrawn as the recogniser's delegate and switched it
    // off, so a touch at the left edge is not taken up.
    EXPECT_EQ(navigation->interactivePopGestureRecognizer()->delegate().lock(), nullptr);
    EXPECT_FALSE(navigation->interactivePopGestureRecognizer()->began(CGPointMake(5, 300)))
        << "a swipe from the edge does nothing on the root";
}

}  // namespace
