// The follow tab's dynamics feed:
//
//   a "GetSelfFollowVideoList" reply of 20 videos and 3 ads made into the
//     list's rows (the reply's transform with its blacklist, the ads placed
//     among the videos), beside nlohmann::json's parse of the same bytes
//     alone; goal <= 1.5 x
//   the follow tab's dynamics as the app shows them to the signed-in
//     development account (the app itself against the local server,
//     bench/AppOnLocalServer.h), read down and back by finger strokes of
//     7.2 to 7.4 points a frame and by drags let go into flings, at 2
//     pixels a point with the app's text engine (Pango): the main thread's
//     CPU time per frame, median and 90th percentile (goals 2 ms and
//     4 ms), the share of the screen a frame paints and the pixels it moves
//
//   bench_FollowFeedBench [--rounds=N]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "App/Ads/ZUVAdInfo.h"
#include "App/Ads/ZUVResult+Ads.h"
#include "App/ViedoRegistration.h"
#include "AppOnLocalServer.h"
#include "BenchRatio.h"
#include "CGContext.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/Network/ZUVResult.h"
#include "FrameCompositor.h"
#include "Json.h"
#include "Median.h"
#include "NSAttributedString.h"
#include "ProcessMemory.h"
#include "RawText.h"
#include "RecommendFeed.h"
#include "Sandbox.h"
#include "SingletonRegistry.h"
#include "TextLayoutEngine.h"
#include "ThreadCpuTime.h"
#include "UI/Follow/ZUVDynamicController.h"
#include "UI/Follow/ZUVDynamicControllerModel.h"
#include "UIFont.h"
#include "UIScreen.h"

namespace {

constexpr double kScale = 2;
constexpr int kWidth = 750, kHeight = 1334;
constexpr int kReplyVideos = 20;

Json video(int64_t vid) {
    return {{"vid", vid},
            {"uid", 7000 + vid % 40},
            {"userNick", "关注的人" + std::to_string(vid % 40)},
            {"userHead", RecommendFeed::avatarUrl(static_cast<int>(vid))},
            {"imgUrl", RecommendFeed::coverUrl(static_cast<int>(vid))},
            {"mp4Url", "https://v.quavel.test/video/" + std::to_string(vid) + ".mp4"},
            {"des", "傍晚的海边，风很大，浪也很大。带上朋友一起去看日落吧 第" + std::to_string(vid) + "条"},
            {"time", 1765000000 - vid * 60},
            {"timelen", 95},
            {"width", 720},
            {"height", 1280},
            {"playCount", 120345},
            {"favorCount", 88},
            {"likeCount", 1024},
            {"commentCount", 128},
            {"shareCount", 12},
            {"userRelation", 1},
            {"vipFlag", vid % 3 == 0},
            {"growValue", 2400},
            {"price", 0}};
}

Json ad(int64_t adid, int64_t afterVid) {
    return {{"adid", adid},
            {"area", ZUVAdAreaFollowVideos},
            {"y", afterVid},
            {"title", "推广"},
            {"nick", "广告主"},
            {"img", RecommendFeed::coverUrl(static_cast<int>(adid))}};
}

Json reply(int videos) {
    Json data = Json::array();
    for (int64_t vid = 1; vid <= videos; ++vid) data.push_back(video(vid));
    Json ads = Json::array();
    for (int64_t i = 0; i < 3; ++i) ads.push_back(ad(9000 + i, 3 + i * 7));
    return {{"errcode", 0}, {"errmsg", ""}, {"data", data}, {"adInfo", ads}, {"dynamics", 3}};
}

const std::string& replyBytes() {
    static const std::string bytes = reply(kReplyVideos).dump();
    return bytes;
}

// The reply made into rows as the page does: the client keeps the parsed
// reply, runs the key's transform, and the ads are placed.
Value::List rowsOf(const std::string& bytes) {
    auto result = ZUVResult::create();
    result->keepReply(Json::parse(bytes));
    result->success = true;
    result->selectorAnalysis = "changeSelfAttenNextVideoListData";
    result->runTransform();
    const Value::List videos = result->data.isList() ? result->data.list() : Value::List{};
    return ZUVResult_Ads::getDataForAdinfoFromList(*result, videos, ZUVAdAreaFollowVideos);
}

bool replyIntoRows() {
    Value::List rows = rowsOf(replyBytes());
    benchmark::DoNotOptimize(rows);
    return rows.size() == size_t(kReplyVideos + 3);
}

bool parseJsonOnly() {
    Json parsed = Json::parse(replyBytes());
    benchmark::DoNotOptimize(parsed);
    return parsed.is_object();
}

// The follow tab's dynamics as the signed-in development account sees it.
void followFigures(AppOnLocalServer::App& app) {
    app.signIn();
    app.tapTab(1);
    app.shot("follow-dynamics");
    AppOnLocalServer::printReading(app, "FollowFeedBench", "关注 动态");
}

}  // namespace

int main(int argc, char** argv) {
    AppOnLocalServer::LocalServer server;  // before this process starts a thread
    ProcessMemory::keepFreedMemory();  // as the app does
    Sandbox::setHome(Sandbox::makeTemporaryHome());
    UIScreen::mainScreen()->setBounds(CGRectMake(0, 0, 375, 667));
    UIScreen::mainScreen()->setScale(kScale);
    registerViedoClasses();
    registerResultTransforms();
    // A blacklist to look the ids up in, none of them in the reply.
    auto manager = ZUVDataManager::sharedDataManager();
    for (int64_t vid = 100000; vid < 100050; ++vid) manager->addVideoBlackList(vid);

    std::printf("follow-feed reply of %d videos and 3 ads, %zu bytes\n", kReplyVideos, replyBytes().size());
    BenchRatio::add({.figure = "follow-feed reply: rows / JSON parse alone",
                     .measured = {.work = replyIntoRows},
                     .baseline = {.work = parseJsonOnly},
                     .goal = 1.5,
                     .iterations = 200,
                     .countInstructions = true});
    int status = BenchRatio::runAll(argc, argv, "FollowFeedBench");
    if (!BenchRatio::countsInstructions(argc, argv)) {
        NSRunLoop::mainRunLoop().bindToCurrentThread();
        TextLayoutEngine::setCurrent(TextLayoutEngine::pango());
        AppOnLocalServer::withApp(server.port(), followFigures);
    }    SingletonRegistry::reset();
    return status;
}
