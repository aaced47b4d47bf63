/*
 * Builds the attributes a layout hands out for cells and for supplementary views. The frame is the
 * single store of position and size: centre and size are read from it and written back into it.
 * copy goes through copyInto, which names the fields one by one, so a field added to the class has
 * to be added there too.
 */
#include "UICollectionViewLayoutAttributes.h"

UICollectionViewLayoutAttributesPtr UICollectionViewLayoutAttributes::layoutAttributesForCellWithIndexPath(
    NSIndexPath indexPath) {
    auto attributes = createObject<UICollectionViewLayoutAttributes>();
    attributes->indexPath = indexPath;
    return attributes;
}

UICollectionViewLayoutAttributesPtr UICollectionViewLayoutAttributes::layoutAttributesForSupplementaryViewOfKind(
    const std::string& kind, NSIndexPath indexPath) {
    auto attributes = createObject<UICollectionViewLayoutAttributes>();
    attributes->indexPath = indexPath;
    attributes->category_ = UICollectionElementCategorySupplementaryView;
    attributes->kind_ = kind;
    return attributes;
}

void UICollectionViewLayoutAttributes::setCenter(CGPoint center) {
    frame.origin = {center.x - frame.size.width / 2, center.y - frame.size.height / 2};
}

void UICollectionViewLayoutAttributes::setSize(CGSize size) {
    // The centre is read before the size changes, so the element grows around its middle: a 10 by
    // 10 frame at (0, 0) set to 20 by 20 ends at (-5, -5).
    CGPoint middle = center();
    frame.size = size;
    setCenter(middle);
}

void UICollectionViewLayoutAttributes::copyInto(UICollectionViewLayoutAttributes& other) const {
    other.indexPath = indexPath;
    other.frame = frame;
    other.transform = transform;
    other.alpha = alpha;
    other.zIndex = zIndex;
    other.hidden = hidden;
    other.category_ = category_;
    other.kind_ = kind_;
}

UICollectionViewLayoutAttributesPtr UICollectionViewLayoutAttributes::copy() const {
    auto other = createObject<UICollectionViewLayoutAttributes>();
    copyInto(*other);
    return other;
}
