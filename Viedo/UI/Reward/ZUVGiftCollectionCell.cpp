/*
 * Shows one gift as a picture, a price and a goods line stacked from top to bottom. The views are
 * built once in initWithFrame, setGiftModel refills them for each gift, and layoutSubviews places
 * them by the measured text heights. The loaded picture is also written back into the gift, where
 * the success pop-up picks it up.
 */
#include "UI/Reward/ZUVGiftCollectionCell.h"

#include <optional>
#include <string>

#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "NSURL.h"
#include "UI/Reward/Model/ZUVGiftMode.h"
#include "UIImageView+ImageLoading.h"

namespace {

// Pictures come from the web only: any other scheme named by a reply is
// never handed to the loader.
std::optional<NSURL> giftPictureURL(const std::string& text) {
    auto url = NSURL::URLWithString(text);
    if (!url || !(url->isHTTP() || url->isHTTPS())) return std::nullopt;
    return url;
}

}  // namespace

bool ZUVGiftCollectionCell::initWithFrame(CGRect frame) {
    if (!ZUVBaseCollectionCell::initWithFrame(frame)) return false;
    setBackgroundColor(UIColor::whiteColor());
    giftIconImage_ = UIImageView::create();
    giftPriceLabel_ = UILabel::create();
    giftPriceLabel_->setFont(MakeSystemFont(kPriceFontSize));
    giftPriceLabel_->setTextColor(UIColor_Extend::colorWithRGBHex(0x333333));
    giftPriceLabel_->setTextAlignment(NSTextAlignmentCenter);
    goodsLabel_ = UILabel::create();
    goodsLabel_->setFont(MakeSystemFont(kGoodsFontSize));
    goodsLabel_->setTextColor(UIColor_Extend::colorWithRGBHex(0xFFAB31));
    goodsLabel_->setTextAlignment(NSTextAlignmentCenter);
    // Read once: a cell made while the snatch entries are hidden keeps its
    // goods line hidden.
    goodsLabel_->setHidden(ZUVDataManager::sharedDataManager()->hideDuobaoBtn());
    contentView()->addSubview(giftIconImage_);
    contentView()->addSubview(giftPriceLabel_);
    contentView()->addSubview(goodsLabel_);
    return true;
}

void ZUVGiftCollectionCell::layoutSubviews() {
    ZUVBaseCollectionCell::layoutSubviews();
    const double width = bounds().size.width;
    // With the header's sizes the price line starts at 13 + 31 + 5 = 49; if it measures 17 high,
    // the goods line starts at 49 + 17 + 5 = 71.
    giftIconImage_->setFrame(CGRectMake((width - kIconWidth) / 2, kIconTop, kIconWidth, kIconHeight));
    double top = kIconTop + kIconHeight + kGap;
    const CGSize price = giftPriceLabel_->sizeThatFits(CGSizeMake(width, 1000));
    giftPriceLabel_->setFrame(CGRectMake(0, top, width, price.height));
    top += price.height + kGap;
    const CGSize goods = goodsLabel_->sizeThatFits(CGSizeMake(width, 1000));
    goodsLabel_->setFrame(CGRectMake(0, top, width, goods.height));
}

// A null gift blanks both texts and asks for no picture, so nothing of the previous gift's text
// remains in a reused cell.
void ZUVGiftCollectionCell::setGiftModel(const std::shared_ptr<ZUVGiftMode>& gift) {
    giftModel_ = gift;
    goodsLabel_->setText(gift ? gift->goodsDes : std::string());
    giftPriceLabel_->setText(gift ? std::to_string(gift->price) + "Pivra币" : std::string());
    // The load may end after the cell has moved on to another gift. The block therefore writes to
    // the gift it was started for, if that still exists, and not to giftModel_.
    std::weak_ptr<ZUVGiftMode> weakGift = gift;
    UIImageView_ImageLoading::setImageWithURL(
        giftIconImage_, gift ? giftPictureURL(gift->img) : std::nullopt, nullptr, ImageLoaderOptionNone, nullptr,
        [weakGift](const UIImagePtr& image, const std::shared_ptr<NSError>&, ImageCacheType, const std::optional<NSURL>&) {
            if (auto loaded = weakGift.lock()) loaded->giftIcon = image;
        });
    // The line heights depend on the new texts, so the frames have to be worked out again.
    setNeedsLayout();
}
