#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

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
    std::shared_ptr<SKPaymentTransaction> pay(const char* product, std::optional<SKStoreOutcome> outcome) {
        if (outcome) SKStoreScript::shared()->setNextPaymentOutcome(product, *outcome);
        SKPaymentQueue::defaultQueue()->addPayment(SKPayment::paymentWithProductIdentifier(product));
        return SKPaymentQueue::defaultQueue()->transactions().back();
    }

    std::shared_ptr<RecordingObserver> observer = std::make_shared<RecordingObserver>();
};

struct OutcomeCase {
    const char* name;
    SKStoreOutcome outcome;
    SKPaymentTransactionState state;
    int64_t errorCode;  // -1: no error
    bool identified;
};

TEST_F(SKPaymentQueueTest, EachOutcomeReachesTheObserverOnceInOrderOnALaterTurn) {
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
        observer->updates.clear();
        auto transaction = pay(kCoins60, test.outcome);
        EXPECT_TRUE(observer->updates.empty()) << "told within the call";
        runUntilIdle();
        ASSERT_EQ(observer->updates.size(), 2u);
        EXPECT_EQ(observer->updates[0].states, std::vector{SKPaymentTransactionStatePurchasing});
        EXPECT_EQ(observer->updates[1].states, std::vector{test.state});
        EXPECT_EQ(observer->updates[1].transactions, std::vector{transaction});
        EXPECT_EQ(transaction->payment()->productIdentifier(), kCoins60);
        EXPECT_EQ(transaction->error() ? transaction->error()->code() : -1, test.errorCode);
        EXPECT_EQ(!transaction->transactionIdentifier().empty(), test.identified);
        queue->finishTransaction(transaction);
        runUntilIdle();
    }
    EXPECT_TRUE(queue->transactions().empty());
    // Only the purchase is in the receipt.
    auto entries = StoreReceipt::storedEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].productId, kCoins60);
}

TEST_F(SKPaymentQueueTest, AnObserverAddedTwiceHearsEachUpdateOnceAndARemovedOneNothing) {
    auto queue = SKPaymentQueue::defaultQueue();
    queue->addTransactionObserver(observer);
    queue->addTransactionObserver(observer);
    auto other = std::make_shared<RecordingObserver>();
    queue->addTransactionObserver(other);
    pay(kCoins60, SKStoreOutcome{SKStoreOutcome::Purchased, 0});
    queue->removeTransactionObserver(other);
    runUntilIdle();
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
    ASSERT_EQ(StoreQueueFile::load().size(), 1u);
    EXPECT_EQ(StoreQueueFile::load()[0].transactionIdentifier, transaction->transactionIdentifier());
    EXPECT_EQ(StoreQueueFile::load()[0].state, SKPaymentTransactionStatePurchased);

    queue->finishTransaction(transaction);
    EXPECT_TRUE(StoreQueueFile::load().empty());
    runUntilIdle();
    ASSERT_EQ(observer->updates.size(), 3u);
    EXPECT_TRUE(observer->updates[2].removed);
    EXPECT_EQ(observer->updates[2].transactions, std::vector{transaction});
}

TEST_F(SKPaymentQueueTest, APurchaseLeftUnfinishedByAKilledRunComesToTheNextRunsObserver) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The run that gets killed right after the store has charged.
        ::close(ready[0]);
        ::alarm(60);
        SKStoreScript::shared()->setNextPaymentOutcome(kCoins300, {SKStoreOutcome::Purchased, 0});
        SKPaymentQueue::defaultQueue()->addPayment(SKPayment::paymentWithProductIdentifier(kCoins300));
        NSRunLoop::mainRunLoop().advance(0);
        char charged = SKPaymentQueue::defaultQueue()->transactions().back()->transactionState() ==
                       SKPaymentTransactionStatePurchased;
        (void)!::write(ready[1], &charged, 1);
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char charged = 0;
    EXPECT_EQ(::read(ready[0], &charged, 1), 1);
    ::close(ready[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    ASSERT_EQ(charged, 1);

    restartRun();
    auto queue = SKPaymentQueue::defaultQueue();
    ASSERT_EQ(queue->transactions().size(), 1u);
    queue->addTransactionObserver(observer);
    runUntilIdle();
    ASSERT_EQ(observer->updates.size(), 1u);
    auto transaction = observer->updates[0].transactions.at(0);
    EXPECT_EQ(transaction->transactionState(), SKPaymentTransactionStatePurchased);
    EXPECT_EQ(transaction->payment()->productIdentifier(), kCoins300);
    auto entries = StoreReceipt::storedEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].transactionId, transaction->transactionIdentifier());
}

TEST_F(SKPaymentQueueTest, APaymentTheRunLeftUndecidedComesBackCancelled) {
    ASSERT_TRUE(StoreQueueFile::save({{SKPaymentTransactionStatePurchasing, kCoins60, 1, "", 0, 0}}));
    auto queue = SKPaymentQueue::defaultQueue();
    ASSERT_EQ(queue->transactions().size(), 1u);
    EXPECT_EQ(queue->transactions()[0]->transactionState(), SKPaymentTransactionStateFailed);
    EXPECT_EQ(queue->transactions()[0]->error()->code(), SKErrorPaymentCancelled);
    EXPECT_EQ(StoreQueueFile::load()[0].state, SKPaymentTransactionStateFailed);
}

TEST_F(SKPaymentQueueTest, ADamagedQueueFileIsSetAsideAndTheQueueStartsEmpty) {
    for (const char* text : {"{\"transactions\": [{\"state\": 9, \"productIdentifier\": \"x\"}]}", "{\"transac",
                             "[[[[[[[[[[]]]]]]]]]]"}) {
        SCOPED_TRACE(text);
        restartRun();
        NSFileManager::createDirectoryAtPath(Sandbox::libraryPath() + "/StoreKit", true);
        ASSERT_TRUE(NSFileManager::writeAtomically(StoreQueueFile::path(), std::string(text)));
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
    auto transaction = pay(kCoins60, SKStoreOutcome{SKStoreOutcome::Purchased, 0});
    runUntilIdle();
    EXPECT_EQ(transaction->transactionState(), SKPaymentTransactionStateFailed);
    EXPECT_EQ(transaction->error()->code(), SKErrorClientInvalid);
    EXPECT_FALSE(NSFileManager::fileExistsAtPath(StoreReceipt::path()));
}

TEST_F(SKPaymentQueueTest, PaymentsFollowTheSettingAndUnknownProductsFail) {
    EXPECT_TRUE(SKPaymentQueue::canMakePayments());
    setSetting(SettingsKey::storeCanMakePayments, false);
    EXPECT_FALSE(SKPaymentQueue::canMakePayments());
    setSetting(SettingsKey::storeAutoConfirm, true);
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
    EXPECT_EQ(bought->transactionState(), SKPaymentTransactionStatePurchasing);
    sheet->buyButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    runUntilIdle();
    EXPECT_FALSE(sheetOf());
    EXPECT_EQ(bought->transactionState(), SKPaymentTransactionStatePurchased);

    auto cancelled = pay(kDollars, std::nullopt);
    runUntilIdle();
    ASSERT_TRUE(sheetOf());
    EXPECT_EQ(sheetOf()->priceLabel()->text(), "$0.99");
    sheetOf()->cancelButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    runUntilIdle();
    EXPECT_EQ(cancelled->error()->code(), SKErrorPaymentCancelled);
}

}  // namespace
