/*
 * Shows either an add button or a person's receiver, phone and address, and reports taps on the
 * add and edit buttons through one callback. setUserInfo picks the state from address(), fills the
 * labels and asks for a new layout, since the phone's place depends on the width of the name. All
 * views are made once in initWithStyle and then only hidden or shown, which lets a reused cell
 * change state.
 */
#include "UI/SnatchTreasure/ZUVAddAddressCell.h"

#include <algorithm>

#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UIImage.h"
#include "UI/PersonalCenter/Model/ZUVDeliveryAddress.h"

namespace {

constexpr uint32_t kRedColour = 0xE6453C;
constexpr uint32_t kDarkText = 0x333333;
constexpr uint32_t kGreyText = 0x666666;
constexpr uint32_t kLineColour = 0xE8E8E8;
constexpr double kBarLeft = 10;
constexpr double kBarWidth = 2;
// Space above and below the bar, and the top of the first text line. At a height of 80 the bar
// runs from 23 to 57, the name and phone from 23 to 37 and the address from 43 to 57.
constexpr double kBarInset = 23;
constexpr double kTextGap = 5;
constexpr double kLineHeight = 14;
constexpr double kNameWidth = 120;
constexpr double kPhoneGap = 10;
// Room kept free at the right of the texts: the edit button's 20 and its margin of 10, plus 5
// between them.
constexpr double kAddressRight = 35;
constexpr double kEditSide = 20;
constexpr double kEditRight = 10;

std::shared_ptr<UILabel> addressRowLabel(const UIViewPtr& parent, uint32_t colour) {
    auto label = UILabel::create();
    label->setFont(MakeSystemFont(14));
    label->setTextColor(UIColor_Extend::colorWithRGBHex(colour));
    parent->addSubview(label);
    return label;
}

}  // namespace

bool ZUVAddAddressCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) {
    if (!ZUVBaseCell::initWithStyle(style, reuseIdentifier)) return false;
    auto self = shared_from_this();
    addArressButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    addArressButton_->setTitle(kAddTitle, UIControlStateNormal);
    addArressButton_->setTitleColor(UIColor_Extend::colorWithRGBHex(kDarkText), UIControlStateNormal);
    addArressButton_->titleLabel()->setAdjustsFontSizeToFitWidth(true);
    addArressButton_->setImage(UIImage::imageNamed("add_address"), UIControlStateNormal);
    // Equal and opposite insets move the title 10 to the right of the image without narrowing it;
    // layoutSubviews widens the button by 20 to make room.
    addArressButton_->setTitleEdgeInsets(UIEdgeInsetsMake(0, 10, 0, -10));
    addArressButton_->addTarget(self, "buttonClicked:", UIControlEventTouchUpInside);
    contentView()->addSubview(addArressButton_);

    infoContainer_ = UIView::create();
    contentView()->addSubview(infoContainer_);
    bar_ = UIView::create();
    bar_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kRedColour));
    infoContainer_->addSubview(bar_);
    nickLabel_ = addressRowLabel(infoContainer_, kDarkText);
    phoneNumLabel_ = addressRowLabel(infoContainer_, kDarkText);
    addressLabel_ = addressRowLabel(infoContainer_, kGreyText);
    editButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    editButton_->setImage(UIImage::imageNamed("db_edit"), UIControlStateNormal);
    // The same action as the add button's; buttonClicked tells the two apart by the sender.
    editButton_->addTarget(self, "buttonClicked:", UIControlEventTouchUpInside);
    infoContainer_->addSubview(editButton_);

    sepLine_ = UIView::create();
    sepLine_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kLineColour));
    contentView()->addSubview(sepLine_);
    // Last, because it touches the views made above. It puts a new cell in the add state before it
    // is given a person.
    setUserInfo(nullptr);
    return true;
}

// The test is on the stored text, before display() changes it. No person and an empty address both
// give none.
std::optional<std::string> ZUVAddAddressCell::address() const {
    if (!userInfo_ || userInfo_->address.empty()) return std::nullopt;
    return ZUVDeliveryAddress::display(userInfo_->address);
}

// The person is shared, not copied: address() reads it live, but the labels change only when this
// is called again.
void ZUVAddAddressCell::setUserInfo(const std::shared_ptr<ZUVPersonInfo>& person) {
    userInfo_ = person;
    const auto shown = address();
    // Opposite conditions, so exactly one of the button and the container is visible.
    addArressButton_->setHidden(shown.has_value());
    infoContainer_->setHidden(!shown.has_value());
    // `shown` has a value only when the person is non-null, so the pointer is read only then.
    // Otherwise the texts are emptied, which clears what a reused cell held.
    nickLabel_->setText(shown ? person->linkMan : std::string());
    phoneNumLabel_->setText(shown ? person->linkPhone : std::string());
    addressLabel_->setText(shown.value_or(std::string()));
    setNeedsLayout();
}

void ZUVAddAddressCell::layoutSubviews() {
    ZUVBaseCell::layoutSubviews();
    const CGSize size = contentView()->bounds().size;
    const CGSize add = addArressButton_->sizeThatFits(CGSizeMake(size.width, size.height));
    // Never wider than the row. With a natural width of 130 in a row of 375, the button is 150
    // wide and starts at 112.5.
    const double addWidth = std::min(size.width, add.width + 20);
    addArressButton_->setFrame(CGRectMake((size.width - addWidth) / 2, (size.height - add.height) / 2, addWidth, add.height));

    infoContainer_->setFrame(CGRectMake(0, 0, size.width, size.height));
    const double barHeight = std::max(0.0, size.height - 2 * kBarInset);
    bar_->setFrame(CGRectMake(kBarLeft, kBarInset, kBarWidth, barHeight));
    const double textLeft = kBarLeft + kBarWidth + kTextGap;
    // A long name is cut at 120 so that the phone keeps its place. A name 42 wide starts at 17,
    // which puts the phone at 17 + 42 + 10 = 69; in a row of 375 it may then take 375 - 35 - 69 =
    // 271.
    const double nickWidth = std::min(kNameWidth, nickLabel_->sizeThatFits(CGSizeMake(kNameWidth, kLineHeight)).width);
    nickLabel_->setFrame(CGRectMake(textLeft, kBarInset, nickWidth, kLineHeight));
    const double phoneLeft = textLeft + nickWidth + kPhoneGap;
    phoneNumLabel_->setFrame(
        CGRectMake(phoneLeft, kBarInset, std::max(0.0, size.width - kAddressRight - phoneLeft), kLineHeight));
    // Its bottom meets the bar's bottom, as the name's top meets the bar's top.
    addressLabel_->setFrame(CGRectMake(textLeft, kBarInset + barHeight - kLineHeight,
                                       std::max(0.0, size.width - kAddressRight - textLeft), kLineHeight));
    editButton_->setFrame(
        CGRectMake(size.width - kEditRight - kEditSide, (size.height - kEditSide) / 2, kEditSide, kEditSide));
    // Lies on the content view rather than in the container, so it shows in both states.
    sepLine_->setFrame(CGRectMake(0, size.height - 0.5, size.width, 0.5));
}

// Only the edit button gives true; a null sender counts as add. Nothing happens while no callback
// is set.
void ZUVAddAddressCell::buttonClicked(const NSObjectPtr& sender) {
    if (ClickedAddAddressAction) ClickedAddAddressAction(sender && sender == editButton_);
}

bool ZUVAddAddressCell::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVAddAddressCell> actions{{"buttonClicked:", &ZUVAddAddressCell::buttonClicked}};
    return actions.find(this, name, handler) || ZUVBaseCell::lookupAction(name, handler);
}
