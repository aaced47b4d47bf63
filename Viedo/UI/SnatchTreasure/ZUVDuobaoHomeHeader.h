#pragma once
// The dark header of a person's snatch page: the round avatar (a white
// ring) and the nickname under it.
#include <memory>

#include "UIImageView.h"
#include "UILabel.h"
#include "UIView.h"
#include "UI/SnatchTreasure/ZUVPrizeWinner.h"

class ZUVDuobaoHomeHeader : public UIView {
public:
    static constexpr uint32_t kBackgroundColour = 0x272729;
    static constexpr double kAvatarSide = 70;
    static constexpr double kAvatarTop = 37.5;
    static constexpr const char* kPlaceholder = "placeholder_head";

    static std::shared_ptr<ZUVDuobaoHomeHeader> create(CGRect frame);
    bool initWithFrame(CGRect frame) override;
    void layoutSubviews() override;

    const std::shared_ptr<ZUVPrizeWinner>& snatchUserInfo() const { return snatchUserInfo_; }
    // Loads the avatar (the placeholder until it comes, or for none) and
    // shows the nickname.
    void setSnatchUserInfo(const std::shared_ptr<ZUVPrizeWinner>& person);

    const std::shared_ptr<UIImageView>& headIconView() const { return headIconView_; }
    const std::shared_ptr<UILabel>& nickLabel() const { return nickLabel_; }

private:
    std::shared_ptr<ZUVPrizeWinner> snatchUserInfo_;
    std::shared_ptr<UIImageView> headIconView_;
    std::shared_ptr<UILabel> nickLabel_;
};
