// Presenting and dismissing controllers. A presented controller's view
// goes into the window over everything; when it covers the screen, the
// controllers it covers get their disappearance and their views leave the
// window until they are revealed again.
#include <algorithm>

#include "ControllerTransition.h"
#include "Log.h"
#include "UIApplication.h"
#include "UIViewController.h"
#include "UIWindow.h"

// Runs both changes on the links between controllers: `presented_` owns the controller above,
// `presenting_` points weakly back down, and `presentation_` holds the transition while it runs.
// Each change begins the appearance calls, animates, and leaves the matching end calls and the
// clean-up to the transition's completion block.
class PresentationChange {
public:
    using ControllerList = std::vector<UIViewControllerPtr>;

    // Expects a host that presents nothing and a controller without parent or presenter;
    // presentViewController() checks both first.
    static void present(const UIViewControllerPtr& host, const UIViewControllerPtr& controller, bool animated,
                        std::function<void()> completion);
    // Takes away everything above `presenter`, not just the topmost controller.
    static void dismiss(const UIViewControllerPtr& presenter, bool animated, std::function<void()> completion);

private:
    // `host` and, below it, every controller that shows through because the
    // one above it was presented over it; bottom first.
    static ControllerList visibleFrom(const UIViewControllerPtr& host);
    static std::vector<std::weak_ptr<UIViewController>> weakList(const ControllerList& list);
    static ControllerList lockList(const std::vector<std::weak_ptr<UIViewController>>& list);
    static CGRect offScreenBelow(CGRect bounds) {
        return CGRectMake(bounds.origin.x, bounds.origin.y + bounds.size.height, bounds.size.width, bounds.size.height);
    }
};

// Walks down the `presenting_` links while the current controller has the over-full-screen style.
// If A presents B full screen and B presents C over it, visibleFrom(C) gives {B, C}: C lets B show
// through, and B's own style ends the walk before A.
PresentationChange::ControllerList PresentationChange::visibleFrom(const UIViewControllerPtr& host) {
    ControllerList list{host};
    for (auto current = host; current->modalPresentationStyle_ == UIModalPresentationOverFullScreen;) {
        auto below = current->presenting_.lock();
        // A controller that nobody presents ends the walk, whatever its style.
        if (!below) break;
        list.insert(list.begin(), below);
        current = below;
    }
    return list;
}

// Completion blocks get weak lists: the host owns its transition through `presentation_`, so a
// block holding the host strongly would close an ownership cycle.
std::vector<std::weak_ptr<UIViewController>> PresentationChange::weakList(const ControllerList& list) {
    return {list.begin(), list.end()};
}

// Controllers released in the meantime drop out; the rest keep their order.
PresentationChange::ControllerList PresentationChange::lockList(const std::vector<std::weak_ptr<UIViewController>>& list) {
    ControllerList locked;
    for (const auto& weak : list) {
        if (auto controller = weak.lock()) locked.push_back(controller);
    }
    return locked;
}

