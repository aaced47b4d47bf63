#pragma once
// The base of load-more footers: 44 pt tall, with the no-more-data state.
// A footer that has no more data starts nothing until it is reset.
#include "RefreshComponent.h"

class RefreshFooter : public RefreshComponent {
public:
    static constexpr double kDefaultHeight = 44;

    // Ends loading and shows that every page is there.
    void endRefreshingWithNoMoreData() { setState(RefreshStateNoMoreData); }
    // Back to idle, ready to load again.
    void resetNoMoreData() { setState(RefreshStateIdle); }

protected:
    void prepare() override;
};
