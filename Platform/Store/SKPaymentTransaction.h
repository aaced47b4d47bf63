#pragma once
// One payment on its way through the store: its state, the store's id once
// it is paid, the payment it carries and, when it failed, why. Only the
// payment queue changes it; the app reads it and finishes it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "NSError.h"
#include "NSObject.h"
#include "SKError.h"
#include "SKPayment.h"

enum SKPaymentTransactionState : int64_t {
    SKPaymentTransactionStatePurchasing = 0,
    SKPaymentTransactionStatePurchased = 1,
    SKPaymentTransactionStateFailed = 2,
    SKPaymentTransactionStateRestored = 3,
    SKPaymentTransactionStateDeferred = 4,
};

class SKPaymentTransaction : public NSObject {
public:
    static std::shared_ptr<SKPaymentTransaction> create() { return createObject<SKPaymentTransaction>(); }

    SKPaymentTransactionState transactionState() const { return transactionState_; }
    // Set once the store has charged (purchased) or restored; empty before.
    const std::string& transactionIdentifier() const { return transactionIdentifier_; }
    const std::shared_ptr<SKPayment>& payment() const { return payment_; }
    // Only for a failed transaction.
    const std::shared_ptr<NSError>& error() const { return error_; }
    // Seconds since 1970 of the charge; 0 before.
    double transactionDate() const { return transactionDate_; }

private:
    friend class SKPaymentQueue;

    SKPaymentTransactionState transactionState_ = SKPaymentTransactionStatePurchasing;
    std::string transactionIdentifier_;
    std::shared_ptr<SKPayment> payment_;
    std::shared_ptr<NSError> error_;
    double transactionDate_ = 0;
};
