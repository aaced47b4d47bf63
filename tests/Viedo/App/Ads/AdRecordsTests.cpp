// The feed-ad and splash-ad records as replies fill them, and the figures
// the ad cells read.
#include <gtest/gtest.h>

#include "App/Ads/ZUVAdInfo.h"
#include "App/Ads/ZUVLaunchAdInfo.h"
#include "QuavelTest.h"

namespace {

using AdRecordsTest = QuavelTest;

TEST_F(AdRecordsTest, AFeedAdCarriesItsPlacementAndLabel) {
    // "x" arrives as a string and "y" as a number; both must end up as integers in the record.
    auto ad = ZUVAdInfo::recordFromDictionary(Json::parse(R"({
        "adid": 31, "title": "新品", "area": 8, "x": "1", "y": 501, "goUrl": "https://shop.test/a",
        "openFlag": 1, "timeToShowClose": 2.5, "goAppleId": "", "isReport": true
    })"));
    ASSERT_TRUE(ad);
    EXPECT_EQ(ad->adid, 31u);
    EXPECT_EQ(ad->x, 1);
    EXPECT_EQ(ad->y, 501);
    EXPECT_TRUE(ad->openFlag);
    EXPECT_EQ(ad->timeToShowClose, 2.5);
    EXPECT_FALSE(ad->isReport);  // the client's own flag, never from a reply
    // The category name is filled in by the client and matters for area 8, whose label is the
    // fixed beginning followed by this name.
    ad->advInCategory = "搞笑";
    EXPECT_EQ(ad->advArea(), "广告_分类搞笑");

    struct Case {
        uint64_t area;
        std::optional<std::string> label;
    };
    // Area 0 has a label of its own, while 9 has none and gives nullopt rather than an empty
    // string.
    for (const auto& [area, label] : {Case{0, "广告_其他位置"}, Case{1, "广告_今日精选"}, Case{5, "广告_榜单"},
                                      Case{7, "广告_搜索结果视频列表"}, Case{9, std::nullopt}}) {
        ad->area = area;
        EXPECT_EQ(ad->advArea(), label) << area;
    }
}

TEST_F(AdRecordsTest, AnAdPictureIsDrawnWithinItsShapeLimits) {
    struct Case {
        double pixelWidth, pixelHeight, expected;
    };
    // At width 100, a 1000x2000 picture would be 200 high but is held to 100 / 0.72 = 138.89. A
    // 1000x500 one would be 50 but is raised to 100 / 1.2 = 83.33. Missing dimensions give a
    // square, with no division by zero.
    for (auto [pixelWidth, pixelHeight, expected] :
         {Case{1000, 2000, 138.88888}, Case{1000, 500, 83.33333}, Case{4, 4, 100}, Case{0, 0, 100}}) {
        auto ad = ZUVAdInfo::create();
        ad->width_adinfo = pixelWidth;
        ad->height_adinfo = pixelHeight;
        EXPECT_NEAR(ad->calculationHeightWithWidth(100), expected, 1e-4) << pixelWidth << "x" << pixelHeight;
    }
}

TEST_F(AdRecordsTest, SplashAdsOwnAndOfThePartner) {
    auto own = ZUVLaunchAdInfo::recordFromDictionary(Json::parse(R"({
        "kpAdId": 12, "kpAdType": 2, "kpAdImgUrl": "http://img.test/kp.jpg", "kpAdShowTime": 3,
        "kpAdGoUrl": "https://www.quavel.test/act", "weight": 9
    })"));
    ASSERT_TRUE(own);
    EXPECT_EQ(own->kpAdId, 12u);
    EXPECT_FALSE(own->isTouTiaoAd);
    EXPECT_EQ(own->requestId, "");
    EXPECT_TRUE(own->showUrls.empty());
    EXPECT_FALSE(own->onlyForShow());
    // The text "<null>" counts as no link, so an ad of type 2 with it has nothing to open.
    own->kpAdGoUrl = "<null>";
    EXPECT_TRUE(own->onlyForShow());
    // These types are never only for show, even though the link is still "<null>".
    for (int32_t kind : {1, 3, 4}) {
        own->kpAdType = kind;
        EXPECT_FALSE(own->onlyForShow()) << kind;
    }
    // Type 0 is only for show.
    own->kpAdType = 0;
    EXPECT_TRUE(own->onlyForShow());

    auto partner = ZUVLaunchAdInfo::adinfoTouTiao();
    EXPECT_TRUE(partner->isTouTiaoAd);
    partner->requestId = "req-1";
    partner->showUrls = {"https://track.test/s1", "https://track.test/s2"};
    partner->clickUrls = {"https://track.test/c1"};
    partner->weight = 4;
    auto copied = partner->copy();
    // Compares pointers: the copy must be a separate object, while the fields below must match in
    // content.
    EXPECT_NE(copied, partner);
    EXPECT_TRUE(copied->isTouTiaoAd);
    EXPECT_EQ(copied->requestId, "req-1");
    EXPECT_EQ(copied->showUrls, partner->showUrls);
    EXPECT_EQ(copied->clickUrls, partner->clickUrls);
    EXPECT_EQ(copied->weight, 0u);  // the rotation weight stays behind
}

}  // namespace
