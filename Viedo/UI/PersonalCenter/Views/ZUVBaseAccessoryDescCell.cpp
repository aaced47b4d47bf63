/*
 * Builds a white table row from a title, a description and an arrow image, all created once in the
 * initialiser. The constraints form a chain: the title hangs on the left edge, the arrow on the
 * right edge, and the description takes what is left between them. Both hairlines come from one
 * helper and are added last, so they draw above the labels. No texts are set here.
 */
#include "UI/PersonalCenter/Views/ZUVBaseAccessoryDescCell.h"

#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UIImage.h"
#include "UIScreen.h"

namespace {

constexpr double kAccessoryDescInset = 15;
constexpr double kAccessoryDescArrowSide = 15;
constexpr double kAccessoryDescArrowRight = 10;
// A share of the screen's width, not of the row's: on a screen 375 points wide the title gets
// 112.5.
constexpr double kAccessoryDescTitleShare = 0.3;

// Adds the line to the content view at once, because the caller's constraints tie it to that view
// and need the two in one hierarchy. Position and height are left to the caller.
UIViewPtr makeAccessoryDescLine(const UIViewPtr& content, bool hidden) {
    auto line = UIView::create();
    line->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xE6E6E6));
    line->setHidden(hidden);
    content->addSubview(line);
    return line;
}

}  // namespace

bool ZUVBaseAccessoryDescCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) {
    if (!ZUVBaseCell::initWithStyle(style, reuseIdentifier)) return false;
    selectionStyle = UITableViewCellSelectionStyleNone;
    const auto& content = contentView();
    content->setBackgroundColor(UIColor::whiteColor());

    labelTitle_ = UILabel::create();
    labelTitle_->setFont(MakeSystemFont(14));
    labelTitle_->setTextColor(UIColor::blackColor());
    content->addSubview(labelTitle_);
    labelTitle_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(content).offset(kAccessoryDescInset);
        (make.top | make.bottom).equalTo(content);
        // Worked out once as a fixed number of points, so a later change of the screen's width
        // does not reach it.
        make.width.equalTo(UIScreen::mainScreen()->bounds().size.width * kAccessoryDescTitleShare);
    });

    imageViewAccessory_ = UIImageView::create();
    imageViewAccessory_->setImage(UIImage::imageNamed("home_follow_direction"));
    content->addSubview(imageViewAccessory_);
    imageViewAccessory_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.right.equalTo(content).offset(-kAccessoryDescArrowRight);
        make.centerY.equalTo(content);
        make.size.equalTo(CGSizeMake(kAccessoryDescArrowSide, kAccessoryDescArrowSide));
    });

    // Made after the arrow because its constraints name the arrow's left edge. With row and screen
    // 375 wide, the title ends at 127.5 and the arrow starts at 350, so this text runs from 127.5
    // to 345.
    labelDesc_ = UILabel::create();
    labelDesc_->setFont(MakeSystemFont(14));
    labelDesc_->setTextColor(UIColor_Extend::colorWithRGBHex(0x333333));
    labelDesc_->setTextAlignment(NSTextAlignmentRight);
    content->addSubview(labelDesc_);
    labelDesc_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(labelTitle_->mas_right());
        make.right.equalTo(imageViewAccessory_->mas_left()).offset(-5);
        (make.top | make.bottom).equalTo(content);
    });

    lineTop_ = makeAccessoryDescLine(content, true);
    lineTop_->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right | make.top).equalTo(content);
        make.height.equalTo(0.5);
    });
    lineBottom_ = makeAccessoryDescLine(content, false);
    lineBottom_->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right | make.bottom).equalTo(content);
        make.height.equalTo(0.5);
    });
    return true;
}
