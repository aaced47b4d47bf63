#pragma once
// The recommend page's cells in one plain list, fed by a whole recommend
// page load (ZUVRecommendControllerModel): the carousel, the topic strip,
// today's picks and the category sections with their headers and footers,
// and the further categories. It sizes the sections as the recommend page
// does; a tapped video card opens the play screen, a tapped topic its
// topic page and the today's picks more button the today's picks screen;
// other taps do nothing. The home
// tab opens it until the
// recommend page itself shows them.
#include <memory>
#include <optional>
#include <string>

#include "Common/Base/ZUVBaseViewController.h"
#include "UI/Home/Model/ZUVRecommendControllerModel.h"
#include "UICollectionView.h"
#include "UICollectionViewDataSource.h"
#include "UICollectionViewDelegateFlowLayout.h"

class ZUVHomeSort;
class ZUVHomeTopicModel;

class ZUVRecommendCellsController : public ZUVBaseViewController,
                                    public UICollectionViewDataSource,
                                    public UICollectionViewDelegateFlowLayout {
public:
    static constexpr const char* kTitle = "推荐页";
    // Seconds between the carousel's own steps.
    static constexpr double kCarouselDuration = 5;

    static std::shared_ptr<ZUVRecommendCellsController> create() {
        return createObject<ZUVRecommendCellsController>();
    }

    bool customNavigationBar() const override { return true; }
    void viewDidLoad() override;

    const std::shared_ptr<ZUVRecommendControllerModel>& model() const { return model_; }
    const std::shared_ptr<UICollectionView>& collectView() const { return collectView_; }

    int64_t numberOfSectionsInCollectionView(const std::shared_ptr<UICollectionView>& collectionView) override;
    int64_t numberOfItemsInSection(const std::shared_ptr<UICollectionView>& collectionView, int64_t section) override;
    UICollectionViewCellPtr cellForItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                                   NSIndexPath indexPath) override;
    std::shared_ptr<UICollectionReusableView> viewForSupplementaryElementOfKind(
        const std::shared_ptr<UICollectionView>& collectionView, const std::string& kind,
        NSIndexPath indexPath) override;
    // A video card opens the play screen for its video.
    void didSelectItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                  NSIndexPath indexPath) override;
    std::optional<CGSize> sizeForItemAtIndexPath(const Collection& collectionView, const Layout& layout,
                                                 NSIndexPath indexPath) override;
    std::optional<UIEdgeInsets> insetForSectionAtIndex(const Collection& collectionView, const Layout& layout,
                                                       int64_t section) override;
    std::optional<CGSize> referenceSizeForHeaderInSection(const Collection& collectionView, const Layout& layout,
                                                          int64_t section) override;
    std::optional<CGSize> referenceSizeForFooterInSection(const Collection& collectionView, const Layout& layout,
                                                          int64_t section) override;

    // The more button of a section header (its tag is 100 + the section):
    // today's picks open their own screen.
    void viedoMoreClick(const NSObjectPtr& sender);
    // A topic of the topic strip opens its topic page.
    void openTopic(const std::shared_ptr<ZUVHomeTopicModel>& topic);

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    static constexpr int64_t kMoreButtonTagBase = 100;
    // Sections: carousel, topics, one per entry of arraySortDatas, then
    // the further categories.
    static constexpr int64_t kSectionCarousel = 0;
    static constexpr int64_t kSectionTopics = 1;
    static constexpr int64_t kFirstSortSection = 2;
    // Further categories above this many are tiles; up to it, the chip footer.
    static constexpr std::size_t kMaximumFooterChips = 3;

    std::shared_ptr<ZUVRecommendControllerModel> model_;
    std::shared_ptr<UICollectionView> collectView_;

    void buildCollection();
    void load();
    int64_t moreSection() const;
    // The category section shown in `section`, or null.
    std::shared_ptr<ZUVHomeSort> sortAt(int64_t section) const;
    UICollectionViewCellPtr videoCard(const std::shared_ptr<UICollectionView>& collectionView, NSIndexPath indexPath);
};
