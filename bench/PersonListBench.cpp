// The fans list:
//
//   a "GetFansListForUser" reply of 1,000 persons made into person records
//     by the client's transform, beside nlohmann::json's parse of the same
//     bytes alone; goal <= 1.5 x
//   the real fans page with those 1,000 rows scrolled 10 points a frame at
//     2 pixels a point through the frame compositor, with the app's text
//     engine (Pango): the main thread's CPU time per frame, median and 90th
//     percentile; goal 4 ms, printed beside the raw drawing of the rows a
//     frame brings into view (avatar scaled, texts laid out and drawn) and
//     a frame's copy
//   the fans page of the signed-in development account as the app shows it
//     (the app itself against the local server, bench/AppOnLocalServer.h),
//     opened from the mine tab as its fans row opens it, read down and
//     back by finger strokes of 7.2 to 7.4 points a frame and by drags let
//     go into flings: the main thread's CPU time per frame, median and
//     90th percentile (goals 2 ms and 4 ms), the share of the screen a
//     frame paints and the pixels it moves (the local server's catalogue
//     gives the account a screenful of fans: the list is pulled past its
//     ends more than read)
//
//   bench_PersonListBench [--rounds=N]
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdio>
#include <string>
#include <vector>

#include "App/ViedoRegistration.h"
#include "AppOnLocalServer.h"
#include "BenchRatio.h"
#include "CGContext.h"
#include "DataCenter/Network/ZUVResult.h"
#include "Json.h"
#include "Median.h"
#include "NSAttributedString.h"
#include "PageFrames.h"
#include "RawText.h"
#include "RecommendFeed.h"
#include "SingletonRegistry.h"
#include "TextLayoutEngine.h"
#include "ThreadCpuTime.h"
#include "UI/Follow/ZUVUserFansController.h"
#include "UI/PersonalCenter/Controllers/ZUVMyCenterController.h"
#include "UIFont.h"

namespace {

constexpr int kPeople = 1000;
constexpr double kStep = 10;
constexpr double kRowHeight = 65;

std::string replyText() {
    Json people = Json::array();
    for (int64_t i = 0; i < kPeople; ++i)
        people.push_back({{"uid", 20001 + i},
                          {"nick", "粉丝" + std::to_string(i)},
                          {"head", RecommendFeed::avatarUrl(static_cast<int>(i))},
                          {"des", "喜欢拍海边和美食，周末常去爬山"},
                          {"sign", "喜欢拍海边和美食，周末常去爬山"},
                          {"vipFlag", i % 4 == 1 ? 1 : 0},
                          {"gender", 1 + i % 2},
                          {"type", 0},
                          {"growValue", 2400},
                          {"userRelation", 2 + i % 2},
                          {"videoCount", 12},
                          {"fansCount", 30},
                          {"followCount", 4}});
    return Json({{"errcode", 0}, {"errmsg", ""}, {"data", people}}).dump();
}

const std::string& replyBytes() {
    static const std::string bytes = replyText();
    return bytes;
}

Value::List recordsOf(const std::string& bytes) {
    auto result = ZUVResult::create();
    result->keepReply(Json::parse(bytes));
    result->success = true;
    result->selectorAnalysis = "changeSomeOnePersonListUidData";
    result->runTransform();
    return result->data.isList() ? result->data.list() : Value::List{};
}

bool replyIntoRecords() {
    Value::List records = recordsOf(replyBytes());
    benchmark::DoNotOptimize(records);
    return records.size() == size_t(kPeople);
}

bool parseJsonOnly() {
    Json parsed = Json::parse(replyBytes());
    benchmark::DoNotOptimize(parsed);
    return parsed.is_object();
}

// The fans page with 1,000 rows.
struct FansScreen {
    std::shared_ptr<ZUVUserFansController> page = ZUVUserFansController::create();
    PageFrames::Screen screen{page->view()};

    FansScreen() {
        page->applyPage(ZUVUserListPage::Outcome::Videos, recordsOf(replyBytes()), true);
        screen.frame();
    }
};

// What a frame must do at the least: the share of a row a 10-point step
// brings into view drawn from scratch (its avatar scaled into a circle, its
// nickname, description and button title laid out and drawn), and one
// frame copied.
double rawFrameMs(const RecommendFeed::Pictures& pictures) {
    return PageFrames::rawScrollFloorMs(300, kStep, kRowHeight, [&](cairo_t* cr, int i) {
        drawTextRaw(cr, "粉丝" + std::to_string(i), 15, CGRectMake(65, 13, 230, 20), PageFrames::kScale);
        drawTextRaw(cr, "喜欢拍海边和美食，周末常去爬山", 12, CGRectMake(65, 36, 230, 16), PageFrames::kScale);
        drawTextRaw(cr, i % 2 ? "已互粉" : "关注", 12, CGRectMake(310, 25, 50, 16), PageFrames::kScale);
        PageFrames::drawPictureRaw(cr, pictures.avatars[static_cast<std::size_t>(i) % pictures.avatars.size()],
                                   CGRectMake(10, 10, 45, 45), true);
    });
}

void scrollFigures() {
    TextLayoutEngine::setCurrent(TextLayoutEngine::pango());
    RecommendFeed::Pictures pictures;
    pictures.warm();
    FansScreen fans;
    auto table = fans.page->tableView();
    PageFrames::scrollFrames(fans.screen, table, kStep);  // warm: rows made, pictures resampled once
    const std::vector<double> frames = PageFrames::scrollFrames(fans.screen, table, kStep);
    const double raw = rawFrameMs(pictures);
    PageFrames::printScrollFigures("PersonListBench", "fans list of 1,000 rows scrolled 10 pt/frame", frames,
                                   4, raw);
}

// The signed-in development account's fans, opened from the mine tab.
void appFansFigures(AppOnLocalServer::App& app) {
    app.signIn();
    app.tapTab(3);
    auto mine = std::dynamic_pointer_cast<ZUVMyCenterController>(app.tabs()->selectedViewController());
    if (!mine) return;
    mine->didJumpToPageFlag(3);
    app.settle(4);
    app.shot("fans");
    AppOnLocalServer::printReading(app, "PersonListBench", "fans of the signed-in account");
}

}  // namespace

int main(int argc, char** argv) {
    AppOnLocalServer::LocalServer server;  // before this process starts a thread
    PageFrames::setUpProcess();
    NSRunLoop::mainRunLoop().bindToCurrentThread();
    registerViedoClasses();
    registerResultTransforms();

    std::printf("fans-list reply of %d persons, %zu bytes\n", kPeople, replyBytes().size());
    BenchRatio::add({.figure = "fans-list reply: records / JSON parse alone",
                     .measured = {.work = replyIntoRecords},
                     .baseline = {.work = parseJsonOnly},
                     .goal = 1.5,
                     .iterations = 50});
    int status = BenchRatio::runAll(argc, argv, "PersonListBench");
    scrollFigures();
    AppOnLocalServer::withApp(server.port(), appFansFigures);
    SingletonRegistry::reset();
    return status;
}
