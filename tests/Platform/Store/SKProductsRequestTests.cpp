/*
 * Starts product requests against the test catalogue and checks which answers reach the delegate
 * and in what order. Answers come only once the loop turns, which leaves room to drop the request,
 * drop the delegate or cancel in between.
 */
#include <gtest/gtest.h>

#include "SKError.h"
#include "SKProductsRequest.h"
#include "StoreTest.h"

namespace {

// All callbacks write to one list of strings, so a single comparison checks their order and that
// nothing else was called.
class RecordingDelegate : public SKProductsRequestDelegate {
public:
    void didReceiveResponse(SKProductsRequest&, const std::shared_ptr<SKProductsResponse>& response) override {
        events.push_back("response");
        this->response = response;
    }
    void requestDidFinish(SKProductsRequest&) override { events.push_back("finish"); }
    void didFailWithError(SKProductsRequest&, const std::shared_ptr<NSError>& error) override {
        events.push_back("error " + std::to_string(error->code()));
    }

    std::vector<std::string> events;
    std::shared_ptr<SKProductsResponse> response;
};

using SKProductsRequestTest = StoreTest;

TEST_F(SKProductsRequestTest, ARequestAnswersOnALaterTurnEvenWhenNobodyHoldsIt) {
    auto delegate = std::make_shared<RecordingDelegate>();
    {
        // The inner scope gives up the test's only hold on the request before any answer is due,
        // so a started request has to stay alive by other means until it has answered.
        auto request = SKProductsRequest::create({kCoins60, kDollars, "test.unknown"});
        request->setDelegate(delegate);
        request->start();
    }
    EXPECT_TRUE(delegate->events.empty());
    runUntilIdle();
    ASSERT_EQ(delegate->events, (std::vector<std::string>{"response", "finish"}));
    ASSERT_EQ(delegate->response->products.size(), 2u);
    const auto& yuan = delegate->response->products[0];
    EXPECT_EQ(yuan->productIdentifier(), kCoins60);
    EXPECT_EQ(yuan->price(), 6);
    EXPECT_EQ(yuan->priceLocale().currencyCode(), "CNY");
    EXPECT_EQ(delegate->response->products[1]->priceLocale().currencyCode(), "USD");
    // An unknown identifier does not fail the request. It is listed apart while the two known
    // products are delivered.
    EXPECT_EQ(delegate->response->invalidProductIdentifiers, std::vector<std::string>{"test.unknown"});
}

TEST_F(SKProductsRequestTest, AScriptedFailureAnswersOnlyTheErrorAndAGoneDelegateNothing) {
    auto delegate = std::make_shared<RecordingDelegate>();
    SKStoreScript::shared()->setNextProductsRequestError(SKErrorPaymentCancelled);
    auto request = SKProductsRequest::create({kCoins60});
    request->setDelegate(delegate);
    request->start();
    // The second start() must not bring a second answer: a single "error 2" is expected, with no
    // "finish" after it.
    request->start();
    runUntilIdle();
    EXPECT_EQ(delegate->events, std::vector<std::string>{"error 2"});

    auto gone = std::make_shared<RecordingDelegate>();
    auto orphan = SKProductsRequest::create({kCoins60});
    orphan->setDelegate(gone);
    orphan->start();
    gone.reset();
    runUntilIdle();  // answers nobody, and does not crash

    auto cancelled = SKProductsRequest::create({kCoins60});
    auto silent = std::make_shared<RecordingDelegate>();
    cancelled->setDelegate(silent);
    cancelled->start();
    // The delegate is still alive here, so its silence is due to the cancel and not to a lost
    // reference.
    cancelled->cancel();
    runUntilIdle();
    EXPECT_TRUE(silent->events.empty());
}

}  // namespace
