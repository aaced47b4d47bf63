/*
 * Lays out one selectable table row by constraints against the content view. initWithStyle creates
 * the subviews, so setIsSelect and the accessors are of use only after it has returned true. From
 * then on the owner sets the title, the tick and the bottom line for each row it shows.
 */
#include "UI/Account/ZUVSelectGenderCell.h"

#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UIImage.h"

namespace {

constexpr double kGenderCellMargin = 15;
constexpr double kGenderCellTickSide = 20;
constexpr double kGenderCellHairline = 0.5;
constexpr uint32_t kGenderCellHairlineColor = 0xE6E6E6;

// The line joins the content view before it is returned, because the caller's constraints tie it
// to that view and need both in one hierarchy.
UIViewPtr makeHairline(const UIViewPtr& content) {
    auto line = UIView::create();
    line->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kGenderCellHairlineColor));
    content->addSubview(line);
    return line;
}

}  // namespace

bool ZUVSelectGenderCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) {
    if (!ZUVBaseCell::initWithStyle(style, reuseIdentifier)) return false;
    const auto& content = contentView();

    titleLabel_ = UILabel::create();
    titleLabel_->setTextColor(UIColor_Extend::colorWithRGBHex(0x000000));
    titleLabel_->setFont(MakeSystemFont(14));
    titleLabel_->setTextAlignment(NSTextAlignmentLeft);
    content->addSubview(titleLabel_);
    titleLabel_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(content).offset(kGenderCellMargin);
        make.centerY.equalTo(content);
    });

    selectImage_ = UIImageView::create();
    selectImage_->setImage(UIImage::imageNamed(kTickImage));
    content->addSubview(selectImage_);
    selectImage_->mas_makeConstraints([&](ConstraintMaker& make) {
        // The offset is added to the right edge, so an inset from that side is negative: in a
        // content view 320 wide the tick spans 285 to 305.
        make.right.equalTo(content).offset(-kGenderCellMargin);
        make.centerY.equalTo(content);
        make.size.equalTo(CGSizeMake(kGenderCellTickSide, kGenderCellTickSide));
    });

    topLine_ = makeHairline(content);
    topLine_->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right | make.top).equalTo(content);
        make.height.equalTo(kGenderCellHairline);
    });
    bottomLine_ = makeHairline(content);
    bottomLine_->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right | make.bottom).equalTo(content);
        make.height.equalTo(kGenderCellHairline);
    });
    bottomLine_->setHidden(true);
    // Has to follow the creation of selectImage_, which setIsSelect dereferences; it hides the
    // tick to match the unselected state.
    setIsSelect(false);
    return true;
}

void ZUVSelectGenderCell::setIsSelect(bool isSelect) {
    isSelect_ = isSelect;
    selectImage_->setHidden(!isSelect);
}
