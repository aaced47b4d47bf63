/*
 * Builds a settings row once, then pins its right-hand side again whenever the arrow is shown or
 * hidden. initWithStyle must create the arrow before the value label and text field, because
 * pinRightViews ties both of them to the arrow's left edge. That method reads accessoryImageShow_
 * to pick the anchor, so the setter stores the flag before calling it. Edits take a separate path:
 * the text field fires a named action, lookupAction resolves the name, and the handler passes the
 * field to the textFiledChanged block.
 */
#include "UI/PersonalCenter/Views/ZUVSettingBaseCell.h"

#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UIImage.h"

namespace {

constexpr double kSettingArrowSide = 15;
constexpr double kSettingEdgeInset = 10;
constexpr double kSettingArrowGap = 5;
constexpr double kSettingLeftInset = 15;
// With the arrow shown, the field's right edge lies 10 + 15 + 5 = 30 points inside the content, so
// the field covers the span from 30 to 180 points from the right.
constexpr double kSettingFieldWidth = 150;
constexpr double kSettingHairline = 0.5;
constexpr uint32_t kSettingLineColour = 0xE6E6E6;
constexpr double kSettingFontSize = 14;

UIViewPtr makeSettingLine(const UIViewPtr& content, bool hidden) {
    auto line = UIView::create();
    line->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kSettingLineColour));
    line->setHidden(hidden);
    content->addSubview(line);
    return line;
}

}  // namespace

bool ZUVSettingBaseCell::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVSettingBaseCell> actions{
        {"textFiledChanged:", &ZUVSettingBaseCell::textFiledChangedAction},
    };
    // This class's own names are tried first; any other name falls through to the base cell.
    return actions.find(this, name, handler) || ZUVBaseCell::lookupAction(name, handler);
}

bool ZUVSettingBaseCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) {
    if (!ZUVBaseCell::initWithStyle(style, reuseIdentifier)) return false;
    const auto& content = contentView();

    accessoryImageView_ = UIImageView::create();
    accessoryImageView_->setImage(UIImage::imageNamed("home_follow_direction"));
    content->addSubview(accessoryImageView_);
    accessoryImageView_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.right.equalTo(content).offset(-kSettingEdgeInset);
        make.centerY.equalTo(content);
        make.size.equalTo(CGSizeMake(kSettingArrowSide, kSettingArrowSide));
    });

    rightLabel_ = UILabel::create();
    rightLabel_->setFont(MakeSystemFont(kSettingFontSize));
    content->addSubview(rightLabel_);

    rightTextFiled_ = UITextField::create();
    // The field and the value label share the same place, so the field starts hidden and a page
    // that wants editing has to show it.
    rightTextFiled_->setHidden(true);
    rightTextFiled_->setTextAlignment(NSTextAlignmentRight);
    rightTextFiled_->setFont(MakeSystemFont(kSettingFontSize));
    // Every editing event: beginning, each change, ending and the return key.
    rightTextFiled_->addTarget(shared_from_this(), "textFiledChanged:", UIControlEventAllEditingEvents);
    content->addSubview(rightTextFiled_);
    pinRightViews();

    leftLabel_ = UILabel::create();
    leftLabel_->setFont(MakeSystemFont(kSettingFontSize));
    content->addSubview(leftLabel_);
    leftLabel_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(content).offset(kSettingLeftInset);
        make.centerY.equalTo(content);
    });

    topLine_ = makeSettingLine(content, true);
    topLine_->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right | make.top).equalTo(content);
        make.height.equalTo(kSettingHairline);
    });
    bottomLine_ = makeSettingLine(content, false);
    bottomLine_->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right | make.bottom).equalTo(content);
        make.height.equalTo(kSettingHairline);
    });
    return true;
}

void ZUVSettingBaseCell::pinRightViews() {
    const auto& content = contentView();
    const bool arrow = accessoryImageShow_;
    // The anchor itself changes between the arrow and the content edge, so the old constraints are
    // dropped and all of them, including the vertical ones, are stated again. Merely adding the
    // new right edge would leave two that conflict.
    rightLabel_->mas_remakeConstraints([&](ConstraintMaker& make) {
        if (arrow) make.right.equalTo(accessoryImageView_->mas_left()).offset(-kSettingArrowGap);
        else make.right.equalTo(content).offset(-kSettingEdgeInset);
        make.centerY.equalTo(content);
    });
    rightTextFiled_->mas_remakeConstraints([&](ConstraintMaker& make) {
        if (arrow) make.right.equalTo(accessoryImageView_->mas_left()).offset(-kSettingArrowGap);
        else make.right.equalTo(content).offset(-kSettingEdgeInset);
        (make.top | make.bottom).equalTo(content);
        make.width.equalTo(kSettingFieldWidth);
    });
}

void ZUVSettingBaseCell::setAccessoryImageShow(bool show) {
    accessoryImageShow_ = show;
    // A hidden view still takes part in layout, so hiding the arrow does not free its space; the
    // pinning below does that.
    accessoryImageView_->setHidden(!show);
    pinRightViews();
    setNeedsLayout();
}

void ZUVSettingBaseCell::setRightColor(const UIColorPtr& color) {
    rightColor_ = color;
    // Both views get the colour because either may be the one on display.
    rightLabel_->setTextColor(color);
    rightTextFiled_->setTextColor(color);
}

void ZUVSettingBaseCell::setIsShowTopLine(bool show) {
    isShowTopLine_ = show;
    topLine_->setHidden(!show);
}

void ZUVSettingBaseCell::textFiledChangedAction(const NSObjectPtr&) {
    if (textFiledChanged) textFiledChanged(rightTextFiled_);
}
