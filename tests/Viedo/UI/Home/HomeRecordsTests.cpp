// The home records (bar items, carousel items, topics, categories, the home
// page reply) and the home reply transforms registered by name.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "App/Ads/ZUVAdInfo.h"
#include "App/ViedoRegistration.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "HomeFixtures.h"
#include "QuavelTest.h"
#include "UI/Home/Model/ZUVBarItem.h"
#include "UI/Home/Model/ZUVHomePageModel.h"
#include "UI/Home/Model/ZUVHomeSort.h"
#include "UI/Home/Model/ZUVHomeTopicModel.h"
#include "UI/Home/Model/ZUVRollModel.h"

namespace {

// Checks how the home tab's records are built from JSON and how the named reply transforms turn a
// reply's data into those records. SetUp registers the transforms, which `transformed` then looks
// up by name and runs on a made-up successful result. The recurring concerns are which entries are
// dropped, what an input of the wrong shape leaves behind, and which parts a copied record shares
// with its source.
class HomeRecordsTest : public QuavelTest {
protected:
    void SetUp() override {
        QuavelTest::SetUp();
        registerResultTransforms();
    }
};

// Reduces videos to their ids so that content and order compare in one step. It dereferences each
// entry, so the list must hold no null.
std::vector<int64_t> vidsOf(const std::vector<std::shared_ptr<ZUVViedoInfo>>& videos) {
    std::vector<int64_t> vids;
    for (const auto& video : videos) vids.push_back(video->vid);
    return vids;
}

TEST_F(HomeRecordsTest, TheFixedBarItems) {
    auto live = ZUVBarItem::itemLive();
    EXPECT_EQ(live->vtid, 999999999);
    EXPECT_EQ(live->name, "直播");
    EXPECT_TRUE(live->isCannotSort);
    EXPECT_TRUE(live->isLiveItem);

    auto first = ZUVBarItem::itemJingXuan();
    EXPECT_EQ(first->vtid, 0);
    EXPECT_EQ(first->name, "精选");
    EXPECT_TRUE(first->isCannotSort);
    EXPECT_FALSE(first->isLiveItem);

    auto category = ZUVBarItem::itemVtid(12, "搞笑");
    EXPECT_EQ(category->vtid, 12);
    EXPECT_EQ(category->name, "搞笑");
    EXPECT_FALSE(category->isCannotSort);
    EXPECT_EQ(category->lengthWidth, 0);
}

TEST_F(HomeRecordsTest, CarouselItemsKeepTheirKindsAndAdsTheirRecord) {
    Json items = Json::parse(R"([
        {"type": 1, "tid": 3, "name": "夏天", "imgUrl": "http://img.test/t3.jpg", "desc": null},
        {"type": 5, "imgUrl": "http://img.test/x.jpg"},
        {"type": 3, "adid": 40, "adType": 6, "adurl": "https://shop.test", "title": "推广", "area": 2,
         "adInfo": {"adid": 99}},
        {"type": 0},
        {"type": 2, "vid": 501, "mp4Url": "http://v.test/501.mp4", "width": 720, "height": 1280,
         "adInfo": {"adid": 98}},
        {"type": "4", "memberid": "88001"}
    ])");
    std::vector<std::shared_ptr<ZUVRollModel>> kept;
    for (const auto& item : items)
        if (auto roll = ZUVRollModel::recordFromDictionary(item)) kept.push_back(roll);

    // Six items go in; types 5 and 0 give no record, which leaves 1, 3, 2 and "4" at indexes 0 to
    // 3.
    ASSERT_EQ(kept.size(), 4u);
    EXPECT_EQ(kept[0]->type, ZUVRollTypeTopic);
    // A JSON null reads as an empty string.
    EXPECT_EQ(kept[0]->desc, "");
    EXPECT_FALSE(kept[0]->adInfo);

    ASSERT_TRUE(kept[1]->adInfo);
    EXPECT_EQ(kept[1]->adInfo->adid, 40u);  // the item's own object, not its "adInfo" key
    // The ad's type comes from the item's "adType", 6, and not from its "type", 3, which only says
    // that the item is an ad.
    EXPECT_EQ(kept[1]->adInfo->type, 6u);
    EXPECT_EQ(kept[1]->adInfo->title, "推广");

