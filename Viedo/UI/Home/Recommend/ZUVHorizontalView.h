#pragma once
// The recommend page's topic strip: a horizontally paged row showing two
// topic pictures a page, driving a row of page dots. Odd counts above two
// lose their last topic, so every page is full.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Common/Carousel/ZUVPageControl.h"
#include "UICollectionView.h"
#include "UICollectionViewDataSource.h"
#include "UICollectionViewDelegateFlowLayout.h"
#include "UIView.h"

class ZUVHomeTopicModel;

class ZUVHorizontalView : public UIView, public UICollectionViewDataSource, public UICollectionViewDelegateFlowLayout {
public:
    using BlockDidSelect = std::function<void(const std::shared_ptr<ZUVHomeTopicModel>& topic)>;

    static constexpr const char* kHeaderIdentifier = "UICollectionReusableView";

    static std::shared_ptr<ZUVHorizontalView> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    // Keeps the topics (trimmed to an even count when more than two), sets
    // the dots' page count to half of them and reloads.
    void setItems(std::vector<std::shared_ptr<ZUVHomeTopicModel>> items);
    const std::vector<std::shared_ptr<ZUVHomeTopicModel>>& items() const { return items_; }

    // The dots to drive, held weakly.
    void setPageControl(const std::shared_ptr<ZUVPageControl>& pageControl) { pageControl_ = pageControl; }
    std::shared_ptr<ZUVPageControl> pageControl() const { return pageControl_.lock(); }

    BlockDidSelect blockDidSelect;

    const std::shared_ptr<UICollectionView>& collectionView() const { return collectionView_; }

    int64_t numberOfItemsInSection(const std::shared_ptr<UICollectionView>& collectionView, int64_t section) override;
    UICollectionViewCellPtr cellForItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                                   NSIndexPath indexPath) override;
    std::shared_ptr<UICollectionReusableView> viewForSupplementaryElementOfKind(
        const std::shared_ptr<UICollectionView>& collectionView, const std::string& kind,
        NSIndexPath indexPath) override;
    std::optional<CGSize> sizeForItemAtIndexPath(const Collection& collectionView, const Layout& layout,
                                                 NSIndexPath indexPath) override;
    std::optional<CGSize> referenceSizeForHeaderInSection(const Collection& collectionView, const Layout& layout,
                                                          int64_t section) override;
    std::optional<CGSize> referenceSizeForFooterInSection(const Collection& collectionView, const Layout& layout,
                                                          int64_t section) override;
    void didSelectItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                  NSIndexPath indexPath) override;
    // Moves the current dot once a page is more than half in view.
    void scrollViewDidScroll(const std::shared_ptr<UIScrollView>& scrollView) override;

private:
    std::vector<std::shared_ptr<ZUVHomeTopicModel>> items_;
    std::weak_ptr<ZUVPageControl> pageControl_;
    std::shared_ptr<UICollectionView> collectionView_;
};
