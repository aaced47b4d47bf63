// The local server's splash ads, synchronised by the client's own ad
// manager from the launch configuration's list.
#include <gtest/gtest.h>

#include <string>

#include "App/Ads/ZUVLaunchAdInfo.h"
#include "App/Ads/ZUVLaunchAdvManager.h"
#include "DevServerTest.h"
#include "FixtureStore.h"
#include "MediaLinks.h"
#include "SplashAdReplies.h"

namespace {

using SplashAdRepliesTest = DevServerTest;

const std::string kFixtures = QUAVEL_DEVSERVER_DIR "/fixtures";

TEST_F(SplashAdRepliesTest, TheLaunchListBringsTwoAdsWithTheirPicturesCached) {
    auto ads = callKey("GetKpAdInfo", {{"firstStartup", 1}, {"kpIdList", "[802,801,99]"}});
    ASSERT_TRUE(ads.result->success) << ads.result->dataResponse.dump();
    const Json& list = ads.result->dataOriginal["kpAdInfoList"];
    ASSERT_EQ(list.size(), 2u) << "unknown ids are left out";
    EXPECT_EQ(list[0]["kpAdId"], SplashAdReplies::kTopicAdId);
    EXPECT_EQ(list[0]["kpAdTopicId"], SplashAdReplies::kAdTopic);
    EXPECT_EQ(list[1]["kpAdVid"], SplashAdReplies::kAdVideo);

    // The launch configuration lists exactly these ads.
    Json configuration = FixtureStore(kFixtures, server->webSiteBase()).reply("LoginByToken")["data"];
    auto manager = ZUVLaunchAdvManager::sharedAdManager();
    manager->changeUpdateAdInfoList(configuration);
    runUntilIdle();
    EXPECT_EQ(manager->arrayInfoAdids(), Json({"801", "802", "toutiao"}));
    const Json stored = manager->infoAds();
    ASSERT_TRUE(stored.contains("801"));
    EXPECT_EQ(stored["801"]["kpAdImgUrl"], MediaLinks(server->webSiteBase()).cover(SplashAdReplies::kAdVideo));
    EXPECT_TRUE(ZUVLaunchAdInfo::enabledForShow(stored["801"])) << "its picture was prefetched";
    EXPECT_TRUE(ZUVLaunchAdInfo::enabledForShow(stored["802"]));
}

}  // namespace
