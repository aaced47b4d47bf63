#pragma once
// The image picker's grid: square tiles in a fixed number of columns with a
// thin gap, filled row by row from the top left (a short last row stays on
// the left, where a flow layout would spread it). The tiles in a rectangle
// are found by arithmetic, so a library of thousands costs what the screen
// shows.
#include <cstdint>
#include <memory>
#include <vector>

#include "UICollectionViewLayout.h"

class ImagePickerGridLayout : public UICollectionViewLayout {
public:
    static std::shared_ptr<ImagePickerGridLayout> create(int columns, double spacing);

    // The side of a tile for the collection's width now.
    double tileSide() const { return side_; }

    void prepareLayout() override;
    CGSize collectionViewContentSize() override;
    std::vector<UICollectionViewLayoutAttributesPtr> layoutAttributesForElementsInRect(CGRect rect) override;
    UICollectionViewLayoutAttributesPtr layoutAttributesForItemAtIndexPath(NSIndexPath indexPath) override;
    bool shouldInvalidateLayoutForBoundsChange(CGRect newBounds) override;

private:
    CGRect frameOfItem(int64_t item) const;

    int columns_ = 4;
    double spacing_ = 1;
    double width_ = 0;
    double side_ = 0;
    int64_t count_ = 0;
};
