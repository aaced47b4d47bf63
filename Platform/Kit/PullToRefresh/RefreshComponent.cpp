/*
 * Drives a refresh view through its states from what its scroll view does. Joining a scroll view
 * records its inset, starts three observations and then calls the attach hook; offset and pan
 * changes reach subclass hooks, which may pass them to followPull and finishPull. Those lead to
 * beginRefreshing and so to the virtual setState, where a subclass can start the callback. The
 * observer blocks and the queued callback hold the view weakly, so they do not keep it alive.
 */
#include "RefreshComponent.h"

#include <algorithm>

#include "DispatchQueue.h"
#include "GeometryValues.h"

bool RefreshComponent::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    prepare();
    setState(RefreshStateIdle);
    return true;
}

RefreshComponent::~RefreshComponent() {
    stopObserving();
}

void RefreshComponent::prepare() {
    setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    UIView::setBackgroundColor(UIColor::clearColor());
}

void RefreshComponent::setRefreshingTarget(const NSObjectPtr& target, const std::string& action) {
    target_ = target;
    action_ = action;
}

void RefreshComponent::beginRefreshing() {
    updatePullingPercent(1.0);
    if (window()) {
        setState(RefreshStateRefreshing);
    } else if (state_ != RefreshStateRefreshing) {
        // Without a window the refresh is only noted; didMoveToWindow starts it later. One already
        // running is not turned back into a waiting one.
        setState(RefreshStateWillRefresh);
    }
}

void RefreshComponent::endRefreshing() {
    setState(RefreshStateIdle);
}

void RefreshComponent::setState(RefreshState state) {
    // Stored and laid out even when unchanged, so an override that acts on changes must read the
    // old state before calling this.
    state_ = state;
    setNeedsLayout();
}

void RefreshComponent::updatePullingPercent(double percent) {
    if (percent != pullingPercent_) setPullingPercent(percent);
}

void RefreshComponent::followPull(double pulled) {
    auto scrollView = this->scrollView();
    double height = bounds().size.height;
    if (!scrollView || height <= 0) return;
    double percent = std::max(0.0, pulled / height);
    if (scrollView->isDragging()) {
        updatePullingPercent(percent);
        // The bound is strict: in a view 50 high, a pull of 50 stays idle and 51 turns pulling,
        // with a fraction of 1.02. Sliding back to 50 returns to idle, so letting go there loads
        // nothing.
        if (state_ == RefreshStateIdle && pulled > height) {
            setState(RefreshStatePulling);
        } else if (state_ == RefreshStatePulling && pulled <= height) {
            setState(RefreshStateIdle);
        }
    } else if (state_ == RefreshStatePulling) {
        beginRefreshing();
    } else if (percent < 1) {
        updatePullingPercent(percent);
    }
}

void RefreshComponent::finishPull(UIGestureRecognizerState panState) {
    bool lifted = panState == UIGestureRecognizerStateEnded || panState == UIGestureRecognizerStateCancelled;
    // followPull may see the same release through the offset; whichever comes first takes the
    // state out of pulling, so the other does nothing.
    if (lifted && state_ == RefreshStatePulling) beginRefreshing();
}

void RefreshComponent::addToInset(UIScrollView& scrollView, double UIEdgeInsets::*edge, double amount) {
    if (amount == 0) return;
    UIEdgeInsets inset = scrollView.contentInset();
    inset.*edge += amount;
    scrollView.setContentInset(inset);
}

void RefreshComponent::executeRefreshingCallback() {
    std::weak_ptr<RefreshComponent> weakSelf = std::static_pointer_cast<RefreshComponent>(sharedView());
    DispatchQueue::main()->async([weakSelf] {
        auto self = weakSelf.lock();
        // The check is made once, before the block, so a block that ends the refresh at once does
        // not stop the action.
        if (!self || self->state_ != RefreshStateRefreshing) return;
        if (self->refreshingBlock) self->refreshingBlock();
        auto target = self->target_.lock();
        if (target && !self->action_.empty()) target->performAction(self->action_, self);
    });
}

void RefreshComponent::layoutSubviews() {
    UIView::layoutSubviews();
    placeSubviews();
}

void RefreshComponent::willMoveToSuperview(const UIViewPtr& newSuperview) {
    UIView::willMoveToSuperview(newSuperview);
    auto newScrollView = std::dynamic_pointer_cast<UIScrollView>(newSuperview);
    auto oldScrollView = scrollView();
    if (oldScrollView == newScrollView) return;
    if (oldScrollView) {
        // Observing stops before the hook, so what the hook does to the scroll view is not
        // reported back to a view that is leaving. scrollView() still answers the old one while
        // the hook runs.
        stopObserving();
        willDetachFromScrollView(oldScrollView);
    }
    scrollView_ = newScrollView;
    if (!newScrollView) return;
    CGRect frame = this->frame();
    frame.origin.x = 0;
    frame.size.width = newScrollView->bounds().size.width;
    setFrame(frame);
    newScrollView->alwaysBounceVertical = true;
    // Recorded before the attach hook, where a footer may already add its own room to the inset.
    originalInset_ = newScrollView->contentInset();
    observe(newScrollView);
    didAttachToScrollView(newScrollView);
    setNeedsLayout();
}

void RefreshComponent::didMoveToWindow() {
    UIView::didMoveToWindow();
    if (state_ == RefreshStateWillRefresh && window()) setState(RefreshStateRefreshing);
}

void RefreshComponent::observe(const std::shared_ptr<UIScrollView>& scrollView) {
    std::weak_ptr<RefreshComponent> weakSelf = std::static_pointer_cast<RefreshComponent>(sharedView());
    offsetObservation_ = scrollView->observeValueForKeyPath(
        "contentOffset", NSKeyValueObservingOptionNew | NSKeyValueObservingOptionOld,
        [weakSelf](const KeyValueChange& change) {
            auto self = weakSelf.lock();
            if (!self || self->isHidden() || !self->isUserInteractionEnabled()) return;
            self->scrollViewContentOffsetDidChange(CGPointValue(change.oldValue), CGPointValue(change.newValue));
        });
    sizeObservation_ = scrollView->observeValueForKeyPath("contentSize", NSKeyValueObservingOptionNew,
                                                          [weakSelf](const KeyValueChange&) {
                                                              // Unlike offset and pan changes, size changes get
                                                              // through to a hidden or disabled view, so its
                                                              // placement can keep up with the content.
                                                              if (auto self = weakSelf.lock()) {
                                                                  self->scrollViewContentSizeDidChange();
                                                              }
                                                          });
    std::weak_ptr<UIGestureRecognizer> weakPan = scrollView->panGestureRecognizer();
    panObservation_ = scrollView->panGestureRecognizer()->observeValueForKeyPath(
        "state", NSKeyValueObservingOptionNew, [weakSelf, weakPan](const KeyValueChange&) {
            auto self = weakSelf.lock();
            auto pan = weakPan.lock();
            if (!self || !pan || self->isHidden() || !self->isUserInteractionEnabled()) return;
            self->scrollViewPanStateDidChange(pan->state());
        });
}

void RefreshComponent::stopObserving() {
    offsetObservation_.reset();
    sizeObservation_.reset();
    panObservation_.reset();
}
