/*
 * Shows topics two to a page in a horizontally paging collection view and keeps a row of page dots
 * in step. setItems stores the list, sets the dots' page count and reloads; the collection view
 * then asks this object, as its data source and delegate, for counts, cells and sizes. Scrolling
 * moves the current dot, and a tap passes the topic to blockDidSelect. The dots belong to someone
 * else and may be gone at any time, so each use locks the weak pointer first.
 */
#include "UI/Home/Recommend/ZUVHorizontalView.h"

#include <cmath>

#include "ConstraintMaker.h"
#include "UI/Home/Model/ZUVHomeTopicModel.h"
#include "UI/Home/Recommend/ZUVHorizontalViewCell.h"
#include "UICollectionViewFlowLayout.h"

std::shared_ptr<ZUVHorizontalView> ZUVHorizontalView::create(CGRect frame) {
    return createObject<ZUVHorizontalView>([&](ZUVHorizontalView& view) { return view.initWithFrame(frame); });
}

bool ZUVHorizontalView::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    // shared_from_this needs an owning shared_ptr, so instances must be made through create, not
    // on the stack.
    auto self = std::static_pointer_cast<ZUVHorizontalView>(shared_from_this());
    setBackgroundColor(UIColor::clearColor());

    auto layout = UICollectionViewFlowLayout::create();
    layout->setScrollDirection(UICollectionViewScrollDirectionHorizontal);
    // Two half-width cells must fill a page exactly; a gap between them would push later pages
    // further off the paging stops.
    layout->setMinimumLineSpacing(0);
    collectionView_ = UICollectionView::create(bounds(), layout);
    collectionView_->setPagingEnabled(true);
    collectionView_->showsHorizontalScrollIndicator = false;
    collectionView_->setBackgroundColor(UIColor::clearColor());
    collectionView_->scrollsToTop = false;
    collectionView_->registerClassForCellWithReuseIdentifier<ZUVHorizontalViewCell>(
        ZUVHorizontalViewCell::kReuseIdentifier);
    collectionView_->registerClassForSupplementaryViewOfKind<UICollectionReusableView>(
        UICollectionElementKindSectionHeader, kHeaderIdentifier);
    // Held weakly, because this view owns the collection view and a strong pointer back would keep
    // both alive for good.
    collectionView_->setDataSource(std::weak_ptr<UICollectionViewDataSource>(self));
    collectionView_->setDelegate(std::weak_ptr<UICollectionViewDelegate>(self));
    addSubview(collectionView_);
    collectionView_->mas_makeConstraints([&](ConstraintMaker& make) { make.edges.equalTo(self); });
    return true;
}

void ZUVHorizontalView::setItems(std::vector<std::shared_ptr<ZUVHomeTopicModel>> items) {
    // Five topics become four, giving two full pages; a single topic is kept as it is.
    if (items.size() > 2 && items.size() % 2 == 1) items.pop_back();
    items_ = std::move(items);
    // The count is sent only here, so the dots have to be attached with setPageControl before the
    // items are set.
    if (auto dots = pageControl_.lock()) dots->setNumberOfPage(items_.size() / 2);
    collectionView_->reloadData();
}

int64_t ZUVHorizontalView::numberOfItemsInSection(const std::shared_ptr<UICollectionView>&, int64_t) {
    return static_cast<int64_t>(items_.size());
}

UICollectionViewCellPtr ZUVHorizontalView::cellForItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                                                  NSIndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<ZUVHorizontalViewCell>(
        collectionView->dequeueReusableCellWithReuseIdentifier(ZUVHorizontalViewCell::kReuseIdentifier, indexPath));
    auto index = static_cast<std::size_t>(indexPath.item());
    if (cell && index < items_.size()) cell->setTopic(items_[index]);
    return cell;
}

std::shared_ptr<UICollectionReusableView> ZUVHorizontalView::viewForSupplementaryElementOfKind(
    const std::shared_ptr<UICollectionView>& collectionView, const std::string& kind, NSIndexPath indexPath) {
    if (kind != UICollectionElementKindSectionHeader) return nullptr;
    return collectionView->dequeueReusableSupplementaryViewOfKind(kind, kHeaderIdentifier, indexPath);
}

std::optional<CGSize> ZUVHorizontalView::sizeForItemAtIndexPath(const Collection&, const Layout&, NSIndexPath) {
    // Read from the current bounds: a strip 320 wide gives cells 160 wide at full height.
    CGSize size = bounds().size;
    return CGSizeMake(size.width / 2, size.height);
}

std::optional<CGSize> ZUVHorizontalView::referenceSizeForHeaderInSection(const Collection&, const Layout&, int64_t) {
    // In a horizontal layout a header takes up its width, so width 0 adds nothing ahead of the
    // first page and the paging stays aligned.
    return CGSizeMake(0, 1);
}

std::optional<CGSize> ZUVHorizontalView::referenceSizeForFooterInSection(const Collection&, const Layout&, int64_t) {
    return CGSizeMake(0, 1);
}

void ZUVHorizontalView::didSelectItemAtIndexPath(const std::shared_ptr<UICollectionView>&, NSIndexPath indexPath) {
    auto index = static_cast<std::size_t>(indexPath.item());
    if (blockDidSelect && index < items_.size()) blockDidSelect(items_[index]);
}

void ZUVHorizontalView::scrollViewDidScroll(const std::shared_ptr<UIScrollView>& scrollView) {
    if (scrollView != collectionView_) return;
    double width = bounds().size.width;
    // Before layout the width can be 0, and the division below needs a positive one.
    if (width <= 0) return;
    // Adding half a width rounds to the nearest page. At width 320, offset 159 gives floor(319 /
    // 320) = 0 and offset 160 gives 1. Pulling left to -200 gives -1, which the page >= 0 test
    // drops before the cast to unsigned.
    double page = std::floor((0.5 * width + scrollView->contentOffset().x) / width);
    if (auto dots = pageControl_.lock(); dots && page >= 0) dots->setCurrentPage(static_cast<uint64_t>(page));
}
