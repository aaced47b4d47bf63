/*
 * Places the charge button under an optional progress line and pins the tip to the cell's bottom
 * edge. setShowVip attaches or detaches the line's label and refreshVipBalanceText fills it; both
 * get the label through labelVip(), so they may be called in either order. Each requests layout,
 * where showVip_ decides the button's top. The button does nothing until cellAddTarget gives it an
 * action.
 */
#include "UI/Wallet/Views/ZUVChargeActionItemCell.h"

#include <algorithm>
#include <cstdio>

#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Helpers/ZUVCommonDefine.h"
#include "DataCenter/Model/ZUVBaseModel.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "NSMutableAttributedString.h"
#include "NSTextAttachment.h"
#include "UIColor.h"

namespace {

constexpr uint32_t kButtonColor = 0xE6453C;
constexpr uint32_t kLineColor = 0x666666;
constexpr uint32_t kCoinsColor = 0xFFAB31;
constexpr double kSide = 15;
constexpr double kLineFontSize = 14;

// One styled piece of the progress line; pieces are joined so that each keeps its own colour.
NSAttributedStringPtr run(const std::string& text, uint32_t color) {
    return NSAttributedString::create(text, {{NSFontAttributeName, Value(MakeSystemFont(kLineFontSize))},
                                             {NSForegroundColorAttributeName,
                                              Value(UIColor_Extend::colorWithRGBHex(color))}});
}

}  // namespace

bool ZUVChargeActionItemCell::initWithFrame(CGRect frame) {
    if (!UICollectionViewCell::initWithFrame(frame)) return false;
    setBackgroundColor(UIColor::clearColor());
    contentView()->setBackgroundColor(UIColor::clearColor());
    chargeButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    chargeButton_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kButtonColor));
    chargeButton_->setTitle("充值", UIControlStateNormal);
    chargeButton_->layer()->setCornerRadius(5);
    chargeButton_->setClipsToBounds(true);
    contentView()->addSubview(chargeButton_);
    tipView_ = ZUVPayChargeTipView::create();
    contentView()->addSubview(tipView_);
    return true;
}

void ZUVChargeActionItemCell::layoutSubviews() {
    UICollectionViewCell::layoutSubviews();
    const CGRect area = contentView()->bounds();
    const double width = std::max(0.0, area.size.width - 2 * kSide);
    // The line's 40 points are reserved only while it is shown, so the button's top is either 0 or
    // 40.
    const double buttonTop = showVip_ ? kVipLineHeight : 0;
    // The height never drops under 44: a scaled value of 40 becomes 44, while 55 stays 55.
    chargeButton_->setFrame(CGRectMake(kSide, buttonTop, width, std::max(ZUVCommonDefine::changeHeight(50), 44.0)));
    const double tipHeight = ZUVCommonDefine::changeHeight(50);
    tipView_->setFrame(CGRectMake(0, area.size.height - tipHeight, area.size.width, tipHeight));
    if (showVip_ && labelVip_) {
        const CGSize fitting = labelVip_->sizeThatFits(CGSizeMake(width, kVipLineHeight));
        // Capped at kVipLineHeight because the button starts there; a taller text would run into
        // it.
        labelVip_->setFrame(CGRectMake(kSide, 0, width, std::min(kVipLineHeight, std::max(fitting.height, 0.0))));
    }
}

void ZUVChargeActionItemCell::cellAddTarget(const NSObjectPtr& target, const std::string& action) {
    // The old pair must go before the members are overwritten, since removal needs the old action
    // name; otherwise a cell given a new target would still call the former one. The stored target
    // is weak, so target_ does not keep the page alive, and an expired one is skipped.
    if (auto old = target_.lock()) chargeButton_->removeTarget(old, action_, UIControlEventTouchUpInside);
    target_ = target;
    action_ = action;
    chargeButton_->addTarget(target, action, UIControlEventTouchUpInside);
}

const std::shared_ptr<UILabel>& ZUVChargeActionItemCell::labelVip() {
    if (!labelVip_) {
        labelVip_ = UILabel::create();
        labelVip_->setNumberOfLines(0);
    }
    return labelVip_;
}

void ZUVChargeActionItemCell::setShowVip(bool show) {
    showVip_ = show;
    // labelVip() makes the label if it is missing, which is why labelVip_ can be used directly on
    // the next line.
    labelVip()->removeFromSuperview();
    if (show) contentView()->addSubview(labelVip_);
    setNeedsLayout();
}

void ZUVChargeActionItemCell::refreshVipBalanceText() {
    auto me = ZUVPersonInfo::getMyself();
    // With no signed-in user the line is worked out for the value 0.
    const ZUVVipLevelInfo level = me ? me->vipLevelInfo() : ZUVBaseModel::getUserVipLevel(0);
    auto text = NSMutableAttributedString::create("");
    // Equal levels mean there is no higher one to reach. Otherwise a growToNext of 120 reads
    // "再充值120个Pivra币就可以成为", followed by the badge.
    if (level.level == level.nextLevel) {
        text->appendAttributedString(*run(kTopLevelText, kLineColor));
    } else {
        text->appendAttributedString(*run("再充值", kLineColor));
        text->appendAttributedString(*run(std::to_string(level.growToNext) + "个Pivra币", kCoinsColor));
        text->appendAttributedString(*run("就可以成为", kLineColor));
    }
    auto badge = NSTextAttachment::create();
    // Right for both branches: at the top level nextLevel is the user's own level.
    badge->image = ZUVBaseModel::imageUserVipLevel(level.nextLevel);
    // The negative y drops the badge 2 points below the text baseline.
    badge->bounds = CGRectMake(0, -2, 39, 15);
    text->appendAttributedString(*NSAttributedString::attributedStringWithAttachment(badge));
    labelVip()->setAttributedText(text);
    setNeedsLayout();
}
