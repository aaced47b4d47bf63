#pragma once
// The page that confirms a finished coin purchase ("充值成功", the money and
// the coins added) or an exchange of coins for the live partner's gold
// coins ("兑换成功"). Always presented as the root of a navigation
// controller of its own; "完成" dismisses it. Set the values before the view
// loads: they are read once.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Common/Base/ZUVBaseViewController.h"
#include "NSAttributedString.h"
#include "UIImageView.h"
#include "UILabel.h"
#include "UIScrollView.h"

class ZUVRechargeSuccessController : public ZUVBaseViewController {
public:
    static constexpr const char* kTitle = "充值";
    static constexpr const char* kRechargeHeading = "充值成功";
    static constexpr const char* kTradeHeading = "兑换成功";
    static constexpr double kIconSide = 40;

    static std::shared_ptr<ZUVRechargeSuccessController> create() {
        return createObject<ZUVRechargeSuccessController>();
    }

    void viewDidLoad() override;

    // Presents the result of a purchase of `money` yuan that added `coins`
    // over `page`, in a navigation controller of its own; `shown` runs once
    // it is up.
    static void presentRechargeResult(UIViewController& page, double money, int64_t coins,
                                      std::function<void()> shown);

    // "完成": dismisses the presented navigation controller, animated.
    void rechargeFinish(const NSObjectPtr& sender = nullptr);
    // The descriptions: the first part grey, the second 0xFFAB31.
    static NSAttributedStringPtr getRechargeMoney(double money, int64_t pivraCoin);
    static NSAttributedStringPtr getTradeResultPivraCion(int64_t pivraCoin, int64_t goldCoin);
    // How far the icon stands from the left (and the text's end from the
    // right) for a description `textWidth` wide on a screen `screenWidth` wide.
    static double iconMargin(double screenWidth, double textWidth);

    bool isTradeGoldCoin = false;
    double rechargeMoney = 0;  // yuan
    int64_t newAddPivraCoin = 0;
    int64_t pivraCoinAmount = 0;
    int64_t goldCoinAmount = 0;

    const std::shared_ptr<UILabel>& rechargeFinishLabel() const { return rechargeFinishLabel_; }
    const std::shared_ptr<UILabel>& rechareCoinDesLabel() const { return rechareCoinDesLabel_; }
    const std::shared_ptr<UIImageView>& successIcon() const { return successIcon_; }
    const UIViewPtr& contentView() const { return contentView_; }

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::shared_ptr<UIScrollView> scrollView_;
    UIViewPtr contentView_;
    std::shared_ptr<UIImageView> successIcon_;
    std::shared_ptr<UILabel> rechargeFinishLabel_;
    std::shared_ptr<UILabel> rechareCoinDesLabel_;

    void buildViews();
    void placeTexts();
};
