#pragma once
// The local server with a store catalogue and receipt key of the test's
// own, shared with the store stand-in on the client side, and a signed-in
// account: what purchase tests buy against.
#include <gtest/gtest.h>

#include "Base64.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DevServerTest.h"
#include "SKPaymentQueue.h"
#include "StoreCatalogue.h"
#include "StoreReceipt.h"
#include "StoreSettings.h"


constexpr const char* kStoreReceiptKey = "server-test-receipt-key";
constexpr const char* kStoreCoins60 = "test.coins.60";
constexpr const char* kStoreCoins300 = "test.coins.300";
// Deliberately not in price order, and with two dollar products that differ in "money", so that
// sorting and selection show in the product list.
constexpr const char* kStoreCatalogue = R"({"products": [
    {"productIdentifier": "test.coins.300", "title": "300币", "price": 30, "currency": "CNY", "coins": 300},
    {"productIdentifier": "test.coins.60", "title": "60币", "price": 6, "currency": "CNY", "coins": 60},
    {"productIdentifier": "test.coins.usd", "title": "1000币", "price": 14.99, "currency": "USD", "coins": 1000},
    {"productIdentifier": "test.coins.usd2", "title": "1000币", "price": 14.99, "currency": "USD", "coins": 1000,
     "money": 100}]})";

class StoreServerTest : public DevServerTest {
protected:
    void SetUp() override {
        DevServerTest::SetUp();
        std::string catalogue = sandboxHome() + "/store-products.json";
        writeFile(catalogue, kStoreCatalogue);
        setSetting(SettingsKey::storeCatalogue, catalogue);
        setSetting(SettingsKey::storeReceiptKey, kStoreReceiptKey);
        // Signing in is a request to the server, so it comes after the base class has set that up.
        account = signInNewAccount();
    }

    DevServer::Options serverOptions() const override {
        auto options = DevServerTest::serverOptions();
        options.store.products = StoreCatalogue::parse(kStoreCatalogue);
        options.store.receiptKey = kStoreReceiptKey;
        // Read anew at each start of a server; a test changes the field and then calls
        // startServer.
        options.store.verifyAnswer = verifyAnswer;
        return options;
    }

    // The store charges for one product; answers the receipt in Base64.
    std::string buy(const char* product) {
        // The outcome has to be scripted before the payment is added, as the queue looks it up
        // when it handles the payment.
        SKStoreScript::shared()->setNextPaymentOutcome(product, {SKStoreOutcome::Purchased, 0});
        SKPaymentQueue::defaultQueue()->addPayment(SKPayment::paymentWithProductIdentifier(product));
        runUntilIdle();
        // The receipt file is complete only once the queue is idle. If it is missing, the check
        // fails and an empty string is returned.
        auto bytes = NSFileManager::contentsAtPath(StoreReceipt::path());
        EXPECT_TRUE(bytes);
        return Base64::encode(bytes.value_or(std::vector<uint8_t>())).value_or("");
    }

    Json signedIn(Json parameters) {
        AddLoginToken(parameters);
        return parameters;
    }

    std::string order(const char* subject = "60Pivra币", const char* amount = "6.00") {
        auto reply = callKey("GetSignedOrderInfo",
                             signedIn({{"payType", 3}, {"myuid", account}, {"subject", subject}, {"total_amount", amount}}));
        EXPECT_TRUE(reply.result->success);
        return reply.result->dataOriginal().value("out_trade_no", "");
    }

    // An empty order number is allowed and means a verification without one. The receipt is Json
    // and not a string so that tests can also send null, numbers and arrays.
    Json verifyParameters(const std::string& order, const char* product, const Json& receipt) {
        return signedIn({{"out_trade_no", order}, {"product_id", product}, {"receipt", receipt}, {"myuid", account}});
    }

    // Expects the exchange to be accepted, even where the verdict inside is a bad one. Tests of a
    // refused or lost reply use callKey instead.
    Json verify(const std::string& order, const char* product, const Json& receipt) {
        auto reply = callKey("VerifyPayReceiptOfIAP", verifyParameters(order, product, receipt));
        EXPECT_TRUE(reply.result->success);
        return reply.result->dataOriginal();
    }

    int64_t coins() {
        return server->withCatalogue([&](Catalogue& catalogue) { return catalogue.coins(account); });
    }

    int64_t account = 0;
    // Null leaves verification to the server's normal checks. A number is sent back as a fixed
    // verdict, "refuse" gives a refusal and "none" no reply.
    Json verifyAnswer = nullptr;
};
