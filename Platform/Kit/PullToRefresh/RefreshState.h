#pragma once
// The states of a pull-to-refresh header or footer.
#include <cstdint>

enum RefreshState : int64_t {
    // At rest: nothing pulled, or pulled less than the view's height.
    RefreshStateIdle = 1,
    // Pulled far enough that letting go starts refreshing.
    RefreshStatePulling = 2,
    // Refreshing: the view is held in sight and its action has been sent.
    RefreshStateRefreshing = 3,
    // Refreshing was asked for while the view was not in a window; it
    // refreshes as soon as it is.
    RefreshStateWillRefresh = 4,
    // Footers only: every page is loaded; the footer starts nothing until
    // it is reset.
    RefreshStateNoMoreData = 5,
};
