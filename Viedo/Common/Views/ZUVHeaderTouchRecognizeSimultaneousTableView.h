#pragma once
// The header-touch table whose gestures (its own pan above all) run
// together with any other gesture, so an inner list keeps scrolling while
// the outer table moves its header away.
#include <memory>

#include "Common/Views/ZUVHeaderTouchTableView.h"

class ZUVHeaderTouchRecognizeSimultaneousTableView : public ZUVHeaderTouchTableView {
public:
    static std::shared_ptr<ZUVHeaderTouchRecognizeSimultaneousTableView> create(
        CGRect frame = CGRectZero, UITableViewStyle style = UITableViewStylePlain);

    bool shouldRecognizeSimultaneouslyWithGestureRecognizer(
        const std::shared_ptr<UIGestureRecognizer>& gestureRecognizer,
        const std::shared_ptr<UIGestureRecognizer>& otherGestureRecognizer) override;
};
