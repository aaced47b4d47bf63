/*
 * Builds its views once in initWithFrame and leaves their frames to layoutSubviews, which measures
 * the current texts. The balance and unit setters store the value, write the label and request
 * layout, since the frames depend on the text; setShowVip only toggles visibility, as the button's
 * size is fixed. A tap travels by action name through lookupAction to event_clickGotoVIP, which
 * looks for a navigation controller at that moment and keeps none.
 */
#include "UI/Wallet/Views/ZUVBanlaceItemCell.h"

#include <algorithm>

#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NSNull+m.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "UIColor.h"
#include "UIFont.h"
#include "UIImage.h"
#include "UINavigationController.h"
#include "UIViewController.h"

namespace {

constexpr uint32_t kTitleColor = 0x999999;
constexpr uint32_t kTextColor = 0x333333;
constexpr uint32_t kVipColor = 0xE6453C;

// The controller whose view holds `view`: the first one up the responder chain.
UIViewControllerPtr owningController(const UIView& view) {
    // Starts at the next responder, not at the view itself; a view in no hierarchy soon runs out
    // of responders and gives null.
    for (auto responder = view.nextResponder(); responder; responder = responder->nextResponder())
        if (auto controller = std::dynamic_pointer_cast<UIViewController>(responder)) return controller;
    return nullptr;
}

}  // namespace

bool ZUVBanlaceItemCell::lookupAction(const std::string& name, ActionHandler* handler) {
    // The key must equal the string passed to addTarget in initWithFrame; names not found here go
    // on to the base class.
    static const ActionTable<ZUVBanlaceItemCell> actions{{"event_clickGotoVIP", &ZUVBanlaceItemCell::event_clickGotoVIP}};
    return actions.find(this, name, handler) || UICollectionViewCell::lookupAction(name, handler);
}

bool ZUVBanlaceItemCell::initWithFrame(CGRect frame) {
    if (!UICollectionViewCell::initWithFrame(frame)) return false;
    setBackgroundColor(UIColor::whiteColor());
    contentView()->setBackgroundColor(UIColor::whiteColor());

    titleLabel_ = UILabel::create();
    titleLabel_->setText("账户余额");
    titleLabel_->setTextColor(UIColor_Extend::colorWithRGBHex(kTitleColor));
    titleLabel_->setFont(MakeSystemFont(14));
    titleLabel_->setTextAlignment(NSTextAlignmentCenter);
    contentView()->addSubview(titleLabel_);

    unitLabel_ = UILabel::create();
    unitLabel_->setText(balanceUnits_);
    unitLabel_->setTextColor(UIColor_Extend::colorWithRGBHex(kTextColor));
    unitLabel_->setFont(MakeSystemFont(14));
    unitLabel_->setTextAlignment(NSTextAlignmentRight);
    contentView()->addSubview(unitLabel_);

    balanceLabel_ = UILabel::create();
    balanceLabel_->setText("25");
    balanceLabel_->setTextColor(UIColor_Extend::colorWithRGBHex(kTextColor));
    balanceLabel_->setFont(UIFont::boldSystemFontOfSize(50));
    contentView()->addSubview(balanceLabel_);

    buttonVip_ = UIButton::buttonWithType(UIButtonTypeCustom);
    buttonVip_->setTitle("我的会员", UIControlStateNormal);
    buttonVip_->setTitleColor(UIColor_Extend::colorWithRGBHex(kVipColor), UIControlStateNormal);
    buttonVip_->titleLabel()->setFont(MakeSystemFont(14));
    buttonVip_->setImage(UIImage::imageNamed("icon_VIP"), UIControlStateNormal);
    buttonVip_->setContentHorizontalAlignment(UIControlContentHorizontalAlignmentRight);
    buttonVip_->setImageEdgeInsets(UIEdgeInsetsMake(0, 0, 0, 3));
    // Agrees with showVip_ starting as false, so the button first appears after setShowVip(true).
    buttonVip_->setHidden(true);
    // shared_from_this needs a shared_ptr that already owns the cell, so initWithFrame must not be
    // called from a constructor or on a stack object.
    buttonVip_->addTarget(shared_from_this(), "event_clickGotoVIP", UIControlEventTouchUpInside);
    contentView()->addSubview(buttonVip_);
    return true;
}

void ZUVBanlaceItemCell::layoutSubviews() {
    UICollectionViewCell::layoutSubviews();
    const CGRect area = contentView()->bounds();
    const CGSize title = titleLabel_->sizeThatFits(CGSizeMake(area.size.width, 30));
    titleLabel_->setFrame(CGRectMake(15, 20, title.width, title.height));
    // Centres the button on the title line: a title 17 high gives a top of 20 + 8.5 - 22 = 6.5.
    buttonVip_->setFrame(CGRectMake(area.size.width - 10 - 85, 20 + title.height / 2 - 22, 85, 44));
    const CGSize unit = unitLabel_->sizeThatFits(CGSizeMake(area.size.width, 30));
    // The unit and the digits share this bottom edge, so the small and the big text end at the
    // same height.
    const double unitBottom = area.size.height - 25;
    unitLabel_->setFrame(CGRectMake(area.size.width - 10 - unit.width, unitBottom - unit.height, unit.width, unit.height));
    const CGSize digits = balanceLabel_->sizeThatFits(CGSizeMake(area.size.width, 80));
    // The digits take the room left of the unit, so the unit must be framed first. In an area 320
    // wide, a unit 40 wide starts at 270, the digits end at 260 and get 245 from their left edge
    // at 15. The clamp below keeps a long unit from making the width negative.
    const double digitsRight = unitLabel_->frame().origin.x - 10;
    balanceLabel_->setFrame(
        CGRectMake(15, unitBottom - digits.height, std::max(0.0, digitsRight - 15), digits.height));
}

void ZUVBanlaceItemCell::setBalance(int64_t balance) {
    balance_ = balance;
    balanceLabel_->setText(std::to_string(balance));
    setNeedsLayout();
}

void ZUVBanlaceItemCell::setBalanceUnits(const std::string& units) {
    balanceUnits_ = NSNull_m::isNull(units) ? std::string() : units;
    unitLabel_->setText(balanceUnits_);
    setNeedsLayout();
}

void ZUVBanlaceItemCell::setShowVip(bool show) {
    showVip_ = show;
    buttonVip_->setHidden(!show);
}

void ZUVBanlaceItemCell::event_clickGotoVIP(const NSObjectPtr&) {
    // Recorded before the controller is looked up, so the tap counts even when none is found.
    ZUVStatisticData::defaltStat()->trackEvent("e3001", std::nullopt, "A35:103", std::nullopt, nullptr);
    auto controller = owningController(*this);
    UIViewControllerPtr navigation;
    // Without an owning controller `navigation` stays null and is passed on as null.
    if (controller) navigation = controller->navigationController();
    ZUVBaseModel::gotoImageUserVipLevel(ZUVPersonInfo::getMyself(), navigation);
}
