/*
 * Follows payments through SKPaymentQueue from the first call to finishing, and over restarts, by
 * comparing the transactions in memory with the saved queue file and the stored receipt. A payment
 * stays purchasing until the loop turns; then a scripted outcome, the auto-confirm setting or the
 * confirmation sheet decides it. Restarting drops the singletons but keeps the files, so tests
 * that plant a queue file write it after the restart and before they first ask for the queue. One
 * test goes further and has a child process killed in mid-purchase, then picks up the files it
 * left.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "ChildTest.h"
#include "Sandbox.h"
#include "SingletonRegistry.h"
#include "SKPaymentConfirmationSheet.h"
#include "StoreQueueFile.h"
#include "StoreReceipt.h"
#include "StoreTest.h"
#include "UIApplication.h"
#include "UIWindow.h"

namespace {

class SKPaymentQueueTest : public StoreTest {
protected:
    // Without an outcome the script is left alone, and the auto-confirm setting or the sheet
    // decides. Taking the last transaction relies on addPayment() listing the new one before it
    // returns, which holds for unknown products too. The transaction returned is still undecided:
    // run the loop before checking how it ended.
    std::shared_ptr<SKPaymentTransaction> pay(const char* product, std::optional<SKStoreOutcome> outcome) {
        if (outcome) SKStoreScript::shared()->setNextPaymentOutcome(product, *outcome);
        SKPaymentQueue::defaultQueue()->addPayment(SKPayment::paymentWithProductIdentifier(product));
        return SKPaymentQueue::defaultQueue()->transactions().back();
    }

    // It is not yet known to the queue. A test adds it when it wants to hear updates.
    std::shared_ptr<RecordingObserver> observer = std::make_shared<RecordingObserver>();
};

// One row of the outcome table; identified tells whether the transaction must end up with a
// non-empty identifier.
struct OutcomeCase {
    const char* name;
    SKStoreOutcome outcome;
    SKPaymentTransactionState state;
    int64_t errorCode;  // -1: no error
    bool identified;
};

TEST_F(SKPaymentQueueTest, EachOutcomeReachesTheObserverOnceInOrderOnALaterTurn) {
    // The failed row spells out 4 where the script uses SKErrorPaymentNotAllowed, so the
    // constant's value is checked along with the error's way through the queue.
    const OutcomeCase cases[] = {
        {"purchased", {SKStoreOutcome::Purchased, 0}, SKPaymentTransactionStatePurchased, -1, true},
        {"failed", {SKStoreOutcome::Failed, SKErrorPaymentNotAllowed}, SKPaymentTransactionStateFailed, 4, false},
        {"cancelled", {SKStoreOutcome::Cancelled, 0}, SKPaymentTransactionStateFailed, SKErrorPaymentCancelled, false},
        {"deferred", {SKStoreOutcome::Deferred, 0}, SKPaymentTransactionStateDeferred, -1, false},
        {"restored", {SKStoreOutcome::Restored, 0}, SKPaymentTransactionStateRestored, -1, true},
    };
    auto queue = SKPaymentQueue::defaultQueue();
    queue->addTransactionObserver(observer);
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // Finishing the previous row's transaction sent a removal notice. It is dropped here so
        // that indexes 0 and 1 belong to this payment.
        observer->updates.clear();
        auto transaction = pay(kCoins60, test.outcome);
        EXPECT_TRUE(observer->updates.empty()) << "told within the call";
        runUntilIdle();
        ASSERT_EQ(observer->updates.size(), 2u);
        // By now the transaction has reached its final state. Purchasing can still be seen only
        // because the observer copied the state at delivery.
        EXPECT_EQ(observer->updates[0].states, std::vector{SKPaymentTransactionStatePurchasing});
        EXPECT_EQ(observer->updates[1].states, std::vector{test.state});
        EXPECT_EQ(observer->updates[1].transactions, std::vector{transaction});
        EXPECT_EQ(transaction->payment()->productIdentifier(), kCoins60);
        EXPECT_EQ(transaction->error() ? transaction->error()->code() : -1, test.errorCode);
        EXPECT_EQ(!transaction->transactionIdentifier().empty(), test.identified);
        // Finishing has to work from each of the five end states, deferred included, or the queue
        // would not be empty after the loop.
        queue->finishTransaction(transaction);
        runUntilIdle();
    }
    EXPECT_TRUE(queue->transactions().empty());
    // Only the purchase is in the receipt.
    auto entries = StoreReceipt::storedEntries();
    ASSERT_EQ(entries.size(), 1u);
    // The restored transaction had an identifier as well, yet it adds no entry: having an
    // identifier does not mean that something was charged.
    EXPECT_EQ(entries[0].productId, kCoins60);
}

TEST_F(SKPaymentQueueTest, AnObserverAddedTwiceHearsEachUpdateOnceAndARemovedOneNothing) {
    auto queue = SKPaymentQueue::defaultQueue();
    queue->addTransactionObserver(observer);
    queue->addTransactionObserver(observer);
    auto other = std::make_shared<RecordingObserver>();
    queue->addTransactionObserver(other);
    pay(kCoins60, SKStoreOutcome{SKStoreOutcome::Purchased, 0});
    // The removal falls between the payment and the loop's next turn, so updates already on their
    // way must pass over an observer that has left meanwhile.
    queue->removeTransactionObserver(other);
    runUntilIdle();
    // Two updates, purchasing and purchased. Had the second registration counted, there would be
    // four.
    EXPECT_EQ(observer->updates.size(), 2u);
    EXPECT_TRUE(other->updates.empty());
    // Adding it again hands over the unfinished purchase once more, once.
    queue->addTransactionObserver(observer);
    runUntilIdle();
    EXPECT_EQ(observer->updates.size(), 2u);
}

TEST_F(SKPaymentQueueTest, FinishingTakesTheTransactionOutOfTheFileAndTellsTheObservers) {
    auto queue = SKPaymentQueue::defaultQueue();
    queue->addTransactionObserver(observer);
    auto transaction = pay(kCoins60, SKStoreOutcome{SKStoreOutcome::Purchased, 0});
    // A purchasing transaction cannot be finished.
    queue->finishTransaction(transaction);
    EXPECT_EQ(queue->transactions().size(), 1u);
    runUntilIdle();
    // The unfinished purchase must be in the file with its identifier and final state, since the
    // file is what a later run has to go by.
    ASSERT_EQ(StoreQueueFile::load().size(), 1u);
    EXPECT_EQ(StoreQueueFile::load()[0].transactionIdentifier, transaction->transactionIdentifier());
    EXPECT_EQ(StoreQueueFile::load()[0].state, SKPaymentTransactionStatePurchased);

    queue->finishTransaction(transaction);
    // The file is read before the loop turns, so the entry has to be gone by the time
    // finishTransaction() returns.
    EXPECT_TRUE(StoreQueueFile::load().empty());
    runUntilIdle();
    // The three updates are purchasing, purchased and the removal. The early attempt to finish
    // added none.
    ASSERT_EQ(observer->updates.size(), 3u);
    EXPECT_TRUE(observer->updates[2].removed);
    EXPECT_EQ(observer->updates[2].transactions, std::vector{transaction});
}

// The installation of the killed child below, and where it stops.
constexpr const char* kChildHomeVariable = "QUAVEL_KILLED_STORE_HOME";
constexpr const char* kChildStopVariable = "QUAVEL_KILLED_STORE_STOP";

// Run only by the test below, in a process of its own: buys 300 coins in
// the given installation and ends itself with SIGKILL (nothing flushed or
// stored on the way out) at the step the stop variable names: "receipt"
// once the purchase is in the receipt but before the queue's file says
// purchased, "charged" once the queue's file says purchased.
TEST_F(SKPaymentQueueTest, DISABLED_ChildBuysUntilItIsKilled) {
    // The DISABLED_ prefix keeps this out of ordinary runs. The skip covers a run that includes
    // disabled tests without the parent having set the variables.
    const char* home = std::getenv(kChildHomeVariable);
    if (!home) GTEST_SKIP() << "run by APurchaseChargedBeforeTheRunWasKilledComesToTheNextRunsObserver";
    std::error_code ignored;
    // SetUp() made a sandbox for this process too. It is removed now because SIGKILL leaves no
    // chance for any clean-up later.
    std::filesystem::remove_all(sandboxHome(), ignored);
    Sandbox::setHome(home);
    // The home and the catalogue path must both be changed before restartRun(), which applies the
    // path to the settings and drops the singletons made under the old home.
    catalogue = Sandbox::home() + "/store-products.json";
    restartRun();
    const std::string stop = std::getenv(kChildStopVariable);
    if (stop == "receipt") SKStoreScript::shared()->setAfterReceipt([](const std::string&) { raise(SIGKILL); });
    auto transaction = pay(kCoins300, SKStoreOutcome{SKStoreOutcome::Purchased, 0});
    // With "receipt" the process dies inside this wait, in the hook. With "charged" the wait ends
    // normally and the next line kills it.
    ASSERT_TRUE(runUntil([&] { return transaction->transactionState() == SKPaymentTransactionStatePurchased; }));
    if (stop == "charged") raise(SIGKILL);
    // Reaching this line means no kill took place. The child then exits normally, and the parent's
    // check for SIGKILL fails as well.
    ADD_FAILURE() << "the purchase was not killed at " << stop;
}

TEST_F(SKPaymentQueueTest, APurchaseChargedBeforeTheRunWasKilledComesToTheNextRunsObserver) {
    for (const char* stop : {"charged", "receipt"}) {
        SCOPED_TRACE(stop);
        // Both rounds use the same home. Without this the second round would find the first one's
        // receipt entry and count two.
        std::filesystem::remove_all(Sandbox::libraryPath() + "/StoreKit");
        const int status = ChildTest::run("SKPaymentQueueTest.DISABLED_ChildBuysUntilItIsKilled",
                                          {std::string(kChildHomeVariable) + "=" + Sandbox::home(),
                                           std::string(kChildStopVariable) + "=" + stop});
        // A normal exit or another signal means the child did not stop where it was told to, and
        // the files it left would prove nothing.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
        auto entries = StoreReceipt::storedEntries();
        // One entry is expected for both stops, because the receipt is written before the queue
        // file says purchased.
        ASSERT_EQ(entries.size(), 1u) << "the store charged";

        // Restarting only after the child has died makes the queue load the child's files and not
        // keep what this process had in memory from the round before.
        restartRun();
        auto queue = SKPaymentQueue::defaultQueue();
        ASSERT_EQ(queue->transactions().size(), 1u);
        observer = std::make_shared<RecordingObserver>();
        queue->addTransactionObserver(observer);
        runUntilIdle();
        // The purchase arrives in a single update, already purchased. The new run does not go
        // through purchasing again.
        ASSERT_EQ(observer->updates.size(), 1u);
        auto transaction = observer->updates[0].transactions.at(0);
        EXPECT_EQ(transaction->transactionState(), SKPaymentTransactionStatePurchased);
        EXPECT_EQ(transaction->payment()->productIdentifier(), kCoins300);
        // After the "receipt" stop the queue file did not yet say purchased, so the identifier and
        // date must be recovered from the receipt. The receipt counts milliseconds and the
        // transaction seconds, hence the division by 1000.
        EXPECT_EQ(transaction->transactionIdentifier(), entries[0].transactionId);
        EXPECT_EQ(transaction->transactionDate(), static_cast<double>(entries[0].purchaseDateMs) / 1000);
        // The observer did not finish the transaction, so it must remain in the file for yet
        // another run.
        ASSERT_EQ(StoreQueueFile::load().size(), 1u);
        EXPECT_EQ(StoreQueueFile::load()[0].state, SKPaymentTransactionStatePurchased) << "and stays so";
    }
}

TEST_F(SKPaymentQueueTest, APaymentTheRunLeftOpenComesBackCancelledUnlessTheReceiptListsIt) {
    // This single entry serves all four cases, since restartRun() leaves the receipt file in
    // place.
    ASSERT_TRUE(StoreReceipt::appendToStoredReceipt({"1000000000000001", kCoins60, 1765000000000}));
    struct Case {
        const char* name;
        StoredTransaction stored;
        SKPaymentTransactionState state;
        const char* transactionIdentifier;
    };
    // A saved payment counts as charged only if identifier and product both match the receipt. The
    // third row has the receipt's identifier but names 300 coins where the receipt says 60, so it
    // fails; matching by identifier alone would hand over the wrong product.
    const Case cases[] = {
        {"undecided", {SKPaymentTransactionStatePurchasing, kCoins60, 1, "", 0, 0}, SKPaymentTransactionStateFailed,
         ""},
        {"charge begun, not in the receipt",
         {SKPaymentTransactionStatePurchasing, kCoins60, 1, "1000000000000002", 0, 0},
         SKPaymentTransactionStateFailed, ""},
        {"another product under that id",
         {SKPaymentTransactionStatePurchasing, kCoins300, 1, "1000000000000001", 0, 0},
         SKPaymentTransactionStateFailed, ""},
        {"in the receipt", {SKPaymentTransactionStatePurchasing, kCoins60, 1, "1000000000000001", 0, 0},
         SKPaymentTransactionStatePurchased, "1000000000000001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restartRun();
        // The order matters: restart, write the file, then ask for the queue, which picks up the
        // saved payment when it is first made.
        ASSERT_TRUE(StoreQueueFile::save({c.stored}));
        auto queue = SKPaymentQueue::defaultQueue();
        ASSERT_EQ(queue->transactions().size(), 1u);
        auto transaction = queue->transactions()[0];
        EXPECT_EQ(transaction->transactionState(), c.state);
        // The failed cases lose their identifier. The second row was saved with one ending in 2
        // and comes back with none.
        EXPECT_EQ(transaction->transactionIdentifier(), c.transactionIdentifier);
        // The purchased row was saved with date 0, so its date must come from the receipt:
        // 1765000000000 ms becomes 1765000000.0 s.
        if (c.state == SKPaymentTransactionStateFailed) EXPECT_EQ(transaction->error()->code(), SKErrorPaymentCancelled);
        else EXPECT_EQ(transaction->transactionDate(), 1765000000.0);
        // The decision is written back as soon as the queue loads, without waiting for an observer
        // or a turn of the loop.
        EXPECT_EQ(StoreQueueFile::load().at(0).state, c.state);
    }
}

TEST_F(SKPaymentQueueTest, ADamagedQueueFileIsSetAsideAndTheQueueStartsEmpty) {
    // Three kinds of damage: sound JSON with a state outside the known ones, text cut off midway,
    // and deeply nested arrays.
    for (const char* text : {"{\"transactions\": [{\"state\": 9, \"productIdentifier\": \"x\"}]}", "{\"transac",
                             "[[[[[[[[[[]]]]]]]]]]"}) {
        SCOPED_TRACE(text);
        restartRun();
        NSFileManager::createDirectoryAtPath(Sandbox::libraryPath() + "/StoreKit", true);
        ASSERT_TRUE(NSFileManager::writeAtomically(StoreQueueFile::path(), std::string(text)));
        // This first use of the queue after the restart is what reads the file and moves it away.
        EXPECT_TRUE(SKPaymentQueue::defaultQueue()->transactions().empty());
        EXPECT_FALSE(NSFileManager::fileExistsAtPath(StoreQueueFile::path()));
        bool setAside = false;
        for (const auto& name : NSFileManager::contentsOfDirectoryAtPath(Sandbox::libraryPath() + "/StoreKit"))
            setAside = setAside || name.rfind("queue.json.damaged-", 0) == 0;
        EXPECT_TRUE(setAside);
    }
}

TEST_F(SKPaymentQueueTest, WithoutAReceiptKeyNothingIsCharged) {
    setSetting(SettingsKey::storeReceiptKey, "");
    // The script says purchased, so the failure below can come only from the key setting. That no
    // receipt file appears shows the payment stopped before any charge was written.
    auto transaction = pay(kCoins60, SKStoreOutcome{SKStoreOutcome::Purchased, 0});
    runUntilIdle();
    EXPECT_EQ(transaction->transactionState(), SKPaymentTransactionStateFailed);
    EXPECT_EQ(transaction->error()->code(), SKErrorClientInvalid);
    EXPECT_FALSE(NSFileManager::fileExistsAtPath(StoreReceipt::path()));
}

TEST_F(SKPaymentQueueTest, PaymentsFollowTheSettingAndUnknownProductsFail) {
    EXPECT_TRUE(SKPaymentQueue::canMakePayments());
    // The setting changes only what canMakePayments() answers. It is still false when the 60 coins
    // are bought below.
    setSetting(SettingsKey::storeCanMakePayments, false);
    EXPECT_FALSE(SKPaymentQueue::canMakePayments());
    setSetting(SettingsKey::storeAutoConfirm, true);
    // Both payments wait in the queue together, and the failure of the first must not hold up or
    // spoil the second.
    auto unknown = pay("test.nothing", std::nullopt);
    auto bought = pay(kCoins60, std::nullopt);
    runUntilIdle();
    EXPECT_EQ(unknown->transactionState(), SKPaymentTransactionStateFailed);
    EXPECT_EQ(unknown->error()->code(), SKErrorPaymentInvalid);
    EXPECT_EQ(bought->transactionState(), SKPaymentTransactionStatePurchased);
}

TEST_F(SKPaymentQueueTest, TheConfirmationSheetAsksThePersonOverTheKeyWindow) {
    auto window = UIWindow::create();
    window->makeKeyAndVisible();
    // Searches the window's direct subviews afresh at each call and gives null when no sheet is
    // up, so it also tells whether a sheet has closed.
    auto sheetOf = [&]() -> std::shared_ptr<SKPaymentConfirmationSheet> {
        for (const auto& view : window->subviews())
            if (auto sheet = std::dynamic_pointer_cast<SKPaymentConfirmationSheet>(view)) return sheet;
        return nullptr;
    };
    auto bought = pay(kCoins60, std::nullopt);
    runUntilIdle();
    auto sheet = sheetOf();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->productLabel()->text(), "60币");
    EXPECT_EQ(sheet->priceLabel()->text(), "¥6.00");
    // The loop can go idle while the sheet waits for an answer, and until then the payment stays
    // undecided.
    EXPECT_EQ(bought->transactionState(), SKPaymentTransactionStatePurchasing);
    // Sending the control event stands for a tap on the button, so the sheet's own wiring is
    // exercised.
    sheet->buyButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    runUntilIdle();
    EXPECT_FALSE(sheetOf());
    EXPECT_EQ(bought->transactionState(), SKPaymentTransactionStatePurchased);

    auto cancelled = pay(kDollars, std::nullopt);
    runUntilIdle();
    ASSERT_TRUE(sheetOf());
    // The price is written in the product's own currency: 0.99 in USD gives "$0.99", where 6 in
    // CNY gave "¥6.00".
    EXPECT_EQ(sheetOf()->priceLabel()->text(), "$0.99");
    sheetOf()->cancelButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    runUntilIdle();
    EXPECT_EQ(cancelled->error()->code(), SKErrorPaymentCancelled);
}

}  // namespace
