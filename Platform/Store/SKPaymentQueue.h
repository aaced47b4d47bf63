#pragma once
// The store's payment queue: the app adds payments, observers hear how
// each transaction goes (always on a later turn of the main queue), and the
// app finishes a transaction once it has taken care of it. Until then the
// transaction stays in the queue, also over the end of the process: the
// unfinished ones are kept in StoreQueueFile, written before the
// observers hear of a change, and a new observer is handed them at once.
//
// This machine has no store. A payment goes as SKStoreScript says, else
// the person decides on the confirmation sheet over the key window (or it
// goes through at once with the setting storeAutoConfirm). A purchase adds
// its transaction to the signed application receipt (StoreReceipt) before
// anybody hears of it; the queue's file names the transaction before the
// receipt is written, so a run that ends in between leaves a purchasing
// transaction the next start finds in the receipt and hands out as
// purchased (one the receipt lacks comes back cancelled). The coin
// products are consumables, so restoring completed transactions restores
// nothing. Main thread only.
#include <memory>
#include <vector>

#include "NSObject.h"
#include "SKError.h"
#include "SKPayment.h"
#include "SKPaymentTransaction.h"
#include "SKPaymentTransactionObserver.h"
#include "SKStoreScript.h"
#include "StoreQueueFile.h"

class SKPaymentQueue : public NSObject {
public:
    // Whether this device may pay: the setting storeCanMakePayments, on when
    // missing.
    static bool canMakePayments();
    static std::shared_ptr<SKPaymentQueue> defaultQueue();
    static std::shared_ptr<SKPaymentQueue> create() { return createObject<SKPaymentQueue>(); }
    // Reads the unfinished transactions of an earlier run (see above for
    // one it left purchasing).
    bool init() override;

    // Observers are held weakly; adding one that is registered already
    // changes nothing.
    void addTransactionObserver(const std::shared_ptr<SKPaymentTransactionObserver>& observer);
    void removeTransactionObserver(const std::shared_ptr<SKPaymentTransactionObserver>& observer);

    void addPayment(const std::shared_ptr<SKPayment>& payment);
    // Takes a transaction that is no longer purchasing out of the queue;
    // a purchasing one is left as it is (logged).
    void finishTransaction(const std::shared_ptr<SKPaymentTransaction>& transaction);
    // The transactions not finished yet, oldest first.
    const std::vector<std::shared_ptr<SKPaymentTransaction>>& transactions() const { return transactions_; }
    void restoreCompletedTransactions();

    // Settles a purchasing transaction (the confirmation sheet's buttons,
    // the script, the automatic confirmation); others are left alone.
    void settle(const std::shared_ptr<SKPaymentTransaction>& transaction, SKStoreOutcome outcome);

private:
    using Transactions = std::vector<std::shared_ptr<SKPaymentTransaction>>;
    using Observers = std::vector<std::weak_ptr<SKPaymentTransactionObserver>>;

    void decide(const std::shared_ptr<SKPaymentTransaction>& transaction);
    // Charges a purchasing transaction: its id into the queue's file, then
    // into the receipt; false (nothing charged) when either cannot be written.
    bool charge(const std::shared_ptr<SKPaymentTransaction>& transaction);
    // False, logged, when the queue's file cannot be written.
    bool save() const;
    void deliverUpdated(Observers observers, Transactions transactions);
    void deliverRemoved(Transactions transactions);
    Observers liveObservers();
    std::weak_ptr<SKPaymentQueue> weakSelf();

    Observers observers_;
    Transactions transactions_;
};
