/*
 * Keeps a stack of screen controllers and slides between them under a shared navigation bar.
 * Pushes, pops and whole new stacks all end in changeStack, which compares the old and new stacks,
 * swaps stack_, prepares the views and hands the slide to a ControllerTransition; endChange then
 * finishes the parent and appearance calls. An interactive pop takes the same path but leaves the
 * slide waiting for finish or cancel, and cancel puts the old stack back through cancelChange.
 * changingStack_ ties this to the bar code: while it is set, layout and bar changes leave the
 * screens' frames alone.
 */
#include "UINavigationController.h"

#include <algorithm>

#include "ControllerTransition.h"
#include "Log.h"
#include "UIApplication.h"
#include "UINavigationItem.h"
#include "UIScreen.h"
#include "UITabBarController.h"

namespace {

// How far the screen below moves left while another slides over it.
constexpr double kUnderlapShift = 0.3;

// Compares pointers, so two controllers of the same class count as different screens. A null
// matches only a null entry, and setViewControllers and pushViewController keep those out of the
// stack.
bool stackContains(const std::vector<UIViewControllerPtr>& stack, const UIViewControllerPtr& controller) {
    return std::find(stack.begin(), stack.end(), controller) != stack.end();
}

// Changes x alone, so a sliding view keeps its height and its place below the bar.
CGRect shiftedFrame(CGRect frame, double x) {
    frame.origin.x = x;
    return frame;
}

}  // namespace

std::shared_ptr<UINavigationController> UINavigationController::create() {
    return createObject<UINavigationController>();
}

std::shared_ptr<UINavigationController> UINavigationController::createWithRootViewController(
    const UIViewControllerPtr& root) {
    return createObject<UINavigationController>(
        [&](UINavigationController& controller) { return controller.initWithRootViewController(root); });
}

// The bar is made here and not in loadView, because changeStack sets its items even while no view
// is loaded.
bool UINavigationController::init() {
    if (!UIViewController::init()) return false;
    auto self = sharedNavigationController();
    CGRect screen = UIScreen::mainScreen()->bounds();
    navigationBar_ = UINavigationBar::create(CGRectMake(0, 0, screen.size.width, UINavigationBarHeight));
    navigationBar_->setDelegate(std::static_pointer_cast<UINavigationBarDelegate>(self));
    popGesture_ = InteractivePopGesture::create(self);
    return true;
}

bool UINavigationController::initWithRootViewController(const UIViewControllerPtr& root) {
    if (!init()) return false;
    // Has to follow init(), since changeStack reaches navigationBar_ through updateBarItems.
    if (root) setViewControllers({root}, false);
    return true;
}

std::shared_ptr<UINavigationController> UINavigationController::sharedNavigationController() const {
    return std::static_pointer_cast<UINavigationController>(sharedController());
}

UIViewControllerPtr UINavigationController::visibleViewController() const {
    if (auto presented = presentedViewController()) return presented;
    return topViewController();
}

// Lower screens are left out, as they are covered by the top one; an empty stack gives an empty
// list.
std::vector<std::shared_ptr<UIViewController>> UINavigationController::childViewControllersForAppearance() const {
    auto top = topViewController();
    if (!top) return {};
    return {top};
}

// The stack ---------------------------------------------------------------------

void UINavigationController::pushViewController(const UIViewControllerPtr& controller, bool animated) {
    if (!controller) return;
    if (stackContains(stack_, controller)) {
        Log::warning("{} is already in the navigation stack", controller->className());
        return;
    }
    // Works on a copy: changeStack needs stack_ still unchanged to find out what was added, what
    // was removed and which screen was on top.
    auto stack = stack_;
    stack.push_back(controller);
    changeStack(std::move(stack), animated);
}

