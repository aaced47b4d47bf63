// The lists tab's replies from the catalogue, reached by the client's own
// request code: the rank lists, the videos of one in rank order by page
// with the rank lists' ad, and the tab showing them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "App/Ads/ZUVAdInfo.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DevServerTest.h"
#include "RankReplies.h"
#include "UI/Home/Model/ZUVBarItem.h"
#include "UI/Home/Sort/ZUVSortToolbar.h"
#include "UI/Home/ZUVAllNetListController.h"
#include "UI/Home/ZUVListViewController.h"
#include "UINavigationController.h"
#include "UITabBarController.h"
#include "UIWindow.h"

namespace {

using RankRepliesTest = DevServerTest;

// The catalogue's own lists are copied out first and serve as the expected answer. Replies are
// then compared with them index by index, so a reply in another order fails as surely as a missing
// list does.
TEST_F(RankRepliesTest, TheRankListsAndTheirVideosInRankOrderByPage) {
    const auto lists = server->withCatalogue([](Catalogue& c) { return c.rankLists(); });
    ASSERT_GE(lists.size(), 2u);
    auto listed = callKey("GetBangList");
    ASSERT_TRUE(listed.result->success);
    const Json& data = listed.result->dataOriginal();
    // Stops here on a mismatch, since the loop below indexes the reply by positions taken from the
    // catalogue's lists.
    ASSERT_EQ(data.size(), lists.size());
    for (std::size_t i = 0; i < lists.size(); ++i) {
        EXPECT_EQ(data[i]["bid"], lists[i].bid);
        EXPECT_EQ(data[i]["name"], lists[i].name);
    }

    for (const CatalogueRankList& list : lists) {
        SCOPED_TRACE(list.name);
        const auto ranked = server->withCatalogue([&](Catalogue& c) {
            std::vector<int64_t> vids;
            // The pointers are turned into ids inside the callback, so nothing pointing into the
            // catalogue is kept after the call.
            for (const CatalogueVideo* video : c.ranked(*c.rankList(list.bid))) vids.push_back(video->vid);
            return vids;
        });
        // More than five videos means at least two pages of five, without which the paging would
        // go untested.
        ASSERT_GT(ranked.size(), 5u);
        std::vector<int64_t> paged;
        // "from" counts videos, not pages: with 12 ranked videos the requests start at 0, 5 and
        // 10, and the last returns 2.
        for (int64_t from = 0; from < static_cast<int64_t>(ranked.size()); from += 5) {
            auto call = callKey("GetBangVideos", {{"bid", list.bid}, {"from", from}, {"cnt", 5}});
            ASSERT_TRUE(call.result->success);
            ASSERT_TRUE(call.result->data.isList()) << "the key's transform makes video records";
            std::vector<int64_t> page;
            for (const Value& entry : call.result->data.list()) page.push_back(entry.objectAs<ZUVViedoInfo>()->vid);
            paged.insert(paged.end(), page.begin(), page.end());
            const Json& ads = call.result->dataResponse()["adInfo"];
            // The ad names the page's second video in "y". A last page of one video, such as the
            // one at 10 out of 11, has none to name, so its ads are left unchecked.
            if (page.size() > 1) {
                ASSERT_EQ(ads.size(), 1u);
                EXPECT_EQ(ads[0]["area"], ZUVAdAreaRankList);
                EXPECT_EQ(ads[0]["adid"], RankReplies::kRankListAdId);
                EXPECT_EQ(ads[0]["y"], page[1]);
            }
        }
        // Comparing the joined pages as a sequence catches a gap, a repeat at a page edge and a
        // wrong order at once.
        EXPECT_EQ(paged, ranked);
    }
    // An unknown list is a failure, not a success with an empty page.
    auto unknown = callKey("GetBangVideos", {{"bid", 999}, {"from", 0}, {"cnt", 20}});
    EXPECT_FALSE(unknown.result->success);
}

TEST_F(RankRepliesTest, TheListsTabShowsTheCataloguesRankLists) {
    const auto lists = server->withCatalogue([](Catalogue& c) { return c.rankLists(); });
    auto tab = ZUVListViewController::create();
    auto tabs = UITabBarController::create();
    tabs->setViewControllers({tab, UIViewController::create()}, false);
    auto window = UIWindow::create();
    window->setRootViewController(UINavigationController::createWithRootViewController(tabs));
    window->makeKeyAndVisible();
    window->layoutIfNeeded();
    // Layout and idle work alternate twice, so that whatever the second layout pass sets going is
    // also finished before the tab is inspected.
    runUntilIdle();
    window->layoutIfNeeded();
    runUntilIdle();

    ASSERT_EQ(tab->barSort()->items().size(), lists.size());
    EXPECT_EQ(tab->barSort()->items()[0]->name, lists[0].name);
    auto page = tab->currentListController();
    ASSERT_TRUE(page);
    const auto& rows = page->arrayViedos();
    // Guards the fixed indexes below: row 0 is a video, and row 2 is the ad because rows 0 and 1
    // hold the videos before it.
    ASSERT_GT(rows.size(), 3u);
    EXPECT_TRUE(rows[0].objectAs<ZUVViedoInfo>());
    EXPECT_TRUE(rows[2].objectAs<ZUVAdInfo>()) << "the rank lists' ad after the second video";
    EXPECT_FALSE(page->tableView()->visibleCells().empty());
    // The test's hold on the window is given up before time moves on, so work still pending runs
    // out while the fixture exists.
    window = nullptr;
    advance(5);
}

}  // namespace
