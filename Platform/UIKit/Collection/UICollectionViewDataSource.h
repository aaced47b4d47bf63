#pragma once
// Where a collection gets its items: the counts and cells are required,
// sections and supplementary views optional.
#include <cstdint>
#include <memory>
#include <string>

#include "NSIndexPath.h"
#include "UICollectionReusableView.h"
#include "UICollectionViewCell.h"

class UICollectionView;

class UICollectionViewDataSource {
public:
    virtual ~UICollectionViewDataSource() = default;

    virtual int64_t numberOfItemsInSection(const std::shared_ptr<UICollectionView>& collectionView, int64_t section) = 0;
    virtual UICollectionViewCellPtr cellForItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                                           NSIndexPath indexPath) = 0;

    virtual int64_t numberOfSectionsInCollectionView(const std::shared_ptr<UICollectionView>& collectionView) {
        (void)collectionView;
        return 1;
    }
    // A view for a header, a footer or another kind the layout places.
    virtual std::shared_ptr<UICollectionReusableView> viewForSupplementaryElementOfKind(
        const std::shared_ptr<UICollectionView>& collectionView, const std::string& kind, NSIndexPath indexPath) {
        (void)collectionView;
        (void)kind;
        (void)indexPath;
        return nullptr;
    }
};
