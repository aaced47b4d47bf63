/*
 * Builds a clear footer with a single grey line, kept in lineView so that the page can hide it
 * without removing the footer.
 */
#include "UI/Home/Recommend/ZUVRecommendAdThemeFootHolderView.h"

#include "ConstraintMaker.h"
#include "DataCenter/Helpers/UIColor+Extend.h"

std::shared_ptr<ZUVRecommendAdThemeFootHolderView> ZUVRecommendAdThemeFootHolderView::create(CGRect frame) {
    return createObject<ZUVRecommendAdThemeFootHolderView>(
        [&](ZUVRecommendAdThemeFootHolderView& view) { return view.initWithFrame(frame); });
}

bool ZUVRecommendAdThemeFootHolderView::initWithFrame(CGRect frame) {
    if (!UICollectionReusableView::initWithFrame(frame)) return false;
    auto self = sharedView();
    setBackgroundColor(UIColor::clearColor());
    lineView = UIView::create();
    lineView->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xE8E8E8));
    addSubview(lineView);
    // Pinned to the footer's sides and centred: within a height of 1, the 0.5 line leaves 0.25
    // above and below.
    lineView->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right | make.centerY).equalTo(self);
        make.height.equalTo(0.5);
    });
    return true;
}
