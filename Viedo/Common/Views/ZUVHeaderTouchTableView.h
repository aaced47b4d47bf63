#pragma once
// A table that takes touches anywhere on its table header view, also on a
// part of the header that lies outside the table's bounds (the outer table
// of a nested-scroll page, whose header scrolls away above it).
#include <memory>

#include "UITableView.h"

class ZUVHeaderTouchTableView : public UITableView {
public:
    static std::shared_ptr<ZUVHeaderTouchTableView> create(CGRect frame = CGRectZero,
                                                           UITableViewStyle style = UITableViewStylePlain);

    bool pointInside(CGPoint point, const std::shared_ptr<UIEvent>& event) override;

    // Whether `table` has a header view whose frame holds `point` (table
    // coordinates).
    static bool headerViewContainsPoint(const UITableView& table, CGPoint point);
};
