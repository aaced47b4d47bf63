// A purchase killed at each step after the store charged (before the
// pending row, after it, after the receipt reached the server): the next
// start in the same installation, against the same server, credits the
// coins exactly once and ends with no pending row.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <httplib.h>
#include <strings.h>

#include "ChildTest.h"
#include "RequestStubs.h"
#include "SingletonRegistry.h"
#include "StoreServerTest.h"
#include "UI/Wallet/ZUVDbPayProductItem.h"
#include "UI/Wallet/ZUVPayment.h"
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

    // A fresh start of the app in this installation, signed in as
    // `account`, against the server at `serverBase`.
    void startAgain(const std::string& serverBase, const std::string& token, int64_t account) {
        SingletonRegistry::reset();
        setSetting(SettingsKey::requestSignSalt, kSalt);
        setSetting(SettingsKey::apiBaseProduction, serverBase + "/qvapi");
        setSetting(SettingsKey::apiBaseTest, serverBase + "/qvapi");
        setSetting(SettingsKey::storeCatalogue, Sandbox::home() + "/store-products.json");
        setSetting(SettingsKey::storeReceiptKey, kStoreReceiptKey);
        NSBundle::mainBundle()->setInfoValue("CFBundleShortVersionString", kVersion);
        registerViedoClasses();
        registerResultTransforms();
        Reachability::sharedReachability()->setStatus(ReachabilityStatusViaWiFi);
        ZUVLoginToken::setLoginToken(token, account);
        ZUVLoginToken::setLoginState(ZUVLoginStateSignedIn);
        auto myself = ZUVPersonInfo::create();
        myself->uid = account;
        ZUVPersonInfo::setMyself(myself);
    }

    // The purchase of 60 coins in a child process of its own, killed at
    // `stop`; then the next start in this process.
    void buyInAChildKilledAt(const std::string& stop) {
        const std::string serverBase = server->webSiteBase();
        const std::string token = ZUVLoginToken::getToken().value_or("");
        const int status = ChildTest::run(
            "PurchaseKillTest.DISABLED_ChildBuysUntilItIsKilled",
            {std::string(kHomeVariable) + "=" + Sandbox::home(), std::string(kServerVariable) + "=" + serverBase,
             std::string(kTokenVariable) + "=" + token,
             std::string(kAccountVariable) + "=" + std::to_string(account),
             std::string(kStopVariable) + "=" + stop});
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
        startAgain(serverBase, token, account);
    }

    // Every request goes to the server through a client of its own;
    // `afterReply` runs once the server has answered, before the app sees
    // the reply.
    static void forwardRequestsTo(const std::string& serverBase,
                                  std::function<void(const URLRequest&)> afterReply) {
        RequestStubs::shared()->stubWithResponder(
            RequestStubs::anyRequest(), [serverBase, afterReply](const URLRequest& request) {
                httplib::Client client(serverBase);
                std::string target = request.url.escapedPath();
                if (!request.url.query().empty()) target += "?" + request.url.query();
                httplib::Headers headers;
                std::string contentType = "application/octet-stream";
                for (const auto& [name, value] : request.headers.fields()) {
                    if (strcasecmp(name.c_str(), "Content-Type") == 0) contentType = value;
                    else if (strcasecmp(name.c_str(), "Content-Length") != 0) headers.emplace(name, value);
                }
                const std::string body = request.body.readAll().value_or("");
                auto answer = request.httpMethod == "POST" ? client.Post(target, headers, body, contentType)
                                                           : client.Get(target, headers);
                if (!answer) return StubbedReply::failure(URLErrorKind::CannotConnectToHost);
                StubbedReply reply;
                reply.statusCode = answer->status;
                for (const auto& [name, value] : answer->headers)
                    if (strcasecmp(name.c_str(), "Content-Length") != 0) reply.headers.add(name, value);
                reply.body = answer->body;
                if (afterReply) afterReply(request);
                return reply;
            });
    }

    static constexpr const char* kHomeVariable = "QUAVEL_KILLED_PURCHASE_HOME";
    static constexpr const char* kServerVariable = "QUAVEL_KILLED_PURCHASE_SERVER";
    static constexpr const char* kTokenVariable = "QUAVEL_KILLED_PURCHASE_TOKEN";
    static constexpr const char* kAccountVariable = "QUAVEL_KILLED_PURCHASE_ACCOUNT";
    static constexpr const char* kStopVariable = "QUAVEL_KILLED_PURCHASE_STOP";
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

