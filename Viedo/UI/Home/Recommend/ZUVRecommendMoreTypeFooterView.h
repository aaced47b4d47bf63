#pragma once
// The footer of the recommend page's further categories when there are 1
// to 3 of them: one centred, non-scrolling row of category chips that
// reports the tapped category.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "UICollectionReusableView.h"
#include "UICollectionView.h"
#include "UICollectionViewDataSource.h"
#include "UICollectionViewDelegateFlowLayout.h"

class ZUVHomeSort;

class ZUVRecommendMoreTypeFooterView : public UICollectionReusableView,
                                       public UICollectionViewDataSource,
                                       public UICollectionViewDelegateFlowLayout {
public:
    using ClickHomeSortEvent = std::function<void(const std::shared_ptr<ZUVHomeSort>& sort)>;

    static constexpr double kChipGap = 6;

    static std::shared_ptr<ZUVRecommendMoreTypeFooterView> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    // The height the page gives the footer.
    static double heightMoreFoot() { return 80; }
    // The left (and right) inset that centres `count` chips on the screen.
    static double rowInset(std::size_t count);

    void setItems(std::vector<std::shared_ptr<ZUVHomeSort>> items);
    const std::vector<std::shared_ptr<ZUVHomeSort>>& items() const { return items_; }
    ClickHomeSortEvent clickHomeSortEvent;

    const std::shared_ptr<UICollectionView>& collectionView() const { return collectionView_; }

    int64_t numberOfItemsInSection(const std::shared_ptr<UICollectionView>& collectionView, int64_t section) override;
    UICollectionViewCellPtr cellForItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                                   NSIndexPath indexPath) override;
    std::optional<CGSize> sizeForItemAtIndexPath(const Collection& collectionView, const Layout& layout,
                                                 NSIndexPath indexPath) override;
    std::optional<UIEdgeInsets> insetForSectionAtIndex(const Collection& collectionView, const Layout& layout,
                                                       int64_t section) override;
    void didSelectItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                  NSIndexPath indexPath) override;

private:
    std::vector<std::shared_ptr<ZUVHomeSort>> items_;
    std::shared_ptr<UICollectionView> collectionView_;
};
