/*
 * A cell that keeps two amounts and turns each into its own line of text. The setters can be
 * called in either order once initWithFrame has made the labels, and neither touches the other's
 * number or line.
 */
#pragma once
// The amount line of the recharge page: the big coin, "充值<n>Pivra币" (the
// number 0xFFAB31) and under it "完成本次购买至少要充值<n>Pivra币".
#include <cstdint>
#include <memory>

#include "UICollectionViewCell.h"
#include "UIImageView.h"
#include "UILabel.h"

class ZUVRechargeAmountCell : public UICollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ZUVRechargeAmountCell_identifier";

    static std::shared_ptr<ZUVRechargeAmountCell> create(CGRect frame = CGRectZero) {
        return createObject<ZUVRechargeAmountCell>(
            [&](ZUVRechargeAmountCell& cell) { return cell.initWithFrame(frame); });
    }
    bool initWithFrame(CGRect frame) override;
    void layoutSubviews() override;

    // The number is not clamped: zero or a negative value is shown as it is, with the minus sign
    // coloured like the digits.
    void setNumberRecharge(int64_t number);
    void setNumberRechargeLess(int64_t number);
    int64_t numberRecharge() const { return numberRecharge_; }
    int64_t numberRechargeLess() const { return numberRechargeLess_; }

    const std::shared_ptr<UILabel>& labelRecharge() const { return labelRecharge_; }
    const std::shared_ptr<UILabel>& labelRechargeLess() const { return labelRechargeLess_; }

private:
    // Reads 0 until its setter runs, though the label has no text yet.
    int64_t numberRecharge_ = 0;
    int64_t numberRechargeLess_ = 0;
    std::shared_ptr<UIImageView> coin_;
    std::shared_ptr<UILabel> labelRecharge_;
    std::shared_ptr<UILabel> labelRechargeLess_;
};
