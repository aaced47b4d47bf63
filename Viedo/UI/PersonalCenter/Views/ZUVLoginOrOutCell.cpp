/*
 * Builds a white table row with one centred label and two hairlines, all made once in the
 * initialiser. The label's text and the lines' visibility are left to the code that uses the row,
 * through the accessors.
 */
#include "UI/PersonalCenter/Views/ZUVLoginOrOutCell.h"

#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"

namespace {

constexpr double kLoginOrOutHairline = 0.5;
constexpr uint32_t kLoginOrOutLineColour = 0xE6E6E6;
constexpr uint32_t kLoginOrOutTextColour = 0xE6453C;

// Lines start hidden, so a row shows neither until its user turns one on. The line joins the
// content view here because the caller's constraints refer to that view.
UIViewPtr makeLoginOrOutLine(const UIViewPtr& content) {
    auto line = UIView::create();
    line->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kLoginOrOutLineColour));
    line->setHidden(true);
    content->addSubview(line);
    return line;
}

}  // namespace

bool ZUVLoginOrOutCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) {
    if (!ZUVBaseCell::initWithStyle(style, reuseIdentifier)) return false;
    selectionStyle = UITableViewCellSelectionStyleNone;
    const auto& content = contentView();
    content->setBackgroundColor(UIColor::whiteColor());

    labelDesc_ = UILabel::create();
    labelDesc_->setFont(MakeSystemFont(14));
    labelDesc_->setTextColor(UIColor_Extend::colorWithRGBHex(kLoginOrOutTextColour));
    labelDesc_->setTextAlignment(NSTextAlignmentCenter);
    labelDesc_->setBackgroundColor(UIColor::clearColor());
    content->addSubview(labelDesc_);
    // The label fills the whole row, so centring the text in the label also centres it in the row.
    labelDesc_->mas_makeConstraints([&](ConstraintMaker& make) { make.edges.equalTo(content); });

    // Added after the label, which covers the whole row, so the lines draw on top of it.
    lineTop_ = makeLoginOrOutLine(content);
    lineTop_->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right | make.top).equalTo(content);
        make.height.equalTo(kLoginOrOutHairline);
    });
    lineBottom_ = makeLoginOrOutLine(content);
    lineBottom_->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right | make.bottom).equalTo(content);
        make.height.equalTo(kLoginOrOutHairline);
    });
    return true;
}
