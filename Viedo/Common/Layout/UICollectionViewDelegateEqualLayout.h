#pragma once
// What an equal-column layout asks the collection's delegate. Every method
// is optional: no item size means 10-point items, no header size means no
// space above the first row and an unsized header, no header view means
// none. The collection and its current layout are the two arguments.
#include <memory>
#include <optional>

#include "Geometry.h"
#include "UICollectionViewDelegate.h"
#include "UIView.h"

class UICollectionViewLayout;

class UICollectionViewDelegateEqualLayout : public virtual UICollectionViewDelegate {
public:
    using Layout = std::shared_ptr<UICollectionViewLayout>;
    using Collection = std::shared_ptr<UICollectionView>;

    // Only the height is used. Asked once per item per layout pass.
    virtual std::optional<CGSize> sizeForItemAtIndexPath(const Collection& collectionView, const Layout& layout,
                                                         NSIndexPath indexPath) {
        (void)collectionView;
        (void)layout;
        (void)indexPath;
        return std::nullopt;
    }
    // The header's size; its height is also the space above the first item
    // of each column.
    virtual std::optional<CGSize> sizeForHeaderCollectionView(const Collection& collectionView, const Layout& layout) {
        (void)collectionView;
        (void)layout;
        return std::nullopt;
    }
    // The header view (null for none), asked once per layout pass.
    virtual UIViewPtr viewForHeaderCollectionView(const Collection& collectionView, const Layout& layout) {
        (void)collectionView;
        (void)layout;
        return nullptr;
    }
};
