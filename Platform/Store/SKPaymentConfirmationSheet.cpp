#include "SKPaymentConfirmationSheet.h"

#include <fmt/format.h>

#include "UIApplication.h"
#include "UIColor.h"
#include "UIFont.h"
#include "UIWindow.h"

namespace {

constexpr double kCardWidth = 270;
constexpr double kCardHeight = 170;
constexpr double kButtonHeight = 44;

std::shared_ptr<UILabel> centredLabel(double size, bool bold) {
    auto label = UILabel::create();
    label->setFont(bold ? UIFont::boldSystemFontOfSize(size) : UIFont::systemFontOfSize(size));
    label->setTextAlignment(NSTextAlignmentCenter);
    return label;
}

std::shared_ptr<UIButton> sheetButton(const char* title, bool bold) {
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setTitle(title, UIControlStateNormal);
    button->setTitleColor(UIColor::systemBlueColor(), UIControlStateNormal);
    button->titleLabel()->setFont(bold ? UIFont::boldSystemFontOfSize(17) : UIFont::systemFontOfSize(17));
    return button;
}

}  // namespace

bool SKPaymentConfirmationSheet::present(const StoreCatalogueProduct& product, Answer answer) {
    auto window = UIApplication::sharedApplication()->keyWindow();
    if (!window) return false;
    auto sheet = create();
    sheet->answer_ = std::move(answer);
    sheet->productLabel_->setText(product.title);
    sheet->priceLabel_->setText(priceText(product.price, product.currency));
    sheet->setFrame(window->bounds());
    window->addSubview(sheet);
    return true;
}

std::string SKPaymentConfirmationSheet::priceText(double price, const std::string& currency) {
    if (currency == "CNY") return fmt::format("¥{:.2f}", price);
    if (currency == "USD") return fmt::format("${:.2f}", price);
    return fmt::format("{} {:.2f}", currency, price);
}

bool SKPaymentConfirmationSheet::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    setBackgroundColor(UIColor::colorWithWhite(0, 0.4));
    card_ = UIView::create();
    card_->setBackgroundColor(UIColor::whiteColor());
    card_->layer()->setCornerRadius(12);
    addSubview(card_);
    titleLabel_ = centredLabel(17, true);
    titleLabel_->setText(kTitle);
    card_->addSubview(titleLabel_);
    productLabel_ = centredLabel(15, false);
    card_->addSubview(productLabel_);
    priceLabel_ = centredLabel(15, false);
    priceLabel_->setTextColor(UIColor::darkGrayColor());
    card_->addSubview(priceLabel_);
    cancelButton_ = sheetButton(kCancelTitle, false);
    cancelButton_->addTarget(shared_from_this(), "cancel", UIControlEventTouchUpInside);
    card_->addSubview(cancelButton_);
    buyButton_ = sheetButton(kBuyTitle, true);
    buyButton_->addTarget(shared_from_this(), "buy", UIControlEventTouchUpInside);
    card_->addSubview(buyButton_);
    return true;
}

void SKPaymentConfirmationSheet::layoutSubviews() {
    UIView::layoutSubviews();
    CGRect area = bounds();
    card_->setFrame(CGRectMake((area.size.width - kCardWidth) / 2, (area.size.height - kCardHeight) / 2, kCardWidth,
                               kCardHeight));
    titleLabel_->setFrame(CGRectMake(10, 18, kCardWidth - 20, 22));
    productLabel_->setFrame(CGRectMake(10, 52, kCardWidth - 20, 20));
    priceLabel_->setFrame(CGRectMake(10, 80, kCardWidth - 20, 20));
    const double buttonTop = kCardHeight - kButtonHeight;
    cancelButton_->setFrame(CGRectMake(0, buttonTop, kCardWidth / 2, kButtonHeight));
    buyButton_->setFrame(CGRectMake(kCardWidth / 2, buttonTop, kCardWidth / 2, kButtonHeight));
}

void SKPaymentConfirmationSheet::answer(bool buy) {
    // Kept alive through the answer: taking the sheet away may release it.
    auto keep = shared_from_this();
    Answer answer = std::move(answer_);
    answer_ = nullptr;
    removeFromSuperview();
    if (answer) answer(buy);
}

bool SKPaymentConfirmationSheet::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<SKPaymentConfirmationSheet> actions{{"buy", &SKPaymentConfirmationSheet::buy},
                                                                 {"cancel", &SKPaymentConfirmationSheet::cancel}};
    return actions.find(this, name, handler) || UIView::lookupAction(name, handler);
}
