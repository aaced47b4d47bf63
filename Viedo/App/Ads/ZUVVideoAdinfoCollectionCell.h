#pragma once
// The ad card of the two-column category grid, as wide as the video cards
// beside it: the ad picture in its own proportions (clamped), the
// advertiser's round logo over the picture's lower edge, the advertiser's
// name and a promoted badge under it, and up to two lines of caption.
//
// It owns the card's height rule: the caption text, the caption and
// picture heights and the card's height are computed once per record and
// kept on it. The grid sizes the card with heightCellForItem, sends the
// shown event and routes taps to the ad's click route.
#include <memory>

#include "App/Ads/ZUVAdInfo.h"
#include "Common/Base/ZUVBaseCollectionCell.h"
#include "UIImageView.h"
#include "UILabel.h"

class ZUVVideoAdinfoCollectionCell : public ZUVBaseCollectionCell {
public:
    static std::shared_ptr<ZUVVideoAdinfoCollectionCell> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    // Computes and keeps on the record what is not there yet: the caption
    // text, its height and the picture's height at the column width.
    static void configItem(const std::shared_ptr<ZUVAdInfo>& item);
    // The card's height for the record (0 for none), computed once.
    static double heightCellForItem(const std::shared_ptr<ZUVAdInfo>& item);

    // Shows an ad; anything but an ad record leaves the card as it was.
    void setAdInfo(const NSObjectPtr& item);
    const std::shared_ptr<ZUVAdInfo>& adInfo() const { return adInfo_; }

    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<UIImageView>& imageViewIcon() const { return imageViewIcon_; }
    const std::shared_ptr<UIImageView>& imageViewTuiguang() const { return imageViewTuiguang_; }
    const std::shared_ptr<UILabel>& labelTitle() const { return labelTitle_; }
    const std::shared_ptr<UILabel>& labelDesc() const { return labelDesc_; }

private:
    void buildViews();

    std::shared_ptr<ZUVAdInfo> adInfo_;
    UIViewPtr card_;
    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<UIImageView> imageViewIcon_;
    std::shared_ptr<UIImageView> imageViewTuiguang_;
    std::shared_ptr<UILabel> labelTitle_;
    std::shared_ptr<UILabel> labelDesc_;
};
