#include "UICollectionViewLayout.h"

#include "UICollectionView.h"

void UICollectionViewLayout::invalidateLayout() {
    valid_ = false;
    if (auto collection = collectionView()) collection->setNeedsLayout();
}
