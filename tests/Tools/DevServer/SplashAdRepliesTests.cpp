// The local server's splash ads, synchronised by the client's own ad
// manager from the launch configuration's list.
#include <gtest/gtest.h>
#include <httplib.h>

#include <string>

#include "App/Ads/ZUVLaunchAdInfo.h"
#include "App/Ads/ZUVLaunchAdvManager.h"
#include "DevServerTest.h"
#include "FixtureStore.h"
#include "MediaLinks.h"
#include "NSURL.h"
#include "SplashAdReplies.h"

namespace {

using SplashAdRepliesTest = DevServerTest;

TEST_F(SplashAdRepliesTest, TheLaunchListBringsTwoAdsWithTheirPicturesCached) {
    auto ads = callKey("GetKpAdInfo", {{"firstStartup", 1}, {"kpIdList", "[802,801,99]"}});
    ASSERT_TRUE(ads.result->success) << ads.result->dataResponse().dump();
    const Json& list = ads.result->dataOriginal()["kpAdInfoList"];
    ASSERT_EQ(list.size(), 2u) << "unknown ids are left out";
    EXPECT_EQ(list[0]["kpAdId"], SplashAdReplies::kTopicAdId);
    EXPECT_EQ(list[0]["kpAdTopicId"], SplashAdReplies::kAdTopic);
    EXPECT_EQ(list[1]["kpAdVid"], SplashAdReplies::kAdVideo);

    // A cover is decoded on its first request, which can outlast the quiet
    // time after which the client's idle check stops waiting for a server;
    // asked for once here, the server answers the prefetch at once.
    httplib::Client client("127.0.0.1", server->port());
    client.set_read_timeout(60, 0);  // a clip is made on its first request: slow on a busy machine
    for (const Json& ad : list) {
        auto picture = client.Get(NSURL::URLWithString(ad["kpAdImgUrl"].get<std::string>())->path().c_str());
        ASSERT_TRUE(picture);
        ASSERT_EQ(picture->status, 200);
    }

    // The launch configuration lists exactly these ads.
    Json configuration =
        FixtureStore(repositoryPath("tools/devserver/fixtures"), server->webSiteBase()).reply("LoginByToken")["data"];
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
