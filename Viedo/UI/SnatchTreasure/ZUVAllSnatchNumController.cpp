/*
 * Shows a list of numbers as a vertical grid of text cells, one item for each string. viewDidLoad
 * builds the grid and makes this controller its data source, which then reads snatchNumLists_ by
 * item index. The list may be set before or after the view loads.
 */
#include "UI/SnatchTreasure/ZUVAllSnatchNumController.h"

#include <utility>

#include "Common/Base/ZUVBaseCollectionCell.h"
#include "UICollectionViewFlowLayout.h"
#include "UINavigationItem.h"
#include "UIScreen.h"
#include "UI/SnatchTreasure/ZUVSnatchNumItemCell.h"

void ZUVAllSnatchNumController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    navigationItem()->setTitle("全部夺号");
    const double width = UIScreen::mainScreen()->bounds().size.width;
    auto layout = UICollectionViewFlowLayout::create();
    layout->setScrollDirection(UICollectionViewScrollDirectionVertical);
    // On a screen of 375 an item is 355 / 5 = 71 wide. Five fill 355 and a sixth would not fit;
    // the flow layout spreads the 20 left over between the items of a full row.
    layout->setItemSize(CGSizeMake((width - 20) / kColumns, kRowHeight));
    layout->setMinimumLineSpacing(0);
    layout->setMinimumInteritemSpacing(0);
    layout->setSectionInset(UIEdgeInsets{kTopInset, 0, 0, 0});
    collectionView_ = UICollectionView::create(view()->bounds(), layout);
    collectionView_->setBackgroundColor(UIColor::whiteColor());
    // The identifier must be the one cellForItemAtIndexPath asks for.
    collectionView_->registerClassForCellWithReuseIdentifier<ZUVSnatchNumItemCell>(
        ZUVBaseCollectionCell::cellBaseIdentifier<ZUVSnatchNumItemCell>());
    // Handed over weakly, since this controller owns the collection view.
    auto self = std::static_pointer_cast<ZUVAllSnatchNumController>(shared_from_this());
    collectionView_->setDataSource(std::weak_ptr<UICollectionViewDataSource>(self));
    collectionView_->setDelegate(std::weak_ptr<UICollectionViewDelegate>(self));
    view()->addSubview(collectionView_);
}

// The bounds at load time may not be the final ones, so the grid follows them here.
void ZUVAllSnatchNumController::viewDidLayoutSubviews() {
    ZUVBaseViewController::viewDidLayoutSubviews();
    if (collectionView_) collectionView_->setFrame(view()->bounds());
}

// Before the view loads there is no grid and the numbers are only stored; afterwards a reload is
// needed to show them.
void ZUVAllSnatchNumController::setSnatchNumLists(std::vector<std::string> numbers) {
    snatchNumLists_ = std::move(numbers);
    if (collectionView_) collectionView_->reloadData();
}

int64_t ZUVAllSnatchNumController::numberOfItemsInSection(const std::shared_ptr<UICollectionView>&, int64_t) {
    return static_cast<int64_t>(snatchNumLists_.size());
}

UICollectionViewCellPtr ZUVAllSnatchNumController::cellForItemAtIndexPath(
    const std::shared_ptr<UICollectionView>& collectionView, NSIndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<ZUVSnatchNumItemCell>(collectionView->dequeueReusableCellWithReuseIdentifier(
        ZUVBaseCollectionCell::cellBaseIdentifier<ZUVSnatchNumItemCell>(), indexPath));
    const int64_t item = indexPath.item();
    // An index outside the list returns the cell with its text untouched. The test for a negative
    // index comes before the cast to size_t, which would turn it into a huge one.
    if (!cell || item < 0 || item >= static_cast<int64_t>(snatchNumLists_.size())) return cell;
    cell->snatchNumLabel()->setText(snatchNumLists_[static_cast<size_t>(item)]);
    cell->snatchNumLabel()->setTextAlignment(NSTextAlignmentCenter);
    return cell;
}
