#pragma once
// Items of one section in columns of equal width, each new item under the
// column that is shortest at that moment (the leftmost on a tie), with an
// optional header view from the delegate above the first row. Every item's
// place is computed once per pass; a rectangle query answers the whole
// list.
#include <cstdint>
#include <memory>
#include <vector>

#include "UICollectionViewLayout.h"

class UICollectionViewEqualLayout : public UICollectionViewLayout {
public:
    // The header view's tag among the collection's subviews.
    static constexpr int64_t kHeaderViewTag = 99999;
    // An item's height when the delegate gives none.
    static constexpr double kDefaultItemHeight = 10;

    static std::shared_ptr<UICollectionViewEqualLayout> create() { return createObject<UICollectionViewEqualLayout>(); }

    int64_t numberColumn = 2;
    UIEdgeInsets sectionInset;
    double spacingLine = 0;
    double spacingInteritem = 0;

    // The last pass: one attribute per item, each column's bottom, and the
    // lowest bottom of all.
    const std::vector<UICollectionViewLayoutAttributesPtr>& attrsArray() const { return attrsArray_; }
    void setAttrsArray(std::vector<UICollectionViewLayoutAttributesPtr> attributes) { attrsArray_ = std::move(attributes); }
    const std::vector<double>& columnHeights() const { return columnHeights_; }
    void setColumnHeights(std::vector<double> heights) { columnHeights_ = std::move(heights); }
    double contentHeight() const { return contentHeight_; }
    void setContentHeight(double height) { contentHeight_ = height; }

    void prepareLayout() override;
    std::vector<UICollectionViewLayoutAttributesPtr> layoutAttributesForElementsInRect(CGRect rect) override;
    // The item's place from the last pass.
    UICollectionViewLayoutAttributesPtr layoutAttributesForItemAtIndexPath(NSIndexPath indexPath) override;
    // Width 0: the collection is as wide as its frame.
    CGSize collectionViewContentSize() override;

    // Puts the delegate's header view (tagged kHeaderViewTag) at the top of
    // the collection in place of the last one.
    void configHeaderView();

private:
    std::vector<UICollectionViewLayoutAttributesPtr> attrsArray_;
    std::vector<double> columnHeights_;
    double contentHeight_ = 0;

    // Places the next item under the shortest column and grows that column.
    UICollectionViewLayoutAttributesPtr placeItem(NSIndexPath indexPath);
};
