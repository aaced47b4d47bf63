#pragma once
// The account cell of the coin balance page (and of the gold-coin exchange
// page): "账户余额", the balance in big digits with its unit, and "我的会员",
// which opens the VIP page of the signed-in user.
#include <cstdint>
#include <memory>
#include <string>

#include "UIButton.h"
#include "UICollectionViewCell.h"
#include "UILabel.h"

class ZUVBanlaceItemCell : public UICollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ZUVBanlaceItemCell_identifier";

    static std::shared_ptr<ZUVBanlaceItemCell> create(CGRect frame = CGRectZero) {
        return createObject<ZUVBanlaceItemCell>([&](ZUVBanlaceItemCell& cell) { return cell.initWithFrame(frame); });
    }
    bool initWithFrame(CGRect frame) override;
    void layoutSubviews() override;

    int64_t balance() const { return balance_; }
    void setBalance(int64_t balance);
    const std::string& balanceUnits() const { return balanceUnits_; }
    // A null-like text shows as "".
    void setBalanceUnits(const std::string& units);
    bool showVip() const { return showVip_; }
    void setShowVip(bool show);

    // "我的会员": records the tap and pushes the VIP page.
    void event_clickGotoVIP(const NSObjectPtr& sender);

    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UILabel>& balanceLabel() const { return balanceLabel_; }
    const std::shared_ptr<UILabel>& unitLabel() const { return unitLabel_; }
    const std::shared_ptr<UIButton>& buttonVip() const { return buttonVip_; }

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    int64_t balance_ = 0;
    std::string balanceUnits_ = "Pivra币";
    bool showVip_ = false;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UILabel> balanceLabel_;
    std::shared_ptr<UILabel> unitLabel_;
    std::shared_ptr<UIButton> buttonVip_;
};
