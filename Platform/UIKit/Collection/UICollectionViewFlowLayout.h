#pragma once
// Items in lines: across the scroll direction an item follows the previous
// one while it fits, else a new line starts. A line of several items is
// spread over the whole width (first and last at the edges), a lone item is
// centred, and items sit centred across their line. A section's last line is
// spread as if copies of its last item filled it: a short last line of a
// grid starts at the leading edge with the spacing of the full lines. Each section has its
// insets, and an optional header before and footer after it, as long as
// the collection is wide (vertical) or high (horizontal). Per-item and
// per-section values come from the collection's delegate when it answers
// (UICollectionViewDelegateFlowLayout), else from these properties.
#include <map>
#include <vector>

#include "UICollectionViewLayout.h"

enum UICollectionViewScrollDirection : int64_t {
    UICollectionViewScrollDirectionVertical = 0,
    UICollectionViewScrollDirectionHorizontal = 1,
};

class UICollectionViewFlowLayout : public UICollectionViewLayout {
public:
    static std::shared_ptr<UICollectionViewFlowLayout> create() { return createObject<UICollectionViewFlowLayout>(); }

    UICollectionViewScrollDirection scrollDirection() const { return scrollDirection_; }
    void setScrollDirection(UICollectionViewScrollDirection direction);
    CGSize itemSize() const { return itemSize_; }
    void setItemSize(CGSize size);
    double minimumLineSpacing() const { return minimumLineSpacing_; }
    void setMinimumLineSpacing(double spacing);
    double minimumInteritemSpacing() const { return minimumInteritemSpacing_; }
    void setMinimumInteritemSpacing(double spacing);
    UIEdgeInsets sectionInset() const { return sectionInset_; }
    void setSectionInset(UIEdgeInsets inset);
    CGSize headerReferenceSize() const { return headerReferenceSize_; }
    void setHeaderReferenceSize(CGSize size);
    CGSize footerReferenceSize() const { return footerReferenceSize_; }
    void setFooterReferenceSize(CGSize size);

    void prepareLayout() override;
    CGSize collectionViewContentSize() override { return contentSize_; }
    std::vector<UICollectionViewLayoutAttributesPtr> layoutAttributesForElementsInRect(CGRect rect) override;
    UICollectionViewLayoutAttributesPtr layoutAttributesForItemAtIndexPath(NSIndexPath indexPath) override;
    UICollectionViewLayoutAttributesPtr layoutAttributesForSupplementaryViewOfKind(const std::string& kind,
                                                                                  NSIndexPath indexPath) override;
    // A new width (vertical) or height (horizontal) lays the lines out anew.
    bool shouldInvalidateLayoutForBoundsChange(CGRect newBounds) override;

private:
    UICollectionViewScrollDirection scrollDirection_ = UICollectionViewScrollDirectionVertical;
    CGSize itemSize_{50, 50};
    double minimumLineSpacing_ = 10;
    double minimumInteritemSpacing_ = 10;
    UIEdgeInsets sectionInset_;
    CGSize headerReferenceSize_;
    CGSize footerReferenceSize_;

    std::vector<UICollectionViewLayoutAttributesPtr> all_;
    std::map<NSIndexPath, UICollectionViewLayoutAttributesPtr> items_;
    std::map<std::pair<std::string, NSIndexPath>, UICollectionViewLayoutAttributesPtr> supplementary_;
    CGSize contentSize_;
    CGSize preparedSize_;

    void changed() { invalidateLayout(); }
};
