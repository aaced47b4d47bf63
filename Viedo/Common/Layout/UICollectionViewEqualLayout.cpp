/*
 * Lays out the items of section 0 in columns of equal width, putting each item under the column
 * that is shortest so far. prepareLayout resets the column bottoms, places the items in index
 * order and then installs the header view. The attribute queries and the content size answer from
 * what that pass stored, so they depend on it having run. The delegate supplies item heights and
 * the header; without one, items get the default height and there is no header.
 */
#include "Common/Layout/UICollectionViewEqualLayout.h"

#include <algorithm>

#include "Common/Layout/UICollectionViewDelegateEqualLayout.h"
#include "ConstraintMaker.h"
#include "UICollectionView.h"

namespace {
std::shared_ptr<UICollectionViewDelegateEqualLayout> equalLayoutDelegate(const UICollectionViewPtr& collectionView) {
    return std::dynamic_pointer_cast<UICollectionViewDelegateEqualLayout>(collectionView->delegate());
}
}  // namespace

// The state is cleared before the collection is looked at, so a layout without a collection holds
// no stale items. Each column starts at the top inset, and placeItem moves these bottoms down as
// it goes, which is why items must be placed in order.
void UICollectionViewEqualLayout::prepareLayout() {
    contentHeight_ = 0;
    // At least one column, so every item has a place.
    columnHeights_.assign(static_cast<std::size_t>(std::max<int64_t>(numberColumn, 1)), sectionInset.top);
    attrsArray_.clear();
    auto collectionView = this->collectionView();
    if (!collectionView) return;
    if (collectionView->numberOfSections() > 0) {
        int64_t count = collectionView->numberOfItemsInSection(0);
        for (int64_t item = 0; item < count; ++item) {
            attrsArray_.push_back(placeItem(NSIndexPath::indexPathForItem(item, 0)));
        }
    }
    configHeaderView();
}

UICollectionViewLayoutAttributesPtr UICollectionViewEqualLayout::placeItem(NSIndexPath indexPath) {
    auto collectionView = this->collectionView();
    auto delegate = equalLayoutDelegate(collectionView);
    // shared_from_this needs the layout to be owned by a shared_ptr already.
    auto self = std::static_pointer_cast<UICollectionViewLayout>(shared_from_this());

    auto columns = static_cast<double>(columnHeights_.size());
    // A 320-point collection with side insets of 10, a spacing of 10 and two columns gives (320 -
    // 10 - 10 - 10) / 2 = 145 per item; the columns then start at x = 10 and 10 + 155 = 165.
    double width = (collectionView->frame().size.width - sectionInset.left - sectionInset.right -
                    (columns - 1) * spacingInteritem) /
                   columns;
    double height = kDefaultItemHeight;
    if (delegate) {
        if (auto size = delegate->sizeForItemAtIndexPath(collectionView, self, indexPath)) height = size->height;
    }

    // std::min_element keeps the first of equal heights: the leftmost wins a tie.
    auto shortest = std::min_element(columnHeights_.begin(), columnHeights_.end());
    auto column = static_cast<double>(shortest - columnHeights_.begin());
    double x = sectionInset.left + column * (width + spacingInteritem);
    double y = *shortest;
    // A column bottom equal to the line spacing marks a column that is still empty. With top inset
    // and spacing both 10 and a header 100 high, the first item stays at 10 and moves to 110; if
    // it is 50 high the bottom becomes 160, and the next item in that column starts at 170 without
    // the header being added again.
    if (y != spacingLine) y += spacingLine;
    // A column's first item sits under the header (with the top inset equal
    // to the line spacing, as the grids set them).
    if (y == spacingLine && delegate) {
        if (auto header = delegate->sizeForHeaderCollectionView(collectionView, self)) y += header->height;
    }

    auto attributes = UICollectionViewLayoutAttributes::layoutAttributesForCellWithIndexPath(indexPath);
    attributes->frame = CGRectMake(x, y, width, height);
    *shortest = CGRectGetMaxY(attributes->frame);
    contentHeight_ = std::max(contentHeight_, *shortest);
    return attributes;
}

// The rectangle is ignored: the attributes of all placed items are returned, on screen or not.
std::vector<UICollectionViewLayoutAttributesPtr> UICollectionViewEqualLayout::layoutAttributesForElementsInRect(CGRect) {
    return attrsArray_;
}

UICollectionViewLayoutAttributesPtr UICollectionViewEqualLayout::layoutAttributesForItemAtIndexPath(
    NSIndexPath indexPath) {
    // A linear search; an index path that was not placed, such as one in another section, gives
    // null.
    for (const auto& attributes : attrsArray_) {
        if (attributes->indexPath == indexPath) return attributes;
    }
    return nullptr;
}

CGSize UICollectionViewEqualLayout::collectionViewContentSize() {
    // Zero width leaves nothing to scroll sideways; the bottom inset is added here because
    // contentHeight_ ends at the lowest item.
    return CGSizeMake(0, contentHeight_ + sectionInset.bottom);
}

void UICollectionViewEqualLayout::configHeaderView() {
    auto collectionView = this->collectionView();
    if (!collectionView) return;
    // Each layout pass asks for the header afresh, so the one added earlier is found by its tag
    // and removed first; otherwise headers would pile up. This happens before the delegate checks,
    // so a header that is no longer supplied disappears too. No other subview may use this tag.
    for (const auto& subview : collectionView->subviews()) {
        if (subview->tag() == kHeaderViewTag) subview->removeFromSuperview();
    }
    auto delegate = equalLayoutDelegate(collectionView);
    if (!delegate) return;
    auto self = std::static_pointer_cast<UICollectionViewLayout>(shared_from_this());
    auto header = delegate->viewForHeaderCollectionView(collectionView, self);
    if (!header) return;
    header->setTag(kHeaderViewTag);
    collectionView->addSubview(header);
    if (auto size = delegate->sizeForHeaderCollectionView(collectionView, self)) {
        CGSize headerSize = *size;
        // The header is already a subview here, as constraints against the collection require.
        // Remaking drops its earlier constraints, so a view returned again in a later pass does
        // not keep an outdated size.
        header->mas_remakeConstraints([&](ConstraintMaker& make) {
            make.top.equalTo(collectionView).offset(0);
            make.size.equalTo(headerSize);
            make.centerX.equalTo(collectionView);
        });
    }
}
