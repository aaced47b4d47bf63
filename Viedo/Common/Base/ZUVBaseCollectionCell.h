#pragma once
// The base of the app's collection cells: the class-named reuse identifier
// that collections register the class under and dequeue with:
//   collection->registerClassForCellWithReuseIdentifier<ZUVVideoGridCell>(
//       ZUVBaseCollectionCell::cellBaseIdentifier<ZUVVideoGridCell>());
#include <memory>
#include <string>

#include "Common/Base/ZUVCellIdentifier.h"
#include "UICollectionViewCell.h"

class ZUVBaseCollectionCell : public UICollectionViewCell {
public:
    static std::shared_ptr<ZUVBaseCollectionCell> create(CGRect frame = CGRectZero);

    template <class Cell = ZUVBaseCollectionCell>
    static std::string cellBaseIdentifier() {
        return ZUVCellIdentifier<Cell>();
    }
};
