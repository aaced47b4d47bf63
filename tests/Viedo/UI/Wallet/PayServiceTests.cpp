// The recharge outcome event both recharge pages record.
#include <gtest/gtest.h>

#include "../../DataCenter/ZUVStatisticData/StatisticTest.h"
#include "UI/Wallet/ZUVPayService.h"

namespace {

using PayServiceTest = StatisticTest;

TEST_F(PayServiceTest, TheOutcomeIsOneEventWithTheMoneyOnlyOnSuccess) {
    stubs->stub(RequestStubs::pathIs("/qvapi/Statistics"), StubbedReply::json({{"errcode", 0}}));
    // Both calls give the same object, so the position set on it applies to the two outcomes
    // recorded below.
    auto service = ZUVPayService::defaultPayService();
    EXPECT_EQ(ZUVPayService::defaultPayService(), service);
    service->position = "A35:102";
    // The two calls differ in the outcome alone. Money of 6 is sent as "6.00" with the success and
    // left out with the failure, while s0015 goes with both.
    service->rechargeResult("1", 6, 3, "A05:110");
    service->rechargeResult("0", 6, 3, "A05:110");
    runUntilIdle();
    auto queries = statisticsQueries();
    ASSERT_EQ(queries.size(), 2u);
    for (const auto& query : queries) {
        EXPECT_EQ(queryValue(query, "e"), "e3027");
        EXPECT_EQ(queryValue(query, "pos"), "A35:102");
        EXPECT_EQ(queryValue(query, "route"), "A05:110_A35:102");
    }
    EXPECT_EQ(queryValue(queries[0], "v"), "1");
    // Comparing parsed JSON keeps the order of the keys from mattering.
    EXPECT_EQ(Json::parse(queryValue(queries[0], "custom_dim")), Json({{"s0013", "6.00"}, {"s0015", 3}}));
    EXPECT_EQ(queryValue(queries[1], "v"), "0");
    EXPECT_EQ(Json::parse(queryValue(queries[1], "custom_dim")), Json({{"s0015", 3}}));
}

}  // namespace
