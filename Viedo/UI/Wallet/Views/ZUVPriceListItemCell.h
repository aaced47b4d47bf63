#pragma once
// One coin product of a recharge page, a third of the width: the coin icon
// with "<n>Pivra币" centred as one group, "售价: <money>元" under it, and a
// red line along the bottom with red texts when it is the chosen one.
#include <memory>
#include <string>

#include "Common/Base/ZUVBaseCollectionCell.h"
#include "UIImageView.h"
#include "UILabel.h"
#include "UI/Wallet/Model/ZUVRechargeListInfo.h"

class ZUVPriceListItemCell : public ZUVBaseCollectionCell {
public:
    static constexpr const char* kReuseIdentifier = "ZUVPriceListItemCell_identifier";

    static std::shared_ptr<ZUVPriceListItemCell> create(CGRect frame = CGRectZero) {
        return createObject<ZUVPriceListItemCell>([&](ZUVPriceListItemCell& cell) { return cell.initWithFrame(frame); });
    }
    static double heightCell() { return 75; }
    // A price in yuan as the phone prints a number: "6", "0.99", "12.5".
    static std::string moneyText(double money);

    bool initWithFrame(CGRect frame) override;
    void layoutSubviews() override;

    const std::shared_ptr<ZUVRechargeListInfo>& infoProduct() const { return infoProduct_; }
    // Anything but a product is ignored.
    void setInfoProduct(const std::shared_ptr<NSObject>& product);
    bool isSelectedItem() const { return isSelectedItem_; }
    void setIsSelectedItem(bool selected);

    const std::shared_ptr<UIImageView>& coinIcon() const { return coinIcon_; }
    const std::shared_ptr<UILabel>& goodsLabel() const { return goodsLabel_; }
    const std::shared_ptr<UILabel>& priceLabel() const { return priceLabel_; }
    const UIViewPtr& selectLine() const { return selectLine_; }

private:
    std::shared_ptr<ZUVRechargeListInfo> infoProduct_;
    bool isSelectedItem_ = false;
    std::shared_ptr<UIImageView> coinIcon_;
    std::shared_ptr<UILabel> goodsLabel_;
    std::shared_ptr<UILabel> priceLabel_;
    UIViewPtr selectLine_;
};
