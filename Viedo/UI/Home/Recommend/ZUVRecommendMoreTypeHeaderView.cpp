/*
 * Builds a fixed header once, in initWithFrame, with nothing here that updates it later. The
 * caption is placed first and the two lines hang on its left and right edges, so the caption has
 * to be a subview before the lines are constrained. A false result from the base initialiser stops
 * the build before any subview exists.
 */
#include "UI/Home/Recommend/ZUVRecommendMoreTypeHeaderView.h"

#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Helpers/ZUVCommonDefine.h"

std::shared_ptr<ZUVRecommendMoreTypeHeaderView> ZUVRecommendMoreTypeHeaderView::create(CGRect frame) {
    return createObject<ZUVRecommendMoreTypeHeaderView>(
        [&](ZUVRecommendMoreTypeHeaderView& view) { return view.initWithFrame(frame); });
}

bool ZUVRecommendMoreTypeHeaderView::initWithFrame(CGRect frame) {
    if (!UICollectionReusableView::initWithFrame(frame)) return false;
    auto self = sharedView();
    setBackgroundColor(UIColor::clearColor());

    labelTop = UILabel::create();
    labelTop->setText("更多分类");
    labelTop->setFont(MakeSystemFont(14));
    labelTop->setTextColor(UIColor_Extend::colorWithRGBHex(0x999999));
    addSubview(labelTop);
    // No width is set, so the label takes the width of its text; the side lines follow its edges
    // and move by themselves if the text or font changes.
    labelTop->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.top | make.bottom | make.centerX).equalTo(self);
    });

    // Worked out once and used for both lines, which keeps the two sides equally long.
    double lineWidth = ZUVCommonDefine::changeWidth(75);
    auto grey = UIColor_Extend::colorWithRGBHex(0xD9D9D9);
    lineViewTopLeft = UIView::create();
    lineViewTopLeft->setBackgroundColor(grey);
    addSubview(lineViewTopLeft);
    lineViewTopLeft->mas_makeConstraints([&](ConstraintMaker& make) {
        make.right.equalTo(labelTop->mas_left()).offset(-5);
        make.centerY.equalTo(labelTop);
        make.size.equalTo(CGSizeMake(lineWidth, 0.5));
    });

    lineViewTopRight = UIView::create();
    lineViewTopRight->setBackgroundColor(grey);
    addSubview(lineViewTopRight);
    lineViewTopRight->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(labelTop->mas_right()).offset(5);
        make.centerY.equalTo(labelTop);
        make.size.equalTo(CGSizeMake(lineWidth, 0.5));
    });
    return true;
}
