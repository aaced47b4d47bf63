/*
 * Works out tile frames by arithmetic from the width, side and count that prepareLayout stores, so
 * the other answers are only as fresh as its last run. Only section 0 is laid out. A change of
 * width asks for a new pass; a scroll does not.
 */
#include "ImagePickerGridLayout.h"

#include <algorithm>
#include <cmath>

#include "UICollectionView.h"

std::shared_ptr<ImagePickerGridLayout> ImagePickerGridLayout::create(int columns, double spacing) {
    auto layout = createObject<ImagePickerGridLayout>();
    // Rows and columns are found by dividing by columns_, so it must not be 0.
    layout->columns_ = std::max(1, columns);
    layout->spacing_ = std::max(0.0, spacing);
    return layout;
}

void ImagePickerGridLayout::prepareLayout() {
    auto collection = collectionView();
    width_ = collection ? collection->bounds().size.width : 0;
    // The gaps come off before the division: 320 points, 4 columns and a spacing of 1 give 317 / 4
    // = 79.25, so 79. The minimum of 1 keeps the row pitch above zero when there is no width yet.
    side_ = std::max(1.0, std::floor((width_ - (columns_ - 1) * spacing_) / columns_));
    count_ = collection && collection->numberOfSections() > 0 ? collection->numberOfItemsInSection(0) : 0;
}

CGSize ImagePickerGridLayout::collectionViewContentSize() {
    // Rounds up: 9 items in 4 columns make (9 + 3) / 4 = 3 rows.
    int64_t rows = (count_ + columns_ - 1) / columns_;
    double height = rows > 0 ? rows * side_ + (rows - 1) * spacing_ : 0;
    return CGSizeMake(width_, height);
}

CGRect ImagePickerGridLayout::frameOfItem(int64_t item) const {
    int64_t row = item / columns_;
    int64_t column = item % columns_;
    return CGRectMake(column * (side_ + spacing_), row * (side_ + spacing_), side_, side_);
}

std::vector<UICollectionViewLayoutAttributesPtr> ImagePickerGridLayout::layoutAttributesForElementsInRect(CGRect rect) {
    std::vector<UICollectionViewLayoutAttributesPtr> attributes;
    if (count_ == 0) return attributes;
    double pitch = side_ + spacing_;
    // With a pitch of 80, a rectangle from y 100 to 250 touches rows 1 to 3, items 4 to 15. A
    // rectangle that starts above the content is held at row 0.
    auto firstRow = static_cast<int64_t>(std::max(0.0, std::floor(CGRectGetMinY(rect) / pitch)));
    auto lastRow = static_cast<int64_t>(std::max(0.0, std::floor(CGRectGetMaxY(rect) / pitch)));
    int64_t first = firstRow * columns_;
    int64_t end = std::min(count_, (lastRow + 1) * columns_);
    for (int64_t item = first; item < end; ++item) {
        CGRect frame = frameOfItem(item);
        // The range holds whole rows, so tiles beside the rectangle, or rows of which it meets
        // only the gap, are dropped here.
        if (!CGRectIntersectsRect(frame, rect)) continue;
        auto element = UICollectionViewLayoutAttributes::layoutAttributesForCellWithIndexPath(
            NSIndexPath::indexPathForItem(item, 0));
        element->frame = frame;
        attributes.push_back(element);
    }
    return attributes;
}

UICollectionViewLayoutAttributesPtr ImagePickerGridLayout::layoutAttributesForItemAtIndexPath(NSIndexPath indexPath) {
    if (indexPath.section != 0 || indexPath.item() < 0 || indexPath.item() >= count_) return nullptr;
    auto element = UICollectionViewLayoutAttributes::layoutAttributesForCellWithIndexPath(indexPath);
    element->frame = frameOfItem(indexPath.item());
    return element;
}

bool ImagePickerGridLayout::shouldInvalidateLayoutForBoundsChange(CGRect newBounds) {
    return newBounds.size.width != width_;
}