    EXPECT_EQ(kept[2]->vid, 501);
    // Only an item of the ad kind gets an ad record; this video's "adInfo" key with adid 98 is
    // ignored.
    EXPECT_FALSE(kept[2]->adInfo);
    // The type came as the string "4" and is still read as a number.
    EXPECT_EQ(kept[3]->type, ZUVRollTypeLiveRoom);
    EXPECT_EQ(kept[3]->memberid, "88001");
}

TEST_F(HomeRecordsTest, EveryTransformBuildsItsShapeAndRefusesOthers) {
    // Blocks one id that two of the replies below contain, so their expected sizes are one short
    // of the input: 1, 666, 2 gives 2 entries, and 666, 7 gives 1.
    ZUVDataManager::sharedDataManager()->addVideoBlackList(666);
    const Json home = homeFixture("GetHomePage")["data"];
    // A start value that is neither null nor a list, so data left alone can be told from data set
    // to null.
    const Value untouched("untouched");
    struct Case {
        const char* transform;
        Json good;
        std::optional<size_t> listSize;  // none: one record
        bool wrongShapeSetsNull;         // else data is left as it was
        std::vector<Json> wrongShapes;
    };
    const Json notArrays[] = {Json::object(), "text", nullptr, 5};
    const std::vector<Json> arrayWrong(std::begin(notArrays), std::end(notArrays));
    const std::vector<Json> objectWrong = {Json::array(), "text", nullptr};
    // Each row gives a reply that is accepted, the size of its list or none for a single record,
    // and the shapes refused. The number 3 among today's picks is skipped without refusing the
    // rest, giving 2, and an empty topic list stays a list of 0 instead of becoming null. Where
    // the list sits under a key such as "infoList", the bare list is itself a wrong shape.
    const std::vector<Case> cases = {
        {"changeHomePageData", home, std::nullopt, true, {Json::array({home}), "text", nullptr}},
        {"changeHomeSortListUidData", homeFixture("GetHomeVideoTypes")["data"], 3, true, arrayWrong},
        {"changeHomePageMoreVideoTypeList", homeFixture("GetMoreVideoTypeList")["data"], 2, true, arrayWrong},
        {"changeDataHomePageForAdinfoRollListInTypes", homeFixture("GetRollListAfterTypes")["data"], 5, false,
         {Json{{"infoList", Json::object()}}, Json::object(), homeFixture("GetRollListAfterTypes")["data"]["infoList"]}},
        {"changeRollVideoUrlBatchData", homeFixture("GetRollVideoUrl")["data"], 4, false, arrayWrong},
        {"changeData_MoreVideosForType", Json::parse(R"({"vinfoList": [{"vid": 1}, {"vid": 666}, {"vid": 2}]})"), 2,
         false, {Json::parse(R"({"vinfoList": "none"})"), Json::parse(R"([{"vid": 1}])"), nullptr}},
        {"changeHomeTodayRecommendData", Json::parse(R"([{"vid": 1}, 3, {"vid": 2}])"), 2, true, arrayWrong},
        {"changeHomeTopicInfoWithFirstPage", Json::parse(R"({"tid": 501, "vinfoList": [{"vid": 1}]})"), std::nullopt,
         false, objectWrong},
        {"changePageTopicVideoListData", Json::array(), 0, true, arrayWrong},
        {"changeSomeVideoSortPageVideoListData", Json::parse(R"([{"vid": 666}, {"vid": 7}])"), 1, true, arrayWrong},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.transform);
        // Needed because `transformed` quietly skips an unknown name, and a transform that never
        // ran would pass for one that leaves wrong data as it was.
        ASSERT_TRUE(ZUVResultTransforms::transformNamed(c.transform));
        auto result = transformed(c.transform, c.good, untouched);
        if (c.listSize) {
            ASSERT_TRUE(result->data.isList());
            EXPECT_EQ(result->data.list().size(), *c.listSize);
            // The size alone would also hold for raw JSON entries; this shows that each one became
            // a record.
            for (const Value& entry : result->data.list()) EXPECT_TRUE(entry.isObject());
        } else {
            EXPECT_TRUE(result->data.isObject());
        }
        for (const Json& wrong : c.wrongShapes) {
            auto refused = transformed(c.transform, wrong, untouched);
            // The two ways of refusing differ for whoever reads the result: null replaces the old
            // data, while the other kind leaves whatever data held before the transform.
            if (c.wrongShapeSetsNull)
                EXPECT_TRUE(refused->data.isNull()) << wrong.dump();
            else
                EXPECT_EQ(refused->data, untouched) << wrong.dump();
        }
    }
}

