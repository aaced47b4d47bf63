#pragma once
// Where a layout puts one element of a collection: a cell, a supplementary
// view of a kind (section headers and footers), or a decoration. The view
// takes the frame's centre and size, then the transform, alpha and hidden
// flag; elements stack by zIndex (higher on top).
#include <cstdint>
#include <memory>
#include <string>

#include "Geometry.h"
#include "NSIndexPath.h"
#include "NSObject.h"

enum UICollectionElementCategory : int64_t {
    UICollectionElementCategoryCell = 0,
    UICollectionElementCategorySupplementaryView = 1,
    UICollectionElementCategoryDecorationView = 2,
};

inline constexpr const char* UICollectionElementKindSectionHeader = "UICollectionElementKindSectionHeader";
inline constexpr const char* UICollectionElementKindSectionFooter = "UICollectionElementKindSectionFooter";

class UICollectionViewLayoutAttributes;
using UICollectionViewLayoutAttributesPtr = std::shared_ptr<UICollectionViewLayoutAttributes>;

class UICollectionViewLayoutAttributes : public NSObject {
public:
    static UICollectionViewLayoutAttributesPtr layoutAttributesForCellWithIndexPath(NSIndexPath indexPath);
    static UICollectionViewLayoutAttributesPtr layoutAttributesForSupplementaryViewOfKind(const std::string& kind,
                                                                                         NSIndexPath indexPath);

    NSIndexPath indexPath;
    CGRect frame;
    CGAffineTransform transform;
    double alpha = 1;
    int64_t zIndex = 0;
    bool hidden = false;

    CGPoint center() const { return {CGRectGetMidX(frame), CGRectGetMidY(frame)}; }
    void setCenter(CGPoint center);
    CGSize size() const { return frame.size; }
    void setSize(CGSize size);

    UICollectionElementCategory representedElementCategory() const { return category_; }
    // Empty for cells.
    const std::string& representedElementKind() const { return kind_; }

    // A copy a layout may change without touching its own (subclasses with
    // values of their own copy those too).
    virtual UICollectionViewLayoutAttributesPtr copy() const;

protected:
    void copyInto(UICollectionViewLayoutAttributes& other) const;

private:
    UICollectionElementCategory category_ = UICollectionElementCategoryCell;
    std::string kind_;
};