void PresentationChange::present(const UIViewControllerPtr& host, const UIViewControllerPtr& controller,
                                 bool animated, std::function<void()> completion) {
    auto window = host->view_ ? host->view_->window() : nullptr;
    // Checked before any link is set, so a refused call leaves both controllers as they were and
    // does not call `completion`.
    if (!window) {
        Log::warning("{} cannot present {}: its view is not in a window", host->className(), controller->className());
        return;
    }
    // The links stand before view() is called below, so code run from there already finds its
    // presenter.
    host->presented_ = controller;
    controller->presenting_ = host;
    controller->beingPresented_ = true;
    bool covers = controller->modalPresentationStyle_ == UIModalPresentationFullScreen;
    // Only the full-screen style covers. Otherwise the list stays empty, and the controllers below
    // keep their views in the window and get no disappearance.
    ControllerList covered = covers ? visibleFrom(host) : ControllerList{};

    auto view = controller->view();
    CGRect bounds = window->bounds();
    bool slides = animated && controller->modalTransitionStyle_ == UIModalTransitionStyleCoverVertical;
    bool fades = animated && controller->modalTransitionStyle_ == UIModalTransitionStyleCrossDissolve;
    view->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    // A slide starts one window height down: bounds of 320 x 568 at the origin give a start frame
    // at y = 568. A fade or an unanimated change starts in place.
    view->setFrame(slides ? offScreenBelow(bounds) : bounds);
    if (fades) view->setAlpha(0);
    window->addSubview(view);

    // Disappearances begin with the topmost covered controller, and the new controller's
    // appearance follows them.
    for (auto it = covered.rbegin(); it != covered.rend(); ++it) (*it)->beginAppearanceTransition(false, animated);
    controller->beginAppearanceTransition(true, animated);

    std::weak_ptr<UIViewController> weakHost = host, weakController = controller;
    auto weakCovered = weakList(covered);
    auto transition = ControllerTransition::create({view}, [weakHost, weakController, weakCovered, covers, completion] {
        {
            // The strong references taken in this inner block are gone before the status bar
            // update and `completion` run.
            auto presented = weakController.lock();
            if (presented) {
                presented->beingPresented_ = false;
                presented->endAppearanceTransition();
            }
            auto covered = lockList(weakCovered);
            for (auto it = covered.rbegin(); it != covered.rend(); ++it) {
                const auto& below = *it;
                below->endAppearanceTransition();
                // Covered screens leave the window until they are revealed.
                if (covers && below->view_ && below->view_->window()) below->view_->removeFromSuperview();
            }
            // Cleared before `completion` runs, so a new change started from there does not find
            // this one still registered and try to complete it again.
            if (auto host = weakHost.lock()) host->presentation_.reset();
        }
        UIApplication::sharedApplication()->updateStatusBarAppearance();
        if (completion) completion();
    });
    // Stored before animate(): if the block ran within that call, a later assignment would put
    // back a transition that had already cleared itself.
    host->presentation_ = transition;
    transition->animate(animated ? UIModalTransitionDuration : 0, [view, bounds] {
        // Frame and alpha are both set whichever style is used. That also restores a view whose
        // alpha an earlier cross-dissolve dismissal left at 0.
        view->setFrame(bounds);
        view->setAlpha(1);
    });
}

// Only the topmost view is animated; the views of the other chain members leave the window when
// that animation ends.
void PresentationChange::dismiss(const UIViewControllerPtr& presenter, bool animated,
                                 std::function<void()> completion) {
    // A change still running on this chain ends first.
    if (presenter->presentation_) presenter->presentation_->completeNow();
    for (auto current = presenter->presented_; current; current = current->presented_) {
        if (current->presentation_) current->presentation_->completeNow();
    }
    // Collected only after the running changes are complete, because a completed dismissal clears
    // the `presented_` links this loop follows.
    ControllerList chain;
    for (auto current = presenter->presented_; current; current = current->presented_) chain.push_back(current);
    // Also empty when the change just completed was itself the dismissal of this chain.
    if (chain.empty()) return;

    auto top = chain.back();
    auto window = top->view_ ? top->view_->window() : nullptr;
    bool reveals = chain.front()->modalPresentationStyle_ == UIModalPresentationFullScreen;
    ControllerList revealed = reveals ? visibleFrom(presenter) : ControllerList{};
    ControllerList leaving;
    for (const auto& member : chain) {
        member->beingDismissed_ = true;
        // A member covered by a full-screen controller had its disappearance when it was covered,
        // so it must not get a second one. With B and then C presented full screen, only C is
        // leaving.
        if (member->isAppearing()) leaving.push_back(member);
    }

    // Revealed views go back under the lowest presented view still shown.
    if (window) {
        // Searches from the bottom of the chain. A covered member's view is out of the window, so
        // with C covering B the anchor is C's view.
        auto anchor = std::find_if(chain.begin(), chain.end(), [&](const UIViewControllerPtr& member) {
            return member->view_ && member->view_->superview() == window;
        });
        // `revealed` is bottom first and each view goes directly below the same anchor, so a later
        // one lands above the earlier ones and the old stacking returns.
        for (const auto& below : revealed) {
            if (!below->view_ || below->view_->superview()) continue;
            // The window may have changed size while the view was out of it.
            below->view_->setFrame(window->bounds());
            if (anchor != chain.end()) window->insertSubviewBelowSubview(below->view_, (*anchor)->view_);
            else window->addSubview(below->view_);
        }
    }

    for (auto it = leaving.rbegin(); it != leaving.rend(); ++it) (*it)->beginAppearanceTransition(false, animated);
    for (const auto& below : revealed) below->beginAppearanceTransition(true, animated);

    std::weak_ptr<UIViewController> weakPresenter = presenter;
    auto weakChain = weakList(chain);
    auto weakLeaving = weakList(leaving);
    auto weakRevealed = weakList(revealed);
    auto transition =
        ControllerTransition::create({top->view_}, [weakPresenter, weakChain, weakLeaving, weakRevealed, completion] {
            {
                // The locked list keeps the members alive while the loop further down cuts the
                // `presented_` links that own them. Views leave the window first, then the
                // appearance calls end, and the links go last.
                auto chain = lockList(weakChain);
                for (const auto& member : chain) {
                    if (member->view_ && member->view_->window()) member->view_->removeFromSuperview();
                }
                for (const auto& member : lockList(weakLeaving)) member->endAppearanceTransition();
                for (const auto& below : lockList(weakRevealed)) below->endAppearanceTransition();
                for (const auto& member : chain) {
                    member->beingDismissed_ = false;
                    // presentViewController() refuses a controller whose `presenting_` still leads
                    // somewhere, so this reset is what allows it to be presented again.
                    member->presenting_.reset();
                    member->presented_.reset();
                }
                if (auto presenter = weakPresenter.lock()) {
                    // With both fields empty, `completion` can present something new from this
                    // presenter at once.
                    presenter->presented_.reset();
                    presenter->presentation_.reset();
                }
            }
            UIApplication::sharedApplication()->updateStatusBarAppearance();
            if (completion) completion();
        });
    presenter->presentation_ = transition;
    auto topView = top->view_;
    bool fades = top->modalTransitionStyle_ == UIModalTransitionStyleCrossDissolve;
    // Without a window there is nothing to see, so the duration is 0 even for an animated call.
    transition->animate(animated && window ? UIModalTransitionDuration : 0, [topView, fades] {
        // The view is null if the top controller never had one.
        if (!topView) return;
        if (fades) topView->setAlpha(0);
        else topView->setFrame(offScreenBelow(topView->frame()));
    });
}

