// The suggested users page:
//
//   a "GetRecommendUserList" reply of 20 people, each with 10 full video
//     records and 3 coloured tags (made here), made into suggested-person
//     records through the client's transform, beside nlohmann::json's
//     parse of the same bytes alone; goal <= 1.5 x (time per iteration =
//     time per reply)
//   the follow tab's suggestions page (推荐) as the app shows it to the
//     signed-in development account (the app itself against the local
//     server, bench/AppOnLocalServer.h), read down and back by finger
//     strokes of 7.2 to 7.4 points a frame and by drags let go into
//     flings, at 2 pixels a point with the app's text engine (Pango): the
//     main thread's CPU time per frame, median and 90th percentile (goals
//     2 ms and 4 ms), the share of the screen a frame paints and the
//     pixels it moves
//
//   bench_SuggestedUsersBench [--rounds=N]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "App/ViedoRegistration.h"
#include "AppOnLocalServer.h"
#include "BenchRatio.h"
#include "CannedReplies.h"
#include "DataCenter/Network/ZUVResult.h"
#include "Json.h"
#include "Median.h"
#include "PageFrames.h"
#include "RecommendFeed.h"
#include "SingletonRegistry.h"
#include "TextLayoutEngine.h"
#include "ThreadCpuTime.h"
#include "UI/Follow/ZUVResult+Follow.h"

namespace {

constexpr int kPeople = 20;
constexpr int kVideosEach = 10;

// A page of the suggestions.
std::string replyText() {
    Json people = Json::array();
    for (int64_t p = 0; p < kPeople; ++p) {
        const int64_t uid = 20001 + p;
        Json videos = Json::array();
        for (int64_t v = 0; v < kVideosEach; ++v)
            videos.push_back(RecommendFeed::videoJson(3001 + p * kVideosEach + v, uid));
        people.push_back({{"uid", uid},
                          {"head", RecommendFeed::avatarUrl(static_cast<int>(uid))},
                          {"nick", "推荐的人" + std::to_string(uid)},
                          {"vipFlag", p % 3 == 0},
                          {"type", 0},
                          {"userRelation", p % 4},
                          {"des", "喜欢拍海边和美食"},
                          {"videoList", videos},
                          {"labelList",
                           {{{"label", "美食"}, {"color", 15091004}},
                            {{"label", "旅行"}, {"color", 0x4A90E2}},
                            {{"label", "海边"}, {"color", 0xF5A623}}}}});
    }
    return Json({{"errcode", 0}, {"errmsg", ""}, {"data", people}}).dump();
}

const std::string& replyBytes() {
    static const std::string bytes = replyText();
    return bytes;
}

// A reply's bytes made into suggested people as the data centre makes them.
std::shared_ptr<ZUVResult> resultOf(const std::string& bytes) {
    return CannedReplies::resultOf(bytes, "changeRecommendFollowListData");
}

bool parseIntoRecords() {
    auto result = resultOf(replyBytes());
    benchmark::DoNotOptimize(result->data);
    return result->data.isList() && result->data.list().size() == size_t(kPeople);
}

bool parseJsonOnly() {
    Json reply = Json::parse(replyBytes());
    benchmark::DoNotOptimize(reply);
    return reply.is_object();
}

// The follow tab's suggestions page as the signed-in development account
// sees it, turned to by a tap on its name.
void suggestedFigures(AppOnLocalServer::App& app) {
    app.signIn();
    app.tapTab(1);
    app.tap(CGPointMake(212, 43));
    app.shot("follow-suggested");
    AppOnLocalServer::printReading(app, "SuggestedUsersBench", "关注 推荐");
}

}  // namespace

int main(int argc, char** argv) {
    AppOnLocalServer::LocalServer server;  // before this process starts a thread
    PageFrames::setUpProcess();
    registerViedoClasses();
    registerResultTransforms();
    ZUVResult_Follow::registerFollowResultTransforms();
    std::printf("suggested users reply of %d people x %d videos, %zu bytes\n", kPeople, kVideosEach,
                replyBytes().size());
    BenchRatio::add({.figure = "suggested users reply: records / JSON parse alone",
                     .measured = {.work = parseIntoRecords},
                     .baseline = {.work = parseJsonOnly},
                     .goal = 1.5,
                     .iterations = 100});
    int status = BenchRatio::runAll(argc, argv, "SuggestedUsersBench");
    NSRunLoop::mainRunLoop().bindToCurrentThread();
    TextLayoutEngine::setCurrent(TextLayoutEngine::pango());
    AppOnLocalServer::withApp(server.port(), suggestedFigures);
    SingletonRegistry::reset();
    return status;
}
