/*
 * Writes the catalogue into the sandbox before each test, points the store's settings at it, and
 * turns the queue's notices into a list that tests can compare. Set-up and restart both apply the
 * settings from the current catalogue path, so a test can change the path and restart to work in
 * another installation, as the killed child does. A restart replaces the singletons, so a queue
 * fetched earlier must be fetched again.
 */
#pragma once
// The store stand-in's fixture: a catalogue of the test's own (two yuan
// products, one in dollars), a receipt key, and an observer that records
// what the payment queue tells it.
#include <memory>
#include <string>
#include <vector>

#include "NSFileManager.h"
#include "QuavelTest.h"
#include "SingletonRegistry.h"
#include "SKPaymentQueue.h"
#include "StoreSettings.h"

class RecordingObserver : public SKPaymentTransactionObserver {
public:
    // Updates and removals go into one list, told apart by the flag, so their order relative to
    // each other is kept.
    struct Update {
        bool removed = false;
        std::vector<std::shared_ptr<SKPaymentTransaction>> transactions;
        std::vector<SKPaymentTransactionState> states;  // as delivered
    };

    void updatedTransactions(SKPaymentQueue& queue,
                             const std::vector<std::shared_ptr<SKPaymentTransaction>>& transactions) override {
        record(queue, false, transactions);
    }
    void removedTransactions(SKPaymentQueue& queue,
                             const std::vector<std::shared_ptr<SKPaymentTransaction>>& transactions) override {
        record(queue, true, transactions);
    }
    void paymentQueueRestoreCompletedTransactionsFinished(SKPaymentQueue&) override { ++restoresFinished; }

    std::vector<Update> updates;
    int restoresFinished = 0;

private:
    void record(SKPaymentQueue&, bool removed, const std::vector<std::shared_ptr<SKPaymentTransaction>>& transactions) {
        Update update{removed, transactions, {}};
        // The transactions are shared with the queue and their state moves on, so it is copied
        // now. The first update then still reads purchasing once the payment has gone through.
        for (const auto& transaction : transactions) update.states.push_back(transaction->transactionState());
        updates.push_back(std::move(update));
    }
};

class StoreTest : public QuavelTest {
protected:
    static constexpr const char* kReceiptKey = "test-receipt-key";
    static constexpr const char* kCoins60 = "test.coins.60";
    static constexpr const char* kCoins300 = "test.coins.300";
    static constexpr const char* kDollars = "test.coins.usd";

    void SetUp() override {
        QuavelTest::SetUp();
        catalogue = sandboxHome() + "/store-products.json";
        // If the file cannot be written, set-up stops here and the test body does not run. Only
        // the dollar product has a money field, which lets tests cover both the given and the
        // derived amount.
        ASSERT_TRUE(NSFileManager::writeAtomically(catalogue, R"({"products": [
            {"productIdentifier": "test.coins.60", "title": "60币", "price": 6, "currency": "CNY", "coins": 60},
            {"productIdentifier": "test.coins.300", "title": "300币", "price": 30, "currency": "CNY", "coins": 300},
            {"productIdentifier": "test.coins.usd", "title": "100币", "price": 0.99, "currency": "USD",
             "coins": 100, "money": 6}]})"));
        useStoreSettings();
    }

    void useStoreSettings() {
        setSetting(SettingsKey::storeCatalogue, catalogue);
        setSetting(SettingsKey::storeReceiptKey, kReceiptKey);
    }

    // What a new start of the app finds: fresh singletons, the same files.
    void restartRun() {
        // The reset comes first so that the settings are applied to the fresh singletons and not
        // to those about to go.
        SingletonRegistry::reset();
        useStoreSettings();
    }

    // Holds the file's path, not its content; a change takes effect at the next
    // useStoreSettings().
    std::string catalogue;
};
