#include "SKPaymentQueue.h"

#include <algorithm>
#include <optional>
#include <random>

#include "Clock.h"
#include "DispatchQueue.h"
#include "Log.h"
#include "SKPaymentConfirmationSheet.h"
#include "SingletonRegistry.h"
#include "StoreCatalogue.h"
#include "StoreReceipt.h"
#include "StoreSettings.h"

namespace {

// A new store transaction id: sixteen digits, never starting with 0.
std::string newTransactionIdentifier() {
    static std::mt19937_64 generator{std::random_device{}()};
    std::uniform_int_distribution<uint64_t> digits(1'000'000'000'000'000ULL, 9'999'999'999'999'999ULL);
    return std::to_string(digits(generator));
}

// The receipt's entry of the charge a stored transaction names, if the
// receipt lists it.
std::optional<StoreReceiptEntry> chargeIn(const std::vector<StoreReceiptEntry>& receipt,
                                          const StoredTransaction& stored) {
    auto found = std::find_if(receipt.begin(), receipt.end(), [&](const StoreReceiptEntry& entry) {
        return entry.transactionId == stored.transactionIdentifier && entry.productId == stored.productIdentifier;
    });
    if (found == receipt.end()) return std::nullopt;
    return *found;
}

}  // namespace

bool SKPaymentQueue::canMakePayments() {
    Json allowed = Settings::sharedSettings()->objectForKey(SettingsKey::storeCanMakePayments);
    return !allowed.is_boolean() || allowed.get<bool>();
}

std::shared_ptr<SKPaymentQueue> SKPaymentQueue::defaultQueue() { return SingletonRegistry::shared<SKPaymentQueue>(); }

bool SKPaymentQueue::init() {
    bool changed = false;
    std::optional<std::vector<StoreReceiptEntry>> receipt;
    for (const StoredTransaction& stored : StoreQueueFile::load()) {
        auto transaction = SKPaymentTransaction::create();
        transaction->payment_ = SKPayment::paymentWithProductIdentifier(stored.productIdentifier, stored.quantity);
        transaction->transactionState_ = static_cast<SKPaymentTransactionState>(stored.state);
        transaction->transactionIdentifier_ = stored.transactionIdentifier;
        transaction->transactionDate_ = stored.date;
        if (transaction->transactionState_ == SKPaymentTransactionStatePurchasing) {
            // The run ended while the payment was open. Its id is known once the
            // charge began; the receipt says whether the charge was made.
            std::optional<StoreReceiptEntry> charge;
            if (!stored.transactionIdentifier.empty()) {
                if (!receipt) receipt = StoreReceipt::storedEntries();
                charge = chargeIn(*receipt, stored);
            }
            if (charge) {
                transaction->transactionState_ = SKPaymentTransactionStatePurchased;
                transaction->transactionDate_ = static_cast<double>(charge->purchaseDateMs) / 1000;
            } else {
                transaction->transactionState_ = SKPaymentTransactionStateFailed;
                transaction->transactionIdentifier_.clear();
                transaction->transactionDate_ = 0;
                transaction->error_ = NSError::create(SKErrorDomain, SKErrorPaymentCancelled);
            }
            changed = true;
        } else if (transaction->transactionState_ == SKPaymentTransactionStateFailed) {
            transaction->error_ = NSError::create(SKErrorDomain, stored.errorCode);
        }
        transactions_.push_back(transaction);
    }
    if (changed) save();
    return true;
}

std::weak_ptr<SKPaymentQueue> SKPaymentQueue::weakSelf() {
    return std::static_pointer_cast<SKPaymentQueue>(shared_from_this());
}

SKPaymentQueue::Observers SKPaymentQueue::liveObservers() {
    std::erase_if(observers_, [](const auto& observer) { return observer.expired(); });
    return observers_;
}

void SKPaymentQueue::addTransactionObserver(const std::shared_ptr<SKPaymentTransactionObserver>& observer) {
    if (!observer) return;
    auto live = liveObservers();
    if (std::any_of(live.begin(), live.end(), [&](const auto& known) { return known.lock() == observer; })) return;
    observers_.push_back(observer);
    if (!transactions_.empty()) deliverUpdated({observer}, transactions_);
}

void SKPaymentQueue::removeTransactionObserver(const std::shared_ptr<SKPaymentTransactionObserver>& observer) {
    std::erase_if(observers_, [&](const auto& known) { return known.expired() || known.lock() == observer; });
}

void SKPaymentQueue::addPayment(const std::shared_ptr<SKPayment>& payment) {
    if (!payment) return;
    auto transaction = SKPaymentTransaction::create();
    transaction->payment_ = payment;
    transactions_.push_back(transaction);
    save();
    deliverUpdated(liveObservers(), {transaction});
    // The store decides on a later turn, as a real one answers over the network.
    DispatchQueue::main()->async([weak = weakSelf(), transaction] {
        if (auto self = weak.lock()) self->decide(transaction);
    });
}

