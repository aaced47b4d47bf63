#pragma once
// The snatch pages' header-touch table whose gestures run together with
// any other gesture.
#include <memory>

#include "Common/Views/QnTouchTableView.h"

class QnTouchSimultaneousTableView : public QnTouchTableView {
public:
    static std::shared_ptr<QnTouchSimultaneousTableView> create(CGRect frame = CGRectZero,
                                                                UITableViewStyle style = UITableViewStylePlain);

    bool shouldRecognizeSimultaneouslyWithGestureRecognizer(
        const std::shared_ptr<UIGestureRecognizer>& gestureRecognizer,
        const std::shared_ptr<UIGestureRecognizer>& otherGestureRecognizer) override;
};
