#pragma once
// A footer that shows only when the content is pulled up past its end.
// Pulled by more than its height it turns pulling; let go then, it loads:
// the bottom inset grows so the footer stays in sight under the content
// until loading ends.
#include "RefreshFooter.h"

class RefreshBackFooter : public RefreshFooter {
public:
    void setState(RefreshState state) override;

protected:
    // Taken off while refreshing: the inset it added goes back.
    void willDetachFromScrollView(const std::shared_ptr<UIScrollView>& scrollView) override;
    void placeSubviews() override;
    void didAttachToScrollView(const std::shared_ptr<UIScrollView>& scrollView) override;
    void scrollViewContentOffsetDidChange(CGPoint oldOffset, CGPoint newOffset) override;
    void scrollViewContentSizeDidChange() override;
    void scrollViewPanStateDidChange(UIGestureRecognizerState panState) override;

private:
    double insetAdded_ = 0;

    // Takes back what loading added; the content slides back if it is past the end.
    void giveBackInset(UIScrollView& scrollView);

    // The height of the visible area between the insets, before loading added to them.
    double visibleHeight() const;
    // The offset at which the footer starts to come into sight.
    double appearingOffsetY() const;
    void placeUnderContent();
};