TEST_F(HomeRecordsTest, TheHomePageReplyBuildsEveryListInOrder) {
    auto result = transformed("changeHomePageData", homeFixture("GetHomePage")["data"]);
    auto page = result->data.objectAs<ZUVHomePageModel>();
    ASSERT_TRUE(page);

    // Types 5 and 0 are gone; the neighbours keep their order.
    std::vector<uint64_t> types;
    for (const auto& item : page->RollList) types.push_back(item->type);
    // The order is that of the reply, and a kind may repeat: the three videos, type 2, stay
    // separate entries.
    EXPECT_EQ(types, (std::vector<uint64_t>{2, 1, 3, 2, 2, 4}));
    EXPECT_FALSE(page->RollList[1]->adInfo);  // its "adInfo" key is not read
    ASSERT_TRUE(page->RollList[2]->adInfo);
    EXPECT_EQ(page->RollList[2]->adInfo->type, 6u);

    // The model keeps every topic; the page leaves a leading rank-list one out.
    ASSERT_EQ(page->TopicListWithRanking.size(), 3u);
    const auto& summer = *page->TopicListWithRanking[1];
    EXPECT_EQ(summer.tid, 501);
    EXPECT_EQ(summer.bigImgUrl, "http://img.test/t501-big.jpg");
    EXPECT_EQ(summer.des, "夏天的视频");
    EXPECT_TRUE(summer.imgHasText);
    EXPECT_EQ(vidsOf(summer.vinfoList), (std::vector<int64_t>{3010, 3011}));
    EXPECT_TRUE(page->TopicListWithRanking[2]->vinfoList.empty());  // an object, not a list

    EXPECT_EQ(vidsOf(page->TodayRecommend), (std::vector<int64_t>{3101, 3102, 3103}));
    ASSERT_EQ(page->videoTypesAll.size(), 4u);
    const auto& funny = *page->videoTypesAll[0];
    EXPECT_EQ(funny.vtid, 11);
    EXPECT_EQ(funny.name, "搞笑");
    EXPECT_EQ(funny.imgUrl, "http://img.test/c11.png");
    EXPECT_EQ(funny.hotFlagTime, 1465900000u);
    EXPECT_EQ(funny.newFlagTime, 1465950000u);
    // The reply's hot and new times do not raise these flags; the record carries the times and
    // leaves both flags false.
    EXPECT_FALSE(funny.isTodayFeatured || funny.hotFlag || funny.newFlag);

    // Missing keys and keys of another kind give empty lists, not none.
    auto sparse = transformed("changeHomePageData", Json::parse(R"({"RollList": {"type": 2}, "TodayRecommend": "x"})"));
    // "RollList" is an object, "TodayRecommend" a string and the other two keys are missing, yet a
    // page record is still built, so readers can walk its four lists without a check.
    auto empty = sparse->data.objectAs<ZUVHomePageModel>();
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->RollList.empty() && empty->TopicListWithRanking.empty() && empty->TodayRecommend.empty() &&
                empty->videoTypesAll.empty());
}

TEST_F(HomeRecordsTest, TodaysPicksIsASectionOfItsOwnWithOpenSlots) {
    auto today = ZUVHomeSort::todayFeatured();
    EXPECT_TRUE(today->isTodayFeatured);
    EXPECT_EQ(today->name, "今日精选");
    EXPECT_EQ(today->vtid, 0);
    EXPECT_TRUE(today->vinfoList.empty());
    EXPECT_TRUE(today->adInfos.empty());
    // A null is a valid entry that holds an ad's place, so the size counts slots rather than ads,
    // and code that walks the list must expect null.
    today->adInfos.push_back(nullptr);
    EXPECT_EQ(today->adInfos.size(), 1u);

    // A copy is a record of its own over the same videos.
    today->vinfoList = {ZUVViedoInfo::create()};
    today->isRefreshingMore = true;
    auto copy = today->copy();
    EXPECT_NE(copy, today);
    // Comparing lists of shared pointers compares the pointers, so this proves the copy refers to
    // the same video objects.
    EXPECT_EQ(copy->vinfoList, today->vinfoList);
    EXPECT_TRUE(copy->isTodayFeatured && copy->isRefreshingMore);
    // The copy has its own list of slots: emptying it leaves the one null slot of the source in
    // place.
    copy->adInfos.clear();
    EXPECT_EQ(today->adInfos.size(), 1u);
}

}  // namespace