UIViewControllerPtr UINavigationController::popViewControllerAnimated(bool animated) {
    if (stack_.size() < 2) return nullptr;
    // The local pointer keeps the popped screen alive for the caller, even when an unanimated
    // change drops it from the stack and from its parent at once.
    auto popped = stack_.back();
    auto stack = stack_;
    stack.pop_back();
    changeStack(std::move(stack), animated);
    return popped;
}

std::vector<UIViewControllerPtr> UINavigationController::popToViewController(const UIViewControllerPtr& controller,
                                                                            bool animated) {
    auto it = std::find(stack_.begin(), stack_.end(), controller);
    // With A, B, C, D and a pop to B, popped is C, D and the new stack is A, B. A pop to D,
    // already on top, returns nothing and starts no change.
    if (it == stack_.end() || it + 1 == stack_.end()) return {};
    std::vector<UIViewControllerPtr> popped(it + 1, stack_.end());
    changeStack({stack_.begin(), it + 1}, animated);
    return popped;
}

std::vector<UIViewControllerPtr> UINavigationController::popToRootViewControllerAnimated(bool animated) {
    if (stack_.empty()) return {};
    // Passes a reference into stack_ itself, so popToViewController must not read its controller
    // argument after changeStack has replaced the stack.
    return popToViewController(stack_.front(), animated);
}

void UINavigationController::setViewControllers(std::vector<UIViewControllerPtr> controllers, bool animated) {
    // Drops nulls and keeps the first place of a repeated screen: A, null, B, A becomes A, B, with
    // B on top.
    std::vector<UIViewControllerPtr> unique;
    for (const auto& controller : controllers) {
        if (controller && !stackContains(unique, controller)) unique.push_back(controller);
    }
    changeStack(std::move(unique), animated);
}

