// Joining the lottery on the local server: the people one may tip, and a
// tip of several copies of a goods' gift that takes price x count in one
// step, numbers the copies, credits the person tipped, starts the
// count-down when the last copy goes, and refuses what it cannot sell.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "App/ViedoRegistration.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DevServerTest.h"
#include "GiftReplies.h"
#include "LotteryReplies.h"
#include "RewardReplies.h"

namespace {

// Sets up a signed-in client against the local server and one gift that belongs to a lottery
// goods. Joins go through the client as "RewardUser" requests, while coins and issues are read
// back separately, so the tests compare what a reply claims with what the server holds afterwards.
// Each test signs in its own new account after SetUp(), as the token is read afresh for every
// request.
class LotteryRepliesTest : public DevServerTest {
protected:
    void SetUp() override {
        DevServerTest::SetUp();
        registerResultTransforms();
        startServer();
        // The loop runs on after a match, so the last gift with a positive goodsid is the one
        // used. The pointer outlives the loop, which needs gifts() to return a list that stays in
        // place.
        for (const auto& gift : GiftReplies::gifts())
            if (gift.goodsid > 0) goodsGift = &gift;
        ASSERT_TRUE(goodsGift);
    }

    static std::string token() { return ZUVLoginToken::getToken().value_or(""); }
    // A reply without "biAmount" gives -1, which no expected balance equals.
    int64_t coins() {
        auto call = callKey("GetUserCoins", {{"token", token()}});
        return call.result->dataOriginal().value("biAmount", int64_t{-1});
    }
    // Returns a copy made inside withCatalogue(), so a test can keep the issue as it was and
    // compare it with a later one. A goods without a running issue must not be asked for, as the
    // result is dereferenced unchecked.
    LotteryIssue running() {
        return server->withCatalogue(
            [&](Catalogue& catalogue) { return *catalogue.lottery().runningIssue(goodsGift->goodsid); });
    }
    int64_t somePerson() {
        return server->withCatalogue([](Catalogue& catalogue) { return catalogue.people().front().uid; });
    }
    // The count is Json rather than a number so that null can leave the parameter out altogether,
    // and so that zero, negative and huge values are sent as they are.
    Json join(int64_t uid, Json count) {
        Json parameters{{"token", token()}, {"giftid", goodsGift->giftid}, {"uid", uid}};
        if (!count.is_null()) parameters["count"] = count;
        auto call = callKey("RewardUser", parameters);
        return {{"success", call.result->success}, {"errcode", call.result->errcode}, {"data", call.result->dataOriginal()}};
    }

