/*
 * Wraps the empty-state view in a collection view's supplementary view, so that a collection can
 * show it as a footer.
 */
#include "Common/Base/ZUVNothingReusableFooterView.h"

#include "ConstraintMaker.h"

std::shared_ptr<ZUVNothingReusableFooterView> ZUVNothingReusableFooterView::create(CGRect frame) {
    return createObject<ZUVNothingReusableFooterView>(
        [&](ZUVNothingReusableFooterView& view) { return view.initWithFrame(frame); });
}

bool ZUVNothingReusableFooterView::initWithFrame(CGRect frame) {
    if (!UICollectionReusableView::initWithFrame(frame)) return false;
    viewNothing = ZUVLoadNothingView::create();
    addSubview(viewNothing);
    auto self = sharedView();
    // The inner view is created with a zero frame; these constraints alone give it its size and
    // keep it equal to the footer's.
    viewNothing->mas_makeConstraints([&](ConstraintMaker& make) { make.edges.equalTo(self).insets(UIEdgeInsetsZero); });
    return true;
}
