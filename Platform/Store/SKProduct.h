#pragma once
// One product of the store, as a products request answers it: its id, the
// title and price the store shows, and the locale the price is in (whose
// currency code tells the currency).
#include <memory>
#include <string>

#include "NSLocale.h"
#include "NSObject.h"

class SKProduct : public NSObject {
public:
    static std::shared_ptr<SKProduct> create(std::string productIdentifier, std::string localizedTitle, double price,
                                             NSLocale priceLocale) {
        auto product = createObject<SKProduct>();
        product->productIdentifier_ = std::move(productIdentifier);
        product->localizedTitle_ = std::move(localizedTitle);
        product->price_ = price;
        product->priceLocale_ = std::move(priceLocale);
        return product;
    }

    const std::string& productIdentifier() const { return productIdentifier_; }
    const std::string& localizedTitle() const { return localizedTitle_; }
    double price() const { return price_; }
    const NSLocale& priceLocale() const { return priceLocale_; }

private:
    std::string productIdentifier_;
    std::string localizedTitle_;
    double price_ = 0;
    NSLocale priceLocale_ = NSLocale::localeWithLocaleIdentifier("zh_CN");
};
