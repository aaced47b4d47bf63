#pragma once
// The header-touch table of the snatch pages: takes touches anywhere on its
// table header view, as ZUVHeaderTouchTableView does.
#include <memory>

#include "UITableView.h"

class QnTouchTableView : public UITableView {
public:
    static std::shared_ptr<QnTouchTableView> create(CGRect frame = CGRectZero,
                                                    UITableViewStyle style = UITableViewStylePlain);

    bool pointInside(CGPoint point, const std::shared_ptr<UIEvent>& event) override;
};
