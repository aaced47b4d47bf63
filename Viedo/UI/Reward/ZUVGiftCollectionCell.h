#pragma once
// One gift of the gift panel's grid: its picture, its price in coins and
// the line naming the snatch goods it joins (hidden while the app hides the
// snatch entries).
#include <memory>

#include "Common/Base/ZUVBaseCollectionCell.h"
#include "UIImageView.h"
#include "UILabel.h"

class ZUVGiftMode;

class ZUVGiftCollectionCell : public ZUVBaseCollectionCell {
public:
    static constexpr double kIconWidth = 68;
    static constexpr double kIconHeight = 31;
    static constexpr double kIconTop = 13;
    static constexpr double kGap = 5;
    static constexpr double kPriceFontSize = 14;
    static constexpr double kGoodsFontSize = 11;

    bool initWithFrame(CGRect frame) override;
    void layoutSubviews() override;

    // Shows the gift; its picture loads from `img` (http or https only) and,
    // when the load ends, becomes the gift's giftIcon (null on failure).
    void setGiftModel(const std::shared_ptr<ZUVGiftMode>& gift);
    const std::shared_ptr<ZUVGiftMode>& giftModel() const { return giftModel_; }

    const std::shared_ptr<UIImageView>& giftIconImage() const { return giftIconImage_; }
    const std::shared_ptr<UILabel>& giftPriceLabel() const { return giftPriceLabel_; }
    const std::shared_ptr<UILabel>& goodsLabel() const { return goodsLabel_; }

private:
    std::shared_ptr<ZUVGiftMode> giftModel_;
    std::shared_ptr<UIImageView> giftIconImage_;
    std::shared_ptr<UILabel> giftPriceLabel_;
    std::shared_ptr<UILabel> goodsLabel_;
};
