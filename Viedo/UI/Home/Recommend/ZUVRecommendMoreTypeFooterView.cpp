/*
 * Shows a few categories as one centred row, using a small horizontal collection view for which
 * the footer is both data source and delegate. setItems stores the list and reloads; the
 * collection view then asks back for the count, the cells, the chip size and the side inset, all
 * worked out from that list and the screen width. A tap is turned back into its category and
 * passed to clickHomeSortEvent.
 */
#include "UI/Home/Recommend/ZUVRecommendMoreTypeFooterView.h"

#include "ConstraintMaker.h"
#include "DataCenter/Helpers/NSNull+m.h"
#include "UI/Home/Model/ZUVHomeSort.h"
#include "UI/Home/Recommend/ZUVRecommendMoreTypeCell.h"
#include "UICollectionViewFlowLayout.h"
#include "UIScreen.h"

std::shared_ptr<ZUVRecommendMoreTypeFooterView> ZUVRecommendMoreTypeFooterView::create(CGRect frame) {
    return createObject<ZUVRecommendMoreTypeFooterView>(
        [&](ZUVRecommendMoreTypeFooterView& view) { return view.initWithFrame(frame); });
}

bool ZUVRecommendMoreTypeFooterView::initWithFrame(CGRect frame) {
    if (!UICollectionReusableView::initWithFrame(frame)) return false;
    auto self = std::static_pointer_cast<ZUVRecommendMoreTypeFooterView>(shared_from_this());
    setBackgroundColor(UIColor::clearColor());

    auto layout = UICollectionViewFlowLayout::create();
    layout->setScrollDirection(UICollectionViewScrollDirectionHorizontal);
    layout->setMinimumLineSpacing(kChipGap);
    collectionView_ = UICollectionView::create(bounds(), layout);
    collectionView_->setBackgroundColor(UIColor::clearColor());
    collectionView_->showsHorizontalScrollIndicator = false;
    collectionView_->setScrollEnabled(false);
    collectionView_->scrollsToTop = false;
    // Registration and dequeuing must use the same identifier, so both take it from
    // cellBaseIdentifier.
    collectionView_->registerClassForCellWithReuseIdentifier<ZUVRecommendMoreTypeCell>(
        ZUVBaseCollectionCell::cellBaseIdentifier<ZUVRecommendMoreTypeCell>());
    // Both links back are weak, because the footer already owns the collection view.
    collectionView_->setDataSource(std::weak_ptr<UICollectionViewDataSource>(self));
    collectionView_->setDelegate(std::weak_ptr<UICollectionViewDelegate>(self));
    addSubview(collectionView_);
    collectionView_->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.top | make.left | make.right).equalTo(self);
        // The row is pinned to the top at 40 points, so a footer of heightMoreFoot, 80 points,
        // keeps its lower half empty.
        make.height.equalTo(ZUVRecommendMoreTypeCell::kHeightCell);
    });
    return true;
}

double ZUVRecommendMoreTypeFooterView::rowInset(std::size_t count) {
    double n = static_cast<double>(count);
    double screen = UIScreen::mainScreen()->bounds().size.width;
    // There is one gap fewer than chips. On a 375-point screen three chips of 86.25 and two gaps
    // of 6 take 270.75, which leaves 52.125 on each side; one chip leaves 144.375.
    return (screen - (kChipGap * n - kChipGap) - ZUVRecommendMoreTypeCell::widthCell() * n) / 2;
}

void ZUVRecommendMoreTypeFooterView::setItems(std::vector<std::shared_ptr<ZUVHomeSort>> items) {
    items_ = std::move(items);
    // The reload also makes the layout ask for the inset again, so the row is centred for the new
    // count.
    collectionView_->reloadData();
}

int64_t ZUVRecommendMoreTypeFooterView::numberOfItemsInSection(const std::shared_ptr<UICollectionView>&, int64_t) {
    return static_cast<int64_t>(items_.size());
}

UICollectionViewCellPtr ZUVRecommendMoreTypeFooterView::cellForItemAtIndexPath(
    const std::shared_ptr<UICollectionView>& collectionView, NSIndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<ZUVRecommendMoreTypeCell>(collectionView->dequeueReusableCellWithReuseIdentifier(
        ZUVBaseCollectionCell::cellBaseIdentifier<ZUVRecommendMoreTypeCell>(), indexPath));
    if (!cell) return nullptr;
    auto index = static_cast<std::size_t>(indexPath.item());
    // A negative item turns into a huge unsigned index and fails the same bounds test as one past
    // the end; either way, as for a null entry, the chip is blank. Setting the text in every case
    // also clears what a reused cell showed before.
    const auto& sort = index < items_.size() ? items_[index] : nullptr;
    cell->labelDesc->setText(sort ? NSNull_m::replaceNull(sort->name, "") : std::string());
    return cell;
}

std::optional<CGSize> ZUVRecommendMoreTypeFooterView::sizeForItemAtIndexPath(const Collection&, const Layout&,
                                                                             NSIndexPath) {
    return CGSizeMake(ZUVRecommendMoreTypeCell::widthCell(), ZUVRecommendMoreTypeCell::kHeightCell);
}

std::optional<UIEdgeInsets> ZUVRecommendMoreTypeFooterView::insetForSectionAtIndex(const Collection&, const Layout&,
                                                                                   int64_t) {
    // The inset is based on the screen width, not the footer's own, so the row is centred only in
    // a footer as wide as the screen.
    double side = rowInset(items_.size());
    return UIEdgeInsetsMake(0, side, 0, side);
}

void ZUVRecommendMoreTypeFooterView::didSelectItemAtIndexPath(const std::shared_ptr<UICollectionView>&,
                                                              NSIndexPath indexPath) {
    auto index = static_cast<std::size_t>(indexPath.item());
    // Without a handler, or with an index outside the current list, the tap is ignored.
    if (clickHomeSortEvent && index < items_.size()) clickHomeSortEvent(items_[index]);
}
