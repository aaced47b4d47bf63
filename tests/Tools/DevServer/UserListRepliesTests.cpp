// A person's favourites and unfollowing on the local server: the
// favourites come newest favour first, also after the state is saved and
// restored, and unfollowing someone not followed changes nothing.
#include <gtest/gtest.h>

#include <vector>

#include "DataCenter/Login/ZUVLoginToken.h"
#include "DevServerTest.h"

namespace {

// Changes favourites and follows through the server's request keys and checks the result in the
// replies and in the catalogue behind them. Both tests sign in a new account first and take the
// token that this leaves in ZUVLoginToken.
class UserListRepliesTest : public DevServerTest {
protected:
    // Returns the video ids in the order of the reply. The from value counts entries to skip, not
    // pages: with three favourites, from 2 leaves just the oldest.
    std::vector<int64_t> favourites(int64_t uid, int64_t from = 0) {
        auto call = callKey("GetUserFavorVideos", {{"uid", uid}, {"from", from}, {"cnt", 20}});
        std::vector<int64_t> vids;
        for (const Json& video : call.result->dataOriginal()) vids.push_back(video.value("vid", int64_t{0}));
        return vids;
    }
};

TEST_F(UserListRepliesTest, FavouritesComeNewestFavourFirstAndKeepTheirOrderOverARestart) {
    const int64_t account = signInNewAccount();
    const std::string token = ZUVLoginToken::getToken().value_or("");
    // Positions 5, 1 and 9 are favoured in that order, so the expected 9, 1, 5 is neither the
    // catalogue's order nor its reverse.
    const auto vids = server->withCatalogue([](Catalogue& catalogue) {
        return std::vector<int64_t>{catalogue.videos()[5].vid, catalogue.videos()[1].vid, catalogue.videos()[9].vid};
    });
    for (int64_t vid : vids) ASSERT_TRUE(callKey("VideoFavor", {{"vid", vid}, {"token", token}}).result->success);
    EXPECT_EQ(favourites(account), (std::vector<int64_t>{vids[2], vids[1], vids[0]}));
    EXPECT_EQ(favourites(account, 2), (std::vector<int64_t>{vids[0]}));
    ASSERT_TRUE(callKey("VideoUnFavor", {{"vid", vids[1]}, {"token", token}}).result->success);
    EXPECT_EQ(favourites(account), (std::vector<int64_t>{vids[2], vids[0]}));

    const Json saved = server->withCatalogue([](Catalogue& catalogue) { return catalogue.saved(); });
    const auto restored = server->withCatalogue([&](Catalogue& catalogue) {
        // Plays the restart: a second catalogue with the same epoch knows the favourites from the
        // saved Json alone. Ids are returned, not pointers, because fresh ends with the lambda.
        Catalogue fresh(catalogue.epoch());
        fresh.restore(saved);
        std::vector<int64_t> order;
        for (const CatalogueVideo* video : fresh.favouritesOf(account)) order.push_back(video->vid);
        return order;
    });
    EXPECT_EQ(restored, (std::vector<int64_t>{vids[2], vids[0]}));
}

TEST_F(UserListRepliesTest, UnfollowingUndoesAFollowAndIsHarmlessTwice) {
    const int64_t account = signInNewAccount();
    const std::string token = ZUVLoginToken::getToken().value_or("");
    const int64_t person = server->withCatalogue([](Catalogue& catalogue) { return catalogue.people()[3].uid; });
    ASSERT_TRUE(callKey("FollowUser", {{"uid", person}, {"token", token}}).result->success);
    // Round 0 undoes the follow; round 1 finds nothing to undo and must still succeed.
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(callKey("UnFollowUser", {{"uid", person}, {"token", token}}).result->success) << round;
        EXPECT_FALSE(server->withCatalogue([&](Catalogue& catalogue) { return catalogue.follows(account, person); }));
    }
    EXPECT_FALSE(callKey("UnFollowUser", {{"uid", person}}).result->success) << "a visitor";
}

}  // namespace
