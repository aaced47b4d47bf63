/*
 * Shows pay ways as rows of a collection view. numberOfPayWayRows gives the row count and
 * cellForPayWay the filled cell: it sets the separator, then setPayWay copies the icon, title and
 * selection from the model into the views. The choice itself lives in the model's isSelectPayWay;
 * setIsSelect changes only this cell, so the next setPayWay with a model overrides it.
 */
#include "UI/Wallet/Views/ZUVPayItemCell.h"

#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UIColor.h"
#include "UIImage.h"

int64_t ZUVPayItemCell::numberOfPayWayRows(const std::vector<std::shared_ptr<PayWayModel>>& ways) {
    // A lone App Store way yields 0 rows, a lone way of another type 1, and two ways 2. A single
    // entry must not be null, as its type is read here.
    const bool onlyAppStore = ways.size() == 1 && ways.front()->paytype == PayWayModel::kAppStorePayType;
    return onlyAppStore ? 0 : static_cast<int64_t>(ways.size());
}

UICollectionViewCellPtr ZUVPayItemCell::cellForPayWay(UICollectionView& collection, NSIndexPath indexPath,
                                                      const std::vector<std::shared_ptr<PayWayModel>>& ways) {
    // Null when the dequeued cell is of another class, and the caller then receives null.
    auto cell = std::dynamic_pointer_cast<ZUVPayItemCell>(
        collection.dequeueReusableCellWithReuseIdentifier(kReuseIdentifier, indexPath));
    // A negative item becomes a huge unsigned number, so the single bounds check below rejects it
    // as well.
    const auto item = static_cast<std::size_t>(indexPath.item());
    if (cell && item < ways.size()) {
        // Rows after the first are parted by the line at their top.
        cell->lineViewTop()->setHidden(item == 0);
        cell->setPayWay(ways[item]);
    }
    return cell;
}

bool ZUVPayItemCell::initWithFrame(CGRect frame) {
    if (!UICollectionViewCell::initWithFrame(frame)) return false;
    setBackgroundColor(UIColor::whiteColor());
    contentView()->setBackgroundColor(UIColor::whiteColor());
    itemIcon_ = UIImageView::create();
    itemIcon_->setContentMode(UIViewContentModeScaleAspectFit);
    contentView()->addSubview(itemIcon_);
    itemTitle_ = UILabel::create();
    itemTitle_->setFont(MakeSystemFont(14));
    itemTitle_->setTextColor(UIColor_Extend::colorWithRGBHex(0x333333));
    contentView()->addSubview(itemTitle_);
    selectImageView_ = UIImageView::createWithImage(UIImage::imageNamed("select_image"));
    selectImageView_->setHidden(true);
    contentView()->addSubview(selectImageView_);
    lineViewTop_ = UIView::create();
    lineViewTop_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xE8E8E8));
    // Stays hidden until cellForPayWay fills a row other than the first.
    lineViewTop_->setHidden(true);
    contentView()->addSubview(lineViewTop_);
    return true;
}

void ZUVPayItemCell::layoutSubviews() {
    UICollectionViewCell::layoutSubviews();
    const CGRect area = contentView()->bounds();
    const double middle = area.size.height / 2;
    itemIcon_->setFrame(CGRectMake(15, middle - 12.5, 25, 25));
    const CGSize title = itemTitle_->sizeThatFits(CGSizeMake(area.size.width, area.size.height));
    // The title starts at 55, after the margin, icon and gap; 17 high in a row of 50, its top is
    // 25 - 8.5 = 16.5.
    itemTitle_->setFrame(CGRectMake(15 + 25 + 15, middle - title.height / 2, title.width, title.height));
    selectImageView_->setFrame(CGRectMake(area.size.width - 10 - 20, middle - 10, 20, 20));
    lineViewTop_->setFrame(CGRectMake(0, 0, area.size.width, 0.5));
}

void ZUVPayItemCell::setPayWay(const std::shared_ptr<PayWayModel>& payWay) {
    payWay_ = payWay;
    if (!payWay) return;
    itemIcon_->setImage(UIImage::imageNamed(payWay->paywayIcon));
    itemTitle_->setText(payWay->payWayTitle);
    // Set on each fill, selected or not, so a reused cell drops the mark of the row it showed
    // before.
    setIsSelect(payWay->isSelectPayWay);
    setNeedsLayout();
}

void ZUVPayItemCell::setIsSelect(bool select) {
    isSelect_ = select;
    selectImageView_->setHidden(!select);
}
