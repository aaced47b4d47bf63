// Which splash ad comes next: the walk through the rotation after the ad
// shown last, pictures not yet cached passed over, the partner's turn at
// launch only, and the once-a-day rule on return to the foreground.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../DataCenter/Network/ApiClientTest.h"
#include "App/Ads/ZUVLaunchAdInfo.h"
#include "App/Ads/ZUVLaunchAdView.h"
#include "App/Ads/ZUVLaunchAdvManager.h"
#include "App/AppDelegate.h"
#include "UIApplication.h"
#include "UINavigationController.h"
#include "UIWindow.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "ImageCache.h"
#include "UIColor.h"
#include "UIImage.h"

namespace {

// The manager is a shared instance that keeps its rotation between calls, so each test stores its
// own before asking for a choice.
class LaunchAdChoiceTest : public ApiClientTest {
protected:
    static Json adObject(int id) {
        return {{"kpAdId", id}, {"kpAdType", 3}, {"kpAdVid", 100 + id}, {"kpAdImgUrl", pictureUrl(id)}};
    }
    // Used both in the ad object and as the cache key, so cachePicture(2) makes the picture of ad
    // 2 available to the walk.
    static std::string pictureUrl(int id) { return "https://img.quavel.test/ad" + std::to_string(id) + ".jpg"; }

    void SetUp() override {
        ApiClientTest::SetUp();
        ads = ZUVLaunchAdvManager::sharedAdManager();
    }

    // Stores the rotation with an object for every own id.
    void storeRotation(const std::vector<std::string>& ids, const std::string& current) {
        Json objects = Json::object();
        // The partner's placeholder has an id but no object of its own; std::stoi would also throw
        // on its text.
        for (const auto& id : ids)
            if (id != ZUVLaunchAdvManager::kTouTiaoAdId) objects[id] = adObject(std::stoi(id));
        ads->setArrayInfoAdids(ids);
        ads->setInfoAds(objects);
        ads->setCurrentAdid(current);
    }
    // Waits until the store has finished, since the choice depends on whether the picture is found
    // in the cache at that moment.
    void cachePicture(int id) {
        auto picture = UIImage::imageFilledWithColor(UIColor::redColor(), CGSizeMake(2, 2));
        ImageCache::sharedImageCache()->storeImage(picture, {}, pictureUrl(id), true);
        runUntilIdle();
    }
    // Any time above zero turns the partner's ads on in these tests; 3 is used for on and 0 for
    // off.
    void setPartnerAds(bool on) {
        ZUVDataManager::sharedDataManager()->setVersionInfo({{"showToutiaoAdTime", on ? 3 : 0}});
    }
    // "toutiao" for the placeholder, the id for an own ad, "" for none.
    std::string choice(bool fromForeground) {
        auto adInfo = ads->showLaunchAdInfoSourceFromEnterForeground(fromForeground);
        if (!adInfo) return "";
        return adInfo->isTouTiaoAd ? ZUVLaunchAdvManager::kTouTiaoAdId : std::to_string(adInfo->kpAdId);
    }

