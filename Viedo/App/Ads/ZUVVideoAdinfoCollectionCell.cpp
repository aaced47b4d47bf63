/*
 * Builds the grid's ad card and works out its height from the video cell's column width, spacing
 * and caption rules, so both kinds of card line up. configItem fills in the missing caption text
 * and part heights on the ad record, and heightCellForItem combines those heights and keeps the
 * total there as well. setAdInfo runs configItem again and puts the same kept heights into the
 * constraints made by buildViews, so the drawn card matches the measured one. Because the numbers
 * stay on the record, a later change of its title does not alter them unless the kept values are
 * reset too.
 */
#include "App/Ads/ZUVVideoAdinfoCollectionCell.h"

#include "Common/Cells/ZUVGridCardViews.h"
#include "Common/Cells/ZUVVideoCollectionCell.h"
#include "Common/Helpers/UIImageView+RetryLoad.h"
#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NSNull+m.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Network/ZUVDataManager.h"

std::shared_ptr<ZUVVideoAdinfoCollectionCell> ZUVVideoAdinfoCollectionCell::create(CGRect frame) {
    return createObject<ZUVVideoAdinfoCollectionCell>(
        [&](ZUVVideoAdinfoCollectionCell& cell) { return cell.initWithFrame(frame); });
}

bool ZUVVideoAdinfoCollectionCell::initWithFrame(CGRect frame) {
    if (!ZUVBaseCollectionCell::initWithFrame(frame)) return false;
    buildViews();
    return true;
}

// Each view joins the card before its constraints are made, since they refer to its siblings. The
// badge hangs from the picture's bottom edge and the name is centred on the badge, so a new
// picture height moves both.
void ZUVVideoAdinfoCollectionCell::buildViews() {
    setBackgroundColor(UIColor::clearColor());

    auto parts = ZUVGridCardViews::addTo(contentView(), ZUVVideoCollectionCell::columnWidth());
    card_ = parts.card;
    imageView_ = parts.picture;
    imageViewIcon_ = parts.avatar;

    imageViewTuiguang_ = UIImageView::create();
    imageViewTuiguang_->setImage(UIImage::imageNamed("tuiguang_cell"));
    card_->addSubview(imageViewTuiguang_);
    imageViewTuiguang_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.right.equalTo(card_).offset(-5);
        make.top.equalTo(imageView_->mas_bottom()).offset(4);
        make.size.equalTo(CGSizeMake(23, 14));
    });

    labelTitle_ = UILabel::create();
    labelTitle_->setFont(MakeSystemFont(11));
    labelTitle_->setTextColor(UIColor_Extend::colorWithRGBHex(0x999999));
    card_->addSubview(labelTitle_);
    labelTitle_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(imageViewIcon_->mas_right()).offset(5);
        make.right.equalTo(imageViewTuiguang_->mas_left()).offset(-10);
        make.centerY.equalTo(imageViewTuiguang_);
        make.height.equalTo(ZUVVideoCollectionCell::kNicknameRowHeight);
    });

    labelDesc_ = UILabel::create();
    labelDesc_->setFont(MakeSystemFont(12));
    labelDesc_->setTextColor(UIColor_Extend::colorWithRGBHex(0x333333));
    // Zero means no line limit; the height constraint decides how much shows, and the rest is cut
    // at the tail.
    labelDesc_->setNumberOfLines(0);
    labelDesc_->setLineBreakMode(NSLineBreakByTruncatingTail);
    card_->addSubview(labelDesc_);
    labelDesc_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(card_).offset(10);
        make.right.equalTo(card_).offset(-10);
        make.top.equalTo(imageViewIcon_->mas_bottom()).offset(ZUVVideoCollectionCell::kDescriptionGap);
        // A starting value that gives setAdInfo an existing height constraint to update.
        make.height.equalTo(0);
    });
}

void ZUVVideoAdinfoCollectionCell::configItem(const std::shared_ptr<ZUVAdInfo>& item) {
    if (!item) return;
    if (NSNull_m::isNull(item->textShowDesc))
        item->textShowDesc = ZUVVideoCollectionCell::displayText(NSNull_m::replaceNull(item->title, ""));
    // Measures textShowDesc, so the text has to be filled in first. A height at or below
    // kUncachedPartHeight means not yet measured.
    if (item->heightRealForDesc <= ZUVVideoCollectionCell::kUncachedPartHeight)
        item->heightRealForDesc = ZUVVideoCollectionCell::twoLineDescriptionHeight(item->textShowDesc);
    if (item->heightRealForImage <= ZUVVideoCollectionCell::kUncachedPartHeight)
        item->heightRealForImage = item->calculationHeightWithWidth(ZUVVideoCollectionCell::columnWidth());
}

// configItem runs before the kept total is looked at, so the record has its caption and part
// heights even when the total was already known.
double ZUVVideoAdinfoCollectionCell::heightCellForItem(const std::shared_ptr<ZUVAdInfo>& item) {
    if (!item) return 0;
    configItem(item);
    if (item->heightRealForCell > ZUVVideoCollectionCell::kUncachedCellHeight) return item->heightRealForCell;
    item->heightRealForCell = ZUVVideoCollectionCell::cardHeight(item->heightRealForImage, item->heightRealForDesc);
    return item->heightRealForCell;
}

void ZUVVideoAdinfoCollectionCell::setAdInfo(const NSObjectPtr& object) {
    // The cast gives null for a null pointer as well as for another type; both return before
    // adInfo_ or any view changes.
    auto item = std::dynamic_pointer_cast<ZUVAdInfo>(object);
    if (!item) return;
    adInfo_ = item;
    configItem(item);

    auto placeholder = ZUVDataManager::sharedDataManager()->imageAdHolder();
    UIImageView_RetryLoad::loadImageWithURL_Retry(imageView_, NSURL::URLWithString(item->showUrl), placeholder);
    UIImageView_RetryLoad::loadImageWithURL_Retry(imageViewIcon_, NSURL::URLWithString(item->logoUrl), placeholder);
    labelTitle_->setText(NSNull_m::replaceNull(item->nick, ""));

    labelDesc_->setAttributedText(ZUVVideoCollectionCell::twoLineDescriptionText(item->textShowDesc));
    double picture = item->heightRealForImage;
    double caption = item->heightRealForDesc;
    // Both heights are set for each ad, because a reused card still carries those of the ad before
    // it.
    imageView_->mas_updateConstraints([&](ConstraintMaker& make) { make.height.equalTo(picture); });
    labelDesc_->mas_updateConstraints([&](ConstraintMaker& make) { make.height.equalTo(caption); });
    setNeedsLayout();
}
