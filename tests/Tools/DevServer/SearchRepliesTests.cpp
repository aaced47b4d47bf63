// Search on the local server through the client's request code and the
// search transforms: totals and first pages that agree with the paging
// keys, matches in Chinese and in Latin letters of any case, and anchors
// whose live state arrives as text and as an object.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DevServerTest.h"
#include "LiveAnchors.h"
#include "SearchReplies.h"
#include "UI/Live/Model/ZUVLiveFollowsInfo.h"
#include "UI/Search/Model/ZUVHomeSearch.h"
#include "UI/Search/Model/ZUVResult+Search.h"

namespace {

class SearchRepliesTest : public DevServerTest {
protected:
    // The search transforms turn replies into the typed objects read below, so they are registered
    // before a test sends its first request.
    void SetUp() override {
        DevServerTest::SetUp();
        ZUVResult_Search::registerSearchResultTransforms();
    }
};

// Takes the totals from the combined search and then holds the separate paging requests to them,
// all for the same key.
TEST_F(SearchRepliesTest, TotalsAndFirstPagesAgreeWithThePagingKeys) {
    auto reply = callKey("HomeSearch", {{"key", "猫"}});
    ASSERT_TRUE(reply.result->success);
    auto search = reply.result->data.objectAs<ZUVHomeSearch>();
    ASSERT_TRUE(search);
    EXPECT_GT(search->SearchedVideoCnt, 0);
    EXPECT_GT(search->SearchedUserCnt, 0) << "夜猫子";
    // An exact count, unlike the two above, so a new person or anchor with this character in the
    // name changes it.
    EXPECT_EQ(search->SearchedYzbUserCnt, 5) << "厨房里的猫 and the four cat anchors";
    // The first page holds all the matches when they are few and is cut at kFirstVideos when there
    // are more.
    EXPECT_EQ(static_cast<int64_t>(search->videoInfoList.size()),
              std::min<int64_t>(search->SearchedVideoCnt, SearchReplies::kFirstVideos));
    EXPECT_LE(search->userInfoList.size(), static_cast<std::size_t>(SearchReplies::kFirstUsers));
    // A video may match in either of its two texts, so one of them is enough.
    for (const auto& video : search->videoInfoList)
        EXPECT_TRUE(video->descriptionOP.find("猫") != std::string::npos || video->des.find("猫") != std::string::npos);
    const Json& ads = reply.result->dataOriginal()["adInfo"];
    ASSERT_TRUE(ads.is_array());
    // The ad is placed by the id of the second video, so there is nothing to check with fewer than
    // two.
    if (search->videoInfoList.size() >= 2) {
        ASSERT_FALSE(ads.empty());
        EXPECT_EQ(ads[0]["y"], search->videoInfoList[1]->vid) << "the ad follows the video it names";
        EXPECT_EQ(ads[0]["area"], SearchReplies::kSearchAdArea);
    }

    // Paging the videos walks the same matches, without repeats.
    std::set<int64_t> vids;
    // Repeated ids collapse in the set, so its size equals the total only if the pages neither
    // repeat nor miss a video.
    for (int64_t from = 0; from < search->SearchedVideoCnt; from += 5) {
        auto page = callKey("GetSearchedVideos", {{"key", "猫"}, {"from", from}, {"cnt", 5}});
        ASSERT_TRUE(page.result->data.isList());
        for (const Value& video : page.result->data.list()) vids.insert(video.objectAs<ZUVViedoInfo>()->vid);
    }
    EXPECT_EQ(static_cast<int64_t>(vids.size()), search->SearchedVideoCnt);
    auto users = callKey("GetSearchedUsers", {{"key", "猫"}, {"from", 0}, {"cnt", 20}});
    ASSERT_TRUE(users.result->data.isList());
    // One request of 20 covers every match only while there are no more than 20 users; beyond that
    // this would need paging too.
    EXPECT_EQ(static_cast<int64_t>(users.result->data.list().size()), search->SearchedUserCnt);
    // An offset far past the end still yields a list, only without entries.
    auto past = callKey("GetSearchedUsers", {{"key", "猫"}, {"from", 100}, {"cnt", 20}});
    ASSERT_TRUE(past.result->data.isList());
    EXPECT_TRUE(past.result->data.list().empty()) << "an empty page ends paging";
}

TEST_F(SearchRepliesTest, AnchorsReadTheirLiveStateFromTextAndFromObjects) {
    // Every known anchor, whichever way its state is sent.
    for (const LiveAnchor& anchor : LiveAnchors::all()) {
        auto page = callKey("GetSearchedYZBUsers", {{"key", anchor.nickname}, {"from", 0}, {"cnt", 20}});
        ASSERT_TRUE(page.result->data.isList());
        // A nickname has to find its own anchor and no other, so a new anchor whose name contains
        // another's breaks this.
        ASSERT_EQ(page.result->data.list().size(), 1u) << anchor.nickname;
        auto found = page.result->data.list()[0].objectAs<ZUVLiveFollowsInfo>();
        ASSERT_TRUE(found);
        EXPECT_EQ(found->memberid, std::to_string(anchor.memberid));
        EXPECT_EQ(found->statusLive, anchor.status);
        const Json& raw = page.result->dataOriginal()[0]["liveData"];
        // Even ids have their live state sent as text and odd ids as an object. The status check
        // above has to hold for both, so the client must read either form.
        EXPECT_EQ(raw.is_string(), anchor.memberid % 2 == 0);
    }
}

TEST_F(SearchRepliesTest, LatinWordsMatchInAnyCaseAndAnEmptyKeyFindsNothing) {
    EXPECT_TRUE(SearchReplies::matches("Hello World", "ELL"));
    EXPECT_TRUE(SearchReplies::matches("小鱼儿", "鱼"));
    // Every text contains the empty string, so a plain substring search would match here; an empty
    // key has to be turned away explicitly.
    EXPECT_FALSE(SearchReplies::matches("cat", ""));
    auto nothing = callKey("HomeSearch", {{"key", ""}});
    auto search = nothing.result->data.objectAs<ZUVHomeSearch>();
    // An empty key still gives a search object with zero totals, not a missing one, so the client
    // can show an empty result.
    ASSERT_TRUE(search);
    EXPECT_EQ(search->SearchedVideoCnt + search->SearchedUserCnt + search->SearchedYzbUserCnt, 0);
    EXPECT_TRUE(search->videoInfoList.empty());
}

}  // namespace
