/*
 * Turns the scroll view's offset and pan changes into the header's pull, and moves the top inset
 * as refreshing starts and ends. setState adds the header's height on entering the refreshing
 * state; giveBackInset takes the same amount off when that state is left or the header is
 * detached.
 */
#include "RefreshHeader.h"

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
    // While refreshing, the inset includes the header's own height and must not be recorded as the
    // original.
    if (!scrollView || state() == RefreshStateRefreshing) return;
    // Outside a refresh the scroll view's inset is the one to come back to.
    setScrollViewOriginalInset(scrollView->contentInset());
    // At rest the offset is minus the top inset, so an inset of 64 and an offset of -100 give a
    // pull of 36.
    followPull(-scrollViewOriginalInset().top - newOffset.y);
}

void RefreshHeader::scrollViewPanStateDidChange(UIGestureRecognizerState panState) {
    RefreshComponent::scrollViewPanStateDidChange(panState);
    finishPull(panState);
}

void RefreshHeader::setState(RefreshState state) {
    RefreshState old = this->state();
    RefreshComponent::setState(state);
    // A repeated refreshing state must not add the inset or send the action twice.
    if (state == old) return;
    auto scrollView = this->scrollView();
    if (!scrollView) return;
    if (state == RefreshStateRefreshing) {
        insetAdded_ = bounds().size.height;
        addToInset(*scrollView, &UIEdgeInsets::top, insetAdded_);
        CGPoint offset = scrollView->contentOffset();
        double restY = -scrollView->contentInset().top;
        // With an inset of 64 + 54 the rest offset is -118; content at -64 would still hide the
        // header, so it slides down, unless a finger holds it.
        if (!scrollView->isDragging() && offset.y > restY) scrollView->setContentOffsetAnimated({offset.x, restY}, true);
        executeRefreshingCallback();
    } else if (old == RefreshStateRefreshing) {
        // The pull fraction follows the content as it slides up.
        if (!giveBackInset(*scrollView)) updatePullingPercent(0);
    }
}

bool RefreshHeader::giveBackInset(UIScrollView& scrollView) {
    addToInset(scrollView, &UIEdgeInsets::top, -insetAdded_);
    // Zeroed so that a later call, such as the one on detaching, takes nothing more off.
    insetAdded_ = 0;
    CGPoint offset = scrollView.contentOffset();
    double restY = -scrollView.contentInset().top;
    if (scrollView.isDragging()) return false;
    if (offset.y >= restY) {
        // A refresh that ends at once leaves its slide toward the header
        // running; it stops where the content is (a fling runs on).
        if (!scrollView.isDecelerating()) scrollView.setContentOffsetAnimated(offset, true);
        return false;
    }
    scrollView.setContentOffsetAnimated({offset.x, restY}, true);
    return true;
}

void RefreshHeader::willDetachFromScrollView(const std::shared_ptr<UIScrollView>& scrollView) {
    giveBackInset(*scrollView);
    RefreshComponent::willDetachFromScrollView(scrollView);
}
