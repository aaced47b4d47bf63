/*
 * Lets the table's gestures run alongside those of other views, such as an enclosing scroll view,
 * by answering yes for every pair of recognisers without looking at either.
 */
#include "Common/Views/QnTouchSimultaneousTableView.h"

std::shared_ptr<QnTouchSimultaneousTableView> QnTouchSimultaneousTableView::create(CGRect frame,
                                                                                   UITableViewStyle style) {
    return createObject<QnTouchSimultaneousTableView>(
        [&](QnTouchSimultaneousTableView& table) { return table.initWithFrameStyle(frame, style); });
}

bool QnTouchSimultaneousTableView::shouldRecognizeSimultaneouslyWithGestureRecognizer(
    const std::shared_ptr<UIGestureRecognizer>&, const std::shared_ptr<UIGestureRecognizer>&) {
    return true;
}
