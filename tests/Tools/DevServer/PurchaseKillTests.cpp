// A purchase killed right after the store charged: the next start in the
// same sandbox, against the same server, credits the coins exactly once and
// ends with no pending row.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "StoreServerTest.h"
#include "UI/Wallet/ZUVDbPayProductItem.h"
#include "UI/Wallet/ZUVPaymentFailedRepeat.h"

namespace {

class PurchaseKillTest : public StoreServerTest {
protected:
    // Runs `run` in a child process that is killed once it says it is
    // done; the store and the pending table are the child's alone until
    // then (the parent touches neither before).
    static void runAndKill(const std::function<bool()>& run) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            ::alarm(60);
            char done = run() ? 1 : 0;
            (void)!::write(ready[1], &done, 1);
            for (;;) ::pause();
        }
        ::close(ready[1]);
        char done = 0;
        EXPECT_EQ(::read(ready[0], &done, 1), 1);
        ::close(ready[0]);
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        EXPECT_EQ(done, 1);
    }

    // The next start: the tab bar makes the re-sender, which observes the
    // payment queue and walks the pending rows.
    void launch() {
        ZUVPaymentFailedRepeat::sharedFailedRepeat();
        runUntilIdle();
    }
};

TEST_F(PurchaseKillTest, KilledAfterTheChargeTheNextStartCreditsOnce) {
    const int64_t before = coins();
    runAndKill([] {
        SKStoreScript::shared()->setNextPaymentOutcome(kStoreCoins60, {SKStoreOutcome::Purchased, 0});
        SKPaymentQueue::defaultQueue()->addPayment(SKPayment::paymentWithProductIdentifier(kStoreCoins60));
        NSRunLoop::mainRunLoop().advance(0);
        return SKPaymentQueue::defaultQueue()->transactions().at(0)->transactionState() ==
               SKPaymentTransactionStatePurchased;
    });
    launch();
    EXPECT_EQ(coins(), before + 60);
    EXPECT_TRUE(ZUVDbPayProductItem::itemFailedForRepeat().empty());
    EXPECT_TRUE(SKPaymentQueue::defaultQueue()->transactions().empty());
    advance(ZUVPaymentFailedRepeat::kRepeatInterval);
    EXPECT_EQ(coins(), before + 60);
}

}  // namespace
