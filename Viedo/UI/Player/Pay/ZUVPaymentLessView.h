#pragma once
// The balance-low pop-up of paid viewing: a shade over the host and a card
// with the picture "moneyless", the words "余额不足,请充值" and the buttons
// "下次再说" and "马上充值". It pops in (fade and a small overshoot) and
// shrinks away; only its host view holds it meanwhile. "马上充值" runs the
// block given to show() as the card starts to go.
#include <functional>
#include <memory>

#include "UIButton.h"
#include "UIImageView.h"
#include "UILabel.h"
#include "UIView.h"

class ZUVPaymentLessView : public UIView {
public:
    using RechargeBlock = std::function<void()>;

    static constexpr const char* kDescText = "余额不足,请充值";
    static constexpr const char* kCancelTitle = "下次再说";
    static constexpr const char* kRechargeTitle = "马上充值";
    static constexpr double kCardWidth = 270;
    static constexpr double kCardHeight = 245;
    static constexpr double kPictureHeight = 185;
    static constexpr double kStepDuration = 0.2;

    static std::shared_ptr<ZUVPaymentLessView> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    // Over the key window.
    void show(RechargeBlock recharge);
    // Over `view`, filling it; nothing at all without a view.
    void showInView(const std::shared_ptr<UIView>& view, RechargeBlock recharge);
    void dismiss();
    bool isDismissing() const { return dismissing_; }

    // "下次再说": goes away and records the refusal.
    void buttonCancleClick();
    // "马上充值": goes away, then runs the recharge block.
    void buttonToRechargeClick();

    // The pop-up over the key window that is not going away, if any.
    static std::shared_ptr<ZUVPaymentLessView> shown();

    const std::shared_ptr<UIView>& bgView();
    const std::shared_ptr<UIView>& contentViewBg();
    const std::shared_ptr<UILabel>& labelDesc();
    const std::shared_ptr<UIImageView>& imageViewHolder() const { return imageViewHolder_; }
    const std::shared_ptr<UIButton>& buttonCancle() const { return buttonCancle_; }
    const std::shared_ptr<UIButton>& buttonRecharge() const { return buttonRecharge_; }
    const RechargeBlock& completionToRecharge() const { return completionToRecharge_; }

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::shared_ptr<UIButton> cardButton(const std::string& title, uint32_t titleColor, const char* action);

    bool dismissing_ = false;
    RechargeBlock completionToRecharge_;
    std::shared_ptr<UIView> bgView_;
    std::shared_ptr<UIView> contentViewBg_;
    std::shared_ptr<UIImageView> imageViewHolder_;
    std::shared_ptr<UILabel> labelDesc_;
    std::shared_ptr<UIButton> buttonCancle_;
    std::shared_ptr<UIButton> buttonRecharge_;
};
