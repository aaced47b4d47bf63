#pragma once
// A single-reward page of the reward strip: the rewarder's avatar, nickname
// and gift text, and the gift's picture. The nickname is cut first to leave
// room for the picture, then the gift text gets what is left.
#include <memory>

#include "Common/Base/ZUVBaseCollectionCell.h"
#include "UIImageView.h"
#include "UILabel.h"

class ZUVRewardInfo;

class ZUVRewardTopSingleCell : public ZUVBaseCollectionCell {
public:
    static constexpr double kIconSide = 30;
    static constexpr double kLeftInset = 10;
    static constexpr double kNameGap = 5;
    static constexpr double kGiftPictureHeight = 31;
    static constexpr double kFontSize = 14;

    static std::shared_ptr<ZUVRewardTopSingleCell> create(CGRect frame = CGRectZero) {
        return createObject<ZUVRewardTopSingleCell>(
            [&](ZUVRewardTopSingleCell& cell) { return cell.initWithFrame(frame); });
    }
    bool initWithFrame(CGRect frame) override;
    void layoutSubviews() override;

    void setRewardInfo(const std::shared_ptr<ZUVRewardInfo>& info);
    const std::shared_ptr<ZUVRewardInfo>& rewardInfo() const { return rewardInfo_; }

    // The widest the two texts may be for the shown reward.
    double nameMaxWidth() const { return nameMaxWidth_; }
    double giftDesMaxWidth() const { return giftDesMaxWidth_; }

    const double gifrImage_width = 68;
    const std::shared_ptr<UIImageView>& userIcon() const { return userIcon_; }
    const std::shared_ptr<UILabel>& userNameLabel() const { return userNameLabel_; }
    const std::shared_ptr<UILabel>& giftDesLabel() const { return giftDesLabel_; }
    const std::shared_ptr<UIImageView>& giftPicView() const { return giftPicView_; }

private:
    std::shared_ptr<ZUVRewardInfo> rewardInfo_;
    double nameMaxWidth_ = 0;
    double giftDesMaxWidth_ = 0;
    std::shared_ptr<UIImageView> userIcon_;
    std::shared_ptr<UILabel> userNameLabel_;
    std::shared_ptr<UILabel> giftDesLabel_;
    std::shared_ptr<UIImageView> giftPicView_;
};
