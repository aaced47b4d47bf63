#pragma once
// One item of the gold-coin exchange, a third of the width: the gold coin
// with "<n>金币" centred as one group, "售价: <n>Pivra币" under it, and the
// red line with red texts when it is the selected one. It is laid out as
// the wallet's coin product is.
#include <memory>

#include "UI/Live/Model/ZUVRevadudCoinTradeInfo.h"
#include "UI/Wallet/Views/ZUVPriceListItemCell.h"

class ZUVCoinTradeItemCell : public ZUVPriceListItemCell {
public:
    static constexpr const char* kReuseIdentifier = "ZUVCoinTradeItemCell_identifier";

    static std::shared_ptr<ZUVCoinTradeItemCell> create(CGRect frame = CGRectZero) {
        return createObject<ZUVCoinTradeItemCell>([&](ZUVCoinTradeItemCell& cell) { return cell.initWithFrame(frame); });
    }

    bool initWithFrame(CGRect frame) override;

    const std::shared_ptr<ZUVRevadudCoinTradeInfo>& goldCoinTradeInfo() const { return goldCoinTradeInfo_; }
    // Anything but an exchange item is ignored.
    void setGoldCoinTradeInfo(const NSObjectPtr& info);

    const std::shared_ptr<UIImageView>& imageViewIcon() const { return coinIcon(); }

private:
    std::shared_ptr<ZUVRevadudCoinTradeInfo> goldCoinTradeInfo_;
};
