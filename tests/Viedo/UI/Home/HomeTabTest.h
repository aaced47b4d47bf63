#pragma once
// The fixture of the home tab's tests: the tab where the app puts it (the
// first tab of a tab bar controller at the root of a navigation stack, in a
// key window), the recommend page's load and the category pages' grids
// answered from the fixtures, and the analytics records that reached the
// stubs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../DataCenter/ZUVStatisticData/StatisticTest.h"
#include "HomeFixtures.h"
#include "Reachability.h"
#include "UI/Home/ZUVHomePageController.h"
#include "UINavigationController.h"
#include "UITabBarController.h"
#include "UIWindow.h"

class HomeTabTest : public StatisticTest {
protected:
    void SetUp() override {
        StatisticTest::SetUp();
        Reachability::sharedReachability()->setStatus(ReachabilityStatusViaWiFi);
        stubRecommendLoad(*stubs);
        // The category pages load their grid when they are shown.
        stubs->stub(RequestStubs::pathIs("/qvapi/GetRandomVideoListOfType"),
                    StubbedReply::json(homeFixture("GetRandomVideoListOfType")));
        stubs->stub(RequestStubs::pathIs("/qvapi/Statistics"), StubbedReply::json({{"errcode", 0}}));
        // So does the live page, with nothing on air.
        for (const char* key : {"/qvapi/GetHotLiveVideo", "/qvapi/GetLiveRollList", "/qvapi/YzbFollowList"})
            stubs->stub(RequestStubs::pathIs(key), StubbedReply::json({{"errcode", 0}, {"data", Json::array()}}));
        // The snatch pop-up's pages load their lists.
        for (const char* path : {"/qvapi/GetAllDuobaoList", "/qvapi/GetUserDuobaoList"})
            stubs->stub(RequestStubs::pathIs(path), StubbedReply::json({{"errcode", 0}}));
        window = UIWindow::create();
    }
    void TearDown() override {
        advance(5);
        window = nullptr;
        navigation = nullptr;
        tabs = nullptr;
        home = nullptr;
        StatisticTest::TearDown();
    }

    // A fresh tab in a fresh app stack, as at a start, with the home page's
    // reply shown.
    void openHome() {
        home = ZUVHomePageController::create();
        tabs = UITabBarController::create();
        tabs->setViewControllers({home, UIViewController::create()}, false);
        navigation = UINavigationController::createWithRootViewController(tabs);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
        runUntilIdle();
        advance(ZUVHomePageController::kApplySortDelay + 0.5);
    }

    // The records of `event` that reached the stubs, each as its value,
    // position and route, and with `dimension` its custom dimension of
    // that key.
    std::vector<std::string> eventRecords(const std::string& event, const std::string& dimension = "") {
        runUntilIdle();
        std::vector<std::string> found;
        for (const auto& query : statisticsQueries()) {
            if (queryValue(query, "e") != event) continue;
            std::string record = queryValue(query, "pos") + " " + queryValue(query, "route");
            if (!dimension.empty())
                record = queryValue(query, "v") + " " + record + " " +
                         Json::parse(queryValue(query, "custom_dim")).value(dimension, "");
            found.push_back(record);
        }
        return found;
    }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UINavigationController> navigation;
    std::shared_ptr<UITabBarController> tabs;
    std::shared_ptr<ZUVHomePageController> home;
};
