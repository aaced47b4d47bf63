// The interest onboarding's replies from the catalogue, reached by the
// client's own request code: the categories to tick and the liked ones.
#include <gtest/gtest.h>

#include <string>

#include "DevServerTest.h"
#include "InterestReplies.h"

namespace {

using InterestRepliesTest = DevServerTest;

// The ids to like are taken from the category reply itself, so the test holds for whatever
// categories the catalogue has.
TEST_F(InterestRepliesTest, EveryCategoryIsOfferedAndOnlyASignedInUserLikesKnownOnes) {
    auto types = callKey("GetVideoTypes", {{"myuid", 0}});
    ASSERT_TRUE(types.result->success) << types.result->dataResponse().dump();
    const Json& list = types.result->dataOriginal();
    const std::size_t categoryCount = server->withCatalogue([](Catalogue& c) { return c.categories().size(); });
    ASSERT_EQ(list.size(), categoryCount);
    const int64_t first = list[0]["vtid"];
    const int64_t second = list[1]["vtid"];
    EXPECT_FALSE(list[0]["name"].get<std::string>().empty());
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // address begins with the server's base.
    EXPECT_EQ(list[0]["imgUrl"].get<std::string>().rfind(std::string(server->webSiteBase()), 0), 0u)
        << "a cover of this server";

    auto login = callKey("LoginByToken", {{"token", ""}});
    ASSERT_TRUE(login.result->success);
    const std::string token = login.result->dataOriginal()["token"];
    // The ids travel as the text of a JSON array, for example [3,7], while the reply gives back a
    // real array in the same order.
    const std::string vtids = "[" + std::to_string(first) + "," + std::to_string(second) + "]";

    auto liked = callKey("LikeVideoType", {{"vtids", vtids}, {"token", token}});
    ASSERT_TRUE(liked.result->success) << liked.result->dataResponse().dump();
    EXPECT_EQ(liked.result->dataOriginal()["vtids"], Json::array({first, second}));

    auto visitor = callKey("LikeVideoType", {{"vtids", vtids}});
    EXPECT_EQ(visitor.result->errcode, InterestReplies::kNotSignedIn);
    // The valid token is sent here so that the refusal can only be about the list, whose second
    // entry is no number.
    auto unknown = callKey("LikeVideoType", {{"vtids", "[1,x]"}, {"token", token}});
    EXPECT_EQ(unknown.result->errcode, InterestReplies::kUnknownCategory);
}

}  // namespace
