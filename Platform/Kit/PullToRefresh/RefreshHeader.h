#pragma once
// A pull-to-refresh header: it sits just above the content. Pulled down by
// more than its height it turns pulling; let go then, it refreshes: the
// scroll view's top inset grows by the header's height so the header stays
// in sight, and the action is sent. Ending the refresh gives the inset back
// and the content slides up over the header.
#include "RefreshComponent.h"

class RefreshHeader : public RefreshComponent {
public:
    static constexpr double kDefaultHeight = 54;

    void setState(RefreshState state) override;

protected:
    // Taken off while refreshing: the inset it added goes back.
    void willDetachFromScrollView(const std::shared_ptr<UIScrollView>& scrollView) override;
    void prepare() override;
    void placeSubviews() override;
    void scrollViewContentOffsetDidChange(CGPoint oldOffset, CGPoint newOffset) override;
    void scrollViewPanStateDidChange(UIGestureRecognizerState panState) override;

private:
    // What refreshing added to the top inset.
    double insetAdded_ = 0;

    // Takes back what refreshing added; answers whether the content slides back up.
    bool giveBackInset(UIScrollView& scrollView);
};
