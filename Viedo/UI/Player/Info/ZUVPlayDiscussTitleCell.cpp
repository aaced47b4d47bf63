/*
 * Lays out a heading row, a mark with a title to its right, and formats the title text for a given
 * comment count. The row starts with the bare title; the count form comes from a static helper
 * that returns text and leaves the label to the caller.
 */
#include "UI/Player/Info/ZUVPlayDiscussTitleCell.h"

#include "ConstraintMaker.h"
#include "DataCenter/Helpers/ZUVCommonDefine.h"
#include "UI/Player/ZUVPlaySectionHeading.h"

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

    auto bar = ZUVPlaySectionHeading::addMark(content, 14);
    labelTitle_ = ZUVPlaySectionHeading::addTitle(content, kTitle);
    labelTitle_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(bar->mas_right()).offset(5);
        make.centerY.equalTo(bar);
        make.height.equalTo(30);
        make.right.equalTo(content);
    });
    return true;
}

std::string ZUVPlayDiscussTitleCell::titleForCommentCount(int64_t count) {
    // Zero and negative counts both give the bare title, so no brackets appear for them.
    if (count <= 0) return kTitle;
    return std::string(kTitle) + " (" + ZUVCommonDefine::stringForDiscussCount(count) + ")";
}
