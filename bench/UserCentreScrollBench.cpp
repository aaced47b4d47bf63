// Another user's centre, with 200 published videos:
//
//   the "GetUserDetailInfo" reply and the first "GetVideosForUser" page (20
//     videos) made into records by the client's transforms, beside
//     nlohmann::json's parse of the same bytes alone; goal <= 1.5 x
//   the mine tab of the signed-in development account, and another user's
//     centre opened as a tap on their picture opens it, as the app shows
//     them (the app itself against the local server,
//     bench/AppOnLocalServer.h), each read down and back by finger strokes
//     of 7.2 to 7.4 points a frame and by drags let go into flings, at 2
//     pixels a point with the app's text engine (Pango): the main thread's
//     CPU time per frame, median and 90th percentile (goals 2 ms and
//     4 ms), the share of the screen a frame paints and the pixels it moves
//
//   bench_UserCentreScrollBench [--rounds=N]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "App/Router/ZUVJumpTool.h"
#include "App/ViedoRegistration.h"
#include "AppOnLocalServer.h"
#include "BenchRatio.h"
#include "CannedReplies.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Network/ZUVResult.h"
#include "Json.h"
#include "NSRunLoop.h"
#include "PageFrames.h"
#include "RecommendFeed.h"
#include "SingletonRegistry.h"
#include "TextLayoutEngine.h"

namespace {

constexpr int64_t kUid = 20001;
// The local server's first person, who uploaded some of its videos.
constexpr int64_t kCataloguePerson = 20001;
constexpr int kVideos = 200;
constexpr int kPageCount = 20;

std::string detailReply() {
    return Json({{"errcode", 0},
                 {"data",
                  {{"uid", kUid},
                   {"nick", "小鹿"},
                   {"head", RecommendFeed::avatarUrl(1)},
                   {"backImgUrl", RecommendFeed::coverUrl(2)},
                   {"sign", "喜欢拍海边和美食，周末常去爬山"},
                   {"gender", 2},
                   {"vipFlag", 1},
                   {"growValue", 2400},
                   {"userRelation", 0},
                   {"videoCount", kVideos},
                   {"favorCount", 12},
                   {"fansCount", 3000},
                   {"followCount", 40},
                   {"likeCount", 52000},
                   {"playCount", 880000}}}})
        .dump();
}

// The videos from `from` on, at most a page.
std::string videosReply(int64_t from) {
    Json videos = Json::array();
    for (int64_t i = from; i < from + kPageCount && i < kVideos; ++i)
        videos.push_back(RecommendFeed::videoJson(50001 + i, kUid));
    return Json({{"errcode", 0}, {"errmsg", ""}, {"data", videos}}).dump();
}

const std::string& detailBytes() {
    static const std::string bytes = detailReply();
    return bytes;
}

const std::string& firstPageBytes() {
    static const std::string bytes = videosReply(0);
    return bytes;
}

bool repliesIntoRecords() {
    auto person = CannedReplies::resultOf(detailBytes(), "changeSomeOneUserDetailData");
    auto videos = CannedReplies::resultOf(firstPageBytes(), "changeVideosForSomeOneUserListData");
    benchmark::DoNotOptimize(person->data);
    benchmark::DoNotOptimize(videos->data);
    return person->data.objectAs<ZUVPersonInfo>() && videos->data.isList() &&
           videos->data.list().size() == size_t(kPageCount);
}

bool parseJsonOnly() {
    Json person = Json::parse(detailBytes());
    Json videos = Json::parse(firstPageBytes());
    benchmark::DoNotOptimize(person);
    benchmark::DoNotOptimize(videos);
    return person.is_object() && videos.is_object();
}

// --- the centres read ---------------------------------------------------------

// The mine tab of the signed-in development account, and another user's
// centre opened as a tap on that user's picture opens it, each read down
// and back.
void centreFigures(AppOnLocalServer::App& app) {
    app.signIn();
    app.tapTab(3);
    app.shot("mine");
    AppOnLocalServer::printReading(app, "UserCentreScrollBench", "我的");
    auto person = ZUVPersonInfo::create();
    person->uid = kCataloguePerson;
    ZUVJumpTool::shareInstance()->jumpToUserCenter(app.navigation(), person, Value());
    app.settle(4);
    app.shot("user-centre");
    AppOnLocalServer::printReading(app, "UserCentreScrollBench", "another user's centre");
}

}  // namespace

int main(int argc, char** argv) {
    AppOnLocalServer::LocalServer server;  // before this process starts a thread
    PageFrames::setUpProcess();
    NSRunLoop::mainRunLoop().bindToCurrentThread();
    registerViedoClasses();
    registerResultTransforms();
    std::printf("details %zu bytes, first page of %d videos %zu bytes\n", detailBytes().size(), kPageCount,
                firstPageBytes().size());
    BenchRatio::add({.figure = "details + first page: records / JSON parse alone",
                     .measured = {.work = repliesIntoRecords},
                     .baseline = {.work = parseJsonOnly},
                     .goal = 1.5,
                     .iterations = 100});
    int status = BenchRatio::runAll(argc, argv, "UserCentreScrollBench");
    TextLayoutEngine::setCurrent(TextLayoutEngine::pango());
    AppOnLocalServer::withApp(server.port(), centreFigures);
    SingletonRegistry::reset();
    return status;
}
