// Fans and follow lists on the local server, read back through the
// client's request code and its transform: the development account starts
// with fans it partly follows back, the lists page by offset, and each
// follow or unfollow shows in both lists with the relation the viewer has.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DevServerTest.h"
#include "Digest.h"
#include "PersonListReplies.h"
#include "UI/Follow/ZUVResult+Follow.h"

namespace {

// The tests change relations with follow requests and read them back through list(), which reduces
// each reply to pairs of uid and relation. Keeping the order lets a whole list or page be compared
// in one expectation.
class PersonListRepliesTest : public DevServerTest {
protected:
    void SetUp() override {
        DevServerTest::SetUp();
        ZUVResult_Follow::registerFollowResultTransforms();
    }

    // uid -> relation, in the list's order.
    std::vector<std::pair<int64_t, int32_t>> list(const std::string& key, int64_t uid, const std::string& token,
                                                  int64_t from = 0, int64_t count = 20) {
        // Fetches one page as the holder of the token sees it; uid says whose list it is, the
        // token who is looking. An empty token is left out of the request, which makes the viewer
        // a visitor.
        Json parameters = {{"uid", uid}, {"from", from}, {"cnt", count}};
        if (!token.empty()) parameters["token"] = token;
        auto call = callKey(key, parameters);
        // A helper that returns a value can't use ASSERT, so a failed call is recorded here and
        // the test goes on with whatever the reply holds.
        EXPECT_TRUE(call.result->success) << key;
        std::vector<std::pair<int64_t, int32_t>> people;
        // A reply without a list counts as an empty page, so callers can check for "no people" in
        // one way.
        if (!call.result->data.isList()) return people;
        for (const Value& entry : call.result->data.list())
            if (auto person = entry.objectAs<ZUVPersonInfo>()) people.emplace_back(person->uid, person->userRelation);
        return people;
    }
};

TEST_F(PersonListRepliesTest, TheDevelopmentAccountHasFansItPartlyFollowsBack) {
    auto signedIn = callKey("LoginByPhone", {{"phone", kDevPhone}, {"pwd", Digest::md5Hex(kDevPassword)}});
    ASSERT_TRUE(signedIn.result->success);
    const std::string token = signedIn.result->dataOriginal()["token"];
    const int64_t me = signedIn.result->dataOriginal()["uid"];
    // Starter fans are checked by distance from the first person's uid, so the test holds whatever
    // number the catalogue's uids begin at.
    const int64_t first = server->withCatalogue([](Catalogue& catalogue) { return catalogue.people()[0].uid; });

    const auto fans = list("GetFansListForUser", me, token);
    ASSERT_EQ(fans.size(), static_cast<std::size_t>(Catalogue::kStarterFans));
    int mutual = 0;
    for (const auto& [uid, relation] : fans) {
        EXPECT_GE(uid, first + Catalogue::kFirstStarterFan);
        // Seen by the viewer, 1 is someone they follow, 2 someone who follows them and 3 both. A
        // fan list can therefore hold 2 and 3, and the follow list below 1 and 3.
        EXPECT_TRUE(relation == 2 || relation == 3) << uid;
        mutual += relation == 3;
    }
    // Both bounds matter: there must be a mutual fan, and also a fan not followed back, or the
    // search below would leave fan at 0.
    EXPECT_GT(mutual, 0);
    EXPECT_LT(mutual, static_cast<int>(fans.size()));

    const auto follows = list("GetFollowListForUser", me, token);
    ASSERT_EQ(follows.size(), static_cast<std::size_t>(Catalogue::kStarterFollows));
    for (const auto& [uid, relation] : follows) EXPECT_TRUE(relation == 1 || relation == 3) << uid;

    // Following a fan back shows in both lists; pages go by offset.
    int64_t fan = 0;
    // The loop doesn't stop at a match, so it ends with the last fan not followed back.
    for (const auto& [uid, relation] : fans)
        if (relation == 2) fan = uid;
    ASSERT_TRUE(callKey("FollowUser", {{"uid", fan}, {"token", token}}).result->success);
    auto again = list("GetFansListForUser", me, token);
    // The fan stays in the list once, with its relation raised from 2 to 3.
    EXPECT_EQ(std::count(again.begin(), again.end(), std::make_pair(fan, 3)), 1);
    const auto more = list("GetFollowListForUser", me, token);
    ASSERT_EQ(more.size(), follows.size() + 1);
    // Offset 2 with count 2 gives the third and fourth entries. An offset past the end, 40 below,
    // gives an empty page and no error.
    EXPECT_EQ(list("GetFollowListForUser", me, token, 2, 2), (std::vector<std::pair<int64_t, int32_t>>{more[2], more[3]}));
    EXPECT_TRUE(list("GetFollowListForUser", me, token, 40).empty());

    ASSERT_TRUE(callKey("UnFollowUser", {{"uid", fan}, {"token", token}}).result->success);
    // Comparing the whole list shows that the unfollow takes out that one entry and leaves the
    // order of the rest as it was.
    EXPECT_EQ(list("GetFollowListForUser", me, token), follows);
}

TEST_F(PersonListRepliesTest, AnAccountsFollowMakesItAFanWithTheViewersRelation) {
    const int64_t account = signInNewAccount();
    const std::string token = ZUVLoginToken::getToken().value_or("");
    EXPECT_TRUE(list("GetFansListForUser", account, token).empty());
    EXPECT_TRUE(list("GetFollowListForUser", account, token).empty());

    const int64_t person = server->withCatalogue([](Catalogue& catalogue) { return catalogue.people()[7].uid; });
    // Read as a visitor, because just the length is used. This page has the default count of 20,
    // so the comparison below holds for a person with at most 20 fans.
    const auto before = list("GetFansListForUser", person, "");
    ASSERT_TRUE(callKey("FollowUser", {{"uid", person}, {"token", token}}).result->success);
    // The new fan comes last, so the larger count keeps it on the page.
    const auto fans = list("GetFansListForUser", person, token, 0, 100);
    ASSERT_EQ(fans.size(), before.size() + 1);
    // The viewer is looking at their own entry here, and the relation to oneself is 0.
    EXPECT_EQ(fans.back(), std::make_pair(account, int32_t{0})) << "accounts come after the catalogue's people";
    EXPECT_EQ(list("GetFollowListForUser", account, token), (std::vector<std::pair<int64_t, int32_t>>{{person, 1}}));
    // The server's own helper must give the same order as the reply, with the account at the end.
    const auto uids = server->withCatalogue(
        [&](Catalogue& catalogue) { return PersonListReplies::fansOf(catalogue, person); });
    EXPECT_EQ(uids.back(), account);
}

}  // namespace
