#pragma once
// Per item and per section answers for a flow layout. Each is optional:
// no answer (std::nullopt) means the layout's own property. The names drop
// the sender and layout keywords: sizeForItemAtIndexPath(collectionView,
// layout, indexPath) answers collectionView:layout:sizeForItemAtIndexPath:.
#include <memory>
#include <optional>

#include "Geometry.h"
#include "UICollectionViewDelegate.h"

class UICollectionViewLayout;

class UICollectionViewDelegateFlowLayout : public virtual UICollectionViewDelegate {
public:
    using Layout = std::shared_ptr<UICollectionViewLayout>;
    using Collection = std::shared_ptr<UICollectionView>;

    virtual std::optional<CGSize> sizeForItemAtIndexPath(const Collection& collectionView, const Layout& layout,
                                                         NSIndexPath indexPath) {
        (void)collectionView;
        (void)layout;
        (void)indexPath;
        return std::nullopt;
    }
    virtual std::optional<UIEdgeInsets> insetForSectionAtIndex(const Collection& collectionView, const Layout& layout,
                                                               int64_t section) {
        (void)collectionView;
        (void)layout;
        (void)section;
        return std::nullopt;
    }
    virtual std::optional<double> minimumLineSpacingForSectionAtIndex(const Collection& collectionView,
                                                                      const Layout& layout, int64_t section) {
        (void)collectionView;
        (void)layout;
        (void)section;
        return std::nullopt;
    }
    virtual std::optional<double> minimumInteritemSpacingForSectionAtIndex(const Collection& collectionView,
                                                                           const Layout& layout, int64_t section) {
        (void)collectionView;
        (void)layout;
        (void)section;
        return std::nullopt;
    }
    virtual std::optional<CGSize> referenceSizeForHeaderInSection(const Collection& collectionView, const Layout& layout,
                                                                  int64_t section) {
        (void)collectionView;
        (void)layout;
        (void)section;
        return std::nullopt;
    }
    virtual std::optional<CGSize> referenceSizeForFooterInSection(const Collection& collectionView, const Layout& layout,
                                                                  int64_t section) {
        (void)collectionView;
        (void)layout;
        (void)section;
        return std::nullopt;
    }
};
