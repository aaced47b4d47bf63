#pragma once
// A strip of round page dots against the right edge of the control, drawn
// by a small collection view: the current page's dot in the selected
// colour, the others in the normal one. Owners set colours, gap and dot
// size before the number of pages; a single page (or none) shows no dots.
#include <cstdint>
#include <memory>
#include <optional>

#include "UICollectionView.h"
#include "UICollectionViewDataSource.h"
#include "UICollectionViewDelegateFlowLayout.h"
#include "UIView.h"

class ZUVPageControl : public UIView, public UICollectionViewDataSource, public UICollectionViewDelegateFlowLayout {
public:
    static std::shared_ptr<ZUVPageControl> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    // Null until set; setting null gives grey (normal) or red (selected).
    // A new colour shows at the next reload.
    const UIColorPtr& colorNormal() const { return colorNormal_; }
    void setColorNormal(const UIColorPtr& color);
    const UIColorPtr& colorSelect() const { return colorSelect_; }
    void setColorSelect(const UIColorPtr& color);
    // The gap between dots.
    double edge() const { return edge_; }
    void setEdge(double edge) { edge_ = edge; }
    // The dots' diameter.
    double sizePage() const { return sizePage_; }
    void setSizePage(double size) { sizePage_ = size; }

    uint64_t numberOfPage() const { return numberOfPage_; }
    // Reloads the dots and sizes the strip for them.
    void setNumberOfPage(uint64_t count);
    uint64_t currentPage() const { return currentPage_; }
    // A page beyond the count is ignored.
    void setCurrentPage(uint64_t page);

    const std::shared_ptr<UICollectionView>& collectionView() const { return collectionView_; }
    void setCollectionView(const std::shared_ptr<UICollectionView>& view) { collectionView_ = view; }

    int64_t numberOfItemsInSection(const std::shared_ptr<UICollectionView>& collectionView, int64_t section) override;
    UICollectionViewCellPtr cellForItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                                   NSIndexPath indexPath) override;
    std::optional<CGSize> sizeForItemAtIndexPath(const Collection& collectionView, const Layout& layout,
                                                 NSIndexPath indexPath) override;
    std::optional<double> minimumLineSpacingForSectionAtIndex(const Collection& collectionView, const Layout& layout,
                                                              int64_t section) override;
    std::optional<double> minimumInteritemSpacingForSectionAtIndex(const Collection& collectionView,
                                                                   const Layout& layout, int64_t section) override;

private:
    UIColorPtr colorNormal_;
    UIColorPtr colorSelect_;
    double edge_ = 3;
    double sizePage_ = 0;
    uint64_t numberOfPage_ = 0;
    uint64_t currentPage_ = 0;
    std::shared_ptr<UICollectionView> collectionView_;
};