void UINavigationController::changeStack(std::vector<UIViewControllerPtr> stack, bool animated) {
    // Must come before any comparison, so that `from`, added and removed are worked out against
    // the stack as the running change leaves it.
    if (transition_) transition_->completeNow();

    auto self = sharedNavigationController();
    auto from = topViewController();
    std::vector<UIViewControllerPtr> added, removed;
    for (const auto& controller : stack) {
        if (!stackContains(stack_, controller)) added.push_back(controller);
    }
    for (const auto& controller : stack_) {
        if (!stackContains(stack, controller)) removed.push_back(controller);
    }
    for (const auto& controller : added) attachChild(controller);
    for (const auto& controller : removed) controller->willMoveToParentViewController(nullptr);
    Operation operation = Operation::None;
    auto to = stack.empty() ? nullptr : stack.back();
    // The direction depends on whether the new top was in the old stack, so this has to run before
    // stack_ is replaced. From A, B, C to A, B is a pop; to A, D is a push. From A, B to X, B the
    // top stays, so the operation is None although members changed. Emptying the stack counts as a
    // push without a coming screen.
    if (to != from) operation = stackContains(stack_, to) ? Operation::Pop : Operation::Push;
    stack_ = std::move(stack);
    updateBarItems();

    bool visible = isViewLoaded() && isAppearing();
    if (!isViewLoaded() || operation == Operation::None) {
        // Nothing on screen changes: the stack's new members are in place.
        if (isViewLoaded() && from && from != to && from->isViewLoaded() &&
            from->view()->superview() == contentView_) {
            from->view()->removeFromSuperview();
        }
        // Puts the top screen's view back if it is not in contentView_. Without a loaded view
        // nothing is placed here; loadView adds the top screen later.
        if (isViewLoaded() && to && to->view()->superview() != contentView_) {
            to->view()->setFrame(contentFrame(to));
            contentView_->addSubview(to->view());
        }
        // Null screens and visible = false make endChange skip the appearance and delegate calls,
        // while the added and removed screens still get their parent calls.
        endChange(nullptr, nullptr, added, removed, false, false);
        return;
    }

    // Stays set until endChange or cancelChange. Without it a layout pass during the slide would
    // put the top screen straight at its final frame.
    changingStack_ = true;
    bool interactive = interactiveRequested_ && operation == Operation::Pop;
    // A change made off screen is never animated, whatever the caller asked for.
    animated = animated && visible;
    auto toView = to ? to->view() : nullptr;
    // Asking for view() would load it, so a leaving screen that never had a view is left without
    // one.
    auto fromView = from && from->isViewLoaded() ? from->view() : nullptr;
    if (toView) {
        toView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        toView->setFrame(contentFrame(to));
        // On a pop the leaving screen has to stay above the one it uncovers; on a push the new
        // view goes on top.
        if (operation == Operation::Pop && fromView && fromView->superview() == contentView_) {
            contentView_->insertSubviewBelowSubview(toView, fromView);
        } else {
            contentView_->addSubview(toView);
        }
    }
    if (visible) {
        if (from) from->beginAppearanceTransition(false, animated);
        if (to) to->beginAppearanceTransition(true, animated);
        if (auto delegate = delegate_.lock(); delegate && to) delegate->willShowViewController(*this, to, animated);
    }

    // The views' places at the start and the end of the slide, taken after
    // the screens' will-calls (they may show or hide the bar).
    double width = contentView_->bounds().size.width;
    // Asked again although the frame was set above, because hiding or showing the bar in a
    // will-call changes the result.
    CGRect toEnd = to ? contentFrame(to) : CGRectZero;
    CGRect fromEnd = fromView ? fromView->frame() : CGRectZero;
    if (animated && toView) {
        // At a width of 375 a pushed screen starts at x = 375 and the old one ends at -112.5; on a
        // pop the lower screen starts at -112.5 and the leaving one ends at 375.
        double start = operation == Operation::Push ? width : -width * kUnderlapShift;
        // Keeps the jump to the starting place from being animated if the caller is inside an
        // animation block of its own.
        UIView::performWithoutAnimation([&] { toView->setFrame(shiftedFrame(toEnd, start)); });
    }
    fromEnd = shiftedFrame(fromEnd, operation == Operation::Push ? -width * kUnderlapShift : width);

    // transition_ belongs to this controller, so a strong self in its ending would form a cycle.
    // The added and removed lists are captured by value and keep popped screens alive until the
    // ending has run.
    std::weak_ptr<UINavigationController> weakSelf = self;
    std::weak_ptr<UIViewController> weakFrom = from, weakTo = to;
    transition_ = ControllerTransition::create({fromView, toView}, [weakSelf, weakFrom, weakTo, added, removed, visible,
                                                                    animated] {
        if (auto self = weakSelf.lock()) self->endChange(weakFrom.lock(), weakTo.lock(), added, removed, visible, animated);
    });
    auto slide = [toView, fromView, toEnd, fromEnd] {
        if (toView) toView->setFrame(toEnd);
        if (fromView) fromView->setFrame(fromEnd);
    };
    // No animation starts here. The transition waits while updateInteractivePop moves the views,
    // and finishInteractivePop or cancelInteractivePop starts the rest of the slide.
    if (interactive) {
        interactive_ = true;
        interactiveFraction_ = 0;
        interactiveFrom_ = from;
        interactiveTo_ = to;
        return;
    }
    // An unanimated change takes the same route with a duration of 0, so both kinds end in
    // endChange.
    transition_->animate(animated ? UINavigationControllerTransitionDuration : 0, slide);
}