    const GiftReplies::Gift* goodsGift = nullptr;
};

TEST_F(LotteryRepliesTest, ThePeopleToTipAreTheCataloguesWithoutTheViewer) {
    const int64_t account = signInNewAccount();
    auto call = callKey("GetRewardUserList", {{"token", token()}});
    ASSERT_TRUE(call.result->success);
    const Json list = call.result->dataOriginal()["list"];
    ASSERT_TRUE(list.is_array());
    // Without this an empty list would pass the loop below with nothing checked.
    EXPECT_FALSE(list.empty());
    EXPECT_LE(list.size(), LotteryReplies::kMostRewardPeople);
    for (const Json& person : list) {
        EXPECT_NE(person.value("uid", int64_t{0}), account);
        EXPECT_FALSE(person.value("nick", std::string()).empty());
        EXPECT_FALSE(person.value("head", std::string()).empty());
    }
}

TEST_F(LotteryRepliesTest, CopiesAreBoughtInOneStepAndTheLastStartsTheCountDown) {
    const int64_t account = signInNewAccount();
    const int64_t person = somePerson();
    const LotteryIssue before = running();
    const int64_t left = before.remainCnt();
    // Three copies are bought first and at least one must remain for the purchase that sells the
    // issue out.
    ASSERT_GT(left, 3);
    // Pays for every copy left and one more. With 10 left the account has 11 prices: three copies
    // leave 8, which is left - 2, and the remaining seven leave 1.
    server->withCatalogue([&](Catalogue& catalogue) { catalogue.setCoins(account, goodsGift->price * (left + 1)); });

    const Json three = join(person, 3);
    ASSERT_TRUE(three["success"]) << three.dump();
    EXPECT_EQ(three["data"]["biAmount"], goodsGift->price * (left - 2));
    EXPECT_EQ(coins(), goodsGift->price * (left - 2));
    const LotteryIssue after = running();
    EXPECT_EQ(after.issue, before.issue);
    EXPECT_EQ(after.remainCnt(), left - 3);
    ASSERT_EQ(three["data"]["numbers"].size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        // New copies are appended, so the first of the three stands right behind those the earlier
        // snapshot held.
        const LotteryCopy& copy = after.copies[before.copies.size() + i];
        EXPECT_EQ(three["data"]["numbers"][i], copy.number);
        EXPECT_EQ(copy.buyer, account);
        EXPECT_EQ(copy.tipped, person);
    }
    server->withCatalogue([&](Catalogue& catalogue) {
        const auto offers = catalogue.lottery().offerList(*catalogue.lottery().issue(before.issue));
        bool credited = false;
        // At least 3 rather than exactly 3, since the same person may have been tipped in this
        // issue before.
        for (const auto& [uid, copies] : offers) credited |= uid == person && copies >= 3;
        EXPECT_TRUE(credited) << "the person tipped is in the contribution list";
    });

    // More than are left is refused whole; exactly what is left sells out.
    const Json tooMany = join(person, left - 2);
    // One copy more than remain, yet the coins would just pay for it: with 10 left at first, 8
    // copies are asked for, 7 remain and 8 prices are in hand. The refusal can therefore only come
    // from the count.
    EXPECT_FALSE(tooMany["success"]);
    EXPECT_EQ(tooMany["errcode"], LotteryReplies::kBadCount);
    EXPECT_EQ(running().remainCnt(), left - 3);
    const Json rest = join(person, left - 3);
    ASSERT_TRUE(rest["success"]) << rest.dump();
    EXPECT_EQ(coins(), goodsGift->price);
    server->withCatalogue([&](Catalogue& catalogue) {
        // Looked up by its number, because runningIssue() already answers the next issue once this
        // one is sold out.
        const LotteryIssue* sold = catalogue.lottery().issue(before.issue);
        EXPECT_EQ(sold->state, LotteryIssue::Counting);
        EXPECT_GT(sold->endTime, 0);
        EXPECT_NE(catalogue.lottery().runningIssue(goodsGift->goodsid)->issue, before.issue) << "the next issue opened";
    });
}

TEST_F(LotteryRepliesTest, RefusedJoinsChangeNothing) {
    const int64_t account = signInNewAccount();
    const int64_t person = somePerson();
    const LotteryIssue before = running();
    // Two prices make three copies one too many for the coins. The running issue must still have
    // three copies left, or that case would be refused for its count instead.
    server->withCatalogue([&](Catalogue& catalogue) { catalogue.setCoins(account, goodsGift->price * 2); });
    struct Case {
        const char* name;
        Json count;
        int64_t errcode;
    };
    // The last count is half the int64 range, so multiplied by a price of 3 or more it no longer
    // fits. Expecting kBadCount there requires the count to be held against the copies left before
    // any such product decides.
    const Case cases[] = {
        {"zero copies", 0, LotteryReplies::kBadCount},
        {"negative copies", -3, LotteryReplies::kBadCount},
        {"more than the coins pay for", 3, RewardReplies::kShortOfCoins},
        {"a count far above the copies left", std::numeric_limits<int64_t>::max() / 2, LotteryReplies::kBadCount},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Json reply = join(person, c.count);
        EXPECT_FALSE(reply["success"]);
        EXPECT_EQ(reply["errcode"], c.errcode);
    }
    // Checked once after the loop, so a coin or copy taken by any of the refused joins shows here.
    EXPECT_EQ(coins(), goodsGift->price * 2);
    EXPECT_EQ(running().copies.size(), before.copies.size());
    // Without a count the gift is an ordinary tip of one.
    ASSERT_TRUE(join(person, nullptr)["success"]);
    // The tip costs one price, but no copy is added: only a request that carries a count takes
    // part in the lottery.
    EXPECT_EQ(running().copies.size(), before.copies.size());
    EXPECT_EQ(coins(), goodsGift->price);
}

}  // namespace
