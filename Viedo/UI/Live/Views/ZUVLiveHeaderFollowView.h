#pragma once
// The one-line strip at the bottom of the live page's header: a red accent
// bar, the caption "关注", a right-aligned row of at most five avatars of
// anchors the user follows (four on a 320-point screen), each ringed while
// the anchor is on air or in replay, and an arrow at the right edge. The
// strip only shows: the live page puts one tap on the whole of it.
#include <memory>
#include <vector>

#include "UICollectionView.h"
#include "UICollectionViewCell.h"
#include "UICollectionViewDataSource.h"
#include "UICollectionViewDelegateFlowLayout.h"
#include "UIImageView.h"
#include "UILabel.h"
#include "UIView.h"

class ZUVLiveFollowsInfo;

// An avatar of the strip with its ring.
class UICollectionViewLiveFollowCell : public UICollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "UICollectionViewLiveFollowCell";

    static std::shared_ptr<UICollectionViewLiveFollowCell> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    // The anchor's avatar, and the ring of its live status.
    void setAnchor(const ZUVLiveFollowsInfo& anchor);

    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<UIImageView>& imageViewCorner() const { return imageViewCorner_; }

private:
    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<UIImageView> imageViewCorner_;
};

class ZUVLiveHeaderFollowView : public UIView,
                                public UICollectionViewDataSource,
                                public UICollectionViewDelegateFlowLayout {
public:
    static constexpr const char* kCaption = "关注";
    static constexpr std::size_t kMostAnchors = 5;
    static constexpr std::size_t kMostAnchorsNarrow = 4;  // on a 320-point screen
    static constexpr double kItemSide = 46;
    static constexpr double kItemSpacing = 10;
    static constexpr double kRowTop = 9.5;
    static constexpr double kRowRightMargin = 21;

    static std::shared_ptr<ZUVLiveHeaderFollowView> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    // Shows the first anchors of `anchors`, as many as fit.
    void setArrayFollowerInfos(const std::vector<std::shared_ptr<ZUVLiveFollowsInfo>>& anchors);
    const std::vector<std::shared_ptr<ZUVLiveFollowsInfo>>& arrayFollowerInfos() const { return arrayFollowerInfos_; }

    const std::shared_ptr<UICollectionView>& collectionView() const { return collectionView_; }
    const std::shared_ptr<UILabel>& labelCaption() const { return labelCaption_; }
    const std::shared_ptr<UIImageView>& imageViewArrow() const { return imageViewArrow_; }

    void layoutSubviews() override;

    int64_t numberOfItemsInSection(const std::shared_ptr<UICollectionView>& collectionView, int64_t section) override;
    UICollectionViewCellPtr cellForItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                                   NSIndexPath indexPath) override;
    std::optional<CGSize> sizeForItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                                 const std::shared_ptr<UICollectionViewLayout>& layout,
                                                 NSIndexPath indexPath) override;

private:
    std::vector<std::shared_ptr<ZUVLiveFollowsInfo>> arrayFollowerInfos_;
    UIViewPtr accentBar_;
    std::shared_ptr<UILabel> labelCaption_;
    std::shared_ptr<UIImageView> imageViewArrow_;
    std::shared_ptr<UICollectionView> collectionView_;
};
