#pragma once
// The fixture of the live page's tests over the wire: the live replies from
// a real server on 127.0.0.1, the analytics records it received, and rooms,
// carousel items and followed anchors as the server sends them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../Home/LoopbackPageTest.h"
#include "JsonParsing.h"
#include "UI/Live/Model/ZUVLiveRollPageInfo.h"

class LivePageTest : public LoopbackPageTest {
protected:
    // The analytics records of `code` as (value, position, dimensions).
    struct Event {
        std::string value;
        std::string position;
        std::string route;
        Json dimensions;
    };
    std::vector<Event> events(const std::string& code) {
        runUntilIdle();
        std::vector<Event> found;
        for (const auto& request : server.requests()) {
            if (request.path != "/qvapi/Statistics") continue;
            auto pairs = queryPairs(request.query);
            if (queryValue(pairs, "e") != code) continue;
            found.push_back({queryValue(pairs, "v"), queryValue(pairs, "pos"), queryValue(pairs, "route"),
                             hasKey(pairs, "custom_dim") ? JsonParsing::parse(queryValue(pairs, "custom_dim"))
                                                         : Json()});
        }
        return found;
    }
    // The requests the server saw for an API key, as their query pairs.
    std::vector<QueryPairs> requestsFor(const std::string& key) const {
        std::vector<QueryPairs> found;
        for (const auto& request : server.requests())
            if (request.path == "/qvapi/" + key) found.push_back(queryPairs(request.query));
        return found;
    }

    static Json room(int64_t memberid, int status = 10, bool followed = false) {
        return {{"memberid", memberid},
                {"scid", memberid + 1000000},
                {"nickname", "主播" + std::to_string(memberid)},
                {"title", "房间 " + std::to_string(memberid)},
                {"status", status},
                {"online", 12},
                {"isfocus", followed ? 1 : 0},
                {"playurl", ""}};
    }
    static Json rooms(int64_t first, int count) {
        Json list = Json::array();
        for (int index = 0; index < count; ++index) list.push_back(room(first + index));
        return list;
    }
    // "GetHotLiveVideo": the partner's reply relayed under "response".
    static std::string roomsReply(const Json& list) {
        return Json{{"errcode", 0}, {"data", {{"response", {{"result", 1}, {"data", {{"list", list}}}}}}}}.dump();
    }
    static Json rollItem(int64_t type, const Json& fields = Json::object()) {
        Json item = {{"type", type}, {"imgUrl", ""}};
        item.update(fields);
        return item;
    }
    static std::string rollReply(const Json& items) { return Json{{"errcode", 0}, {"data", items}}.dump(); }
    static Json anchor(int64_t memberid, int status) {
        return {{"memberid", std::to_string(memberid)},
                {"nickname", "关注" + std::to_string(memberid)},
                {"liveData", Json{{"status", status}}.dump()}};
    }
    static std::string followsReply(const Json& anchors) {
        return Json{{"errcode", 0}, {"data", {{"list", anchors}}}}.dump();
    }
};
