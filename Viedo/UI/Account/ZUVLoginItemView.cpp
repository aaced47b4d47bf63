/*
 * Builds the sign-in item from constraints alone, so the frame passed in can stay zero and the
 * owner settles its width, height and place.
 */
#include "UI/Account/ZUVLoginItemView.h"

#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"

std::shared_ptr<ZUVLoginItemView> ZUVLoginItemView::create(CGRect frame) {
    return createObject<ZUVLoginItemView>([&](ZUVLoginItemView& view) { return view.initWithFrame(frame); });
}

bool ZUVLoginItemView::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    auto item = std::static_pointer_cast<UIView>(shared_from_this());

    imageView_ = UIImageView::create();
    addSubview(imageView_);
    imageView_->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.top | make.width).equalTo(item);
        // Tied to the picture's own width, which follows the item's, so the picture stays square
        // whatever width the owner gives.
        make.height.equalTo(imageView_->mas_width());
    });

    labelDesc_ = UILabel::create();
    labelDesc_->setFont(MakeSystemFont(kLabelFontSize));
    labelDesc_->setTextColor(UIColor_Extend::colorWithRGBHex(kLabelColor));
    labelDesc_->setTextAlignment(NSTextAlignmentCenter);
    addSubview(labelDesc_);
    labelDesc_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top.equalTo(imageView_->mas_bottom()).offset(kLabelGap);
        // Negative on the left and positive on the right both point outwards: an item 55 wide gets
        // a label 75 wide.
        make.left.equalTo(item).offset(-kLabelOverhang);
        make.right.equalTo(item).offset(kLabelOverhang);
    });
    return true;
}
