#pragma once
// The fixture of the lists tab's tests: a real server on 127.0.0.1 that
// answers the rank lists ("GetBangList") and their videos
// ("GetBangVideos"), helpers to read what the client asked and the
// analytics records it sent, and a key window.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LoopbackPageTest.h"
#include "App/Ads/ZUVAdInfo.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "LoopbackServer.h"
#include "Reachability.h"
#include "UIWindow.h"
#include "Value.h"

class RankListTest : public LoopbackPageTest {
protected:
    static constexpr const char* kBangListPath = "/qvapi/GetBangList";
    static constexpr const char* kBangVideosPath = "/qvapi/GetBangVideos";


    static Json video(int64_t vid, int64_t uid = 20001) {
        return {{"vid", vid},          {"uid", uid},        {"userNick", "up"}, {"width", 720},
                {"height", 900},       {"desc", "视频 " + std::to_string(vid)}, {"favorCount", 3},
                {"commentCount", 5},   {"shareCount", 7},   {"userRelation", 0}};
    }
    static Json ad(int64_t adid, int64_t anchor, int64_t area = ZUVAdAreaRankList) {
        return {{"adid", adid}, {"area", area}, {"y", anchor}, {"title", "推广"}, {"nick", "广告主"}};
    }
    static std::vector<int64_t> range(int64_t first, int64_t count) {
        std::vector<int64_t> vids;
        for (int64_t i = 0; i < count; ++i) vids.push_back(first + i);
        return vids;
    }
    static std::string pageBody(const std::vector<int64_t>& vids, const Json& ads = Json::array()) {
        Json data = Json::array();
        for (int64_t vid : vids) data.push_back(video(vid));
        return Json{{"errcode", 0}, {"data", data}, {"adInfo", ads}}.dump();
    }
    // The standing answer of the videos key.
    void answerVideos(const std::vector<int64_t>& vids, const Json& ads = Json::array()) {
        server.replyJson("GET", kBangVideosPath, pageBody(vids, ads));
    }
    // One answer of `path` before the standing one.
    void answerOnce(const std::string& path, int status, const std::string& body) {
        LoopbackServer::Reply reply;
        reply.status = status;
        reply.headers.set("Content-Type", "application/json");
        reply.body = body;
        server.replyOnce("GET", path, reply);
    }
    // The standing answer of the lists key, from (bid, name) pairs.
    void answerLists(const std::vector<std::pair<int64_t, std::string>>& lists) {
        Json data = Json::array();
        for (const auto& [bid, name] : lists) data.push_back({{"bid", bid}, {"name", name}});
        server.replyJson("GET", kBangListPath, Json{{"errcode", 0}, {"data", data}}.dump());
    }

    void settle() {
        runUntilIdle();
        advance(1);
        window->layoutIfNeeded();
        runUntilIdle();
    }

    std::vector<QueryPairs> queriesOf(const std::string& path) const {
        std::vector<QueryPairs> queries;
        for (const auto& request : server.requests())
            if (request.path == path) queries.push_back(queryPairs(request.query));
        return queries;
    }
    std::vector<QueryPairs> videoQueries() const { return queriesOf(kBangVideosPath); }

    // The rows as "v<vid>" and "a<adid>".
    static std::string shown(const Value::List& rows) {
        std::string text;
        for (const Value& entry : rows) {
            if (!text.empty()) text += " ";
            if (auto item = entry.objectAs<ZUVViedoInfo>()) text += "v" + std::to_string(item->vid);
            else if (auto item = entry.objectAs<ZUVAdInfo>()) text += "a" + std::to_string(item->adid);
            else text += "?";
        }
        return text;
    }

};
