#pragma once
// The store's confirmation of a payment, over the whole key window:
// "确认购买", the product's title and price, and the buttons "购买" and
// "取消". Either button takes the sheet away and tells the answer once.
#include <functional>
#include <memory>
#include <string>

#include "StoreCatalogue.h"
#include "UIButton.h"
#include "UILabel.h"
#include "UIView.h"

class SKPaymentConfirmationSheet : public UIView {
public:
    using Answer = std::function<void(bool buy)>;

    static constexpr const char* kTitle = "确认购买";
    static constexpr const char* kBuyTitle = "购买";
    static constexpr const char* kCancelTitle = "取消";

    static std::shared_ptr<SKPaymentConfirmationSheet> create() { return createObject<SKPaymentConfirmationSheet>(); }
    // Shows the sheet over the key window; false when there is none (the
    // answer is then never given).
    static bool present(const StoreCatalogueProduct& product, Answer answer);
    // "¥6.00", "$0.99", else the currency code before the amount.
    static std::string priceText(double price, const std::string& currency);

    bool initWithFrame(CGRect frame) override;
    void layoutSubviews() override;

    const std::shared_ptr<UILabel>& productLabel() const { return productLabel_; }
    const std::shared_ptr<UILabel>& priceLabel() const { return priceLabel_; }
    const std::shared_ptr<UIButton>& buyButton() const { return buyButton_; }
    const std::shared_ptr<UIButton>& cancelButton() const { return cancelButton_; }

    // The buttons, as a finger uses them.
    void buy() { answer(true); }
    void cancel() { answer(false); }

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    void answer(bool buy);

    Answer answer_;
    std::shared_ptr<UIView> card_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UILabel> productLabel_;
    std::shared_ptr<UILabel> priceLabel_;
    std::shared_ptr<UIButton> cancelButton_;
    std::shared_ptr<UIButton> buyButton_;
};
