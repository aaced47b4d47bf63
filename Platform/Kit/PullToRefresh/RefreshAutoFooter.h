#pragma once
// A footer right under the content that loads by itself: once the content
// is scrolled towards its end far enough that the trigger fraction of the
// footer is in sight, it starts loading. While it is attached, the scroll
// view's bottom inset holds room for it. It starts nothing while it loads
// or has no more data; a list shorter than the scroll view loads when it is
// dragged up and let go.
#include "RefreshFooter.h"

class RefreshAutoFooter : public RefreshFooter {
public:
    // The part of the footer (0...1) that must be in sight to start loading.
    double triggerAutomaticallyRefreshPercent = 1.0;
    // Off: the footer loads only through beginRefreshing.
    bool automaticallyRefresh = true;

    void setState(RefreshState state) override;

protected:
    void placeSubviews() override;
    void didAttachToScrollView(const std::shared_ptr<UIScrollView>& scrollView) override;
    void willDetachFromScrollView(const std::shared_ptr<UIScrollView>& scrollView) override;
    void scrollViewContentOffsetDidChange(CGPoint oldOffset, CGPoint newOffset) override;
    void scrollViewContentSizeDidChange() override;
    void scrollViewPanStateDidChange(UIGestureRecognizerState panState) override;

private:
    // The room this footer added to the bottom inset.
    double insetAdded_ = 0;

    void placeUnderContent();
    // Whether the content (with the top inset) is taller than the scroll view.
    bool contentFillsScrollView() const;
};