    std::shared_ptr<ZUVLaunchAdvManager> ads;
};

TEST_F(LaunchAdChoiceTest, TheNextAdAfterTheLastOneIsChosenAtLaunch) {
    struct Case {
        std::vector<std::string> rotation;
        std::string current;
        std::vector<int> cached;
        bool partnerOn;
        std::string expected;
    };
    // In the first case the walk leaves 1, passes "toutiao" because the partner is off, and takes
    // 2. From 2 it wraps round to 1. With the unknown id "9" the first entry counts as the one
    // shown last, so the choice is 2 and not 1.
    const std::vector<Case> cases = {
        {{"1", "toutiao", "2"}, "1", {2}, false, "2"},
        // Nothing else cached: the walk comes back to the ad shown last.
        {{"1", "toutiao", "2"}, "1", {}, false, "1"},
        {{"1", "toutiao", "2"}, "1", {2}, true, "toutiao"},
        {{"1", "toutiao", "2"}, "2", {1}, false, "1"},
        // An unknown current id starts from the first.
        {{"1", "2", "3"}, "9", {1, 2, 3}, false, "2"},
        {{"1"}, "1", {1}, false, "1"},
        {{"1"}, "1", {}, false, ""},
        {{"toutiao"}, "toutiao", {}, true, "toutiao"},
        {{"toutiao"}, "toutiao", {}, false, ""},
        {{}, "", {}, true, ""},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        // Pictures cached for one case would change the next, so the disk is emptied, and the
        // queue run, before the new ones are stored.
        ImageCache::sharedImageCache()->clearDisk();
        runUntilIdle();
        storeRotation(cases[i].rotation, cases[i].current);
        for (int id : cases[i].cached) cachePicture(id);
        setPartnerAds(cases[i].partnerOn);
        EXPECT_EQ(choice(false), cases[i].expected) << "case " << i;
    }
}

TEST_F(LaunchAdChoiceTest, OnReturnOnlyOwnAdsShowAndOnlyADayAfterTheLastOne) {
    storeRotation({"1", "toutiao", "2"}, "1");
    cachePicture(2);
    setPartnerAds(true);
    // The picture of ad 2 is cached and its turn has come, so it is the missing date of a last ad
    // that holds it back.
    EXPECT_EQ(choice(true), "") << "no ad shown yet";

    // Records both the id and the time of the ad shown; the time is the server's, which the day is
    // then measured against.
    ads->configUserDefaultLaunchAdinfo(ZUVLaunchAdInfo::recordFromDictionary(adObject(1)));
    EXPECT_EQ(ads->currentAdid(), "1");
    EXPECT_DOUBLE_EQ(*ads->currentAdDate(), ZUVLoginToken::getServeTime());
    advance(23 * 3600);
    EXPECT_EQ(choice(true), "");
    // 23 hours plus one makes exactly 24, and that already counts as a full day.
    advance(3600);
    EXPECT_EQ(choice(true), "2") << "the partner's turn is skipped on return";

    ads->configUserDefaultLaunchAdinfo(ZUVLaunchAdInfo::adinfoTouTiao());
    EXPECT_EQ(ads->currentAdid(), "toutiao");
}


TEST_F(LaunchAdChoiceTest, ReturningShowsTheDueAdOnlyOverTheMainScreens) {
    auto appDelegate = AppDelegate::create();
    UIApplication::sharedApplication()->setDelegate(appDelegate);
    auto window = UIWindow::create(CGRectMake(0, 0, 375, 667));
    appDelegate->setWindow(window);
    stubs->stub(RequestStubs::pathIs("/qvapi/Statistics"), StubbedReply::json({{"errcode", 0}}));
    stubs->stub(RequestStubs::urlStartsWith("https://img.quavel.test/"), StubbedReply::failure(URLErrorKind::CannotFindHost));
    storeRotation({"1", "2"}, "1");
    cachePicture(2);
    ads->configUserDefaultLaunchAdinfo(ZUVLaunchAdInfo::recordFromDictionary(adObject(1)));
    // Makes ad 2 due and its picture is cached, so the two refusals below can come only from what
    // is on screen.
    advance(24 * 3600);

    window->setRootViewController(UIViewController::create());
    ads->configLaunchAdEvent_WillEnterForeground();
    EXPECT_EQ(ads->currentAdid(), "1") << "the launch screen is still up";

    auto navigation = UINavigationController::createWithRootViewController(UIViewController::create());
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    // The root is now the right kind, but a plain controller lies over it, which is enough to hold
    // the ad back.
    navigation->presentViewController(UIViewController::create(), false, nullptr);
    runUntilIdle();
    ads->configLaunchAdEvent_WillEnterForeground();
    EXPECT_EQ(ads->currentAdid(), "1") << "something other than a navigation controller is presented";

    navigation->dismissViewControllerAnimated(false, nullptr);
    runUntilIdle();
    ads->configLaunchAdEvent_WillEnterForeground();
    // The current id moves to 2 when the ad goes up, and the day starts again with it, so asking
    // once more gives nothing.
    EXPECT_EQ(ads->currentAdid(), "2");
    EXPECT_EQ(choice(true), "") << "the next one waits another day";
    EXPECT_TRUE(window->viewWithTag(ZUVLaunchAdView::kShownTag)) << "the ad covers the screen";
    // Nothing is tapped here: the ad has to take itself off the window within these four seconds.
    advance(4);
    EXPECT_FALSE(window->viewWithTag(ZUVLaunchAdView::kShownTag));
}

}  // namespace