void UINavigationController::endChange(const UIViewControllerPtr& from, const UIViewControllerPtr& to,
                                       const std::vector<UIViewControllerPtr>& added,
                                       const std::vector<UIViewControllerPtr>& removed, bool visible, bool animated) {
    auto self = sharedNavigationController();
    // The view is taken out only if it still lies in contentView_; one that was moved elsewhere
    // meanwhile is left there.
    if (from && from != to && from->isViewLoaded() && from->view()->superview() == contentView_) {
        from->view()->removeFromSuperview();
    }
    if (visible) {
        if (from) from->endAppearanceTransition();
        // The coming screen is told it appeared only if this controller is itself still appearing.
        if (to && isAppearing()) to->endAppearanceTransition();
    }
    for (const auto& controller : added) {
        // A screen that got another parent, or none, during the slide is not told that it moved
        // here.
        if (controller->parentViewController() == self) controller->didMoveToParentViewController(self);
    }
    for (const auto& controller : removed) {
        // A removed screen that is back in the stack by now stays a child.
        if (!stackContains(stack_, controller)) controller->removeFromParentViewController();
    }
    // The state is cleared before settleBar, because placeBar lays out the screen only when no
    // change is running, and before the delegate's did-call, so that a push made there starts a
    // fresh change.
    changingStack_ = false;
    interactive_ = false;
    stackBeforeInteractivePop_.clear();
    transition_.reset();
    if (isViewLoaded()) settleBar();
    if (auto tabs = tabBarController()) tabs->bottomBarVisibilityDidChange();
    if (visible) {
        if (auto delegate = delegate_.lock(); delegate && to) delegate->didShowViewController(*this, to, animated);
        UIApplication::sharedApplication()->updateStatusBarAppearance();
    }
}

// The interactive pop -------------------------------------------------------------

bool UINavigationController::beginInteractivePop() {
    // Refuses to start during another change, with only the root left, or off screen, where there
    // is nothing to drag.
    if (changingStack_ || stack_.size() < 2 || !isViewLoaded() || !isAppearing()) return false;
    auto before = stack_;
    // Raised only around this call. It tells changeStack to wait for the finger, and lowering it
    // afterwards keeps a refused pop from making the next ordinary one interactive.
    interactiveRequested_ = true;
    popViewControllerAnimated(true);
    interactiveRequested_ = false;
    // interactive_ is set only if the pop really reached changeStack, so a subclass that refuses
    // makes this return false. The old stack is kept for a cancel.
    if (interactive_) stackBeforeInteractivePop_ = std::move(before);
    return interactive_;
}

// The leaving screen covers the full width while the lower one covers 0.3 of it. At width 375 and
// fraction 0.4 they lie at x = 150 and -67.5; at fraction 1, at 375 and 0.
void UINavigationController::placeInteractiveViews(double fraction) {
    double width = contentView_->bounds().size.width;
    if (auto from = interactiveFrom_.lock(); from && from->isViewLoaded()) {
        from->view()->setFrame(shiftedFrame(from->view()->frame(), width * fraction));
    }
    if (auto to = interactiveTo_.lock(); to && to->isViewLoaded()) {
        to->view()->setFrame(shiftedFrame(to->view()->frame(), -width * kUnderlapShift * (1 - fraction)));
    }
}

void UINavigationController::updateInteractivePop(double fraction) {
    if (!interactive_) return;
    // Clamped so that a drag past either edge cannot pull the screens beyond their end places or
    // give a negative duration later.
    interactiveFraction_ = std::clamp(fraction, 0.0, 1.0);
    placeInteractiveViews(interactiveFraction_);
}

void UINavigationController::finishInteractivePop() {
    if (!interactive_ || !transition_) return;
    // From here updates and a second finish or cancel are ignored, while changingStack_ stays set
    // until the ending.
    interactive_ = false;
    // Only the remaining part of the time is used: let go at 0.4, the slide runs 0.35 * 0.6 = 0.21
    // seconds.
    transition_->animate(UINavigationControllerTransitionDuration * (1 - interactiveFraction_),
                         [this] { placeInteractiveViews(1); });
}

