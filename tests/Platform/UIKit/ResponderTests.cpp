/*
 * Checks how actions and touches find the object that handles them, who may be first responder,
 * and how a control keeps its targets. The small classes at the top each play one part, such as
 * recording a call, declining an action or refusing to let go of focus. The fixture links them
 * into one chain, from a button through a declining view to a controller, its window and the
 * application, and the tests send events from the button or another view and look at what was
 * recorded.
 */
#include <string>
#include <vector>

#include "UIApplication.h"
#include "UIButton.h"
#include "UIKitTest.h"
#include "UIViewController.h"
#include "UIWindow.h"

namespace {

class TapController : public UIViewController {
public:
    static std::shared_ptr<TapController> create() { return createObject<TapController>(); }
    // Keeps the sender, so a test can tell how often the action arrived and also from which
    // control.
    void buttonTapped(const NSObjectPtr& sender) { senders.push_back(sender); }
    std::vector<NSObjectPtr> senders;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override {
        static const ActionTable<TapController> actions{{"buttonTapped:", &TapController::buttonTapped}};
        // Asks the class's own table first and the base class only if the name is not there, so
        // inherited actions stay reachable. The table is static, built on the first lookup and
        // shared by the instances, which is why the object is passed in.
        return actions.find(this, name, handler) || UIViewController::lookupAction(name, handler);
    }
};

// Implements the action but declines it, so the chain passes it on.
class DecliningView : public UIView {
public:
    static std::shared_ptr<DecliningView> create() { return createObject<DecliningView>(); }
    void buttonTapped() { ++calls; }
    // Refuses all actions although the lookup below knows one. That separates the two questions,
    // whether a responder has an action and whether it is willing to perform it.
    bool canPerformAction(const std::string&, const NSObjectPtr&) override { return false; }
    int calls = 0;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override {
        // The method takes no sender although the action's name ends in a colon; the table accepts
        // both forms, as the controller's entry above shows.
        static const ActionTable<DecliningView> actions{{"buttonTapped:", &DecliningView::buttonTapped}};
        return actions.find(this, name, handler) || UIView::lookupAction(name, handler);
    }
};

class FocusView : public UIView {
public:
    static std::shared_ptr<FocusView> create() { return createObject<FocusView>(); }
    bool canBecomeFirstResponder() const override { return true; }
    // A switch the test can flip, to play a field that refuses to give up focus.
    bool canResignFirstResponder() const override { return resignable; }
    bool resignable = true;
};

class TouchRecorder : public UIView {
public:
    static std::shared_ptr<TouchRecorder> create() { return createObject<TouchRecorder>(); }
    // Does not call the base class, so the touches stop here and go no further up the chain.
    void touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>&) override { began += touches.size(); }
    void touchesEnded(const UITouchSet& touches, const std::shared_ptr<UIEvent>&) override { ended += touches.size(); }
    std::size_t began = 0;
    std::size_t ended = 0;
};

class ResponderTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        window = UIWindow::create();
        controller = TapController::create();
        window->setRootViewController(controller);
        window->makeKeyAndVisible();
        container = DecliningView::create();
        // Places the declining view between the button and the controller, so a search that starts
        // at the button meets it first.
        controller->view()->addSubview(container);
        button = UIButton::buttonWithType(UIButtonTypeCustom);
        container->addSubview(button);
    }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<TapController> controller;
    std::shared_ptr<DecliningView> container;
    std::shared_ptr<UIButton> button;
};

TEST_F(ResponderTest, TheChainRunsFromViewThroughControllerAndWindowToTheApplication) {
    // Plain pointers are enough for comparing identity; the fixture and the application keep the
    // objects alive.
    std::vector<UIResponder*> chain;
    for (std::shared_ptr<UIResponder> r = button; r; r = r->nextResponder()) chain.push_back(r.get());
    // A controller's view is followed by its controller and not by its superview. The window comes
    // after the controller because this is its root controller.
    std::vector<UIResponder*> expected{button.get(), container.get(), controller->view().get(), controller.get(),
                                       window.get(), UIApplication::sharedApplication().get()};
    EXPECT_EQ(chain, expected);
    EXPECT_EQ(button->nextActionTarget(), container);
}

TEST_F(ResponderTest, AnActionWithoutTargetSkipsDecliningRespondersAndReachesTheController) {
    // No target is named, so the receiver is searched for each time the action is sent, not fixed
    // here.
    button->addTarget(nullptr, "buttonTapped:", UIControlEventTouchUpInside);
    button->sendActionsForControlEvents(UIControlEventTouchUpInside);
    ASSERT_EQ(controller->senders.size(), 1u);
    EXPECT_EQ(controller->senders[0], button);
    EXPECT_EQ(container->calls, 0);
    // The same search can be asked for without sending anything, and it must give the same answer.
    EXPECT_EQ(button->targetForAction("buttonTapped:", nullptr), controller);
    // Events the action was not added for send nothing.
    button->sendActionsForControlEvents(UIControlEventTouchDown);
    EXPECT_EQ(controller->senders.size(), 1u);
}

