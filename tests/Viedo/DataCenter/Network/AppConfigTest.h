#pragma once
// The fixture of the app-configuration tests: the analytics fixture with a
// push app key, the fixed text measurer, the app delegate in place, every analytics record,
// splash-ad fetch and home page answered, and helpers for configuration replies.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../ZUVStatisticData/StatisticTest.h"
#include "App/AppDelegate.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "NSNotificationCenter.h"
#include "Reachability.h"
#include "TextLayoutEngine.h"
#include "UIApplication.h"

class AppConfigTest : public StatisticTest {
public:
    static constexpr const char* kPushKey = "0123456789abcdef01234567";
    static constexpr double kServerTime = 1466000000;  // 2016-06-15 22:13:20 Beijing

    static Json configReply(const Json& data) { return {{"errcode", 0}, {"data", data}}; }

    // The token-login requests sent so far.
    std::vector<URLRequest> configRequests() {
        std::vector<URLRequest> sent;
        for (const auto& request : stubs->requests())
            if (request.url.path() == "/qvapi/LoginByToken") sent.push_back(request);
        return sent;
    }

    // Analytics records of one event code.
    std::vector<QueryPairs> eventQueries(const std::string& event) {
        std::vector<QueryPairs> found;
        for (auto& query : statisticsQueries())
            if (queryValue(query, "e") == event) found.push_back(query);
        return found;
    }

    size_t requestsTo(const std::string& path) {
        size_t count = 0;
        for (const auto& request : stubs->requests()) count += request.url.path() == path;
        return count;
    }

protected:
    static constexpr const char* kPingHost = "https://probe.quavel.test/";

    void SetUp() override {
        StatisticTest::SetUp();
        // The toast and the alert lay out text: the deterministic measurer,
        // as in every unit test.
        TextLayoutEngine::setCurrent(TextLayoutEngine::fixed());
        setSetting(SettingsKey::pushAppKey, kPushKey);
        appDelegate = AppDelegate::create();
        UIApplication::sharedApplication()->setDelegate(appDelegate);
        // The start-up's network check asks this host over a Wi-Fi link.
        setSetting(SettingsKey::reachabilityPingHost, kPingHost);
        Reachability::sharedReachability()->setLocalConnectionProbe([] { return ReachabilityStatusViaWiFi; });
        stubs->stub(RequestStubs::urlStartsWith(kPingHost), StubbedReply::bytes(""));
        stubs->stub(RequestStubs::pathIs("/qvapi/Statistics"), StubbedReply::json({{"errcode", 0}}));
        stubs->stub(RequestStubs::pathIs("/qvapi/GetKpAdInfo"), StubbedReply::json({{"errcode", 0}}));
        stubs->stub(RequestStubs::pathIs("/qvapi/YzbLoginSign"), StubbedReply::json({{"errcode", 0}}));
        // The home tab asks for its categories as soon as it shows.
        stubs->stub(RequestStubs::pathIs("/qvapi/GetHomePage"), StubbedReply::json({{"errcode", 0}}));
        // A signed-in home page asks whether the user won a prize.
        stubs->stub(RequestStubs::pathIs("/qvapi/GetUserNewestWinInfo"), StubbedReply::json({{"errcode", 0}}));
        // The lottery's pages load their lists (the snatch pop-up, the user's record).
        for (const char* path : {"/qvapi/GetAllDuobaoList", "/qvapi/GetUserDuobaoList"})
            stubs->stub(RequestStubs::pathIs(path), StubbedReply::json({{"errcode", 0}}));
        // A play screen a test opens asks for its video, its ad and its rewarders.
        stubs->stub(RequestStubs::pathIs("/qvapi/GetVideoInfoWithFirstPage"), StubbedReply::json({{"errcode", 0}}));
        stubs->stub(RequestStubs::pathIs("/qvapi/GetAdInfoForVideo"), StubbedReply::json({{"errcode", 0}}));
        stubs->stub(RequestStubs::pathIs("/qvapi/GetVideoRewards"), StubbedReply::json({{"errcode", 0}}));
        NSNotificationCenter::defaultCenter()->addObserver(this, KeyNotification_LoginByTokenSuccess,
                                                           [this](const auto&) { ++configNotifications; });
        manager = ZUVDataManager::sharedDataManager();
    }

    void TearDown() override {
        NSNotificationCenter::defaultCenter()->removeObserver(this);
        StatisticTest::TearDown();
    }

    std::shared_ptr<AppDelegate> appDelegate;
    std::shared_ptr<ZUVDataManager> manager;
    int configNotifications = 0;
};
