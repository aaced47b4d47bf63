/*
 * Sets up an unselectable white table row with a thin grey line along its bottom edge, all in
 * initWithStyle(), with nothing to fill in afterwards.
 */
#include "UI/Player/ZUVPlayViedoInfoLoadingCell.h"

#include "ConstraintMaker.h"
#include "DataCenter/Helpers/UIColor+Extend.h"

bool ZUVPlayViedoInfoLoadingCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) {
    if (!ZUVBaseCell::initWithStyle(style, reuseIdentifier)) return false;
    selectionStyle = UITableViewCellSelectionStyleNone;
    auto content = contentView();
    content->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xFFFFFF));
    lineView_ = UIView::create();
    lineView_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xE6E6E6));
    content->addSubview(lineView_);
    lineView_->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right | make.bottom).equalTo(content);
        // Half a point is a single pixel on a 2x screen.
        make.height.equalTo(0.5);
    });
    return true;
}
