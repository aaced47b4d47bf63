// The splash-ad rotation kept in step with the server's list.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "../../DataCenter/ZUVStatisticData/StatisticTest.h"
#include "App/Ads/ZUVLaunchAdvManager.h"
#include "NSUserDefaults.h"

namespace {

class LaunchAdListTest : public ApiClientTest {
protected:
    // Each pair is an ad's id and its modifyTime. The manager compares that time with the stored
    // ad's, so raising it in a later list is how a test marks one ad as changed.
    static Json listed(const std::vector<std::pair<int, int>>& idsAndModifyTimes) {
        Json list = Json::array();
        for (auto [id, modifyTime] : idsAndModifyTimes) list.push_back({{"id", id}, {"modifyTime", modifyTime}});
        return {{"kpAdIdList", list}};
    }
    // The weight travels as text while the modifyTime stays a number, and both are stored in that
    // form. The picture's address is built from the id, so ad 3 can be recognised by its request
    // for /ad3.jpg.
    static Json ad(int id, int weight, int modifyTime = 1) {
        return {{"kpAdId", id}, {"weight", std::to_string(weight)}, {"modifyTime", modifyTime},
                {"kpAdImgUrl", "https://img.quavel.test/ad" + std::to_string(id) + ".jpg"}};
    }
    // Answers the next fetches with `ads`; adQueries() starts afresh.
    void answerAds(const Json& ads) {
        // The request log keeps growing over a test, so the present length is noted before the
        // next fetch. adQueries() reads from there and leaves earlier fetches out.
        queriesFrom = stubs->requests().size();
        // The earlier answer has to go first, and since this drops the picture stub as well, both
        // are set up again below.
        stubs->removeAll();
        stubs->stub(RequestStubs::pathIs("/qvapi/GetKpAdInfo"),
                    StubbedReply::json({{"errcode", 0}, {"data", {{"kpAdInfoList", ads}}}}));
        // Pictures fail to load on purpose: the tests look at which pictures were asked for, and
        // the rotation must not depend on their arrival.
        stubs->stub(RequestStubs::urlStartsWith("https://img.quavel.test/"), StubbedReply::failure(URLErrorKind::CannotFindHost));
    }
    // The query texts of the ad fetches, decoded.
    std::vector<Json> adQueries() {
        std::vector<Json> sent;
        auto requests = stubs->requests();
        for (size_t i = queriesFrom; i < requests.size(); ++i) {
            const auto& request = requests[i];
            // Picture requests land in the same log and would otherwise count as ad fetches.
            if (request.url.path() != "/qvapi/GetKpAdInfo") continue;
            auto pairs = StatisticTest::queryPairs(request.url.query());
            sent.push_back({{"kpIdList", StatisticTest::queryValue(pairs, "kpIdList")},
                            {"firstStartup", StatisticTest::queryValue(pairs, "firstStartup")}});
        }
        return sent;
    }

    void SetUp() override {
        ApiClientTest::SetUp();
        ads = ZUVLaunchAdvManager::sharedAdManager();
    }

