/*
 * Keeps a footer below the visible content and loads when a pull past the end is released. Offset
 * changes become a pulled distance that the base class turns into states, and setState carries out
 * the loading: entering it adds bottom inset, leaving it takes the same amount back. The geometry
 * rests on the original inset, which the offset hook re-reads only while not loading.
 */
#include "RefreshBackFooter.h"

#include <algorithm>

double RefreshBackFooter::visibleHeight() const {
    auto scrollView = this->scrollView();
    if (!scrollView) return 0;
    UIEdgeInsets inset = scrollViewOriginalInset();
    return scrollView->bounds().size.height - inset.top - inset.bottom;
}

// With bounds 600 high, a top inset of 64 and no bottom inset, 536 is visible. Content of 1000
// overflows by 464, giving 400, where the lower edge of the bounds meets the content's end;
// content that fits gives the resting offset, -64.
double RefreshBackFooter::appearingOffsetY() const {
    auto scrollView = this->scrollView();
    if (!scrollView) return 0;
    double top = scrollViewOriginalInset().top;
    double overflow = scrollView->contentSize().height - visibleHeight();
    return overflow > 0 ? overflow - top : -top;
}

void RefreshBackFooter::placeUnderContent() {
    auto scrollView = this->scrollView();
    if (!scrollView) return;
    CGRect frame = this->frame();
    // Under the content, or at the bottom of the visible area when the content is shorter.
    frame.origin.y = std::max(scrollView->contentSize().height, visibleHeight());
    if (frame != this->frame()) setFrame(frame);
}

void RefreshBackFooter::placeSubviews() {
    RefreshFooter::placeSubviews();
    placeUnderContent();
}

void RefreshBackFooter::didAttachToScrollView(const std::shared_ptr<UIScrollView>& scrollView) {
    RefreshFooter::didAttachToScrollView(scrollView);
    placeUnderContent();
}

void RefreshBackFooter::scrollViewContentSizeDidChange() {
    RefreshFooter::scrollViewContentSizeDidChange();
    placeUnderContent();
}

void RefreshBackFooter::scrollViewContentOffsetDidChange(CGPoint oldOffset, CGPoint newOffset) {
    RefreshFooter::scrollViewContentOffsetDidChange(oldOffset, newOffset);
    auto scrollView = this->scrollView();
    // While loading, the inset holds this footer's own room, and recording it as the original
    // would throw off the geometry.
    if (!scrollView || state() == RefreshStateRefreshing) return;
    setScrollViewOriginalInset(scrollView->contentInset());
    double pulled = newOffset.y - appearingOffsetY();
    if (state() == RefreshStateNoMoreData) {
        double height = bounds().size.height;
        if (height > 0) updatePullingPercent(std::max(0.0, pulled / height));
        return;
    }
    followPull(pulled);
}

void RefreshBackFooter::scrollViewPanStateDidChange(UIGestureRecognizerState panState) {
    RefreshFooter::scrollViewPanStateDidChange(panState);
    finishPull(panState);
}

void RefreshBackFooter::setState(RefreshState state) {
    RefreshState old = this->state();
    RefreshFooter::setState(state);
    if (state == old) return;
    auto scrollView = this->scrollView();
    if (!scrollView) return;
    if (state == RefreshStateRefreshing) {
        // Room for the footer under the content, plus what the content
        // lacks to fill the visible area.
        double height = bounds().size.height;
        // With 536 visible, content of 300 and a footer of 50, the shortfall is 236 and 286 is
        // added; with a top inset of 64 the rest offset is then -64 + 50 = -14.
        double shortfall = std::max(0.0, visibleHeight() - scrollView->contentSize().height);
        insetAdded_ = height + shortfall;
        addToInset(*scrollView, &UIEdgeInsets::bottom, insetAdded_);
        CGPoint offset = scrollView->contentOffset();
        double restY = appearingOffsetY() + height;
        if (!scrollView->isDragging() && offset.y < restY) scrollView->setContentOffsetAnimated({offset.x, restY}, true);
        executeRefreshingCallback();
    } else if (old == RefreshStateRefreshing) {
        giveBackInset(*scrollView);
    }
}

void RefreshBackFooter::giveBackInset(UIScrollView& scrollView) {
    addToInset(scrollView, &UIEdgeInsets::bottom, -insetAdded_);
    // Zero makes a second call harmless to the inset, so detaching after loading has ended takes
    // nothing more away.
    insetAdded_ = 0;
    CGPoint offset = scrollView.contentOffset();
    double maxY = scrollView.maximumContentOffset().y;
    if (!scrollView.isDragging() && offset.y > maxY) scrollView.setContentOffsetAnimated({offset.x, maxY}, true);
}

void RefreshBackFooter::willDetachFromScrollView(const std::shared_ptr<UIScrollView>& scrollView) {
    giveBackInset(*scrollView);
    RefreshFooter::willDetachFromScrollView(scrollView);
}
