#pragma once
// A scroll view whose gestures (its own pan above all) run together with
// any other gesture: the paging base of the lists tab, whose pages scroll
// on their own.
#include <memory>

#include "Common/Views/ZUVScrollView.h"

class ZUVTouchScrollView : public ZUVScrollView {
public:
    static std::shared_ptr<ZUVTouchScrollView> create(CGRect frame = CGRectZero);

    bool shouldRecognizeSimultaneouslyWithGestureRecognizer(
        const std::shared_ptr<UIGestureRecognizer>& gestureRecognizer,
        const std::shared_ptr<UIGestureRecognizer>& otherGestureRecognizer) override;
};
