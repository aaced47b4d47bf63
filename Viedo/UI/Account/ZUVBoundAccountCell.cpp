/*
 * Builds a row of the account list and switches its right end between two views in the same place,
 * the bind button and the phone number. The views are created once in initWithStyle, then filled
 * again by setType and setStatus each time the cell is reused. Call setType before setStatus,
 * because setStatus looks at the type to choose between the two. A tap on the button runs through
 * the action table to bindButtonTapped, which hands the cell to its delegate.
 */
#include "UI/Account/ZUVBoundAccountCell.h"

#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "UI/Account/ZUVBindAccountKind.h"
#include "UIImage.h"

namespace {

constexpr double kBoundCellIconSide = 30;
constexpr double kBoundCellLeftMargin = 15;
constexpr double kBoundCellRightMargin = 10;
// Half a point is one pixel on a 2x screen.
constexpr double kBoundCellHairline = 0.5;
constexpr uint32_t kBoundCellHairlineColor = 0xE6E6E6;
constexpr uint32_t kBoundCellAccent = 0xE6453C;
constexpr uint32_t kBoundCellGrey = 0x666666;

UIViewPtr makeBoundCellHairline(const UIViewPtr& content) {
    auto line = UIView::create();
    line->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kBoundCellHairlineColor));
    // Added before the caller sets its constraints, since a constraint to content needs both views
    // in one hierarchy.
    content->addSubview(line);
    return line;
}

}  // namespace

// Tries this class's own actions first, then the base class. The name must match the one given to
// addTarget letter for letter, colon included.
bool ZUVBoundAccountCell::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVBoundAccountCell> actions{
        {"bindButtonTapped:", &ZUVBoundAccountCell::bindButtonTapped},
    };
    return actions.find(this, name, handler) || ZUVBaseCell::lookupAction(name, handler);
}

bool ZUVBoundAccountCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) {
    // The base class goes first; if it fails, no views are created.
    if (!ZUVBaseCell::initWithStyle(style, reuseIdentifier)) return false;
    const auto& content = contentView();

    iconView_ = UIImageView::create();
    content->addSubview(iconView_);
    iconView_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(content).offset(kBoundCellLeftMargin);
        make.centerY.equalTo(content);
        make.size.equalTo(CGSizeMake(kBoundCellIconSide, kBoundCellIconSide));
    });

    titleLabel_ = UILabel::create();
    titleLabel_->setFont(MakeSystemFont(14));
    titleLabel_->setTextColor(UIColor::blackColor());
    content->addSubview(titleLabel_);
    titleLabel_->mas_makeConstraints([&](ConstraintMaker& make) {
        // The title starts 15 + 30 + 15 = 60 points from the left edge.
        make.left.equalTo(iconView_->mas_right()).offset(kBoundCellLeftMargin);
        make.centerY.equalTo(content);
    });

    topLine_ = makeBoundCellHairline(content);
    topLine_->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right | make.top).equalTo(content);
        make.height.equalTo(kBoundCellHairline);
    });
    bottomLine_ = makeBoundCellHairline(content);
    bottomLine_->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right | make.bottom).equalTo(content);
        make.height.equalTo(kBoundCellHairline);
    });
    // Hidden by default: the next row's top line already separates the two, and both together
    // would look twice as thick. The last row of a list turns it on.
    bottomLine_->setHidden(true);

    bindButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    bindButton_->titleLabel()->setFont(MakeSystemFont(14));
    bindButton_->layer()->setCornerRadius(3);
    bindButton_->layer()->setMasksToBounds(true);
    // Needs a shared pointer that already owns the cell, so this can't move into a constructor.
    bindButton_->addTarget(shared_from_this(), "bindButtonTapped:", UIControlEventTouchUpInside);
    content->addSubview(bindButton_);
    bindButton_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.right.equalTo(content).offset(-kBoundCellRightMargin);
        make.centerY.equalTo(content);
        make.size.equalTo(CGSizeMake(50, 25));
    });

    phoneLabel_ = UILabel::create();
    phoneLabel_->setFont(MakeSystemFont(14));
    phoneLabel_->setTextColor(UIColor_Extend::colorWithRGBHex(kBoundCellGrey));
    phoneLabel_->setTextAlignment(NSTextAlignmentRight);
    content->addSubview(phoneLabel_);
    phoneLabel_->mas_makeConstraints([&](ConstraintMaker& make) {
        // Pinned on the right without a width, so a longer number grows to the left.
        make.right.equalTo(content).offset(-kBoundCellRightMargin);
        make.centerY.equalTo(content);
    });
    // Comes last because it touches both the button and the phone label.
    setStatus(0);
    return true;
}

void ZUVBoundAccountCell::setType(int64_t type) {
    type_ = type;
    const ZUVBindAccountKind* kind = ZUVBindAccountKinds::kindOf(type);
    // An unknown type clears the icon and the title, so a reused cell doesn't keep those of its
    // former row.
    iconView_->setImage(kind ? UIImage::imageNamed(kind->iconName) : nullptr);
    titleLabel_->setText(kind ? kind->rowTitle : "");
}

void ZUVBoundAccountCell::setStatus(int64_t status) {
    status_ = status;
    auto myself = ZUVPersonInfo::getMyself();
    std::string phone = myself ? myself->phone : "";
    // All three must hold. A bound phone whose number is unknown falls back to the disabled
    // button.
    bool showsNumber = status != 0 && type_ == ZUVBindAccountTypePhone && !phone.empty();
    bindButton_->setHidden(showsNumber);
    phoneLabel_->setHidden(!showsNumber);
    phoneLabel_->setText(showsNumber ? phone : "");
    // The hidden button can keep its old look, as every later call that shows it sets all of it
    // again.
    if (showsNumber) return;
    bool bound = status != 0;
    bindButton_->setTitle(bound ? kBoundTitle : kBindTitle, UIControlStateNormal);
    // Each property is set for both states, because the cell may have shown the other one before.
    bindButton_->setTitleColor(bound ? UIColor_Extend::colorWithRGBHex(kBoundCellGrey) : UIColor::whiteColor(),
                               UIControlStateNormal);
    bindButton_->setBackgroundColor(bound ? UIColor::clearColor() : UIColor_Extend::colorWithRGBHex(kBoundCellAccent));
    bindButton_->setEnabled(!bound);
}

void ZUVBoundAccountCell::setHideBottomLine(bool hide) { bottomLine_->setHidden(hide); }

void ZUVBoundAccountCell::bindButtonTapped() {
    // The delegate is held weakly; this local pointer keeps it alive during the call.
    auto listener = delegate();
    if (listener && listener->implementsBoundAccountCell())
        listener->boundAccountCell(std::static_pointer_cast<ZUVBoundAccountCell>(shared_from_this()));
}