// Run only by the tests below, in a process of its own: buys 60 coins
// through the purchase flow in the given installation and ends itself with
// SIGKILL at the step named by the stop variable: "row" just before the
// store forgets the transaction (its pending row is written), "send" once
// the server has answered the verification (before the app reads it).
TEST_F(PurchaseKillTest, DISABLED_ChildBuysUntilItIsKilled) {
    const char* home = std::getenv(kHomeVariable);
    if (!home) GTEST_SKIP() << "run by the tests of a purchase killed after its row or its send";
    server.reset();
    std::error_code ignored;
    std::filesystem::remove_all(sandboxHome(), ignored);
    Sandbox::setHome(home);
    const std::string serverBase = std::getenv(kServerVariable);
    startAgain(serverBase, std::getenv(kTokenVariable), std::atoll(std::getenv(kAccountVariable)));
    const std::string stop = std::getenv(kStopVariable);
    if (stop == "row") SKStoreScript::shared()->setBeforeFinishing([](const std::string&) { raise(SIGKILL); });
    if (stop == "send") {
        forwardRequestsTo(serverBase, [](const URLRequest& request) {
            if (request.url.path() == "/qvapi/" + std::string(ZUVPayment::kVerifyApiKey)) raise(SIGKILL);
        });
    }
    ZUVPaymentFailedRepeat::sharedFailedRepeat();
    auto info = ZUVRechargeListInfo::create();
    info->productIdentifier = kStoreCoins60;
    info->money = 6;
    info->biAmount = 60;
    SKStoreScript::shared()->setNextPaymentOutcome(kStoreCoins60, {SKStoreOutcome::Purchased, 0});
    ZUVPayment::sharedPayment()->payInPurchase(info, [](bool, const std::shared_ptr<ZUVPayResponse>&) {});
    runUntil([] { return false; }, 30);
    ADD_FAILURE() << "the purchase was not killed at " << stop;
}

TEST_F(PurchaseKillTest, KilledAfterItsRowOrAfterItsSendTheNextStartCreditsOnce) {
    for (const char* stop : {"row", "send"}) {
        SCOPED_TRACE(stop);
        const int64_t before = coins();
        buyInAChildKilledAt(stop);
        ASSERT_EQ(ZUVDbPayProductItem::itemFailedForRepeat().size(), 1u) << "the receipt was kept";
        if (std::string(stop) == "row") {
            ASSERT_EQ(SKPaymentQueue::defaultQueue()->transactions().size(), 1u) << "never finished";
            EXPECT_EQ(coins(), before);
        } else {
            EXPECT_TRUE(SKPaymentQueue::defaultQueue()->transactions().empty());
            EXPECT_EQ(coins(), before + 60) << "credited by the send the child never heard back from";
        }
        ZUVPaymentFailedRepeat::sharedFailedRepeat();
        EXPECT_TRUE(runUntil([] { return ZUVDbPayProductItem::itemFailedForRepeat().empty(); }));
        EXPECT_EQ(coins(), before + 60);
        EXPECT_TRUE(SKPaymentQueue::defaultQueue()->transactions().empty());
        advance(ZUVPaymentFailedRepeat::kRepeatInterval);
        runUntilIdle();
        EXPECT_EQ(coins(), before + 60);
    }
}

}  // namespace
