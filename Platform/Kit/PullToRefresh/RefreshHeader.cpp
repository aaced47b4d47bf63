#include "RefreshHeader.h"

#include <algorithm>

void RefreshHeader::prepare() {
    RefreshComponent::prepare();
    CGRect frame = this->frame();
    frame.size.height = kDefaultHeight;
    setFrame(frame);
}

void RefreshHeader::placeSubviews() {
    RefreshComponent::placeSubviews();
    CGRect frame = this->frame();
    frame.origin.y = -frame.size.height;
    if (frame != this->frame()) setFrame(frame);
}

void RefreshHeader::scrollViewContentOffsetDidChange(CGPoint oldOffset, CGPoint newOffset) {
    RefreshComponent::scrollViewContentOffsetDidChange(oldOffset, newOffset);
    auto scrollView = this->scrollView();
    if (!scrollView || state() == RefreshStateRefreshing) return;
    // Outside a refresh the scroll view's inset is the one to come back to.
    setScrollViewOriginalInset(scrollView->contentInset());
    double height = bounds().size.height;
    if (height <= 0) return;
    double pulled = -scrollViewOriginalInset().top - newOffset.y;
    double percent = std::max(0.0, pulled / height);
    if (scrollView->isDragging()) {
        updatePullingPercent(percent);
        if (state() == RefreshStateIdle && pulled > height) {
            setState(RefreshStatePulling);
        } else if (state() == RefreshStatePulling && pulled <= height) {
            setState(RefreshStateIdle);
        }
    } else if (state() == RefreshStatePulling) {
        beginRefreshing();  // let go beyond the height
    } else if (percent < 1) {
        updatePullingPercent(percent);
    }
}

void RefreshHeader::scrollViewPanStateDidChange(UIGestureRecognizerState panState) {
    RefreshComponent::scrollViewPanStateDidChange(panState);
    // The finger lifted: refresh before the scroll view decides where the
    // content rests, so it settles with the header in sight.
    bool lifted = panState == UIGestureRecognizerStateEnded || panState == UIGestureRecognizerStateCancelled;
    if (lifted && state() == RefreshStatePulling) beginRefreshing();
}

void RefreshHeader::setState(RefreshState state) {
    RefreshState old = this->state();
    RefreshComponent::setState(state);
    if (state == old) return;
    auto scrollView = this->scrollView();
    if (!scrollView) return;
    if (state == RefreshStateRefreshing) {
        UIEdgeInsets inset = scrollView->contentInset();
        insetAdded_ = bounds().size.height;
        inset.top = scrollViewOriginalInset().top + insetAdded_;
        scrollView->setContentInset(inset);
        CGPoint offset = scrollView->contentOffset();
        if (!scrollView->isDragging() && offset.y > -inset.top) {
            scrollView->setContentOffsetAnimated({offset.x, -inset.top}, true);
        }
        executeRefreshingCallback();
    } else if (old == RefreshStateRefreshing) {
        UIEdgeInsets inset = scrollView->contentInset();
        inset.top -= insetAdded_;
        insetAdded_ = 0;
        scrollView->setContentInset(inset);
        CGPoint offset = scrollView->contentOffset();
        if (!scrollView->isDragging() && offset.y < -inset.top) {
            scrollView->setContentOffsetAnimated({offset.x, -inset.top}, true);
        } else {
            updatePullingPercent(0);
        }
    }
}

void RefreshHeader::willDetachFromScrollView(const std::shared_ptr<UIScrollView>& scrollView) {
    if (insetAdded_ != 0) {
        UIEdgeInsets inset = scrollView->contentInset();
        inset.top -= insetAdded_;
        insetAdded_ = 0;
        scrollView->setContentInset(inset);
    }
    RefreshComponent::willDetachFromScrollView(scrollView);
}
