/*
 * Lays out the exchange button with a coin icon and balance line centred under it.
 * setUserPivraBanlance keeps the balance twice, as plain text_ for measuring and as coloured text
 * for the label, then asks for layout. layoutSubviews measures text_ again and places the line
 * from it, so the two texts must say the same thing.
 */
#include "UI/Live/Views/ZUVCoinTradeActionCell.h"

#include <algorithm>

#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Helpers/ZUVCommonDefine.h"
#include "NSMutableAttributedString.h"
#include "NSString+Drawing.h"
#include "UIColor.h"
#include "UIImage.h"

namespace {

constexpr uint32_t kButtonColour = 0xE6453C;
constexpr uint32_t kCaptionColour = 0x2F2F2F;
constexpr uint32_t kNumberColour = 0xFFAB31;
constexpr double kSide = 15;
constexpr double kIconSide = 20;
constexpr double kIconGap = 8;
constexpr double kLineFontSize = 14;

NSAttributes lineAttributes(uint32_t colour) {
    return {{NSFontAttributeName, Value(MakeSystemFont(kLineFontSize))},
            {NSForegroundColorAttributeName, Value(UIColor_Extend::colorWithRGBHex(colour))}};
}

// Measures with the caption's attributes for the number too: the two differ only in colour, so the
// width is that of the text shown.
double textWidth(const std::string& text) {
    return NSString_Drawing::sizeWithAttributes(text, lineAttributes(kCaptionColour)).width;
}

}  // namespace

// A scaled height of 40 gives 44, while one of 55 stays 55.
double ZUVCoinTradeActionCell::buttonHeight() { return std::max(ZUVCommonDefine::changeHeight(50), 44.0); }

NSAttributedStringPtr ZUVCoinTradeActionCell::getFixedStr(const std::string& caption, int64_t pivraCoin) {
    auto text = NSMutableAttributedString::create("");
    text->appendAttributedString(*NSAttributedString::create(caption, lineAttributes(kCaptionColour)));
    text->appendAttributedString(*NSAttributedString::create(std::to_string(pivraCoin), lineAttributes(kNumberColour)));
    return text;
}

bool ZUVCoinTradeActionCell::initWithFrame(CGRect frame) {
    if (!UICollectionViewCell::initWithFrame(frame)) return false;
    setBackgroundColor(UIColor::clearColor());
    contentView()->setBackgroundColor(UIColor::clearColor());
    chargeButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    chargeButton_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kButtonColour));
    chargeButton_->setTitle(kButtonTitle, UIControlStateNormal);
    chargeButton_->layer()->setCornerRadius(5);
    chargeButton_->setClipsToBounds(true);
    contentView()->addSubview(chargeButton_);

    warnView_ = UIView::create();
    contentView()->addSubview(warnView_);
    imageViewIcon_ = UIImageView::createWithImage(UIImage::imageNamed("icon_pivrabi"));
    warnView_->addSubview(imageViewIcon_);
    pivraCoinBanlanceLabel_ = UILabel::create();
    warnView_->addSubview(pivraCoinBanlanceLabel_);
    // A first width from the caption alone; layoutSubviews replaces it with one that includes the
    // number.
    width_ = textWidth(kBalanceCaption) + kIconSide;
    setUserPivraBanlance(0);
    return true;
}

void ZUVCoinTradeActionCell::layoutSubviews() {
    UICollectionViewCell::layoutSubviews();
    const CGRect area = contentView()->bounds();
    const double height = buttonHeight();
    chargeButton_->setFrame(CGRectMake(kSide, 0, std::max(0.0, area.size.width - 2 * kSide), height));
    // width_ counts the icon and the text but not the gap between them. A text 180 wide gives 200,
    // and a line of 208 with the gap; in a cell 320 wide the line starts at (320 - 208) / 2 = 56,
    // and the label gets 200 - 20 = 180.
    width_ = textWidth(text_) + kIconSide;
    const double lineWidth = width_ + kIconGap;
    warnView_->setFrame(CGRectMake((area.size.width - lineWidth) / 2, height + kSide, lineWidth, kIconSide));
    imageViewIcon_->setFrame(CGRectMake(0, 0, kIconSide, kIconSide));
    pivraCoinBanlanceLabel_->setFrame(CGRectMake(kIconSide + kIconGap, 0, width_ - kIconSide, kIconSide));
}

void ZUVCoinTradeActionCell::cellAddTarget(const NSObjectPtr& target, const std::string& action) {
    // A reused cell keeps its button: one target, never a second.
    if (target_.lock() == target) return;
    // Held weakly, so the cell does not keep its target alive. Only the target is compared above:
    // the same target with another action name adds nothing.
    target_ = target;
    chargeButton_->addTarget(target, action, UIControlEventTouchUpInside);
}

// width_ still belongs to the old balance until the layout requested here has run.
void ZUVCoinTradeActionCell::setUserPivraBanlance(int64_t balance) {
    userPivraBanlance_ = balance;
    text_ = std::string(kBalanceCaption) + std::to_string(balance);
    pivraCoinBanlanceLabel_->setAttributedText(getFixedStr(kBalanceCaption, balance));
    setNeedsLayout();
}
