// The topic page's and the tag list's replies from the catalogue, read back
// through the client's own request code and result transforms: a topic with
// its first videos, its later pages, and the videos carrying a label, each
// page with its feed ad after the second video.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "App/Ads/ZUVAdInfo.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DevServerTest.h"
#include "ListReplies.h"
#include "UI/Home/Model/ZUVHomeTopicModel.h"

namespace {

using ListRepliesTest = DevServerTest;

// Collects the vids in reply order. Data that is not a list gives an empty vector, and an entry
// that the transform did not turn into a video record is dropped, so a broken transform shows up
// as a shorter list in the comparisons.
std::vector<int64_t> listVids(const Value& data) {
    std::vector<int64_t> vids;
    if (!data.isList()) return vids;
    for (const Value& entry : data.list())
        if (auto video = entry.objectAs<ZUVViedoInfo>()) vids.push_back(video->vid);
    return vids;
}

TEST_F(ListRepliesTest, ATopicComesWithItsFirstVideosAndLaterPagesByOffset) {
    const auto topic = server->withCatalogue([](Catalogue& c) { return c.topics().front(); });
    // Four videos are the least this test can work with, as the later page reads indexes 2 and 3.
    ASSERT_GT(topic.vids.size(), 3u);

    auto first = callKey("GetHomeTopicWithFirstPage", {{"tid", topic.tid}});
    ASSERT_TRUE(first.result->success);
    auto record = first.result->data.objectAs<ZUVHomeTopicModel>();
    ASSERT_TRUE(record) << "the key's transform makes the topic record";
    EXPECT_EQ(record->tid, topic.tid);
    EXPECT_EQ(record->name, topic.name);
    EXPECT_EQ(record->des, topic.description);
    EXPECT_FALSE(record->bigImgUrl.empty());
    std::vector<int64_t> firstVids;
    for (const auto& video : record->vinfoList) firstVids.push_back(video->vid);
    // The size of the first page is not fixed here: if five videos came, they must equal the
    // topic's first five, in order.
    EXPECT_EQ(firstVids, std::vector<int64_t>(topic.vids.begin(), topic.vids.begin() + firstVids.size()));
    const Json& ads = first.result->dataResponse()["adInfo"];
    ASSERT_EQ(ads.size(), 1u);
    EXPECT_EQ(ads[0]["area"], ZUVAdAreaTopic);
    // The ad's place is given as the vid of the video it follows, not as a row number.
    EXPECT_EQ(ads[0]["y"], topic.vids[ListReplies::kAdAfter]);

    // The offset counts from the topic's very first video, from zero, so from 2 with cnt 2 means
    // the third and fourth, whatever the first page already held.
    auto later = callKey("GetTopicVideos", {{"tid", topic.tid}, {"from", 2}, {"cnt", 2}});
    ASSERT_TRUE(later.result->success);
    EXPECT_EQ(listVids(later.result->data), (std::vector<int64_t>{topic.vids[2], topic.vids[3]}));

    auto unknown = callKey("GetHomeTopicWithFirstPage", {{"tid", 987654}});
    EXPECT_FALSE(unknown.result->success);
}

// The expected list is gathered by walking the catalogue's videos and keeping those with a label
// whose id is the first category's vtid. The reply must match it in order too, so sorting the
// label's videos differently on the server would fail here.
TEST_F(ListRepliesTest, ALabelListsTheVideosCarryingItWithTheTagListAd) {
    const auto category = server->withCatalogue([](Catalogue& c) {
        std::vector<int64_t> vids;
        const int64_t vtid = c.categories().front().vtid;
        for (const CatalogueVideo& video : c.videos())
            for (const CatalogueLabel& label : video.labels)
                if (label.id == vtid) vids.push_back(video.vid);
        return std::make_pair(vtid, vids);
    });
    ASSERT_GT(category.second.size(), 2u);

    auto page = callKey("GetVideoListOfLabel", {{"label_id", category.first}, {"from", 0}, {"cnt", 20}});
    ASSERT_TRUE(page.result->success);
    // The expectation is cut to the 20 asked for: 35 matching videos leave the first 20, while 12
    // leave all 12.
    std::vector<int64_t> expected(category.second.begin(),
                                  category.second.begin() + std::min<std::size_t>(20, category.second.size()));
    EXPECT_EQ(listVids(page.result->data), expected);
    const Json& ads = page.result->dataResponse()["adInfo"];
    ASSERT_EQ(ads.size(), 1u);
    EXPECT_EQ(ads[0]["area"], ZUVAdAreaFollowVideos);
    EXPECT_EQ(ads[0]["y"], expected[ListReplies::kAdAfter]);

    // Unlike an unknown topic, which fails, an unknown label is answered as a success with no
    // videos, and with no video to follow there is no ad either.
    auto none = callKey("GetVideoListOfLabel", {{"label_id", 987654}, {"from", 0}, {"cnt", 20}});
    EXPECT_TRUE(none.result->success);
    EXPECT_TRUE(listVids(none.result->data).empty());
    EXPECT_TRUE(none.result->dataResponse()["adInfo"].empty());
}

}  // namespace
