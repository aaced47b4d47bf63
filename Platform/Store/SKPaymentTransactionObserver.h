#pragma once
// What the payment queue tells its observers, always on the main queue.
#include <memory>
#include <vector>

#include "NSError.h"
#include "SKPaymentTransaction.h"

class SKPaymentQueue;

class SKPaymentTransactionObserver {
public:
    virtual ~SKPaymentTransactionObserver() = default;
    // Transactions that changed state (or, for a new observer, every
    // transaction not finished yet).
    virtual void updatedTransactions(SKPaymentQueue& queue,
                                     const std::vector<std::shared_ptr<SKPaymentTransaction>>& transactions) = 0;
    // Transactions that were finished and left the queue.
    virtual void removedTransactions(SKPaymentQueue& queue,
                                     const std::vector<std::shared_ptr<SKPaymentTransaction>>& transactions) {
        (void)queue;
        (void)transactions;
    }
    virtual void restoreCompletedTransactionsFailedWithError(SKPaymentQueue& queue,
                                                             const std::shared_ptr<NSError>& error) {
        (void)queue;
        (void)error;
    }
    virtual void paymentQueueRestoreCompletedTransactionsFinished(SKPaymentQueue& queue) { (void)queue; }
};
