#pragma once
// One video of the play screen's related row: a square cover with the coin
// badge of a paid (or bought) video and the play count over its lower
// edge, and up to two lines of description below it.
#include <memory>

#include "Common/Base/ZUVBaseCollectionCell.h"
#include "UIImageView.h"
#include "UILabel.h"

class ZUVViedoInfo;

class ZUVPlayRelatedRecommendCollectionCell : public ZUVBaseCollectionCell {
public:
    static std::shared_ptr<ZUVPlayRelatedRecommendCollectionCell> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    // Shows a video; anything but a video record (or null) is ignored.
    void setInfo(const NSObjectPtr& info);
    const std::shared_ptr<ZUVViedoInfo>& info() const { return info_; }

    // The description label's height for a text at the given width: two
    // lines when it wraps, else one.
    static double descriptionHeight(const std::string& text, double width);

    const std::shared_ptr<UIImageView>& imageViewVideo() const { return imageViewVideo_; }
    const std::shared_ptr<UIImageView>& imageViewPivraBi() const { return imageViewPivraBi_; }
    const std::shared_ptr<UIImageView>& imageViewPlayNumber() const { return imageViewPlayNumber_; }
    const std::shared_ptr<UILabel>& labelNumberPlay() const { return labelNumberPlay_; }
    const std::shared_ptr<UILabel>& labelDesc() const { return labelDesc_; }

private:
    void buildViews();

    std::shared_ptr<ZUVViedoInfo> info_;
    std::shared_ptr<UIView> box_;
    std::shared_ptr<UIImageView> imageViewVideo_;
    std::shared_ptr<UIImageView> imageViewPivraBi_;
    std::shared_ptr<UIImageView> imageViewMask_;
    std::shared_ptr<UIImageView> imageViewPlayNumber_;
    std::shared_ptr<UILabel> labelNumberPlay_;
    std::shared_ptr<UILabel> labelDesc_;
};
