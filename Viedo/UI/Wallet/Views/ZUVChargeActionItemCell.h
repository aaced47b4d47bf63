#pragma once
// The last cell of both recharge pages: the red "充值" button, optionally
// the VIP progress line above it ("再充值" n "个Pivra币" "就可以成为" and the
// next badge, or "已达到最高等级"), and the service tip at the bottom. The
// page owns the button's action.
#include <memory>
#include <string>

#include "NSObject.h"
#include "UIButton.h"
#include "UICollectionViewCell.h"
#include "UILabel.h"
#include "UI/Wallet/Views/ZUVPayChargeTipView.h"

class ZUVChargeActionItemCell : public UICollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ZUVChargeActionItemCell_identifier";
    static constexpr const char* kTopLevelText = "已达到最高等级";
    static constexpr double kVipLineHeight = 40;

    static std::shared_ptr<ZUVChargeActionItemCell> create(CGRect frame = CGRectZero) {
        return createObject<ZUVChargeActionItemCell>(
            [&](ZUVChargeActionItemCell& cell) { return cell.initWithFrame(frame); });
    }
    bool initWithFrame(CGRect frame) override;
    void layoutSubviews() override;

    // The button's touch-up-inside goes to `action` of `target` (the target
    // set before is replaced).
    void cellAddTarget(const NSObjectPtr& target, const std::string& action);
    bool showVip() const { return showVip_; }
    void setShowVip(bool show);
    // The progress line from the signed-in user's growth value.
    void refreshVipBalanceText();

    const std::shared_ptr<UIButton>& chargeButton() const { return chargeButton_; }
    // Made on first use.
    const std::shared_ptr<UILabel>& labelVip();
    const std::shared_ptr<ZUVPayChargeTipView>& tipView() const { return tipView_; }

private:
    std::shared_ptr<UIButton> chargeButton_;
    std::shared_ptr<UILabel> labelVip_;
    std::shared_ptr<ZUVPayChargeTipView> tipView_;
    bool showVip_ = false;
    std::weak_ptr<NSObject> target_;
    std::string action_;
};
