#pragma once
// One person of the join page's grid: a round avatar with the nickname
// under it, and a dark round mark with a tick over the avatar while the
// person is the one to tip.
#include <memory>

#include "Common/Base/ZUVBaseCollectionCell.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "UIImageView.h"
#include "UILabel.h"

class ZUVRewardObjectCell : public ZUVBaseCollectionCell {
public:
    static constexpr double kAvatarSide = 60;
    static constexpr double kAvatarTop = 20;
    static constexpr double kNickGap = 10;
    static constexpr double kNickInset = 20;
    static constexpr double kMarkAlpha = 0.6;
    static constexpr const char* kMarkImage = "reward_select";

    bool initWithFrame(CGRect frame) override;
    void layoutSubviews() override;

    void setUserInfo(const std::shared_ptr<ZUVPersonInfo>& userInfo);
    const std::shared_ptr<ZUVPersonInfo>& userInfo() const { return userInfo_; }
    // Yes hides the mark.
    void setCancelSelect(bool cancelSelect);
    bool cancelSelect() const { return cancelSelect_; }

    const std::shared_ptr<UIImageView>& headIcon() const { return headIcon_; }
    const std::shared_ptr<UILabel>& nickLabel() const { return nickLabel_; }
    const UIViewPtr& selectView() const { return selectView_; }
    const std::shared_ptr<UIImageView>& selectIcon() const { return selectIcon_; }

private:
    std::shared_ptr<UIImageView> headIcon_;
    std::shared_ptr<UILabel> nickLabel_;
    UIViewPtr selectView_;
    std::shared_ptr<UIImageView> selectIcon_;
    std::shared_ptr<ZUVPersonInfo> userInfo_;
    bool cancelSelect_ = true;
};
