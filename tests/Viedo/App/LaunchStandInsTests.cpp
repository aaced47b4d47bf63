#include <gtest/gtest.h>

#include <memory>

#include "App/Ads/ZUVLaunchAdInfo.h"
#include "App/Ads/ZUVTouTiaoManager.h"
#include "QuavelTest.h"

namespace {

using LaunchStandInsTest = QuavelTest;

// What the launch relies on while these flows are not built: each lets it
// go on to the plain first screen, telling its caller as the real flow does.
TEST_F(LaunchStandInsTest, EachLetsTheLaunchGoOn) {
    bool bidAnswered = false;
    ZUVTouTiaoManager::getTouTiaoAdCompletion([&bidAnswered](const auto& won) { bidAnswered = won == nullptr; });
    EXPECT_TRUE(bidAnswered);  // synchronous, as the bid is
}

}  // namespace
