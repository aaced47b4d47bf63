/*
 * Extends the table's touch area: a point in the header view counts as inside even where the
 * table's own test would refuse it.
 */
#include "Common/Views/QnTouchTableView.h"

#include "Common/Views/ZUVHeaderTouchTableView.h"

std::shared_ptr<QnTouchTableView> QnTouchTableView::create(CGRect frame, UITableViewStyle style) {
    return createObject<QnTouchTableView>(
        [&](QnTouchTableView& table) { return table.initWithFrameStyle(frame, style); });
}

bool QnTouchTableView::pointInside(CGPoint point, const std::shared_ptr<UIEvent>& event) {
    return ZUVHeaderTouchTableView::headerViewContainsPoint(*this, point) || UITableView::pointInside(point, event);
}
