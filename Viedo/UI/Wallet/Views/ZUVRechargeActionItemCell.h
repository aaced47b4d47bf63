/*
 * A collection cell that holds one label and the string it displays. The caller passes the whole
 * text, prefix and unit included, because setPrice adds nothing to it.
 */
#pragma once
// The price line of the recharge page: "售价: <money>元".
#include <memory>
#include <string>

#include "UICollectionViewCell.h"
#include "UILabel.h"

class ZUVRechargeActionItemCell : public UICollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ZUVRechargeActionItemCell_identifier";

    static std::shared_ptr<ZUVRechargeActionItemCell> create(CGRect frame = CGRectZero) {
        return createObject<ZUVRechargeActionItemCell>(
            [&](ZUVRechargeActionItemCell& cell) { return cell.initWithFrame(frame); });
    }
    bool initWithFrame(CGRect frame) override;
    void layoutSubviews() override;

    const std::string& price() const { return price_; }
    void setPrice(const std::string& price);
    const std::shared_ptr<UILabel>& priceLabel() const { return priceLabel_; }

private:
    std::string price_;
    // Made in initWithFrame, so neither setPrice nor layoutSubviews may run before that.
    std::shared_ptr<UILabel> priceLabel_;
};