void SKPaymentQueue::decide(const std::shared_ptr<SKPaymentTransaction>& transaction) {
    const std::string& productIdentifier = transaction->payment_->productIdentifier();
    if (auto scripted = SKStoreScript::shared()->takePaymentOutcome(productIdentifier)) {
        settle(transaction, *scripted);
        return;
    }
    auto products = StoreCatalogue::load();
    auto product = std::find_if(products.begin(), products.end(),
                                [&](const auto& known) { return known.productIdentifier == productIdentifier; });
    if (product == products.end()) {
        settle(transaction, {SKStoreOutcome::Failed, SKErrorPaymentInvalid});
        return;
    }
    Json autoConfirm = Settings::sharedSettings()->objectForKey(SettingsKey::storeAutoConfirm);
    if (autoConfirm.is_boolean() && autoConfirm.get<bool>()) {
        settle(transaction, {SKStoreOutcome::Purchased, 0});
        return;
    }
    if (!SKPaymentConfirmationSheet::present(*product, [weak = weakSelf(), transaction](bool buy) {
            auto self = weak.lock();
            if (self) self->settle(transaction, buy ? SKStoreOutcome{SKStoreOutcome::Purchased, 0}
                                                    : SKStoreOutcome{SKStoreOutcome::Cancelled, 0});
        }))
        settle(transaction, {SKStoreOutcome::Cancelled, 0});
}

void SKPaymentQueue::settle(const std::shared_ptr<SKPaymentTransaction>& transaction, SKStoreOutcome outcome) {
    if (!transaction || transaction->transactionState_ != SKPaymentTransactionStatePurchasing ||
        std::find(transactions_.begin(), transactions_.end(), transaction) == transactions_.end())
        return;
    switch (outcome.kind) {
        case SKStoreOutcome::Purchased:
            // No receipt, no charge: the store never takes money it cannot prove.
            if (!charge(transaction)) {
                transaction->transactionState_ = SKPaymentTransactionStateFailed;
                transaction->error_ = NSError::create(SKErrorDomain, SKErrorClientInvalid);
            }
            break;
        case SKStoreOutcome::Restored:
            transaction->transactionState_ = SKPaymentTransactionStateRestored;
            transaction->transactionIdentifier_ = newTransactionIdentifier();
            transaction->transactionDate_ = Clock::wallTime();
            break;
        case SKStoreOutcome::Failed:
        case SKStoreOutcome::Cancelled:
            transaction->transactionState_ = SKPaymentTransactionStateFailed;
            transaction->error_ = NSError::create(
                SKErrorDomain, outcome.kind == SKStoreOutcome::Cancelled ? SKErrorPaymentCancelled : outcome.errorCode);
            break;
        case SKStoreOutcome::Deferred: transaction->transactionState_ = SKPaymentTransactionStateDeferred; break;
    }
    save();
    deliverUpdated(liveObservers(), {transaction});
}

bool SKPaymentQueue::charge(const std::shared_ptr<SKPaymentTransaction>& transaction) {
    StoreReceiptEntry entry{newTransactionIdentifier(), transaction->payment_->productIdentifier(),
                            static_cast<int64_t>(Clock::wallTime() * 1000)};
    // The queue's file names the charge before the receipt holds it: a run
    // that ends between the two writes finds it purchased at the next start.
    transaction->transactionIdentifier_ = entry.transactionId;
    if (!save() || !StoreReceipt::appendToStoredReceipt(entry)) {
        transaction->transactionIdentifier_.clear();
        return false;
    }
    if (auto hook = SKStoreScript::shared()->takeAfterReceipt()) hook(entry.transactionId);
    transaction->transactionState_ = SKPaymentTransactionStatePurchased;
    transaction->transactionDate_ = static_cast<double>(entry.purchaseDateMs) / 1000;
    return true;
}

void SKPaymentQueue::finishTransaction(const std::shared_ptr<SKPaymentTransaction>& transaction) {
    auto found = std::find(transactions_.begin(), transactions_.end(), transaction);
    if (found == transactions_.end()) return;
    if (transaction->transactionState_ == SKPaymentTransactionStatePurchasing) {
        Log::warning("a purchasing transaction cannot be finished");
        return;
    }
    if (auto hook = SKStoreScript::shared()->takeBeforeFinishing()) hook(transaction->transactionIdentifier_);
    transactions_.erase(found);
    save();
    deliverRemoved({transaction});
}

void SKPaymentQueue::restoreCompletedTransactions() {
    DispatchQueue::main()->async([weak = weakSelf(), observers = liveObservers()] {
        auto self = weak.lock();
        if (!self) return;
        for (const auto& observer : observers)
            if (auto target = observer.lock()) target->paymentQueueRestoreCompletedTransactionsFinished(*self);
    });
}

bool SKPaymentQueue::save() const {
    std::vector<StoredTransaction> stored;
    for (const auto& transaction : transactions_)
        stored.push_back({transaction->transactionState_, transaction->payment_->productIdentifier(),
                          transaction->payment_->quantity(), transaction->transactionIdentifier_,
                          transaction->transactionDate_, transaction->error_ ? transaction->error_->code() : 0});
    return StoreQueueFile::save(stored);
}

void SKPaymentQueue::deliverUpdated(Observers observers, Transactions transactions) {
    DispatchQueue::main()->async([weak = weakSelf(), observers = std::move(observers),
                                  transactions = std::move(transactions)] {
        auto self = weak.lock();
        if (!self) return;
        // Only observers still registered hear of it.
        auto live = self->liveObservers();
        for (const auto& observer : observers) {
            auto target = observer.lock();
            if (target && std::any_of(live.begin(), live.end(), [&](const auto& known) { return known.lock() == target; }))
                target->updatedTransactions(*self, transactions);
        }
    });
}

void SKPaymentQueue::deliverRemoved(Transactions transactions) {
    DispatchQueue::main()->async([weak = weakSelf(), observers = liveObservers(), transactions = std::move(transactions)] {
        auto self = weak.lock();
        if (!self) return;
        for (const auto& observer : observers)
            if (auto target = observer.lock()) target->removedTransactions(*self, transactions);
    });
}