void UINavigationController::cancelInteractivePop() {
    if (!interactive_ || !transition_) return;
    interactive_ = false;
    std::weak_ptr<UINavigationController> weakSelf = sharedNavigationController();
    // The way back takes the share already covered, 0.35 * 0.4 = 0.14 seconds at 0.4. The old
    // stack is copied into the ending, which hands it to cancelChange.
    transition_->animate(UINavigationControllerTransitionDuration * interactiveFraction_,
                         [this] { placeInteractiveViews(0); },
                         [weakSelf, stack = stackBeforeInteractivePop_, from = interactiveFrom_, to = interactiveTo_] {
                             if (auto self = weakSelf.lock()) self->cancelChange(stack, from.lock(), to.lock());
                         });
}

void UINavigationController::cancelChange(std::vector<UIViewControllerPtr> stack, const UIViewControllerPtr& from,
                                          const UIViewControllerPtr& to) {
    // The screen that was leaving stays on top; the one below goes back to
    // having disappeared.
    stack_ = std::move(stack);
    // The pop had already given the bar the shorter list of items, so the list is rebuilt from the
    // restored stack.
    updateBarItems();
    if (to) {
        // Each screen gets a begin and an end in the opposite direction to those the pop began.
        // The navigation delegate is not called.
        to->beginAppearanceTransition(false, true);
        if (to->isViewLoaded() && to->view()->superview() == contentView_) to->view()->removeFromSuperview();
        to->endAppearanceTransition();
    }
    if (from) {
        from->beginAppearanceTransition(true, true);
        from->endAppearanceTransition();
    }
    // Cleared before settleBar for the same reason as in endChange.
    changingStack_ = false;
    stackBeforeInteractivePop_.clear();
    transition_.reset();
    settleBar();
}

// The bar ---------------------------------------------------------------------------

void UINavigationController::updateBarItems() {
    std::vector<UINavigationItemPtr> items;
    // One item per screen in stack order, so the bar's top item is that of the top screen and its
    // back item that of the screen below.
    for (const auto& controller : stack_) items.push_back(controller->navigationItem());
    navigationBar_->setItems(std::move(items), false);
}

bool UINavigationController::shouldPopItem(UINavigationBar&, const UINavigationItemPtr&) {
    popViewControllerAnimated(true);
    // False keeps the bar from popping the item itself; changeStack already gives it the new list,
    // and a pop refused by a subclass leaves the bar as it was.
    return false;
}

// Only the bar slides; the screen never moves with it, so no frame shows a
// screen pushed out of the window or a gap between the bar and the screen,
// however far apart in time the two are drawn. Hiding gives the screen the
// whole height at once, under the bar sliding away; showing keeps the whole
// height under the bar sliding in, and the screen moves below the bar once
// it is there. While screens slide, the bar shows at once over them and
// hides once they are in place.
void UINavigationController::setNavigationBarHidden(bool hidden, bool animated) {
    if (hidden == navigationBarHidden_) return;
    // Set before any frame is worked out, since contentFrame and placeBar read it.
    navigationBarHidden_ = hidden;
    if (!isViewLoaded()) {
        navigationBar_->setHidden(hidden);
        return;
    }
    // Numbers each change so that an older animation's completion can tell it is outdated: if a
    // hide is change 1 and a show follows as 2, the hide's completion sees 2 and does nothing.
    uint64_t change = ++barChange_;
    barSlidingIn_ = false;
    if (changingStack_) {
        if (!hidden) placeBar();
        return;  // endChange hides it
    }
    if (!animated || !isAppearing()) {
        placeBar();
        return;
    }

    // The bar must be visible for the slide in both directions; after a hide, placeBar in the
    // completion hides it.
    navigationBar_->setHidden(false);
    // Has to be set before layoutContent, because contentFrame uses it to keep the screen at full
    // height while the bar comes in.
    barSlidingIn_ = !hidden;
    UIView::performWithoutAnimation([this] { layoutContent(); });
    auto bar = navigationBar_;
    CGRect barFrame = barFrameFor(hidden);
    std::weak_ptr<UINavigationController> weakSelf = sharedNavigationController();
    UIView::animateWithDuration(
        UINavigationControllerHideShowBarDuration, [bar, barFrame] { bar->setFrame(barFrame); },
        [weakSelf, change](bool) {
            auto self = weakSelf.lock();
            if (!self || change != self->barChange_) return;
            self->barSlidingIn_ = false;
            if (self->changingStack_) return;  // endChange places the bar and the screen
            self->placeBar();
        });
}

