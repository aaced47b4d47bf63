/*
 * Composes the tip once, at creation, and makes the number in it a link. A tap comes back through
 * the label's delegate to didSelectLink, which reads the setting afresh and shows an alert; the
 * alert's callback passes the chosen button's index to confirmCall, which opens the URL.
 */
#include "UI/Wallet/Views/ZUVPayChargeTipView.h"

#include <algorithm>

#include "Common/Alert/ZUVAlert.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NSNull+m.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "NSMutableAttributedString.h"
#include "NSURL.h"
#include "Settings.h"
#include "UIApplication.h"
#include "UTF16.h"

namespace {

constexpr uint32_t kTipColor = 0x999999;
constexpr uint32_t kNumberColor = 0x6393C8;
constexpr double kTipFontSize = 12;
constexpr double kSideInset = 10;

}  // namespace

std::string ZUVPayChargeTipView::servicePhoneNumber() {
    std::string number = Settings::sharedSettings()->stringForKey(kPhoneSetting);
    return NSNull_m::isNull(number) ? std::string() : number;
}

bool ZUVPayChargeTipView::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    setBackgroundColor(UIColor::clearColor());
    label_ = LinkLabel::create();
    label_->setTextAlignment(NSTextAlignmentCenter);
    // Weak because the view owns the label: a strong pointer back would be a cycle that keeps both
    // alive.
    label_->delegate = std::weak_ptr<LinkLabelDelegate>(
        std::static_pointer_cast<ZUVPayChargeTipView>(shared_from_this()));
    const std::string number = servicePhoneNumber();
    const NSAttributes plain{{NSFontAttributeName, Value(MakeSystemFont(kTipFontSize))},
                             {NSForegroundColorAttributeName, Value(UIColor_Extend::colorWithRGBHex(kTipColor))}};
    auto text = NSMutableAttributedString::create(std::string(kTipText) + number, plain);
    // Counted in UTF-16 units, not bytes. The prefix is 11 units but 29 bytes in UTF-8, so
    // std::string lengths would put the colour and the link in the wrong place.
    const NSRange numberRange{UTF16::length(kTipText), UTF16::length(number)};
    text->addAttribute(NSForegroundColorAttributeName, Value(UIColor_Extend::colorWithRGBHex(kNumberColor)),
                       numberRange);
    label_->setAttributedText(text);
    if (!number.empty()) {
        // Normal and pressed links get the same colour, so the number does not change colour under
        // a tap.
        label_->setLinkAttributes(
            {{NSForegroundColorAttributeName, Value(UIColor_Extend::colorWithRGBHex(kNumberColor))}});
        label_->setActiveLinkAttributes(
            {{NSForegroundColorAttributeName, Value(UIColor_Extend::colorWithRGBHex(kNumberColor))}});
        label_->addLinkToURL("tel://" + number, numberRange);
    }
    addSubview(label_);
    return true;
}

void ZUVPayChargeTipView::layoutSubviews() {
    UIView::layoutSubviews();
    const CGRect area = bounds();
    label_->setFrame(CGRectMake(kSideInset, 0, std::max(0.0, area.size.width - 2 * kSideInset), area.size.height));
}

void ZUVPayChargeTipView::didSelectLink(const std::shared_ptr<LinkLabel>&, const TextLink&) {
    const std::string number = servicePhoneNumber();
    if (number.empty()) return;
    auto alert = ZUVAlert::create(kAlertTitle, "确认拨打电话:" + number + "?", {}, {"取消", "拨打电话"});
    // Captures a copy of the number and calls a static method, so the callback does not depend on
    // this view still existing, and it dials the number the alert named.
    alert->show([number](int64_t index) { confirmCall(number, index); });
}

void ZUVPayChargeTipView::confirmCall(const std::string& number, int64_t index) {
    // Indexes follow the button list given to the alert: 0 is "取消", 1 is "拨打电话".
    if (index != 1) return;
    if (auto url = NSURL::URLWithString("tel://" + number)) UIApplication::sharedApplication()->openURL(*url);
}
