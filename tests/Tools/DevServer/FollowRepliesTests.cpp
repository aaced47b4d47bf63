// The follow feed's reply from the catalogue, read back through the client's
// request code and its transform: a visitor and a new account follow
// nobody, the development phone's account starts out following a few
// people, pages go by offset or after the last video shown, "dynamics"
// counts what is newer than the date sent, and a follow made elsewhere
// shows in the feed.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DevServerTest.h"
#include "Digest.h"
#include "FollowReplies.h"

namespace {

using FollowRepliesTest = DevServerTest;

std::vector<std::shared_ptr<ZUVViedoInfo>> feedVideos(const Value& data) {
    std::vector<std::shared_ptr<ZUVViedoInfo>> videos;
    if (!data.isList()) return videos;
    for (const Value& entry : data.list())
        if (auto video = entry.objectAs<ZUVViedoInfo>()) videos.push_back(video);
    return videos;
}

TEST_F(FollowRepliesTest, OnlyTheDevelopmentAccountStartsWithAFeed) {
    auto visitor = callKey("GetSelfFollowVideoList", {{"from", 0}, {"cnt", 20}});
    ASSERT_TRUE(visitor.result->success);
    EXPECT_TRUE(feedVideos(visitor.result->data).empty());
    EXPECT_EQ(visitor.result->dataResponse()["dynamics"], 0);

    signInNewAccount();
    auto fresh = callKey("GetSelfFollowVideoList",
                         {{"from", 0}, {"cnt", 20}, {"token", ZUVLoginToken::getToken().value_or("")}});
    EXPECT_TRUE(feedVideos(fresh.result->data).empty()) << "a new account follows nobody";

    auto signedIn = callKey("LoginByPhone", {{"phone", kDevPhone}, {"pwd", Digest::md5Hex(kDevPassword)}});
    ASSERT_TRUE(signedIn.result->success);
    const std::string token = signedIn.result->dataOriginal()["token"];
    auto first = callKey("GetSelfFollowVideoList",
                         {{"from", 0}, {"cnt", 5}, {"lastFirstVideoTime", 0}, {"token", token}});
    ASSERT_TRUE(first.result->success);
    auto videos = feedVideos(first.result->data);
    ASSERT_EQ(videos.size(), 5u);
    std::set<int64_t> uploaders;
    for (std::size_t i = 0; i < videos.size(); ++i) {
        uploaders.insert(videos[i]->uid);
        if (i > 0) {
            EXPECT_GE(videos[i - 1]->time()->timeIntervalSince1970(), videos[i]->time()->timeIntervalSince1970());
        }
    }
    EXPECT_LE(uploaders.size(), static_cast<std::size_t>(Catalogue::kStarterFollows));
    const int64_t all = first.result->dataResponse()["dynamics"];
    EXPECT_GT(all, 5);
    const Json& ads = first.result->dataResponse()["adInfo"];
    ASSERT_EQ(ads.size(), 1u);
    EXPECT_EQ(ads[0]["area"], FollowReplies::kFollowAdArea);
    EXPECT_EQ(ads[0]["y"], videos[FollowReplies::kFollowAdAfter]->vid);

    // After the last video shown, or by offset: the same next page.
    const auto lastTime = static_cast<int64_t>(videos.back()->time()->timeIntervalSince1970());
    auto after = callKey("GetSelfFollowVideoList",
                         {{"from", 5}, {"cnt", 5}, {"lastVideoTime", lastTime}, {"token", token}});
    auto byOffset = callKey("GetSelfFollowVideoList", {{"from", 5}, {"cnt", 5}, {"token", token}});
    auto next = feedVideos(after.result->data);
    ASSERT_FALSE(next.empty());
    ASSERT_EQ(next.size(), feedVideos(byOffset.result->data).size());
    EXPECT_EQ(next[0]->vid, feedVideos(byOffset.result->data)[0]->vid);
    EXPECT_LT(next[0]->time()->timeIntervalSince1970(), lastTime);

    // "dynamics" counts only what is newer than the date sent.
    const auto newest = static_cast<int64_t>(videos[0]->time()->timeIntervalSince1970());
    auto since = callKey("GetSelfFollowVideoList",
                         {{"from", 0}, {"cnt", 20}, {"lastFirstVideoTime", newest - 1}, {"token", token}});
    EXPECT_EQ(since.result->dataResponse()["dynamics"], 1);

    // Following one more person brings that person's videos in.
    const int64_t other = server->withCatalogue([](Catalogue& c) { return c.people().back().uid; });
    ASSERT_TRUE(callKey("FollowUser", {{"uid", other}, {"token", token}}).result->success);
    auto more = callKey("GetSelfFollowVideoList", {{"from", 0}, {"cnt", 100}, {"token", token}});
    EXPECT_GT(more.result->dataResponse()["dynamics"].get<int64_t>(), all);
}

}  // namespace