TEST_F(ResponderTest, AnActionWithoutTargetStartsAtTheFirstResponder) {
    auto field = FocusView::create();
    window->addSubview(field);  // outside the controller's view
    // Must hold for the rest to mean anything: without a first responder the search starts at the
    // button and reaches the controller.
    ASSERT_TRUE(field->becomeFirstResponder());
    button->addTarget(nullptr, "buttonTapped:", UIControlEventTouchUpInside);
    button->sendActionsForControlEvents(UIControlEventTouchUpInside);
    // The field's chain goes window -> application and never meets the controller.
    EXPECT_TRUE(controller->senders.empty());
    // Leaving the window also takes the first responder status away, so the next search starts at
    // the button again.
    field->removeFromSuperview();
    button->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(controller->senders.size(), 1u);
}

TEST_F(ResponderTest, FirstResponderLivesInAWindowAndMovesOnlyWhenTheHolderLetsGo) {
    auto first = FocusView::create();
    auto second = FocusView::create();
    EXPECT_FALSE(first->becomeFirstResponder()) << "outside a window nobody becomes first responder";
    controller->view()->addSubview(first);
    controller->view()->addSubview(second);
    EXPECT_FALSE(button->becomeFirstResponder()) << "a plain button cannot";

    ASSERT_TRUE(first->becomeFirstResponder());
    EXPECT_TRUE(first->isFirstResponder());
    EXPECT_EQ(window->firstResponder(), first);
    // The first view is willing to let go, so focus moves over in one call, with no separate
    // resigning.
    ASSERT_TRUE(second->becomeFirstResponder());
    EXPECT_FALSE(first->isFirstResponder());

    second->resignable = false;
    // A refusal changes nothing: the request fails and the holder keeps its place.
    EXPECT_FALSE(first->becomeFirstResponder());
    EXPECT_TRUE(second->isFirstResponder());
    EXPECT_FALSE(controller->view()->endEditing(false));
    // Forcing overrides the holder's refusal; the same call without force has just failed. The
    // request goes to a view above the holder, which has to find it among its subviews.
    EXPECT_TRUE(controller->view()->endEditing(true));
    EXPECT_EQ(window->firstResponder(), nullptr);

    ASSERT_TRUE(first->becomeFirstResponder());
    // The focused view is not removed itself, only the view that contains it, and that must be
    // enough.
    controller->view()->removeFromSuperview();  // leaving the window drops it
    EXPECT_EQ(window->firstResponder(), nullptr);
}

TEST_F(ResponderTest, UnhandledTouchesTravelUpToTheFirstViewThatTakesThem) {
    auto recorder = TouchRecorder::create();
    auto inner = UIView::create(CGRectMake(0, 0, 10, 10));
    controller->view()->addSubview(recorder);
    recorder->addSubview(inner);
    auto touch = UITouch::create();
    auto event = UIEvent::create();
    event->allTouches = {touch};
    // Calls the inner view directly, with no hit testing. It is a plain view, so the default
    // handling passes the touches up to the recorder.
    inner->touchesBegan({touch}, event);
    inner->touchesEnded({touch}, event);
    EXPECT_EQ(recorder->began, 1u);
    EXPECT_EQ(recorder->ended, 1u);
    // Through a controller's view and the controller to the application: nothing breaks.
    button->touchesMoved({touch}, event);
}

TEST_F(ResponderTest, ControlTargetsAreWeakAccumulateAndAreRemovable) {
    auto first = TapController::create();
    auto second = TapController::create();
    button->addTarget(first, "buttonTapped:", UIControlEventTouchUpInside);
    button->addTarget(first, "buttonTapped:", UIControlEventTouchUpInside);  // the same pair: once
    button->addTarget(second, "buttonTapped:", UIControlEventTouchUpInside | UIControlEventValueChanged);
    // The count is of distinct targets, so three calls leave two.
    EXPECT_EQ(button->allTargets().size(), 2u);
    // The events of all targets joined into one mask; the one both targets share appears once.
    EXPECT_EQ(button->allControlEvents(), uint64_t(UIControlEventTouchUpInside | UIControlEventValueChanged));
    button->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(first->senders.size(), 1u);
    EXPECT_EQ(second->senders.size(), 1u);

    // Takes one event away from a target that was added for two. The other must stay, as the next
    // check shows.
    button->removeTarget(second, "", UIControlEventTouchUpInside);
    EXPECT_EQ(button->actionsForTarget(second, UIControlEventValueChanged), std::vector<std::string>{"buttonTapped:"});
    EXPECT_TRUE(button->actionsForTarget(second, UIControlEventTouchUpInside).empty());
    button->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(first->senders.size(), 2u);
    EXPECT_EQ(second->senders.size(), 1u);

    std::weak_ptr<TapController> gone = first;
    // This was the last strong pointer to the target if the button holds only a weak one, so the
    // object dies at once.
    first.reset();
    EXPECT_TRUE(gone.expired()) << "the control does not keep its target alive";
    button->sendActionsForControlEvents(UIControlEventTouchUpInside);  // the dead target is skipped
    // A dead target and a missing one must be told apart: the controller has the same action, so a
    // search along the chain would have found it and added a sender.
    EXPECT_TRUE(controller->senders.empty()) << "a vanished target does not fall back to the chain";
}

}  // namespace
