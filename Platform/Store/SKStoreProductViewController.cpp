/*
 * Checks a store item's id, keeps it, and shows it on a sheet with a bar, a label and two buttons.
 * The id and the views can arrive in either order: loading an item updates the views only if they
 * exist, and viewDidLoad shows an id that was loaded before. Button taps come back by name through
 * lookupAction, to tell the delegate or to open the store link built from the kept id.
 */
#include "SKStoreProductViewController.h"

#include <algorithm>
#include <cctype>

#include "DispatchQueue.h"
#include "NSURL.h"
#include "UIApplication.h"
#include "UIColor.h"
#include "UIFont.h"

namespace {

constexpr double kBarHeight = 64;
constexpr double kStatusHeight = 20;
constexpr double kDoneWidth = 60;
constexpr double kItemTop = 140;
constexpr double kOpenWidth = 220;
constexpr double kOpenHeight = 40;

bool isItemId(const std::string& text) {
    // The length is tested before the digits, and the characters go to isdigit as unsigned char
    // because a negative value there is undefined.
    return !text.empty() && text.size() <= SKStoreProductViewController::kMaximumIdLength &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

}  // namespace

std::optional<std::string> SKStoreProductViewController::itemIdFrom(const ValueMap& parameters) {
    auto entry = parameters.find(SKStoreProductParameterITunesItemIdentifier);
    if (entry == parameters.end() || !entry->second.isJson()) return std::nullopt;
    const Json& value = entry->second.json();
    // Text that stays empty means the value had no usable type: a negative number, a fraction or a
    // boolean falls through the branches below and isItemId refuses it. The number 123 and the
    // text "123" both give "123", while 18446744073709551615 is refused for its 20 digits.
    std::string text;
    if (value.is_string()) text = value.get<std::string>();
    else if (value.is_number_unsigned()) text = std::to_string(value.get<uint64_t>());
    else if (value.is_number_integer() && value.get<int64_t>() >= 0) text = std::to_string(value.get<int64_t>());
    if (!isItemId(text)) return std::nullopt;
    return text;
}

void SKStoreProductViewController::loadProductWithParameters(const ValueMap& parameters, LoadCompletion completion) {
    auto item = itemIdFrom(parameters);
    // A refused id changes nothing here: an item loaded earlier stays in productIdentifier_ and on
    // the sheet, although the completion reports an error.
    if (item) {
        productIdentifier_ = item;
        // showItem() uses the label and the button, which are null until viewDidLoad has made
        // them.
        if (isViewLoaded()) showItem();
    }
    std::shared_ptr<NSError> error;
    if (!item) error = NSError::create(SKErrorDomain, SKErrorStoreProductNotAvailable);
    // A store answers over the network: never within the call.
    DispatchQueue::main()->async([completion = std::move(completion), error] {
        // An empty completion is allowed. The block holds the completion and the error but not the
        // controller, so a queued load does not keep the sheet alive.
        if (completion) completion(error == nullptr, error);
    });
}

std::optional<std::string> SKStoreProductViewController::storeLink() const {
    if (!productIdentifier_) return std::nullopt;
    return kStoreLinkPrefix + *productIdentifier_;
}

void SKStoreProductViewController::done() {
    if (auto target = delegate()) target->productViewControllerDidFinish(*this);
}

// False has three causes: no item loaded yet, a link that gives no URL, or an opener that refuses
// it.
bool SKStoreProductViewController::openInStore() {
    auto link = storeLink();
    if (!link) return false;
    auto url = NSURL::URLWithString(*link);
    return url && UIApplication::sharedApplication()->openURL(*url);
}

// Gives the action table a method without a result, like done(); whether the link opened is not
// passed on.
void SKStoreProductViewController::openTapped() { openInStore(); }

void SKStoreProductViewController::viewDidLoad() {
    UIViewController::viewDidLoad();
    auto root = view();
    root->setBackgroundColor(UIColor::whiteColor());

    barView_ = UIView::create();
    barView_->setBackgroundColor(UIColor::colorWithWhite(0.97, 1));
    root->addSubview(barView_);
    titleLabel_ = UILabel::create();
    titleLabel_->setText("App Store");
    titleLabel_->setFont(UIFont::boldSystemFontOfSize(17));
    titleLabel_->setTextAlignment(NSTextAlignmentCenter);
    barView_->addSubview(titleLabel_);
    doneButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    doneButton_->setTitle(kDoneTitle, UIControlStateNormal);
    doneButton_->setTitleColor(UIColor::systemBlueColor(), UIControlStateNormal);
    doneButton_->titleLabel()->setFont(UIFont::boldSystemFontOfSize(17));
    doneButton_->addTarget(sharedController(), "done", UIControlEventTouchUpInside);
    barView_->addSubview(doneButton_);

    itemLabel_ = UILabel::create();
    itemLabel_->setFont(UIFont::systemFontOfSize(15));
    itemLabel_->setTextColor(UIColor::darkGrayColor());
    itemLabel_->setTextAlignment(NSTextAlignmentCenter);
    root->addSubview(itemLabel_);
    openButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    openButton_->setTitle(kOpenTitle, UIControlStateNormal);
    openButton_->setTitleColor(UIColor::systemBlueColor(), UIControlStateNormal);
    openButton_->titleLabel()->setFont(UIFont::systemFontOfSize(15));
    openButton_->layer()->setBorderWidth(1);
    openButton_->layer()->setBorderColor(UIColor::systemBlueColor());
    // Half the height, 40 / 2 = 20, rounds the button's ends into half circles.
    openButton_->layer()->setCornerRadius(kOpenHeight / 2);
    openButton_->addTarget(sharedController(), "openTapped", UIControlEventTouchUpInside);
    root->addSubview(openButton_);
    // Must come after both views are made. It brings in an id loaded earlier, or clears the label
    // and hides the button when there is none.
    showItem();
}

void SKStoreProductViewController::showItem() {
    itemLabel_->setText(productIdentifier_ ? "商品 ID " + *productIdentifier_ : "");
    openButton_->setHidden(!productIdentifier_);
}

void SKStoreProductViewController::viewWillLayoutSubviews() {
    UIViewController::viewWillLayoutSubviews();
    // For a width of 320 the title spans 60 to 260 and the done button 260 to 320, both 44 high
    // below the 20 points of status bar. The title leaves the same 60 free on the left to stay
    // centred. The open button starts at (320 - 220) / 2 = 50.
    double width = view()->bounds().size.width;
    barView_->setFrame(CGRectMake(0, 0, width, kBarHeight));
    titleLabel_->setFrame(CGRectMake(kDoneWidth, kStatusHeight, width - 2 * kDoneWidth, kBarHeight - kStatusHeight));
    doneButton_->setFrame(CGRectMake(width - kDoneWidth, kStatusHeight, kDoneWidth, kBarHeight - kStatusHeight));
    itemLabel_->setFrame(CGRectMake(15, kItemTop, width - 30, 22));
    openButton_->setFrame(CGRectMake((width - kOpenWidth) / 2, kItemTop + 40, kOpenWidth, kOpenHeight));
}

bool SKStoreProductViewController::lookupAction(const std::string& name, ActionHandler* handler) {
    // These names must match the strings viewDidLoad passes to addTarget. A name not in the table
    // goes on to the base class.
    static const ActionTable<SKStoreProductViewController> actions{
        {"done", &SKStoreProductViewController::done}, {"openTapped", &SKStoreProductViewController::openTapped}};
    return actions.find(this, name, handler) || UIViewController::lookupAction(name, handler);
}
