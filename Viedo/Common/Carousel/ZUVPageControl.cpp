/*
 * Draws page dots as the cells of a horizontal collection view for which the control is both data
 * source and delegate. Setting the count or the current page stores the number and reloads; the
 * collection view then asks back for the number of cells, their size, their gaps and their
 * colours. The strip's width is worked out only when the count is set, from the dot size and gap
 * held at that moment, so those two have to be set first.
 */
#include "Common/Carousel/ZUVPageControl.h"

#include "Common/Carousel/ZUVPageControlCell.h"
#include "Common/Base/ZUVCellIdentifier.h"
#include "ConstraintMaker.h"
#include "UICollectionViewFlowLayout.h"

std::shared_ptr<ZUVPageControl> ZUVPageControl::create(CGRect frame) {
    return createObject<ZUVPageControl>([&](ZUVPageControl& view) { return view.initWithFrame(frame); });
}

bool ZUVPageControl::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    // Needs the control to be owned by a shared pointer already, which is why instances are made
    // through create.
    auto self = std::static_pointer_cast<ZUVPageControl>(shared_from_this());
    auto layout = UICollectionViewFlowLayout::create();
    layout->setScrollDirection(UICollectionViewScrollDirectionHorizontal);
    collectionView_ = UICollectionView::create(bounds(), layout);
    collectionView_->setScrollEnabled(false);
    collectionView_->showsHorizontalScrollIndicator = false;
    collectionView_->setBackgroundColor(UIColor::clearColor());
    collectionView_->scrollsToTop = false;
    collectionView_->registerClassForCellWithReuseIdentifier<ZUVPageControlCell>(
        ZUVCellIdentifier<ZUVPageControlCell>());
    // Passed as weak pointers because the control owns the collection view; strong ones back to it
    // would form a cycle that keeps both alive.
    collectionView_->setDataSource(std::weak_ptr<UICollectionViewDataSource>(self));
    collectionView_->setDelegate(std::weak_ptr<UICollectionViewDelegate>(self));
    addSubview(collectionView_);
    collectionView_->mas_makeConstraints([&](ConstraintMaker& make) { make.edges.equalTo(self); });
    return true;
}

void ZUVPageControl::setColorNormal(const UIColorPtr& color) { colorNormal_ = color ? color : UIColor::grayColor(); }

void ZUVPageControl::setColorSelect(const UIColorPtr& color) { colorSelect_ = color ? color : UIColor::redColor(); }

void ZUVPageControl::setNumberOfPage(uint64_t count) {
    numberOfPage_ = count;
    collectionView_->reloadData();
    collectionView_->setHidden(count < 2);
    auto self = sharedView();
    // Remaking drops the edge constraints from initialisation, whose left edge would conflict with
    // a fixed width. The strip then hangs from the right edge and grows leftwards.
    collectionView_->mas_remakeConstraints([&](ConstraintMaker& make) {
        make.right.equalTo(self);
        make.height.equalTo(sizePage_);
        make.centerY.equalTo(self);
        if (count > 0) {
            auto dots = static_cast<double>(count);
            // There is one gap fewer than dots: 5 dots of 6 points with gaps of 3 take 5 * 6 + 4 *
            // 3 = 42 points. A count of 0 would give a negative width, hence the check.
            make.width.equalTo(dots * sizePage_ + (dots - 1) * edge_);
        }
    });
}

void ZUVPageControl::setCurrentPage(uint64_t page) {
    // With no pages every index is refused, so the count has to be set before the page.
    if (page >= numberOfPage_) return;
    currentPage_ = page;
    collectionView_->reloadData();
}

int64_t ZUVPageControl::numberOfItemsInSection(const std::shared_ptr<UICollectionView>&, int64_t) {
    return static_cast<int64_t>(numberOfPage_);
}

UICollectionViewCellPtr ZUVPageControl::cellForItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                                               NSIndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<ZUVPageControlCell>(
        collectionView->dequeueReusableCellWithReuseIdentifier(ZUVCellIdentifier<ZUVPageControlCell>(), indexPath));
    if (!cell) return nullptr;
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // number.
    bool current = indexPath.item() >= 0 && static_cast<uint64_t>(indexPath.item()) == currentPage_;
    const UIViewPtr& dot = cell->baseView();
    dot->setBackgroundColor(current ? colorSelect_ : colorNormal_);
    dot->setClipsToBounds(true);
    dot->layer()->setCornerRadius(sizePage_ / 2);
    return cell;
}

std::optional<CGSize> ZUVPageControl::sizeForItemAtIndexPath(const Collection&, const Layout&, NSIndexPath) {
    return CGSizeMake(sizePage_, sizePage_);
}

// In a horizontal flow layout the line spacing separates columns. The strip is just one dot high,
// so each dot is a column and this value is the visible gap.
std::optional<double> ZUVPageControl::minimumLineSpacingForSectionAtIndex(const Collection&, const Layout&, int64_t) {
    return edge_;
}

std::optional<double> ZUVPageControl::minimumInteritemSpacingForSectionAtIndex(const Collection&, const Layout&,
                                                                               int64_t) {
    return edge_;
}
