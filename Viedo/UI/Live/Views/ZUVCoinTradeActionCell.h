#pragma once
// The last cell of the gold-coin exchange: the red exchange button and,
// centred under it, the coin icon with "可用Pivra币余额：<n>" (the number
// orange). The page owns the button's action.
#include <cstdint>
#include <memory>
#include <string>

#include "NSAttributedString.h"
#include "UIButton.h"
#include "UICollectionViewCell.h"
#include "UIImageView.h"
#include "UILabel.h"

class ZUVCoinTradeActionCell : public UICollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ZUVCoinTradeActionCell_identifier";
    static constexpr const char* kButtonTitle = "立即使用Pivra币兑换";
    static constexpr const char* kBalanceCaption = "可用Pivra币余额：";

    static std::shared_ptr<ZUVCoinTradeActionCell> create(CGRect frame = CGRectZero) {
        return createObject<ZUVCoinTradeActionCell>(
            [&](ZUVCoinTradeActionCell& cell) { return cell.initWithFrame(frame); });
    }
    // The button's height: the design-scaled 50, at least 44.
    static double buttonHeight();
    // "<caption><n>" in 14 points, the caption 0x2F2F2F, the number 0xFFAB31.
    static NSAttributedStringPtr getFixedStr(const std::string& caption, int64_t pivraCoin);

    bool initWithFrame(CGRect frame) override;
    void layoutSubviews() override;

    // Adds a touch-up-inside target to the exchange button (once per target).
    void cellAddTarget(const NSObjectPtr& target, const std::string& action);
    int64_t userPivraBanlance() const { return userPivraBanlance_; }
    void setUserPivraBanlance(int64_t balance);

    const std::shared_ptr<UIButton>& chargeButton() const { return chargeButton_; }
    const UIViewPtr& warnView() const { return warnView_; }
    const std::shared_ptr<UIImageView>& imageViewIcon() const { return imageViewIcon_; }
    const std::shared_ptr<UILabel>& pivraCoinBanlanceLabel() const { return pivraCoinBanlanceLabel_; }
    // The balance line's width: its text's plus 20.
    double width() const { return width_; }

private:
    int64_t userPivraBanlance_ = 0;
    std::shared_ptr<UIButton> chargeButton_;
    UIViewPtr warnView_;
    std::shared_ptr<UIImageView> imageViewIcon_;
    std::shared_ptr<UILabel> pivraCoinBanlanceLabel_;
    std::string text_ = kBalanceCaption;
    double width_ = 0;
    std::weak_ptr<NSObject> target_;
};
