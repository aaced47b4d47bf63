// The local server's home replies, through the client's request code and
// transforms, become the recommend page's records and model.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "App/Ads/ZUVAdInfo.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DevServerTest.h"
#include "HomeReplies.h"
#include "MediaLinks.h"
#include "UI/Home/Model/ZUVHomePageModel.h"
#include "UI/Home/Model/ZUVHomeSort.h"
#include "UI/Home/Model/ZUVHomeTopicModel.h"
#include "UI/Home/Model/ZUVRecommendControllerModel.h"
#include "UI/Home/Model/ZUVRollModel.h"

namespace {

using HomeModelEndToEndTest = DevServerTest;

// One load runs from the client's request through the transforms into the model, and its results
// are measured against the catalogue and the constants of HomeReplies. A change to those constants
// therefore moves the expectations with it. The page and counter are captured by reference and are
// filled only once runUntilIdle has let the callbacks run.
TEST_F(HomeModelEndToEndTest, AWholeLoadFromTheCatalogueFillsTheRecommendPage) {
    auto model = ZUVRecommendControllerModel::create();
    std::shared_ptr<ZUVHomePageModel> page;
    int shown = 0;
    // A full load adds 1 and any other report adds 100, so the total of exactly 1 checked below
    // allows a single full report and nothing else: two full ones give 2, a partial and a full one
    // give 101.
    model->loadHomePage({[&page](bool, const std::shared_ptr<ZUVResult>&,
                                 const std::shared_ptr<ZUVHomePageModel>& answered) { page = answered; },
                         [&shown](size_t, bool fullLoad) { shown += fullLoad ? 1 : 100; }});
    runUntilIdle();
    ASSERT_TRUE(page);
    ASSERT_EQ(shown, 1);

    const auto catalogue = server->withCatalogue([](Catalogue& c) {
        return std::make_pair(c.categories().size(), c.topics().front().tid);
    });
    EXPECT_EQ(page->videoTypesAll.size(), catalogue.first + 1) << "the live area and every category";
    // The rolls include two entries that are not carousel videos, which is why the list of vids on
    // the next line is shorter by two.
    ASSERT_EQ(model->arrayRollDatas.size(), HomeReplies::kCarouselVideos + 2);
    EXPECT_EQ(model->arrayVidsScrollPageVideoUrls().size(), HomeReplies::kCarouselVideos);
    EXPECT_FALSE(model->arrayThemeDatas.empty());

    // Today's picks, then the category sections, none repeating a pick.
    const auto& sections = model->arraySortDatas;
    ASSERT_EQ(sections.size(), 1 + HomeReplies::kSectionCategories);
    ASSERT_TRUE(sections[0]->isTodayFeatured);
    ASSERT_EQ(sections[0]->vinfoList.size(), HomeReplies::kTodaysPicks);
    const auto picks = model->arrayVidsTodayRecommend();
    const std::set<int64_t> pickSet(picks.begin(), picks.end());
    for (size_t i = 1; i < sections.size(); ++i) {
        EXPECT_FALSE(sections[i]->vinfoList.empty());
        for (const auto& video : sections[i]->vinfoList) EXPECT_EQ(pickSet.count(video->vid), 0u) << video->vid;
    }

    // The ad takes the fourth card; an ad page stands under the second
    // section and a topic under the fourth.
    const size_t slot = HomeReplies::kTodaysPicksAdColumn + 2 * HomeReplies::kTodaysPicksAdRow;
    // The ads run parallel to the picks, with a null pointer where a card has no ad. Cards stand
    // two to a row, so the fourth card is index 3: column 1 plus 2 times row 1.
    ASSERT_EQ(sections[0]->adInfos.size(), HomeReplies::kTodaysPicks);
    for (size_t i = 0; i < sections[0]->adInfos.size(); ++i) {
        const auto& ad = sections[0]->adInfos[i];
        EXPECT_EQ(ad != nullptr, i == slot) << i;
        if (ad) {
            EXPECT_EQ(ad->adid, static_cast<uint64_t>(HomeReplies::kTodaysPicksAdId));
            EXPECT_EQ(ad->goUrl, server->webSiteBase() + "/index.html");
        }
    }
    // The footer constants count sections from 1 and include today's picks as the first, hence the
    // minus one: the second section is index 1, the first category section.
    const auto& adFooter = sections[HomeReplies::kFooterAdSection - 1]->adRollInfo;
    ASSERT_TRUE(adFooter);
    EXPECT_EQ(adFooter->type, ZUVRollTypeAdWebPage);
    ASSERT_TRUE(adFooter->adInfo);
    EXPECT_EQ(adFooter->adInfo->adid, static_cast<uint64_t>(HomeReplies::kFooterAdId));
    const auto& topicFooter = sections[HomeReplies::kFooterTopicSection - 1]->adRollInfo;
    ASSERT_TRUE(topicFooter);
    EXPECT_EQ(topicFooter->tid, catalogue.second);
    // Categories that got no section of their own are listed here, so sections and this list
    // together account for each category.
    EXPECT_EQ(model->arraySortMore.size(), catalogue.first - HomeReplies::kSectionCategories);

    // The carousel's address refresh answers from the same catalogue.
    const MediaLinks links(server->webSiteBase());
    // The addresses from the first load are wiped, otherwise the comparison below would hold even
    // if the refresh delivered nothing.
    for (const auto& item : model->arrayRollDatas) item->mp4Url.clear();
    bool done = false;
    model->loadCarouselVideoUrls([&done] { done = true; });
    runUntilIdle();
    ASSERT_TRUE(done);
    for (const auto& item : model->arrayRollDatas) {
        // Rolls of other types have no video file to compare, so their address is left unchecked.
        if (item->type == ZUVRollTypeVideo) {
            EXPECT_EQ(item->mp4Url, links.video(item->vid));
        }
    }
}

}  // namespace
