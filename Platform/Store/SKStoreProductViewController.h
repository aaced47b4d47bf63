#pragma once
// The store's product sheet: the page of one store item, shown inside the
// app over the current screen. The app loads the item by its id, presents
// the sheet when the load succeeded, and dismisses it when the delegate
// hears that the user is done.
//
// This machine has no store: a load checks that the id is a store item id
// (digits) and completes on a later turn of the main queue; the sheet shows
// the id, a "完成" button that tells the delegate, and a button that opens
// the item's store link outside the app through the application's URL
// opener (which records it). Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "NSError.h"
#include "SKError.h"
#include "UIButton.h"
#include "UILabel.h"
#include "UIViewController.h"
#include "Value.h"

class SKStoreProductViewController;

// The load parameter naming the item: its id as text or as a number.
inline constexpr const char* SKStoreProductParameterITunesItemIdentifier = "id";

class SKStoreProductViewControllerDelegate {
public:
    virtual ~SKStoreProductViewControllerDelegate() = default;
    // The user tapped "完成"; the presenter dismisses the sheet. Without a
    // delegate the sheet stays.
    virtual void productViewControllerDidFinish(SKStoreProductViewController& viewController) {
        (void)viewController;
    }
};

class SKStoreProductViewController : public UIViewController {
public:
    using LoadCompletion = std::function<void(bool result, const std::shared_ptr<NSError>& error)>;

    static constexpr const char* kDoneTitle = "完成";
    static constexpr const char* kOpenTitle = "在 App Store 中打开";
    static constexpr const char* kStoreLinkPrefix = "itms-apps://itunes.apple.com/app/id";
    // Longer ids are no store item's.
    static constexpr std::size_t kMaximumIdLength = 19;

    static std::shared_ptr<SKStoreProductViewController> create() {
        return createObject<SKStoreProductViewController>();
    }

    std::shared_ptr<SKStoreProductViewControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<SKStoreProductViewControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    // Loads the item named by SKStoreProductParameterITunesItemIdentifier;
    // `completion` runs later on the main queue, with an error in
    // SKErrorDomain when the id is missing or no store item id.
    void loadProductWithParameters(const ValueMap& parameters, LoadCompletion completion);
    // The item of the last successful load.
    const std::optional<std::string>& productIdentifier() const { return productIdentifier_; }
    // The item's store link; none before a successful load.
    std::optional<std::string> storeLink() const;

    // The two buttons, as a finger uses them.
    void done();
    // Answers whether the URL opener took the link.
    bool openInStore();

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

    const std::shared_ptr<UILabel>& itemLabel() const { return itemLabel_; }
    const std::shared_ptr<UIButton>& doneButton() const { return doneButton_; }
    const std::shared_ptr<UIButton>& openButton() const { return openButton_; }

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    static std::optional<std::string> itemIdFrom(const ValueMap& parameters);
    void showItem();
    void openTapped();

    std::weak_ptr<SKStoreProductViewControllerDelegate> delegate_;
    std::optional<std::string> productIdentifier_;
    std::shared_ptr<UIView> barView_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UIButton> doneButton_;
    std::shared_ptr<UILabel> itemLabel_;
    std::shared_ptr<UIButton> openButton_;
};
