#pragma once
// The first cell of the recommend page: the looping, self-paging carousel
// of the page's roll items with a "n/m" counter on each page. The cell
// fills the pages and hands page changes and taps to its delegate, the
// page, which decides what plays and what opens.
#include <memory>

#include "Common/Base/ZUVBaseCollectionCell.h"
#include "Common/Carousel/UIPageCollectionView.h"
#include "Common/Carousel/UIPageCollectionViewDataSource.h"

class UIPageItemView;
class ZUVRecommendHeaderCell;

class ZUVRecommendHeaderCellDelegate {
public:
    virtual ~ZUVRecommendHeaderCellDelegate() = default;
    // A page was tapped.
    virtual void scrollPageDidSelectItemInfo(const std::shared_ptr<ZUVRollModel>& info,
                                             const std::shared_ptr<ZUVRecommendHeaderCell>& cell) {
        (void)info;
        (void)cell;
    }
    // A page became the current one; `pageItemView` is its content.
    virtual void scrollPageToInfo(const std::shared_ptr<ZUVRollModel>& info, const UIViewPtr& pageItemView,
                                  const std::shared_ptr<ZUVRecommendHeaderCell>& cell) {
        (void)info;
        (void)pageItemView;
        (void)cell;
    }
};

class ZUVRecommendHeaderCell : public ZUVBaseCollectionCell, public UIPageCollectionViewDataSource {
public:
    static constexpr double kCarouselTop = 6;
    static constexpr double kCarouselBottom = 10;
    // The gap each page leaves at its left and right.
    static constexpr double kPageInset = 3;

    static std::shared_ptr<ZUVRecommendHeaderCell> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    // The carousel's height (single precision, as the carousel stores it).
    static double heightCarousel();
    // The cell's height: the carousel with 6 points above and 10 below.
    static double heightAll();
    // The carousel's width: 335 design points scaled to the screen.
    static double widthCarousel();
    // The counter of `info` among `infos`: "index/count", 1-based; "" for
    // an item that is not there.
    static std::string countText(const std::vector<std::shared_ptr<ZUVRollModel>>& infos,
                                 const std::shared_ptr<ZUVRollModel>& info);

    std::shared_ptr<ZUVRecommendHeaderCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<ZUVRecommendHeaderCellDelegate>& delegate) { delegate_ = delegate; }

    const std::shared_ptr<UIPageCollectionView>& viewPage() const { return viewPage_; }

    void scrollImagesFromView(const UIViewPtr& page, const std::shared_ptr<ZUVRollModel>& info) override;
    void scrollImagesToInfo(const std::shared_ptr<ZUVRollModel>& info, const UIViewPtr& pageItemView) override;
    void scrollImagesDidSelectItemInfo(const std::shared_ptr<ZUVRollModel>& info) override;

private:
    std::weak_ptr<ZUVRecommendHeaderCellDelegate> delegate_;
    std::shared_ptr<UIPageCollectionView> viewPage_;

    std::shared_ptr<ZUVRecommendHeaderCell> self();
};
