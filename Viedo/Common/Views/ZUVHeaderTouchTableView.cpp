/*
 * Widens a table's touch area by its header view: a point counts as inside when either the
 * header's frame or UITableView's own test accepts it.
 */
#include "Common/Views/ZUVHeaderTouchTableView.h"

std::shared_ptr<ZUVHeaderTouchTableView> ZUVHeaderTouchTableView::create(CGRect frame, UITableViewStyle style) {
    return createObject<ZUVHeaderTouchTableView>(
        [&](ZUVHeaderTouchTableView& table) { return table.initWithFrameStyle(frame, style); });
}

bool ZUVHeaderTouchTableView::headerViewContainsPoint(const UITableView& table, CGPoint point) {
    auto header = table.tableHeaderView();
    // Without a header view this is false, which leaves the decision in pointInside to
    // UITableView.
    return header && CGRectContainsPoint(header->frame(), point);
}

bool ZUVHeaderTouchTableView::pointInside(CGPoint point, const std::shared_ptr<UIEvent>& event) {
    return headerViewContainsPoint(*this, point) || UITableView::pointInside(point, event);
}