    std::shared_ptr<ZUVLaunchAdvManager> ads;
    size_t queriesFrom = 0;
};

// Walks one rotation through a first fetch, a change to one ad and a shrinking list. The weights
// are 50, 30, 10 and 5, so ad 3 is the first light one and the slot lands between 2 and 3. A
// weight of 30 still counts as heavy here.
TEST_F(LaunchAdListTest, ThePartnerSlotStandsBeforeTheFirstLightAd) {
    answerAds(Json::array({ad(1, 50), ad(2, 30), ad(3, 10), ad(4, 5)}));
    ads->changeUpdateAdInfoList(listed({{1, 1}, {2, 1}, {3, 1}, {4, 1}}));
    runUntilIdle();
    EXPECT_EQ(ads->arrayInfoAdids(), Json({"1", "2", "toutiao", "3", "4"}));
    // The partner's slot stands in the order alone; it has no entry among the stored ads, hence
    // four here against five above.
    EXPECT_EQ(ads->infoAds().size(), 4u);
    ASSERT_EQ(adQueries().size(), 1u);
    EXPECT_EQ(adQueries()[0]["kpIdList"], "[1,2,3,4]");
    // The first fetch announces itself as the first start. Once it succeeds the flag below is
    // stored, and the next fetch sends 0.
    EXPECT_EQ(adQueries()[0]["firstStartup"], "1");
    EXPECT_TRUE(NSUserDefaults::standardUserDefaults()->boolForKey("isFirstGetLaunchAdv"));
    const auto sent = stubs->requests();
    EXPECT_TRUE(std::any_of(sent.begin(), sent.end(), [](const URLRequest& r) { return r.url.path() == "/ad3.jpg"; }))
        << "pictures are prefetched";

    // One changed ad is fetched alone; the others keep their stored objects.
    answerAds(Json::array({ad(2, 30, 2)}));
    // Ad 2 goes from modifyTime 1 to 2 and is the one id asked for. Ads 1 and 3 match their stored
    // times, and ad 4 is missing from the list and so is dropped.
    ads->changeUpdateAdInfoList(listed({{1, 1}, {2, 2}, {3, 1}}));
    runUntilIdle();
    ASSERT_EQ(adQueries().size(), 1u);
    EXPECT_EQ(adQueries()[0]["kpIdList"], "[2]");
    EXPECT_EQ(adQueries()[0]["firstStartup"], "0");
    EXPECT_EQ(ads->arrayInfoAdids(), Json({"1", "2", "toutiao", "3"}));
    EXPECT_EQ(ads->infoAds()["2"]["modifyTime"], 2);
    EXPECT_FALSE(ads->infoAds().contains("4"));

    // Nothing changed: ads no longer listed leave, nothing is fetched.
    answerAds(Json::array());
    // The list names 3 before 1, yet the rotation comes out as 1, slot, 3. The order of the
    // server's list is not taken over: the heavy ad still leads and the slot still precedes the
    // light one.
    ads->changeUpdateAdInfoList(listed({{3, 1}, {1, 1}}));
    runUntilIdle();
    EXPECT_TRUE(adQueries().empty());
    EXPECT_EQ(ads->arrayInfoAdids(), Json({"1", "toutiao", "3"}));
    EXPECT_EQ(ads->infoAds().size(), 2u);
}

TEST_F(LaunchAdListTest, AHugeListIsCutToTheAdsThatCanShowBeforeAnyPictureIsFetched) {
    // Thousands of ads listed, and a fetch that answers every one of them
    // (and some never listed).
    constexpr int kListed = 5000;
    std::vector<std::pair<int, int>> ids;
    Json fetched = Json::array();
    for (int id = 1; id <= kListed; ++id) {
        ids.push_back({id, 1});
        fetched.push_back(ad(id, 50));
    }
    // The unlisted ad 5001 comes first in the reply and weighs more than the rest, so it would
    // take a place if the manager trusted the reply instead of its own list.
    fetched.insert(fetched.begin(), ad(kListed + 1, 90));
    answerAds(fetched);
    ads->changeUpdateAdInfoList(listed(ids));
    runUntilIdle();

    // The limit is read from the manager, so the expectations below follow it when it changes.
    const std::size_t kept = ZUVLaunchAdvManager::kMaximumAds;
    ASSERT_EQ(adQueries().size(), 1u);
    // The ids go out in the order of their texts.
    std::vector<std::string> first;
    for (std::size_t id = 1; id <= kept; ++id) first.push_back(std::to_string(id));
    // The cut is made by the list's order, ids 1 up to the limit, and the survivors are then
    // sorted as text, where "10" stands before "2".
    std::sort(first.begin(), first.end());
    std::string asked = "[";
    // The comma is added once the text is longer than the opening bracket, which leaves the first
    // id without one.
    for (const auto& id : first) asked += (asked.size() > 1 ? "," : "") + id;
    EXPECT_EQ(adQueries()[0]["kpIdList"], asked + "]") << "only the first ads of the list are asked for";
    EXPECT_EQ(ads->infoAds().size(), kept);
    EXPECT_FALSE(ads->infoAds().contains(std::to_string(kListed + 1))) << "an ad never listed stays out";
    EXPECT_EQ(ads->arrayInfoAdids().size(), kept + 1) << "and the partner's slot";
    std::size_t pictures = 0;
    // The comparison counts as 0 or 1. The whole log may be searched because this test makes a
    // single fetch.
    for (const URLRequest& request : stubs->requests()) pictures += request.url.host() == "img.quavel.test";
    EXPECT_EQ(pictures, kept) << "one picture fetched per ad that can show";
}

// Covers the rotations that have no light ad to put the slot in front of. A lone ad of weight 50
// stands by itself after its fetch, and the slot joins it, in front, when the same list comes
// again.
TEST_F(LaunchAdListTest, ASingleAdGetsThePartnerSlotOnTheNextUnchangedList) {
    answerAds(Json::array({ad(7, 50)}));
    ads->changeUpdateAdInfoList(listed({{7, 1}}));
    runUntilIdle();
    EXPECT_EQ(ads->arrayInfoAdids(), Json({"7"}));
    ads->changeUpdateAdInfoList(listed({{7, 1}}));
    runUntilIdle();
    EXPECT_EQ(ads->arrayInfoAdids(), Json({"toutiao", "7"}));

    // Two heavy ads: the slot goes last.
    answerAds(Json::array({ad(8, 40)}));
    ads->changeUpdateAdInfoList(listed({{7, 1}, {8, 1}}));
    runUntilIdle();
    EXPECT_EQ(ads->arrayInfoAdids(), Json({"7", "8", "toutiao"}));
}

TEST_F(LaunchAdListTest, AnEmptyListLeavesOnlyThePartnerSlot) {
    answerAds(Json::array({ad(7, 50)}));
    ads->changeUpdateAdInfoList(listed({{7, 1}}));
    runUntilIdle();
    // A date is set first so that the missing value below proves the reset.
    ads->setCurrentAdDate(1466000000);
    // An object without kpAdIdList counts as an empty list. The checks follow without running the
    // loop, so the rotation is cleared within the call itself, with no fetch to wait for.
    ads->changeUpdateAdInfoList({{"time", 1}});
    EXPECT_EQ(ads->arrayInfoAdids(), Json({"toutiao"}));
    EXPECT_EQ(ads->infoAds(), Json::object());
    EXPECT_EQ(ads->currentAdid(), "toutiao");
    EXPECT_EQ(ads->currentAdDate(), std::nullopt);

    // A failed fetch changes nothing; not an object does nothing.
    stubs->removeAll();
    stubs->stub(RequestStubs::pathIs("/qvapi/GetKpAdInfo"), StubbedReply::failure(URLErrorKind::TimedOut));
    ads->changeUpdateAdInfoList(listed({{9, 1}}));
    ads->changeUpdateAdInfoList(Json::array());
    runUntilIdle();
    EXPECT_EQ(ads->arrayInfoAdids(), Json({"toutiao"}));
}

TEST_F(LaunchAdListTest, NullsInAServerAdAreStoredAsTheyCame) {
    // An ad keeps its null fields both in memory and in the user defaults. Comparing the whole
    // object also shows that no field was dropped or converted on the way.
    Json withNulls = ad(5, 40);
    withNulls["kpAdGoUrl"] = nullptr;
    withNulls["kpAdTopicId"] = nullptr;
    answerAds(Json::array({withNulls}));
    ads->changeUpdateAdInfoList(listed({{5, 1}}));
    runUntilIdle();
    EXPECT_EQ(ads->arrayInfoAdids(), Json({"5"}));
    EXPECT_EQ(ads->infoAds()["5"], withNulls);
    EXPECT_EQ(NSUserDefaults::standardUserDefaults()->dictionaryForKey("_key_LaunchAdsInfo")->at("5")["kpAdGoUrl"],
              nullptr);
}

}  // namespace
