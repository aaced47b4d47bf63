// The follow tab's dynamics feed:
//
//   a "GetSelfFollowVideoList" reply of 20 videos and 3 ads made into the
//     list's rows (the reply's transform with its blacklist, the ads placed
//     among the videos), beside nlohmann::json's parse of the same bytes
//     alone; goal <= 1.5 x
//   the feed's real page with 200 rows scrolled 10 points a frame at 2
//     pixels a point through the frame compositor, with the app's text
//     engine (Pango): the main thread's CPU time of the frames that bring a
//     new row into view (rows laid out and drawn), median and 90th
//     percentile; goal 4 ms, printed beside the raw drawing of such a row
//     (its texts laid out and drawn, its cover scaled) and a frame's copy
//
//   bench_FollowFeedBench [--rounds=N]
#include <benchmark/benchmark.h>
#include <cairo.h>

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
constexpr int kFeedRows = 200;
constexpr double kStep = 10;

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

// The dynamics page with 200 rows, composited as the window does.
struct FeedScreen {
    std::shared_ptr<ZUVDynamicController> page = ZUVDynamicController::create();
    FrameCompositor compositor;

    FeedScreen() {
        page->view()->setFrame(CGRectMake(0, 0, 375, 667));
        page->modelController()->arrayItems = rowsOf(reply(kFeedRows).dump());
        page->tableView()->reloadData();
        compositor.setSize(kWidth, kHeight);
        frame();
    }
    void frame() {
        page->view()->layoutIfNeeded();
        compositor.composite({{page->view()->layer(), CGPointZero}}, kScale);
    }
    int64_t lastRow() {
        int64_t last = -1;
        for (const auto& path : page->tableView()->indexPathsForVisibleRows()) last = std::max(last, path.row);
        return last;
    }
};

// The frames of one drag down the whole feed that bring a new row into view.
std::vector<double> newRowFrames(FeedScreen& screen) {
    std::vector<double> frames;
    auto table = screen.page->tableView();
    table->setContentOffset(CGPointZero);
    screen.frame();
    int64_t row = screen.lastRow();
    const double end = table->contentSize().height - table->bounds().size.height;
    for (double y = kStep; y < end; y += kStep) {
        const double start = threadCpuMs();
        table->setContentOffset(CGPointMake(0, y));
        screen.frame();
        const double spent = threadCpuMs() - start;
        const int64_t now = screen.lastRow();
        if (now > row) frames.push_back(spent);
        row = now;
    }
    return frames;
}

// A row coming into view drawn from scratch: its texts laid out and drawn,
// its cover scaled onto its 750 x 1334 pixels' share, and one frame copied.
double rawRowMs(const RecommendFeed::Pictures& pictures) {
    cairo_surface_t* frame = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cr = cairo_create(frame);
    std::vector<std::uint8_t> moved(static_cast<std::size_t>(kWidth) * kHeight * 4);
    std::vector<double> times;
    for (int i = 0; i < 300; ++i) {
        const double start = threadCpuMs();
        const std::string n = std::to_string(i);
        drawTextRaw(cr, "关注的人" + n, 14, CGRectMake(48, 10, 200, 17), kScale);
        drawTextRaw(cr, "12分钟前", 11, CGRectMake(48, 27, 200, 14), kScale);
        drawTextRaw(cr, "傍晚的海边，风很大，浪也很大。带上朋友一起去看日落吧 第" + n + "条", 15,
                    CGRectMake(10, 480, 355, 21), kScale);
        drawTextRaw(cr, "128  1024  12", 13, CGRectMake(10, 520, 355, 16), kScale);
        const auto& cover = pictures.covers[static_cast<std::size_t>(i) % pictures.covers.size()];
        cairo_save(cr);
        cairo_rectangle(cr, 0, 110, 750, 422);
        cairo_clip(cr);
        cairo_translate(cr, 0, 110);
        cairo_scale(cr, 750.0 / 360, 422.0 / 640);
        cairo_set_source_surface(cr, cover->cgImage()->surface(), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_flush(frame);
        std::memcpy(moved.data(), cairo_image_surface_get_data(frame), moved.size());
        benchmark::DoNotOptimize(moved.data());
        times.push_back(threadCpuMs() - start);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(frame);
    return median(times);
}

void printFigure(const char* figure, const char* measure, double value, double goal, double raw) {
    char goalText[32] = "-";
    if (goal > 0) std::snprintf(goalText, sizeof goalText, "%.3f", goal);
    std::printf("%-52s %-10s %8.3f   goal %s   raw row %.3f ms (x %.1f)\n", figure, measure, value, goalText, raw,
                raw > 0 ? value / raw : 0.0);
    std::printf("FIGURE\tFollowFeedBench\t%s\t%s\t%.3f\t%s\n", figure, measure, value, goalText);
}

void scrollFigures() {
    TextLayoutEngine::setCurrent(TextLayoutEngine::pango());
    RecommendFeed::Pictures pictures;
    pictures.warm();
    FeedScreen screen;
    newRowFrames(screen);  // warm: every kind of row made, pictures resampled once
    std::vector<double> frames;
    for (int pass = 0; pass < 3; ++pass) {
        auto more = newRowFrames(screen);
        frames.insert(frames.end(), more.begin(), more.end());
    }
    const double raw = rawRowMs(pictures);
    std::printf("%zu frames brought a new row into view\n", frames.size());
    printFigure("feed of 200 rows scrolled 10 pt/frame, new-row frames", "median ms", median(frames), 4, raw);
    printFigure("feed of 200 rows scrolled 10 pt/frame, new-row frames", "p90 ms", percentile(frames, 0.9), 4, raw);
}

}  // namespace

int main(int argc, char** argv) {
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
    if (!BenchRatio::countsInstructions(argc, argv)) scrollFigures();
    SingletonRegistry::reset();
    return status;
}
