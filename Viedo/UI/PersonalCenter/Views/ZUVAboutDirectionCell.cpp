/*
 * Lays out a row with two labels and a bottom line once, at initialisation; the owner then sets
 * the texts through the accessors. The labels don't exist before initWithStyle has succeeded, so
 * the accessors give null until then.
 */
#include "UI/PersonalCenter/Views/ZUVAboutDirectionCell.h"

#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UIScreen.h"

namespace {

constexpr double kDirectionInset = 15;

}  // namespace

bool ZUVAboutDirectionCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) {
    if (!ZUVBaseCell::initWithStyle(style, reuseIdentifier)) return false;
    selectionStyle = UITableViewCellSelectionStyleNone;
    const auto& content = contentView();
    // Taken from the screen, not the cell. On a 320-point screen each label is 160 wide: the left
    // one spans 15 to 175, the right one 145 to 305.
    const double half = UIScreen::mainScreen()->bounds().size.width / 2;

    labelLeft_ = UILabel::create();
    labelLeft_->setFont(MakeSystemFont(14));
    labelLeft_->setTextColor(UIColor_Extend::colorWithRGBHex(0x333333));
    // The label must be in the content view before its constraints are made, as they need a common
    // ancestor.
    content->addSubview(labelLeft_);
    labelLeft_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(content).offset(kDirectionInset);
        (make.top | make.bottom).equalTo(content);
        make.width.equalTo(half);
    });

    labelRight_ = UILabel::create();
    labelRight_->setFont(MakeSystemFont(14));
    labelRight_->setTextColor(UIColor_Extend::colorWithRGBHex(0x999999));
    labelRight_->setTextAlignment(NSTextAlignmentRight);
    content->addSubview(labelRight_);
    labelRight_->mas_makeConstraints([&](ConstraintMaker& make) {
        // Offsets grow to the right, so an inset from the right edge is negative.
        make.right.equalTo(content).offset(-kDirectionInset);
        (make.top | make.bottom).equalTo(content);
        make.width.equalTo(half);
    });

    auto line = UIView::create();
    line->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xE6E6E6));
    content->addSubview(line);
    line->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right | make.bottom).equalTo(content);
        // Half a point is one pixel on a 2x screen.
        make.height.equalTo(0.5);
    });
    return true;
}
