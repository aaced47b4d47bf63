/*
 * Builds the table row with the marked title over a sideways-scrolling strip of video cards, and
 * acts as that strip's data source and delegate. The views are made once at initialisation; after
 * that setInfos() swaps the list and reloads, and the strip calls back for the count and the
 * cards. A tap goes out through the select block with the video and its index path. The card width
 * drives the strip's item size, the row height and the card's own text measuring, so these must
 * change together.
 */
#include "UI/Player/ZUVPlayRelatedRecommendCell.h"

#include "ConstraintMaker.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Helpers/ZUVCommonDefine.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "UI/Player/ZUVPlayRelatedRecommendCollectionCell.h"
#include "UI/Player/ZUVPlaySectionHeading.h"
#include "UICollectionViewFlowLayout.h"

bool ZUVPlayRelatedRecommendCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) {
    if (!ZUVBaseCell::initWithStyle(style, reuseIdentifier)) return false;
    buildViews();
    return true;
}

double ZUVPlayRelatedRecommendCell::itemWidth() { return ZUVCommonDefine::changeWidth(150); }

// The row height that makes the strip exactly one card tall: at a card width of 150 it is 150 + 30
// + 52 = 232, and taking off the 30-point title row leaves 202, the item height set in
// buildViews().
double ZUVPlayRelatedRecommendCell::heightRelated() { return itemWidth() + kTitleHeight + kDescriptionArea; }

void ZUVPlayRelatedRecommendCell::buildViews() {
    selectionStyle = UITableViewCellSelectionStyleNone;
    contentView()->setBackgroundColor(UIColor::whiteColor());
    auto content = contentView();

    auto bar = ZUVPlaySectionHeading::addMark(content, 9);
    labelTitle_ = ZUVPlaySectionHeading::addTitle(content, kTitle);
    labelTitle_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(bar->mas_right()).offset(5);
        (make.right | make.top).equalTo(content);
        make.height.equalTo(kTitleHeight);
    });

    double width = itemWidth();
    auto layout = UICollectionViewFlowLayout::create();
    layout->setScrollDirection(UICollectionViewScrollDirectionHorizontal);
    layout->setItemSize(CGSizeMake(width, width + kDescriptionArea));
    layout->setMinimumLineSpacing(6);
    // In a horizontal flow layout the header's and footer's width counts, so these leave 10 points
    // before the first card and after the last.
    layout->setHeaderReferenceSize(CGSizeMake(10, 1));
    layout->setFooterReferenceSize(CGSizeMake(10, 1));
    collectionView_ = UICollectionView::create(CGRectZero, layout);
    collectionView_->setBackgroundColor(UIColor::clearColor());
    collectionView_->showsHorizontalScrollIndicator = false;
    collectionView_->registerClassForCellWithReuseIdentifier<ZUVPlayRelatedRecommendCollectionCell>(
        ZUVBaseCollectionCell::cellBaseIdentifier<ZUVPlayRelatedRecommendCollectionCell>());
    // shared_from_this() needs a shared_ptr that already owns the cell, so this can't move into a
    // constructor. The strip gets weak references because the cell owns it, and strong ones would
    // form a cycle.
    auto self = std::static_pointer_cast<ZUVPlayRelatedRecommendCell>(shared_from_this());
    collectionView_->setDataSource(std::weak_ptr<UICollectionViewDataSource>(self));
    collectionView_->setDelegate(std::weak_ptr<UICollectionViewDelegate>(self));
    content->addSubview(collectionView_);
    collectionView_->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right | make.bottom).equalTo(content);
        make.top.equalTo(content).offset(kTitleHeight);
    });

    auto separator = UIView::create();
    separator->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xE6E6E6));
    content->addSubview(separator);
    separator->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right | make.bottom).equalTo(content);
        make.height.equalTo(0.5);
    });
}

void ZUVPlayRelatedRecommendCell::setInfos(std::vector<std::shared_ptr<ZUVViedoInfo>> infos) {
    // The list must be replaced before the reload, as the callbacks read the count and the videos
    // from infos_.
    infos_ = std::move(infos);
    collectionView_->reloadData();
}

int64_t ZUVPlayRelatedRecommendCell::numberOfItemsInSection(const std::shared_ptr<UICollectionView>&, int64_t) {
    return static_cast<int64_t>(infos_.size());
}

UICollectionViewCellPtr ZUVPlayRelatedRecommendCell::cellForItemAtIndexPath(
    const std::shared_ptr<UICollectionView>& collectionView, NSIndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<ZUVPlayRelatedRecommendCollectionCell>(
        collectionView->dequeueReusableCellWithReuseIdentifier(
            ZUVBaseCollectionCell::cellBaseIdentifier<ZUVPlayRelatedRecommendCollectionCell>(), indexPath));
    // A negative item turns into a huge unsigned value, so the one upper-bound test rejects it
    // too. The card is then returned without a new video.
    auto index = static_cast<std::size_t>(indexPath.item());
    if (cell && index < infos_.size()) cell->setInfo(infos_[index]);
    return cell;
}

void ZUVPlayRelatedRecommendCell::didSelectItemAtIndexPath(const std::shared_ptr<UICollectionView>&,
                                                           NSIndexPath indexPath) {
    auto index = static_cast<std::size_t>(indexPath.item());
    // Without a block, or with an index beyond the current list, the tap does nothing.
    if (blockSelectVideo_ && index < infos_.size()) blockSelectVideo_(infos_[index], indexPath);
}
