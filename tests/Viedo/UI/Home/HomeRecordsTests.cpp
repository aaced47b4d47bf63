// The home category bar's items and the carousel's items.
#include <gtest/gtest.h>

#include "App/Ads/ZUVAdInfo.h"
#include "QuavelTest.h"
#include "UI/Home/Model/ZUVBarItem.h"
#include "UI/Home/Model/ZUVRollModel.h"

namespace {

using HomeRecordsTest = QuavelTest;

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

    ASSERT_EQ(kept.size(), 4u);
    EXPECT_EQ(kept[0]->type, ZUVRollTypeTopic);
    EXPECT_EQ(kept[0]->desc, "");
    EXPECT_FALSE(kept[0]->adInfo);

    ASSERT_TRUE(kept[1]->adInfo);
    EXPECT_EQ(kept[1]->adInfo->adid, 40u);  // the item's own object, not its "adInfo" key
    EXPECT_EQ(kept[1]->adInfo->type, 6u);
    EXPECT_EQ(kept[1]->adInfo->title, "推广");

    EXPECT_EQ(kept[2]->vid, 501);
    EXPECT_FALSE(kept[2]->adInfo);
    EXPECT_EQ(kept[3]->type, ZUVRollTypeLiveRoom);
    EXPECT_EQ(kept[3]->memberid, "88001");
}

}  // namespace
