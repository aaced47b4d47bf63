#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "App/Ads/ZUVLaunchAdView.h"
#include "App/Ads/ZUVTouTiaoManager.h"
#include "App/Guide/ZUVGuidePage.h"
#include "App/Interest/ZUVCustomInterestModel.h"
#include "App/Upgrade/ZUVAlertUpdate.h"
#include "QuavelTest.h"

namespace {

using LaunchStandInsTest = QuavelTest;

// What the launch relies on while these flows are not built: each lets it
// go on to the plain first screen, telling its caller as the real flow does.
TEST_F(LaunchStandInsTest, EachLetsTheLaunchGoOn) {
    std::optional<int64_t> choice;
    auto alert = ZUVAlertUpdate::create("有新版本", "去更新", std::nullopt);
    ASSERT_TRUE(alert);
    alert->show([&choice](int64_t chosen) { choice = chosen; });
    EXPECT_FALSE(choice);  // told later, like a tap, not inside show
    runUntilIdle();
    EXPECT_EQ(choice, ZUVAlertUpdateChoiceClosed);

    bool adEnded = false;
    ZUVLaunchAdView::showAdInfo(ZUVLaunchAdInfo::create(), [&adEnded](const auto& tapped) {
        adEnded = tapped == nullptr;
    });
    runUntilIdle();
    EXPECT_TRUE(adEnded);

    bool bidAnswered = false;
    ZUVTouTiaoManager::getTouTiaoAdCompletion([&bidAnswered](const auto& won) { bidAnswered = won == nullptr; });
    EXPECT_TRUE(bidAnswered);  // synchronous, as the bid is

    EXPECT_FALSE(ZUVGuidePage::showAppGuidePage());
    EXPECT_FALSE(ZUVCustomInterestModel::showCustomInterest());
}

}  // namespace
