#pragma once
// The fixture of the pages tested over the wire: the API base pointed at a
// real server on 127.0.0.1 (no request stubs, until a test switches to them
// for replies that must arrive late), Wi-Fi, the analytics calls answered,
// and a key window. Tear-down lets the pages' pending timers run out before
// the window and the pages go.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../DataCenter/ZUVStatisticData/StatisticTest.h"
#include "LoopbackServer.h"
#include "Reachability.h"
#include "RequestStubs.h"
#include "UIWindow.h"

class LoopbackPageTest : public StatisticTest {
protected:
    void SetUp() override {
        StatisticTest::SetUp();
        sendRequestsTo(server);
        Reachability::sharedReachability()->setStatus(ReachabilityStatusViaWiFi);
        server.replyJson("GET", "/qvapi/Statistics", R"({"errcode":0})");
        window = UIWindow::create();
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        advance(5);
        window = nullptr;
        releasePages();
        StatisticTest::TearDown();
    }
    // Lets go of the pages a test holds, after the window.
    virtual void releasePages() {}

    // From here on the stubs answer on the virtual clock instead of the
    // server (for replies that must come late, in a set order): `path` by
    // `respond`, per request and with its delay; anything else with an
    // empty success.
    void answerByStubs(const std::string& path, RequestStubs::Responder respond) {
        stubs = RequestStubs::shared();
        stubs->stub(RequestStubs::anyRequest(), StubbedReply::json({{"errcode", 0}}));
        stubs->stubWithResponder(RequestStubs::pathIs(path), std::move(respond));
    }
    static StubbedReply jsonAfter(double delay, const std::string& body) {
        StubbedReply reply = StubbedReply::bytes(body, "application/json");
        reply.delay = delay;
        return reply;
    }
    // The "from" of each request the stubs saw for `path`, in order.
    std::vector<std::string> stubbedFroms(const std::string& path) const {
        std::vector<std::string> froms;
        for (const auto& request : stubs->requests())
            if (request.url.path() == path) froms.push_back(queryValue(queryPairs(request.url.query()), "from"));
        return froms;
    }

    // "value position route dimension" of each analytics record of `event`.
    std::vector<std::string> eventRecords(const std::string& event, const std::string& dimension = "") {
        runUntilIdle();
        std::vector<std::string> found;
        for (const auto& request : server.requests()) {
            if (!request.path.ends_with("/Statistics")) continue;
            auto query = queryPairs(request.query);
            if (queryValue(query, "e") != event) continue;
            std::string record =
                queryValue(query, "v") + " " + queryValue(query, "pos") + " " + queryValue(query, "route");
            if (!dimension.empty()) {
                // Texts as they are, numbers as JSON, a missing one as nothing.
                const Json value = Json::parse(queryValue(query, "custom_dim")).value(dimension, Json());
                record += " " + (value.is_string() ? value.get<std::string>() : value.is_null() ? "" : value.dump());
            }
            found.push_back(record);
        }
        return found;
    }

    LoopbackServer server;
    std::shared_ptr<UIWindow> window;
};
