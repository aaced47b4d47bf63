/*
 * Turns the wallet's price cell into an exchange item by giving it the gold coin picture and
 * writing the record's coin amount and price into the inherited labels.
 */
#include "UI/Live/Views/ZUVCoinTradeItemCell.h"

#include "UIImage.h"

bool ZUVCoinTradeItemCell::initWithFrame(CGRect frame) {
    if (!ZUVPriceListItemCell::initWithFrame(frame)) return false;
    coinIcon()->setImage(UIImage::imageNamed("gold_coin"));
    return true;
}

void ZUVCoinTradeItemCell::setGoldCoinTradeInfo(const NSObjectPtr& info) {
    auto item = std::dynamic_pointer_cast<ZUVRevadudCoinTradeInfo>(info);
    if (!item) return;
    goldCoinTradeInfo_ = item;
    goodsLabel()->setText(std::to_string(item->yzbcoin) + "金币");
    priceLabel()->setText("售价: " + std::to_string(item->biAmount) + "Pivra币");
    setNeedsLayout();
}
