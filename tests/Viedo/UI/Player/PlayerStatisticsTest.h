#pragma once
// The fixture of the play statistics: the player's fixture with the API
// server on the same loopback server as the clips, so every analytics
// record arrives over the wire, and the app's database file opened in the
// test's sandbox for the play history.
#include <string>
#include <vector>

#include "NSBundle.h"
#include "Settings.h"
#include "UsageAnalytics.h"
#include "../../DataCenter/ZUVStatisticData/StatisticTest.h"
#include "App/ViedoRegistration.h"
#include "DataCenter/DB/ZUVDatabaseManager.h"
#include "DataCenter/DB/ZUVDbPlayHistory.h"
#include "PlayerViewTest.h"
#include "SQLiteDatabaseQueue.h"

class PlayerStatisticsTest : public PlayerViewTest {
protected:
    struct Event {
        std::string value;
        Json dimensions;  // null without any
        std::string position;
    };

    void SetUp() override {
        PlayerViewTest::SetUp();
        setSetting(SettingsKey::requestSignSalt, "tstSalt#9");
        setSetting(SettingsKey::statSignKey, StatisticTest::kStatKey);
        setSetting(SettingsKey::apiBaseProduction, server.url("/qvapi"));
        setSetting(SettingsKey::apiBaseTest, server.url("/qvapi"));
        NSBundle::mainBundle()->setInfoValue("CFBundleShortVersionString", "2.3.8");
        registerViedoClasses();
        registerResultTransforms();
        server.replyJson("GET", "/qvapi/Statistics", R"({"errcode":0})");
        ASSERT_TRUE(ZUVDatabaseManager::currentManager()->databaseQueue());
    }

    // The analytics records of one event that reached the server.
    std::vector<Event> events(const std::string& code) {
        runUntilIdle();
        std::vector<Event> found;
        for (const auto& request : server.requests()) {
            if (request.path != "/qvapi/Statistics") continue;
            auto pairs = StatisticTest::queryPairs(request.query);
            if (StatisticTest::queryValue(pairs, "e") != code) continue;
            Event event;
            event.value = StatisticTest::queryValue(pairs, "v");
            if (StatisticTest::hasKey(pairs, "custom_dim"))
                event.dimensions = Json::parse(StatisticTest::queryValue(pairs, "custom_dim"));
            if (StatisticTest::hasKey(pairs, "pos")) event.position = StatisticTest::queryValue(pairs, "pos");
            found.push_back(event);
        }
        return found;
    }
    std::size_t count(const std::string& code) { return events(code).size(); }

    // The usage-analytics service's events of one name, by label.
    static std::vector<std::string> twinLabels(const std::string& name) {
        std::vector<std::string> labels;
        for (const auto& event : UsageAnalytics::shared()->events())
            if (event.eventId == name) labels.push_back(event.label);
        return labels;
    }

    static std::vector<int64_t> history() { return ZUVDbPlayHistory::getVideoIdsFrom(0, 100); }

    // Lets the clip play until its position passes `seconds`.
    void playUntil(double seconds) {
        while (position() < seconds && player->player()) advance(0.25);
    }
};
