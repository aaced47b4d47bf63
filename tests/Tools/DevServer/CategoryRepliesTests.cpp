// The category pages' random batches from the catalogue, reached by the
// client's own request code, and a category page showing them.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "App/Ads/ZUVAdInfo.h"
#include "CategoryReplies.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DevServerTest.h"
#include "UI/Home/ZUVViedoTypeController.h"
#include "UINavigationController.h"
#include "UIWindow.h"

namespace {

using CategoryRepliesTest = DevServerTest;

TEST_F(CategoryRepliesTest, EachBatchIsAFewOfTheCategorysVideosInRandomOrderWithTheGridsAds) {
    // Returns the category's id and its vids as values, so the checks below need no further access
    // to the server's catalogue.
    const auto category = server->withCatalogue([](Catalogue& c) {
        std::set<int64_t> vids;
        for (const CatalogueVideo* video : c.videosInCategory(c.categories().front().vtid)) vids.insert(video->vid);
        return std::make_pair(c.categories().front().vtid, vids);
    });
    // The category must hold more than one batch. Otherwise a batch could contain all its videos,
    // and the check that batches together reach every video would prove nothing.
    ASSERT_GT(category.second.size(), CategoryReplies::kBatchVideos);

    std::set<int64_t> seen;
    std::set<std::vector<int64_t>> orders;
    for (int round = 0; round < 30; ++round) {
        // firstTime alternates with the round, 0 on even rounds and 1 on odd ones, so both kinds
        // of visit are tried 15 times each.
        auto call = callKey("GetRandomVideoListOfType", {{"vtid", category.first}, {"cnt", 20}, {"firstTime", round % 2}});
        ASSERT_TRUE(call.result->success);
        ASSERT_TRUE(call.result->data.isList()) << "the key's transform makes video records";
        std::vector<int64_t> batch;
        for (const Value& entry : call.result->data.list()) {
            auto video = entry.objectAs<ZUVViedoInfo>();
            ASSERT_TRUE(video);
            EXPECT_EQ(category.second.count(video->vid), 1u) << video->vid;
            batch.push_back(video->vid);
        }
        ASSERT_EQ(batch.size(), CategoryReplies::kBatchVideos);
        // The set drops repeats, so equal sizes mean that all vids in the batch differ.
        EXPECT_EQ(std::set<int64_t>(batch.begin(), batch.end()).size(), batch.size()) << "no video twice in a batch";
        seen.insert(batch.begin(), batch.end());
        orders.insert(batch);

        // One ad a screen's worth of cards down; on the day's first visit one
        // more on top, and the other after the whole batch.
        const bool firstVisit = round % 2 == 1;
        const Json& ads = call.result->dataResponse()["adInfo"];
        ASSERT_EQ(ads.size(), firstVisit ? 2u : 1u);
        // The anchored ad is the last entry in both cases: the only one on an ordinary visit, and
        // the second of two on a first visit, behind the top ad.
        const Json& anchored = ads.back();
        EXPECT_EQ(anchored["adid"], CategoryReplies::kAnchoredAdIdBase + category.first);
        EXPECT_EQ(anchored["area"], ZUVAdAreaCategoryGrid);
        const std::size_t after = CategoryReplies::anchoredAdAfter(category.first, batch.size(), firstVisit);
        // Guards the index used in the next line.
        ASSERT_LT(after, batch.size());
        // The ad's y holds the vid of the video it follows, not a position. With after at 4 it
        // would be the vid of the fifth video in the batch.
        EXPECT_EQ(anchored["y"], batch[after]);
        EXPECT_GE(after, CategoryReplies::kCardsBetweenAds);
        EXPECT_EQ(anchored["goUrl"], server->webSiteBase() + "/index.html");
        if (firstVisit) {
            EXPECT_EQ(ads[0]["adid"], CategoryReplies::kTopAdIdBase + category.first);
            // The top ad follows no video, so its y is 0.
            EXPECT_EQ(ads[0]["y"], 0);
            EXPECT_EQ(after, batch.size() - 1) << "the whole batch between the two";
        }
    }
    // Both sets gather over all 30 rounds. The orders are kept as vectors, so the same videos in
    // another sequence count as a different batch.
    EXPECT_EQ(seen, category.second) << "batches reach every video of the category";
    EXPECT_GT(orders.size(), 1u) << "batches differ";

    // A smaller count, and a category the catalogue does not know.
    auto few = callKey("GetRandomVideoListOfType", {{"vtid", category.first}, {"cnt", 3}});
    ASSERT_TRUE(few.result->data.isList());
    EXPECT_EQ(few.result->data.list().size(), 3u);
    // An unknown category is answered as a success with nothing in it. Even firstTime 1, which
    // otherwise brings two ads, brings none here.
    auto unknown = callKey("GetRandomVideoListOfType", {{"vtid", 999}, {"cnt", 20}, {"firstTime", 1}});
    EXPECT_TRUE(unknown.result->success);
    ASSERT_TRUE(unknown.result->data.isList());
    EXPECT_TRUE(unknown.result->data.list().empty());
    EXPECT_TRUE(unknown.result->dataResponse()["adInfo"].empty());
}

TEST_F(CategoryRepliesTest, EachCategoryShowsAdsOfItsOwnAtPlacesOfItsOwn) {
    std::set<std::string> pictures, titles, logos;
    std::set<std::size_t> places;
    const auto vtids = server->withCatalogue([](Catalogue& c) {
        std::vector<int64_t> list;
        for (const auto& category : c.categories()) list.push_back(category.vtid);
        return list;
    });
    for (int64_t vtid : vtids) {
        // firstTime is left out, which counts as an ordinary visit: exactly one ad comes back.
        auto call = callKey("GetRandomVideoListOfType", {{"vtid", vtid}, {"cnt", 20}});
        const Json& ads = call.result->dataResponse()["adInfo"];
        ASSERT_EQ(ads.size(), 1u) << vtid;
        pictures.insert(ads[0]["showUrl"]);
        titles.insert(ads[0]["title"]);
        logos.insert(ads[0]["logoUrl"]);
        // The place is computed directly, with the same arguments an ordinary full batch has. The
        // test above ties this function to the y the server sends.
        places.insert(CategoryReplies::anchoredAdAfter(vtid, CategoryReplies::kBatchVideos, false));
    }
    // Equal values collapse in a set, so a size equal to the number of categories means no two
    // share a picture. Titles and logos are held to the same rule, while places only have to
    // differ somewhere.
    EXPECT_EQ(pictures.size(), vtids.size());
    EXPECT_EQ(titles.size(), vtids.size());
    EXPECT_EQ(logos.size(), vtids.size());
    EXPECT_GT(places.size(), 1u);
}

TEST_F(CategoryRepliesTest, ACategoryPageShowsItsCatalogueVideosWithTheTopAdFirst) {
    const auto category = server->withCatalogue([](Catalogue& c) { return c.categories()[1]; });
    auto page = ZUVViedoTypeController::create();
    page->itemSort = ZUVHomeSort::create();
    page->itemSort->vtid = category.vtid;
    page->itemSort->name = category.name;
    auto window = UIWindow::create();
    window->setRootViewController(UINavigationController::createWithRootViewController(page));
    window->makeKeyAndVisible();
    window->layoutIfNeeded();
    page->loadInfoIsFirstTime();
    runUntilIdle();
    // Laid out again after the load, because the collection view makes its cells during layout and
    // visibleCells is checked below.
    window->layoutIfNeeded();

    const auto& entries = page->arrayViedos();
    // The two extra entries are the ads. For a batch of n videos, entry 0 is the top ad, entries 1
    // to n are the videos and entry n + 1 is the anchored ad.
    ASSERT_EQ(entries.size(), CategoryReplies::kBatchVideos + 2);
    auto top = entries.front().objectAs<ZUVAdInfo>();
    ASSERT_TRUE(top);
    EXPECT_EQ(top->adid, static_cast<uint64_t>(CategoryReplies::kTopAdIdBase + category.vtid));
    EXPECT_EQ(top->advInCategory, category.name);
    // The other ad closes the batch.
    auto anchored = entries.back().objectAs<ZUVAdInfo>();
    ASSERT_TRUE(anchored);
    // The last entry is the ad itself, so the video it follows sits at size - 2.
    EXPECT_EQ(anchored->y, entries[entries.size() - 2].objectAs<ZUVViedoInfo>()->vid);
    server->withCatalogue([&](Catalogue& catalogue) {
        // The ads are not video records, so objectAs gives null for them and they are passed over.
        for (const Value& entry : entries)
            if (auto video = entry.objectAs<ZUVViedoInfo>()) {
                ASSERT_TRUE(catalogue.video(video->vid));
                EXPECT_EQ(catalogue.video(video->vid)->category, category.vtid);
            }
    });
    EXPECT_EQ(page->collectView()->numberOfItemsInSection(0), static_cast<int64_t>(entries.size()));
    EXPECT_FALSE(page->collectView()->visibleCells().empty());
    window = nullptr;
    advance(5);
}

}  // namespace
