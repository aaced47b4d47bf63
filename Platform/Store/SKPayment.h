#pragma once
// A request to buy one product: what the app adds to the payment queue.
#include <cstdint>
#include <memory>
#include <string>

#include "NSObject.h"
#include "SKProduct.h"

class SKPayment : public NSObject {
public:
    static std::shared_ptr<SKPayment> paymentWithProduct(const SKProduct& product) {
        return paymentWithProductIdentifier(product.productIdentifier());
    }
    static std::shared_ptr<SKPayment> paymentWithProductIdentifier(std::string productIdentifier,
                                                                   int64_t quantity = 1) {
        auto payment = createObject<SKPayment>();
        payment->productIdentifier_ = std::move(productIdentifier);
        payment->quantity_ = quantity;
        return payment;
    }

    const std::string& productIdentifier() const { return productIdentifier_; }
    int64_t quantity() const { return quantity_; }

private:
    std::string productIdentifier_;
    int64_t quantity_ = 1;
};
