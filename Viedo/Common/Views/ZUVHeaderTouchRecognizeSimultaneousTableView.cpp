/*
 * Makes the table and answers yes to every question about simultaneous recognition, whichever
 * recognizers are passed, while touches on the header are still handled by the
 * ZUVHeaderTouchTableView base.
 */
#include "Common/Views/ZUVHeaderTouchRecognizeSimultaneousTableView.h"

std::shared_ptr<ZUVHeaderTouchRecognizeSimultaneousTableView> ZUVHeaderTouchRecognizeSimultaneousTableView::create(
    CGRect frame, UITableViewStyle style) {
    return createObject<ZUVHeaderTouchRecognizeSimultaneousTableView>(
        [&](ZUVHeaderTouchRecognizeSimultaneousTableView& table) { return table.initWithFrameStyle(frame, style); });
}

bool ZUVHeaderTouchRecognizeSimultaneousTableView::shouldRecognizeSimultaneouslyWithGestureRecognizer(
    const std::shared_ptr<UIGestureRecognizer>&, const std::shared_ptr<UIGestureRecognizer>&) {
    return true;
}
