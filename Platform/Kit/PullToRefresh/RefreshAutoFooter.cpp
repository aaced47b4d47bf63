#include "RefreshAutoFooter.h"

void RefreshAutoFooter::placeUnderContent() {
    auto scrollView = this->scrollView();
    if (!scrollView) return;
    CGRect frame = this->frame();
    frame.origin.y = scrollView->contentSize().height;
    if (frame != this->frame()) setFrame(frame);
}

bool RefreshAutoFooter::contentFillsScrollView() const {
    auto scrollView = this->scrollView();
    return scrollView &&
           scrollView->contentInset().top + scrollView->contentSize().height > scrollView->bounds().size.height;
}

void RefreshAutoFooter::placeSubviews() {
    RefreshFooter::placeSubviews();
    placeUnderContent();
}

void RefreshAutoFooter::didAttachToScrollView(const std::shared_ptr<UIScrollView>& scrollView) {
    RefreshFooter::didAttachToScrollView(scrollView);
    insetAdded_ = bounds().size.height;
    addToInset(*scrollView, &UIEdgeInsets::bottom, insetAdded_);
    placeUnderContent();
}

void RefreshAutoFooter::willDetachFromScrollView(const std::shared_ptr<UIScrollView>& scrollView) {
    addToInset(*scrollView, &UIEdgeInsets::bottom, -insetAdded_);
    insetAdded_ = 0;
    RefreshFooter::willDetachFromScrollView(scrollView);
}

void RefreshAutoFooter::scrollViewContentSizeDidChange() {
    RefreshFooter::scrollViewContentSizeDidChange();
    placeUnderContent();
}

void RefreshAutoFooter::scrollViewContentOffsetDidChange(CGPoint oldOffset, CGPoint newOffset) {
    RefreshFooter::scrollViewContentOffsetDidChange(oldOffset, newOffset);
    auto scrollView = this->scrollView();
    if (!scrollView || !automaticallyRefresh || state() != RefreshStateIdle) return;
    // Only a move towards the end starts loading: content sliding back
    // after a release does not start it again.
    if (newOffset.y <= oldOffset.y || !contentFillsScrollView()) return;
    double height = bounds().size.height;
    if (height <= 0) return;
    // The bottom of the visible area, above the room others keep under the content.
    double otherBottom = scrollView->contentInset().bottom - insetAdded_;
    double visibleBottom = newOffset.y + scrollView->bounds().size.height - otherBottom;
    double inSight = visibleBottom - scrollView->contentSize().height;
    // A hair of tolerance: resting at the very end shows the whole footer.
    if (inSight + 1e-6 >= triggerAutomaticallyRefreshPercent * height) beginRefreshing();
}

void RefreshAutoFooter::scrollViewPanStateDidChange(UIGestureRecognizerState panState) {
    RefreshFooter::scrollViewPanStateDidChange(panState);
    auto scrollView = this->scrollView();
    if (!scrollView || !automaticallyRefresh || state() != RefreshStateIdle) return;
    if (panState != UIGestureRecognizerStateEnded || contentFillsScrollView()) return;
    // A short list: dragged up and let go.
    if (scrollView->contentOffset().y > -scrollView->contentInset().top) beginRefreshing();
}

void RefreshAutoFooter::setState(RefreshState state) {
    RefreshState old = this->state();
    RefreshFooter::setState(state);
    if (state != old && state == RefreshStateRefreshing) executeRefreshingCallback();
}
