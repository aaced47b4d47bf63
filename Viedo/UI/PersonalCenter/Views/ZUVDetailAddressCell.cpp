/*
 * Builds a table row that holds one multi-line text input with a placeholder, inset from the row's
 * edges.
 */
#include "UI/PersonalCenter/Views/ZUVDetailAddressCell.h"

#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"

bool ZUVDetailAddressCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) {
    if (!ZUVBaseCell::initWithStyle(style, reuseIdentifier)) return false;
    const auto& content = contentView();
    textView_ = ZUVTextView::create();
    textView_->setFont(MakeSystemFont(14));
    textView_->setPlaceholder(std::string(kPlaceholder));
    textView_->setPlaceholderTextColor(UIColor_Extend::colorWithRGBHex(0x999999));
    content->addSubview(textView_);
    // Bottom and right offsets are negative because offsets count down and to the right. In a row
    // of 320 by 80 the text view gets 300 by 70.
    textView_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top.equalTo(content).offset(5);
        make.bottom.equalTo(content).offset(-5);
        make.left.equalTo(content).offset(10);
        make.right.equalTo(content).offset(-10);
    });
    return true;
}