CGRect UINavigationController::barFrameFor(bool hidden) const {
    CGRect frame = navigationBar_->frame();
    frame.origin.y = hidden ? -frame.size.height : 0;
    return frame;
}

void UINavigationController::placeBar() {
    // Ends a slide still running, which could otherwise go on showing the bar away from the frame
    // set next.
    navigationBar_->layer()->removeAllAnimations();
    UIView::performWithoutAnimation([this] {
        navigationBar_->setFrame(barFrameFor(navigationBarHidden_));
        navigationBar_->setHidden(navigationBarHidden_);
        // During a change of screens the transition owns their frames, so only the bar is placed.
        if (!changingStack_) layoutContent();
    });
}

// Views -----------------------------------------------------------------------------

CGRect UINavigationController::contentFrame(const UIViewControllerPtr& controller) const {
    // contentView_ is null until loadView has run; the screen's bounds stand in until then.
    CGRect bounds = contentView_ ? contentView_->bounds() : UIScreen::mainScreen()->bounds();
    if (navigationBarHidden_ || barSlidingIn_) return bounds;
    bool underBar = navigationBar_->isTranslucent() && controller &&
                    (controller->edgesForExtendedLayout() & UIRectEdgeTop) != 0;
    if (underBar) return bounds;
    // Measured from the bar's actual frame: with bounds 375 by 667 and the bar's bottom at 64, the
    // screen gets y = 64 and height 603. The height never drops below 0.
    double barBottom = CGRectGetMaxY(navigationBar_->frame());
    return CGRectMake(bounds.origin.x, barBottom, bounds.size.width, std::max(0.0, bounds.size.height - barBottom));
}

void UINavigationController::loadView() {
    UIViewController::loadView();
    auto root = view();
    contentView_ = UIView::create(root->bounds());
    contentView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    // Added before the bar, so the bar lies above the screens. The bar's frame is also set before
    // the top screen is placed, as contentFrame reads it.
    root->addSubview(contentView_);
    CGRect barFrame = CGRectMake(0, navigationBarHidden_ ? -UINavigationBarHeight : 0, root->bounds().size.width,
                                 UINavigationBarHeight);
    navigationBar_->setFrame(barFrame);
    navigationBar_->setHidden(navigationBarHidden_);
    root->addSubview(navigationBar_);
    popGesture_->attachToView(root);
    if (auto top = topViewController()) {
        auto topView = top->view();
        topView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        topView->setFrame(contentFrame(top));
        contentView_->addSubview(topView);
    }
}

void UINavigationController::viewWillLayoutSubviews() {
    UIViewController::viewWillLayoutSubviews();
    if (!changingStack_) layoutContent();
}

void UINavigationController::settleBar() {
    // A bar hidden while screens slid goes now, unless it is sliding away.
    bool slidingAway = navigationBarHidden_ && navigationBar_->layer()->hasAnimations();
    if (navigationBarHidden_ && !navigationBar_->isHidden() && !slidingAway) {
        placeBar();
        return;
    }
    layoutContent();
}

void UINavigationController::layoutContent() {
    CGRect bounds = view()->bounds();
    CGRect barFrame = navigationBar_->frame();
    // Keeps the bar's current y, so a layout pass during a hide or show does not move it back,
    // while the width follows the controller's view.
    navigationBar_->setFrame(CGRectMake(0, barFrame.origin.y, bounds.size.width, UINavigationBarHeight));
    auto top = topViewController();
    if (top && top->isViewLoaded() && top->view()->superview() == contentView_) top->view()->setFrame(contentFrame(top));
}
