/*
 * Builds a divider row whose caption seems to cut a line in two, though the line runs unbroken
 * beneath it. Both sit in a 20-point container at the top of the cell and share its centre line.
 * The caption text arrives later through setTitleName, which keeps a copy and passes it to the
 * label.
 */
#include "UI/Player/Info/ZUVPlayDiscussSubtitleCell.h"

#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"

bool ZUVPlayDiscussSubtitleCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) {
    if (!ZUVBaseCell::initWithStyle(style, reuseIdentifier)) return false;
    selectionStyle = UITableViewCellSelectionStyleNone;
    auto content = contentView();
    content->setBackgroundColor(UIColor::whiteColor());

    auto container = UIView::create();
    container->setBackgroundColor(UIColor::clearColor());
    content->addSubview(container);
    container->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right | make.top).equalTo(content);
        make.height.equalTo(20);
    });

    auto rule = UIView::create();
    rule->setBackgroundColor(UIColor_Extend::colorWithHexString("f1f1f1"));
    container->addSubview(rule);
    rule->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(container).offset(10);
        make.right.equalTo(container).offset(-10);
        make.height.equalTo(1);
        make.centerY.equalTo(container);
    });

    auto caption = UILabel::create();
    // Opaque white and added after the rule, the 72-point caption hides the middle of the line; a
    // clear background or the reverse order would let the line run through the text.
    caption->setBackgroundColor(UIColor::whiteColor());
    caption->setTextColor(UIColor_Extend::colorWithHexString("666666"));
    caption->setFont(MakeSystemFont(14));
    caption->setTextAlignment(NSTextAlignmentCenter);
    caption->setNumberOfLines(0);
    caption->setLineBreakMode(NSLineBreakByWordWrapping);
    container->addSubview(caption);
    caption->mas_makeConstraints([&](ConstraintMaker& make) {
        make.size.equalTo(CGSizeMake(72, 20));
        make.center.equalTo(container);
    });
    // The container owns the label as its subview; the cell keeps a weak reference, hence the lock
    // in setTitleName.
    commentTitleLabel_ = caption;
    return true;
}

void ZUVPlayDiscussSubtitleCell::setTitleName(const std::string& titleName) {
    titleName_ = titleName;
    if (auto label = commentTitleLabel_.lock()) label->setText(titleName);
}
