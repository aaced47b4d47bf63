#pragma once
// How a collection places its elements. The collection calls prepareLayout
// before it asks anything after an invalidation (a reload, an update, a
// bounds change the layout asks to follow), then the content size and the
// attributes of the elements in the visible rectangle. Subclasses answer;
// the base places nothing.
#include <memory>
#include <string>
#include <vector>

#include "Geometry.h"
#include "UICollectionViewLayoutAttributes.h"

class UICollectionView;

class UICollectionViewLayout : public NSObject {
public:
    static std::shared_ptr<UICollectionViewLayout> create() { return createObject<UICollectionViewLayout>(); }

    std::shared_ptr<UICollectionView> collectionView() const { return collectionView_.lock(); }

    virtual void prepareLayout() {}
    virtual CGSize collectionViewContentSize() { return CGSizeZero; }
    virtual std::vector<UICollectionViewLayoutAttributesPtr> layoutAttributesForElementsInRect(CGRect rect) {
        (void)rect;
        return {};
    }
    virtual UICollectionViewLayoutAttributesPtr layoutAttributesForItemAtIndexPath(NSIndexPath indexPath) {
        (void)indexPath;
        return nullptr;
    }
    virtual UICollectionViewLayoutAttributesPtr layoutAttributesForSupplementaryViewOfKind(const std::string& kind,
                                                                                          NSIndexPath indexPath) {
        (void)kind;
        (void)indexPath;
        return nullptr;
    }
    // Whether a change of the visible rectangle (a scroll, a resize) needs a
    // new pass.
    virtual bool shouldInvalidateLayoutForBoundsChange(CGRect newBounds) {
        (void)newBounds;
        return false;
    }
    // Where a released drag should rest (velocity in points per millisecond).
    virtual CGPoint targetContentOffsetForProposedContentOffsetWithScrollingVelocity(CGPoint proposedContentOffset,
                                                                                    CGPoint velocity) {
        (void)velocity;
        return proposedContentOffset;
    }

    // The next question starts with prepareLayout.
    void invalidateLayout();
    bool isValid() const { return valid_; }

private:
    friend class UICollectionView;
    std::weak_ptr<UICollectionView> collectionView_;
    bool valid_ = false;
};
