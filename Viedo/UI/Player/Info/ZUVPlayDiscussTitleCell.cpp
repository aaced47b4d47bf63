#include "UI/Player/Info/ZUVPlayDiscussTitleCell.h"

#include "Common/Helpers/MakeSystemFont.h"
#include "Common/Helpers/UIColor+Extend.h"
#include "Common/Helpers/ZUVCommonDefine.h"
#include "ConstraintMaker.h"

bool ZUVPlayDiscussTitleCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) {
    if (!ZUVBaseCell::initWithStyle(style, reuseIdentifier)) return false;
    selectionStyle = UITableViewCellSelectionStyleNone;
    auto content = contentView();
    content->setBackgroundColor(UIColor::whiteColor());

    auto rule = UIView::create();
    rule->setBackgroundColor(UIColor::whiteColor());
    content->addSubview(rule);
    rule->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right | make.bottom).equalTo(content);
        make.height.equalTo(0.5);
    });

    auto bar = UIView::create();
    bar->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xE6453C));
    content->addSubview(bar);
    bar->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(content).offset(10);
        make.top.equalTo(content).offset(14);
        make.size.equalTo(CGSizeMake(2, 12));
    });

    labelTitle_ = UILabel::create();
    labelTitle_->setFont(MakeSystemFont(12));
    labelTitle_->setTextColor(UIColor_Extend::colorWithRGBHex(0x333333));
    labelTitle_->setText(kTitle);
    content->addSubview(labelTitle_);
    labelTitle_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(bar->mas_right()).offset(5);
        make.centerY.equalTo(bar);
        make.height.equalTo(30);
        make.right.equalTo(content);
    });
    return true;
}

std::string ZUVPlayDiscussTitleCell::titleForCommentCount(int64_t count) {
    if (count <= 0) return kTitle;
    return std::string(kTitle) + " (" + ZUVCommonDefine::stringForDiscussCount(count) + ")";
}
