// The play screen's replies from the local server's catalogue, reached by
// the client's own request code and read through the play screen's
// transforms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "App/ViedoRegistration.h"
#include "DataCenter/Model/ZUVViedoDiscuss.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DevServerTest.h"
#include "PlayerReplies.h"

namespace {

class PlayerRepliesTest : public DevServerTest {
protected:
    void SetUp() override {
        DevServerTest::SetUp();
        registerResultTransforms();
    }

    // A video of the catalogue with at least `comments` comments and a price
    // when `priced`.
    int64_t catalogueVideo(std::size_t comments, bool priced) {
        return server->withCatalogue([&](Catalogue& catalogue) {
            for (const CatalogueVideo& video : catalogue.videos())
                if (catalogue.commentCount(video.vid) >= comments && (video.price > 0) == priced) return video.vid;
            return int64_t{0};
        });
    }
};

TEST_F(PlayerRepliesTest, TheVideoComesWithItsNewestCommentsAndItsCategorysOtherVideos) {
    const int64_t vid = catalogueVideo(2, false);
    ASSERT_GT(vid, 0);
    auto call = callKey("GetVideoInfoWithFirstPage", {{"vid", vid}});
    ASSERT_TRUE(call.result->success) << call.result->dataResponse.dump();
    auto video = call.result->data.objectAs<ZUVViedoInfo>();
    ASSERT_TRUE(video);
    EXPECT_EQ(video->vid, vid);

    server->withCatalogue([&](Catalogue& catalogue) {
        auto comments = catalogue.commentsOf(vid);
        ASSERT_EQ(video->commentList.size(), std::min(comments.size(), PlayerReplies::kFirstCommentPage));
        EXPECT_EQ(video->commentList.front()->cid, comments.back()->cid);  // newest first
        EXPECT_LE(video->hotCommentList.size(), PlayerReplies::kHotComments);

        const CatalogueVideo* record = catalogue.video(vid);
        ASSERT_FALSE(video->relatedVideos.empty());
        EXPECT_LE(video->relatedVideos.size(), PlayerReplies::kRelatedVideos);
        for (const auto& related : video->relatedVideos) {
            EXPECT_NE(related->vid, vid);
            EXPECT_EQ(catalogue.video(related->vid)->category, record->category);
        }
    });

    // The next comment page, and the related list left out on request.
    auto page = callKey("GetVideoCommentList", {{"vid", vid}, {"from", 1}, {"cnt", 1}});
    ASSERT_TRUE(page.result->data.isList());
    ASSERT_EQ(page.result->data.list().size(), 1u);
    EXPECT_EQ(page.result->data.list()[0].objectAs<ZUVViedoDiscuss>()->cid, video->commentList[1]->cid);
    auto closed = callKey("GetVideoInfoWithFirstPage", {{"vid", vid}, {"size", 1}, {"closeRV", 1}});
    auto reloaded = closed.result->data.objectAs<ZUVViedoInfo>();
    ASSERT_TRUE(reloaded);
    EXPECT_EQ(reloaded->commentList.size(), 1u);
    EXPECT_TRUE(reloaded->relatedVideos.empty());

    // An unknown video gives no record.
    auto unknown = callKey("GetVideoInfoWithFirstPage", {{"vid", 999999999}});
    EXPECT_TRUE(unknown.result->success);
    EXPECT_TRUE(unknown.result->data.isNull());
}

TEST_F(PlayerRepliesTest, PricedVideosCarryTheirPriceAndTheHistoryReadsVideosById) {
    const int64_t priced = catalogueVideo(0, true);
    const int64_t free = catalogueVideo(0, false);
    ASSERT_GT(priced, 0);
    auto call = callKey("GetVideoDetailsMore", {{"vids", "[" + std::to_string(priced) + ",999999999," +
                                                             std::to_string(free) + "]"}});
    ASSERT_TRUE(call.result->data.isList());
    std::vector<int64_t> vids, prices;
    for (const Value& entry : call.result->data.list()) {
        auto video = entry.objectAs<ZUVViedoInfo>();
        ASSERT_TRUE(video);
        vids.push_back(video->vid);
        prices.push_back(video->price);
    }
    EXPECT_EQ(vids, (std::vector<int64_t>{priced, free}));
    EXPECT_GT(prices[0], 0);
    EXPECT_EQ(prices[1], 0);
}

}  // namespace
