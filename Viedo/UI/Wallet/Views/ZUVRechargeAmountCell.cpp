/*
 * Shows a coin image with two lines of text beside it. The two setters are independent: each
 * stores its number and rewrites its own label. The frames depend only on the cell's size, not on
 * the texts, so the setters request no layout.
 */
#include "UI/Wallet/Views/ZUVRechargeAmountCell.h"

#include <algorithm>

#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NSMutableAttributedString+Extention.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UIColor.h"
#include "UIImage.h"
#include "UTF16.h"

namespace {

constexpr double kCoinSide = 55;
// Two lines of 27.5 make up the coin's 55, so the texts span exactly the height of the coin;
// change both together.
constexpr double kAmountLineHeight = 27.5;

}  // namespace

bool ZUVRechargeAmountCell::initWithFrame(CGRect frame) {
    if (!UICollectionViewCell::initWithFrame(frame)) return false;
    setBackgroundColor(UIColor::whiteColor());
    contentView()->setBackgroundColor(UIColor::whiteColor());
    coin_ = UIImageView::createWithImage(UIImage::imageNamed("pivra_coin_big"));
    contentView()->addSubview(coin_);
    labelRecharge_ = UILabel::create();
    labelRecharge_->setFont(MakeSystemFont(18));
    labelRecharge_->setTextColor(UIColor_Extend::colorWithRGBHex(0x333333));
    contentView()->addSubview(labelRecharge_);
    labelRechargeLess_ = UILabel::create();
    labelRechargeLess_->setFont(MakeSystemFont(14));
    labelRechargeLess_->setTextColor(UIColor_Extend::colorWithRGBHex(0x999999));
    contentView()->addSubview(labelRechargeLess_);
    return true;
}

void ZUVRechargeAmountCell::layoutSubviews() {
    UICollectionViewCell::layoutSubviews();
    const CGRect area = contentView()->bounds();
    const double coinTop = (area.size.height - kCoinSide) / 2;
    coin_->setFrame(CGRectMake(15, coinTop, kCoinSide, kCoinSide));
    // The texts start at 85, and in a cell 375 wide they get 375 - 15 - 85 = 275; a cell narrower
    // than 100 gets 0.
    const double left = 15 + kCoinSide + 15;
    const double width = std::max(0.0, area.size.width - 15 - left);
    labelRecharge_->setFrame(CGRectMake(left, coinTop, width, kAmountLineHeight));
    labelRechargeLess_->setFrame(CGRectMake(left, coinTop + kAmountLineHeight, width, kAmountLineHeight));
}

void ZUVRechargeAmountCell::setNumberRecharge(int64_t number) {
    numberRecharge_ = number;
    const std::string amount = std::to_string(number);
    // The range counts UTF-16 units, not the bytes of the std::string. "充值" is 2 units but 6 bytes
    // in UTF-8, so 600 gives the range {2, 3} and only the digits are coloured; byte counts would
    // miss them.
    labelRecharge_->setAttributedText(NSMutableAttributedString_Extention::attributeString(
        "充值" + amount + "Pivra币", MakeSystemFont(18), NSRange{UTF16::length("充值"), UTF16::length(amount)},
        0xFFAB31, 0x333333));
}

void ZUVRechargeAmountCell::setNumberRechargeLess(int64_t number) {
    numberRechargeLess_ = number;
    labelRechargeLess_->setText("完成本次购买至少要充值" + std::to_string(number) + "Pivra币");
}
