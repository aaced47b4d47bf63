#pragma once
// The base of pull-to-refresh headers and footers: a view bound to the
// scroll view it is a subview of (it sits in that scroll view's header or
// footer slot, see UIScrollView+Refresh.h). It watches the scroll view's
// offset, content size and pan, keeps a state and a pull fraction, and
// tells its target (weak) and its block when refreshing starts.
//
// Subclasses fill the hooks and call the base version first: prepare
// (once, while the view is created), placeSubviews (every layout pass),
// setState, setPullingPercent and the scroll-view hooks. Creation runs
// prepare and then sets the state to idle, so a subclass's setState sees
// idle once while the view is made. Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "KeyValueObserving.h"
#include "RefreshState.h"
#include "UIGestureRecognizer.h"
#include "UIScrollView.h"
#include "UIView.h"

class RefreshComponent : public UIView {
public:
    // A component of class T that sends `action` to `target` when refreshing starts.
    template <class T>
    static std::shared_ptr<T> withRefreshingTarget(const NSObjectPtr& target, const std::string& action) {
        auto component = createObject<T>();
        if (component) component->setRefreshingTarget(target, action);
        return component;
    }

    bool initWithFrame(CGRect frame) override;
    ~RefreshComponent() override;

    // The target is held weakly; the action gets this component as sender.
    void setRefreshingTarget(const NSObjectPtr& target, const std::string& action);
    // Runs before the action when refreshing starts.
    std::function<void()> refreshingBlock;

    // Brings the view into sight and refreshes (will-refresh until it is in a window).
    virtual void beginRefreshing();
    // Back to idle.
    virtual void endRefreshing();
    bool isRefreshing() const { return state_ == RefreshStateRefreshing || state_ == RefreshStateWillRefresh; }

    RefreshState state() const { return state_; }
    virtual void setState(RefreshState state);

    // How far the view has been pulled into sight, in its heights: 0 at
    // rest, 1 fully in sight, more beyond.
    double pullingPercent() const { return pullingPercent_; }
    virtual void setPullingPercent(double percent) { pullingPercent_ = percent; }

    std::shared_ptr<UIScrollView> scrollView() const { return scrollView_.lock(); }
    // The scroll view's inset before this view added to it.
    UIEdgeInsets scrollViewOriginalInset() const { return originalInset_; }

    void layoutSubviews() override;
    void willMoveToSuperview(const UIViewPtr& newSuperview) override;
    void didMoveToWindow() override;

protected:
    virtual void prepare();
    virtual void placeSubviews() {}
    // The scroll view this view now serves / the one it is leaving.
    virtual void didAttachToScrollView(const std::shared_ptr<UIScrollView>& scrollView) { (void)scrollView; }
    virtual void willDetachFromScrollView(const std::shared_ptr<UIScrollView>& scrollView) { (void)scrollView; }
    virtual void scrollViewContentOffsetDidChange(CGPoint oldOffset, CGPoint newOffset) {
        (void)oldOffset;
        (void)newOffset;
    }
    virtual void scrollViewContentSizeDidChange() {}
    virtual void scrollViewPanStateDidChange(UIGestureRecognizerState panState) { (void)panState; }

    // Sets the pull fraction through the hook when it differs.
    void updatePullingPercent(double percent);
    // For views that refresh when let go after being pulled by more than
    // their height: follows a pull that has brought `pulled` points of the
    // view into sight (the pull fraction, idle and pulling, and a release
    // seen through the offset).
    void followPull(double pulled);
    // The finger lifted: a pulling view refreshes before the scroll view
    // decides where the content rests, so it settles with the view in sight.
    void finishPull(UIGestureRecognizerState panState);
    // Adds `amount` (negative: takes it away) to one edge of the scroll view's inset.
    static void addToInset(UIScrollView& scrollView, double UIEdgeInsets::*edge, double amount);
    // Records the scroll view's inset as the one to return to.
    void setScrollViewOriginalInset(UIEdgeInsets inset) { originalInset_ = inset; }
    // The block, then the target's action, on the main queue once the state
    // change has run through every subclass (skipped when the refresh ended
    // or the view went away in between).
    void executeRefreshingCallback();

private:
    std::weak_ptr<UIScrollView> scrollView_;
    UIEdgeInsets originalInset_;
    // Zero until creation sets idle, so that first idle counts as a change.
    RefreshState state_{};
    double pullingPercent_ = 0;
    NSObjectWeak target_;
    std::string action_;
    std::unique_ptr<KeyValueObservation> offsetObservation_;
    std::unique_ptr<KeyValueObservation> sizeObservation_;
    std::unique_ptr<KeyValueObservation> panObservation_;

    void observe(const std::shared_ptr<UIScrollView>& scrollView);
    void stopObserving();
};
