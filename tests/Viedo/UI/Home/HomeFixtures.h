#pragma once
// The home feeds' reply fixtures (fixtures/<API key>.json) and a result made
// from a reply the way the reply step makes it, for running one transform.
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "DataCenter/Network/ZUVResult.h"
#include "DataCenter/Network/ZUVResultTransforms.h"
#include "Json.h"
#include "RequestStubs.h"
#include "TestFiles.h"

inline Json homeFixture(const std::string& key) {
    std::ifstream file(repositoryPath("tests/Viedo/UI/Home/fixtures/" + key + ".json"));
    std::stringstream text;
    text << file.rdbuf();
    return Json::parse(text.str());
}

// The result of a successful reply whose "data" is `data`, after the named
// transform ran; its data starts as `before`, so a transform that leaves it
// shows.
inline std::shared_ptr<ZUVResult> transformed(const std::string& transform, const Json& data,
                                              const Value& before = Value()) {
    auto result = ZUVResult::create();
    result->success = true;
    result->keepReply({{"errcode", 0}, {"data", data}});
    result->data = before;
    if (auto run = ZUVResultTransforms::transformNamed(transform)) run(*result);
    return result;
}

// Answers the recommend page's load (the home page and its four follow-ups)
// from the fixtures.
inline void stubRecommendLoad(RequestStubs& stubs) {
    for (const char* key : {"GetHomePage", "GetHomeVideoTypes", "GetAdInfoInTodayRecommend", "GetRollListAfterTypes",
                            "GetMoreVideoTypeList"})
        stubs.stub(RequestStubs::pathIs(std::string("/qvapi/") + key), StubbedReply::json(homeFixture(key)));
}
