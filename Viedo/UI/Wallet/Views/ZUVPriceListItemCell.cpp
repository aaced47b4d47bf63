/*
 * Builds one product tile: an icon and a goods text centred as a pair, a price near the bottom and
 * a line along the bottom edge. setInfoProduct fills the texts and asks for a new layout, because
 * layoutSubviews measures the goods text to centre the pair. Selection is separate state that
 * changes only colours and the line's visibility, so it needs no layout. A reused cell therefore
 * has to be given both its product and its selection.
 */
#include "UI/Wallet/Views/ZUVPriceListItemCell.h"

#include <algorithm>

#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Helpers/ZUVCommonDefine.h"
#include "Json.h"
#include "JsonValue.h"
#include "NSString+Drawing.h"
#include "UIColor.h"
#include "UIImage.h"

namespace {

constexpr uint32_t kChosenColor = 0xE6453C;
constexpr uint32_t kGoodsColor = 0x333333;
constexpr uint32_t kPriceColor = 0x999999;
constexpr double kIconSide = 20;
constexpr double kTop = 15;

}  // namespace

// Uses the JSON number formatting because std::to_string would print a double with six decimals, 6
// as "6.000000".
std::string ZUVPriceListItemCell::moneyText(double money) { return JsonValue::stringValue(Json(money)); }

bool ZUVPriceListItemCell::initWithFrame(CGRect frame) {
    if (!ZUVBaseCollectionCell::initWithFrame(frame)) return false;
    setBackgroundColor(UIColor::whiteColor());
    contentView()->setBackgroundColor(UIColor::whiteColor());
    coinIcon_ = UIImageView::createWithImage(UIImage::imageNamed("icon_pivrabi"));
    contentView()->addSubview(coinIcon_);
    goodsLabel_ = UILabel::create();
    goodsLabel_->setFont(MakeSystemFont(14));
    goodsLabel_->setTextAlignment(NSTextAlignmentLeft);
    contentView()->addSubview(goodsLabel_);
    priceLabel_ = UILabel::create();
    priceLabel_->setFont(MakeSystemFont(11));
    priceLabel_->setTextAlignment(NSTextAlignmentCenter);
    contentView()->addSubview(priceLabel_);
    selectLine_ = UIView::create();
    selectLine_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kChosenColor));
    contentView()->addSubview(selectLine_);
    // Sets the first text colours and hides the line, so it must come after the labels and the
    // line have been made.
    setIsSelectedItem(false);
    return true;
}

void ZUVPriceListItemCell::layoutSubviews() {
    ZUVBaseCollectionCell::layoutSubviews();
    const CGRect area = contentView()->bounds();
    const double width = area.size.width;
    const double gap = ZUVCommonDefine::changeWidth(6);
    // Measured with the font initWithFrame gives the label; with another size the pair would sit
    // off centre or the text would be cut.
    const double textWidth =
        NSString_Drawing::sizeWithAttributes(goodsLabel_->text(), {{NSFontAttributeName, Value(MakeSystemFont(14))}})
            .width;
    // Leaves room for the icon and the gap, and never goes below 0. At width 125, gap 6 and a 60
    // wide text, the label is 60, the group 86, and the icon starts at 19.5. A text too long for
    // the cell is cut to width - 26 there, which puts the icon at 0.
    const double labelWidth = std::max(0.0, std::min(width - 20 - gap, textWidth));
    const double iconX = (width - (gap + labelWidth + kIconSide)) / 2;
    coinIcon_->setFrame(CGRectMake(iconX, kTop, kIconSide, kIconSide));
    goodsLabel_->setFrame(CGRectMake(iconX + kIconSide + gap, kTop, labelWidth, 20));
    const double priceHeight = 14;
    // In a cell 75 high the price ends at 75 - 15 = 60 and starts at 46.
    const double priceBottom = area.size.height - heightCell() * 0.2;
    priceLabel_->setFrame(CGRectMake(0, priceBottom - priceHeight, width, priceHeight));
    selectLine_->setFrame(CGRectMake(0, area.size.height - 2, width, 2));
}

void ZUVPriceListItemCell::setInfoProduct(const std::shared_ptr<NSObject>& product) {
    // The cast gives null for a null or foreign object, and the cell then keeps its previous
    // product and texts.
    auto info = std::dynamic_pointer_cast<ZUVRechargeListInfo>(product);
    if (!info) return;
    infoProduct_ = info;
    goodsLabel_->setText(std::to_string(info->biAmount) + "Pivra币");
    priceLabel_->setText("售价: " + moneyText(info->money) + "元");
    setNeedsLayout();
}

void ZUVPriceListItemCell::setIsSelectedItem(bool selected) {
    isSelectedItem_ = selected;
    goodsLabel_->setTextColor(UIColor_Extend::colorWithRGBHex(selected ? kChosenColor : kGoodsColor));
    priceLabel_->setTextColor(UIColor_Extend::colorWithRGBHex(selected ? kChosenColor : kPriceColor));
    selectLine_->setHidden(!selected);
}
