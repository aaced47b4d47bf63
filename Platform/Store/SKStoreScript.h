#pragma once
// What the store stand-in answers next, as a test (or a development hook)
// scripts it: the outcome of the next payment of a product, whether the
// next products request fails, and what happens just after the next
// purchase is written into the receipt or just before the next
// transaction is finished (a test stops the process there). Without a
// script, a payment asks the person through the confirmation sheet (or
// goes through at once with the setting storeAutoConfirm) and a products
// request answers from the catalogue. Each scripted answer is used once.
// Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "NSObject.h"

struct SKStoreOutcome {
    enum Kind { Purchased, Failed, Cancelled, Deferred, Restored };
    Kind kind = Purchased;
    int64_t errorCode = 0;  // of Failed (SKErrorDomain)
};

class SKStoreScript : public NSObject {
public:
    static std::shared_ptr<SKStoreScript> shared();
    static std::shared_ptr<SKStoreScript> create() { return createObject<SKStoreScript>(); }

    void setNextPaymentOutcome(const std::string& productIdentifier, SKStoreOutcome outcome) {
        paymentOutcomes_[productIdentifier] = outcome;
    }
    // The scripted outcome of a product's payment, taken off the script.
    std::optional<SKStoreOutcome> takePaymentOutcome(const std::string& productIdentifier);

    // The next products request fails with this code (SKErrorDomain).
    void setNextProductsRequestError(int64_t code) { productsRequestError_ = code; }
    std::optional<int64_t> takeProductsRequestError();

    // Runs once, just before the next transaction is finished (while it is
    // still in the queue and in its file).
    using BeforeFinishing = std::function<void(const std::string& transactionIdentifier)>;
    void setBeforeFinishing(BeforeFinishing hook) { beforeFinishing_ = std::move(hook); }
    BeforeFinishing takeBeforeFinishing() { return std::exchange(beforeFinishing_, nullptr); }

    // Runs once, just after the next purchase has been added to the
    // receipt, before the queue's file says it is purchased.
    using AfterReceipt = std::function<void(const std::string& transactionIdentifier)>;
    void setAfterReceipt(AfterReceipt hook) { afterReceipt_ = std::move(hook); }
    AfterReceipt takeAfterReceipt() { return std::exchange(afterReceipt_, nullptr); }

private:
    BeforeFinishing beforeFinishing_;
    AfterReceipt afterReceipt_;
    std::map<std::string, SKStoreOutcome> paymentOutcomes_;
    std::optional<int64_t> productsRequestError_;
};
