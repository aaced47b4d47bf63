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
//
//   bench_PersonListBench [--rounds=N]
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "App/ViedoRegistration.h"
#include "BenchRatio.h"
#include "CGContext.h"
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
#include "UI/Follow/ZUVUserFansController.h"
#include "UIFont.h"
#include "UIScreen.h"

namespace {

constexpr double kScale = 2;
constexpr int kWidth = 750, kHeight = 1334;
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

// The fans page with 1,000 rows, composited as the window does.
struct FansScreen {
    std::shared_ptr<ZUVUserFansController> page = ZUVUserFansController::create();
    FrameCompositor compositor;

    FansScreen() {
        page->view()->setFrame(CGRectMake(0, 0, 375, 667));
        page->applyPage(ZUVUserListPage::Outcome::Videos, recordsOf(replyBytes()), true);
        compositor.setSize(kWidth, kHeight);
        frame();
    }
    void frame() {
        page->view()->layoutIfNeeded();
        compositor.composite({{page->view()->layer(), CGPointZero}}, kScale);
    }
};

// One drag down the whole list, a frame for every step.
std::vector<double> scrollFrames(FansScreen& screen) {
    std::vector<double> frames;
    auto table = screen.page->tableView();
    table->setContentOffset(CGPointZero);
    screen.frame();
    const double end = table->contentSize().height - table->bounds().size.height;
    for (double y = kStep; y < end; y += kStep) {
        const double start = threadCpuMs();
        table->setContentOffset(CGPointMake(0, y));
        screen.frame();
        frames.push_back(threadCpuMs() - start);
    }
    return frames;
}

// What a frame must do at the least: the share of a row a 10-point step
// brings into view drawn from scratch (its avatar scaled into a circle, its
// nickname, description and button title laid out and drawn), and one
// frame copied.
double rawFrameMs(const RecommendFeed::Pictures& pictures) {
    cairo_surface_t* frame = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cr = cairo_create(frame);
    std::vector<std::uint8_t> moved(static_cast<std::size_t>(kWidth) * kHeight * 4);
    std::vector<double> rows, copies;
    for (int i = 0; i < 300; ++i) {
        double start = threadCpuMs();
        const std::string n = std::to_string(i);
        drawTextRaw(cr, "粉丝" + n, 15, CGRectMake(65, 13, 230, 20), kScale);
        drawTextRaw(cr, "喜欢拍海边和美食，周末常去爬山", 12, CGRectMake(65, 36, 230, 16), kScale);
        drawTextRaw(cr, i % 2 ? "已互粉" : "关注", 12, CGRectMake(310, 25, 50, 16), kScale);
        const auto& avatar = pictures.avatars[static_cast<std::size_t>(i) % pictures.avatars.size()];
        cairo_save(cr);
        cairo_arc(cr, 2 * 32.5, 2 * 32.5, 45, 0, 6.2832);
        cairo_clip(cr);
        cairo_translate(cr, 20, 20);
        cairo_scale(cr, 90.0 / 60, 90.0 / 60);
        cairo_set_source_surface(cr, avatar->cgImage()->surface(), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_flush(frame);
        rows.push_back(threadCpuMs() - start);
        start = threadCpuMs();
        std::memcpy(moved.data(), cairo_image_surface_get_data(frame), moved.size());
        benchmark::DoNotOptimize(moved.data());
        copies.push_back(threadCpuMs() - start);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(frame);
    return median(rows) * kStep / kRowHeight + median(copies);
}

void printFigure(const char* figure, const char* measure, double value, double goal, double raw) {
    std::printf("%-52s %-10s %8.3f   goal %.3f   raw floor %.3f ms (x %.1f)\n", figure, measure, value, goal, raw,
                raw > 0 ? value / raw : 0.0);
    std::printf("FIGURE\tPersonListBench\t%s\t%s\t%.3f\t%.3f\n", figure, measure, value, goal);
}

void scrollFigures() {
    TextLayoutEngine::setCurrent(TextLayoutEngine::pango());
    RecommendFeed::Pictures pictures;
    pictures.warm();
    FansScreen screen;
    scrollFrames(screen);  // warm: rows made, pictures resampled once
    const std::vector<double> frames = scrollFrames(screen);
    const double raw = rawFrameMs(pictures);
    std::printf("%zu frames\n", frames.size());
    printFigure("fans list of 1,000 rows scrolled 10 pt/frame", "median ms", median(frames), 4, raw);
    printFigure("fans list of 1,000 rows scrolled 10 pt/frame", "p90 ms", percentile(frames, 0.9), 4, raw);
}

}  // namespace

int main(int argc, char** argv) {
    ProcessMemory::keepFreedMemory();  // as the app does
    Sandbox::setHome(Sandbox::makeTemporaryHome());
    UIScreen::mainScreen()->setBounds(CGRectMake(0, 0, 375, 667));
    UIScreen::mainScreen()->setScale(kScale);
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
    SingletonRegistry::reset();
    return status;
}