// UIViewController's side ----------------------------------------------------

std::shared_ptr<UIViewController> UIViewController::presentationHost() const {
    // Presentations are recorded on the outermost parent, so all children of one container share a
    // single `presented_` slot.
    auto host = sharedController();
    while (auto parent = host->parentViewController()) host = parent;
    return host;
}

// The controller's own link wins, then that of the nearest ancestor that presents something.
std::shared_ptr<UIViewController> UIViewController::presentedViewController() const {
    if (presented_) return presented_;
    for (auto parent = parentViewController(); parent; parent = parent->parentViewController()) {
        if (parent->presented_) return parent->presented_;
    }
    return nullptr;
}

std::shared_ptr<UIViewController> UIViewController::presentingViewController() const {
    // Starts at the controller itself and climbs, since only the controller handed to present()
    // carries `presenting_`, not its children.
    for (auto current = sharedController(); current; current = current->parentViewController()) {
        if (auto presenting = current->presenting_.lock()) return presenting;
    }
    return nullptr;
}

void UIViewController::presentViewController(const std::shared_ptr<UIViewController>& controller, bool animated,
                                             std::function<void()> completion) {
    if (!controller) return;
    auto host = presentationHost();
    // A running dismissal keeps `presented_` set until its block runs. Completing it first frees
    // the slot, so the check below does not refuse the new controller.
    if (host->presentation_) host->presentation_->completeNow();
    if (host->presented_) {
        Log::warning("{} cannot present {}: it already presents {}", host->className(), controller->className(),
                     host->presented_->className());
        return;
    }
    // A controller can have only one place: as a child of a container or as a presented
    // controller.
    if (controller->parentViewController() || controller->presenting_.lock()) {
        Log::warning("{} cannot present {}: it is shown elsewhere", host->className(), controller->className());
        return;
    }
    PresentationChange::present(host, controller, animated, std::move(completion));
}

// What the host presents goes first; only a host that presents nothing is dismissed itself. If A
// presents B and B presents C, a first call on B removes C and a second removes B.
void UIViewController::dismissViewControllerAnimated(bool animated, std::function<void()> completion) {
    auto host = presentationHost();
    if (host->presented_) {
        PresentationChange::dismiss(host, animated, std::move(completion));
        return;
    }
    if (auto presenting = presentingViewController()) PresentationChange::dismiss(presenting, animated, std::move(completion));
}
