#pragma once
// The strip of tag chips under a video's description on the play screen.
// It scrolls sideways; a chip is as wide as its text plus 20 (at least 40)
// and a tap on it opens the tag's list of videos on the navigation
// controller of the screen that shows the strip.
#include <memory>
#include <vector>

#include "DataCenter/Model/ZUVVideoLabel.h"
#include "UICollectionView.h"
#include "UICollectionViewDataSource.h"
#include "UICollectionViewDelegateFlowLayout.h"
#include "UIView.h"

class ZUVVideoTagsView : public UIView, public UICollectionViewDataSource, public UICollectionViewDelegateFlowLayout {
public:
    static constexpr double kSpacing = 10;
    static constexpr double kSideInset = 10;
    static constexpr double kChipPadding = 20;
    static constexpr double kMinimumChipWidth = 40;

    static std::shared_ptr<ZUVVideoTagsView> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    // Keeps the tags and reloads the strip.
    void setLabels(std::vector<std::shared_ptr<ZUVVideoLabel>> labels);
    const std::vector<std::shared_ptr<ZUVVideoLabel>>& labels() const { return labels_; }
    const std::shared_ptr<UICollectionView>& collectionView() const { return collectionView_; }

    // A chip's width for the tag's text.
    static double chipWidth(const std::string& text);

    int64_t numberOfItemsInSection(const std::shared_ptr<UICollectionView>& collectionView, int64_t section) override;
    UICollectionViewCellPtr cellForItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                                   NSIndexPath indexPath) override;
    std::optional<CGSize> sizeForItemAtIndexPath(const Collection& collectionView, const Layout& layout,
                                                 NSIndexPath indexPath) override;
    void didSelectItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                  NSIndexPath indexPath) override;

private:
    std::shared_ptr<ZUVVideoLabel> labelAt(NSIndexPath indexPath) const;

    std::vector<std::shared_ptr<ZUVVideoLabel>> labels_;
    std::shared_ptr<UICollectionView> collectionView_;
};
