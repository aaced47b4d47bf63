// The play history's page, on a history of 500 entries (450 videos, 50
// live rooms) in the app's database file:
//
//   the newest page of 10 rows read through the app's table code, its two
//     detail replies ("GetVideoDetailsMore" with the client's transform,
//     "GetBatchDataOfYzb") parsed and merged into the entries the grid
//     shows, beside the same rows read with the sqlite3 C API and both
//     replies parsed by nlohmann::json alone; goal <= 1.5 x
//   the real page with all 500 entries loaded (its replies answered from
//     canned bytes, no socket) scrolled 10 points a frame at 2 pixels a
//     point through the frame compositor, with the app's text engine
//     (Pango): the main thread's CPU time per frame, median and 90th
//     percentile; goal 4 ms, printed beside the raw drawing of what a
//     frame brings into view (two covers scaled, their two-line
//     descriptions laid out and drawn) and a frame's copy
//
//   the play history as the app shows it (the app itself against the local
//     server, bench/AppOnLocalServer.h), of 40 visits to the catalogue's
//     videos and live rooms, opened from the mine tab as its history row
//     opens it, read down and back by finger strokes of 7.2 to 7.4 points
//     a frame and by drags let go into flings: the main thread's CPU time
//     per frame, median and 90th percentile (goals 2 ms and 4 ms), the
//     share of the screen a frame paints and the pixels it moves
//
//   bench_PlayHistoryPageBench [--rounds=N]
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <vector>

#include "App/ViedoRegistration.h"
#include "AppOnLocalServer.h"
#include "BenchRatio.h"
#include "CannedReplies.h"
#include "DataCenter/DB/ZUVDatabaseManager.h"
#include "DataCenter/DB/ZUVDbPlayHistory.h"
#include "DataCenter/DB/ZUVLiveHistory.h"
#include "DataCenter/Network/ZUVResult.h"
#include "Json.h"
#include "Median.h"
#include "NSRunLoop.h"
#include "PageFrames.h"
#include "RawText.h"
#include "RecommendFeed.h"
#include "RequestStubs.h"
#include "SingletonRegistry.h"
#include "TextLayoutEngine.h"
#include "ThreadCpuTime.h"
#include "UI/PersonalCenter/Controllers/ZUVPlayHistoryController.h"
#include "UI/PersonalCenter/Model/ZUVPlayHistoryPage.h"

namespace {

constexpr int kVideos = 450, kLives = 50;
constexpr int kEntries = kVideos + kLives;
constexpr int64_t kFirstVideo = 70001, kFirstAnchor = 880001;
constexpr double kStep = 10;

bool isLiveEntry(int i) { return i % (kEntries / kLives) == 0; }

// The history as a user makes it: one visit after the other, every tenth a
// live room.
void recordHistory() {
    int video = 0, live = 0;
    for (int i = 0; i < kEntries; ++i) {
        if (isLiveEntry(i)) {
            ZUVDbPlayHistory::insertOrUpdateLiveIndo({{"memberid", kFirstAnchor + live},
                                                      {"nickname", "主播" + std::to_string(live)},
                                                      {"online", 120 + live},
                                                      {"title", "晚间直播"},
                                                      {"avatar", RecommendFeed::avatarUrl(live)},
                                                      {"imageCover", RecommendFeed::coverUrl(live)}});
            ++live;
        } else {
            ZUVDbPlayHistory::insertOrUpdateVideoPlayHistoryVid(static_cast<uint64_t>(kFirstVideo + video));
            ++video;
        }
    }
}

Json videoJson(int64_t vid) {
    const int i = static_cast<int>(vid - kFirstVideo);
    return {{"vid", vid},
            {"uid", 20001 + i % 40},
            {"title", "视频" + std::to_string(i)},
            {"des", i % 3 ? RecommendFeed::kDescription : "海边"},
            {"userNick", "小明"},
            {"imgUrl", RecommendFeed::coverUrl(i)},
            {"width", 360},
            {"height", 640},
            {"playCount", 1200 + i},
            {"price", 0}};
}

// The two replies for the ids a page asks about, as the server sends them.
std::string videosReply(const Json& vids) {
    Json list = Json::array();
    for (const Json& vid : vids)
        if (vid.is_number_integer()) list.push_back(videoJson(vid.get<int64_t>()));
    return Json({{"errcode", 0}, {"errmsg", ""}, {"data", list}}).dump();
}

std::string livesReply(const Json& memberids) {
    Json list = Json::array();
    for (const Json& id : memberids)
        if (id.is_number_integer())
            list.push_back({{"memberid", std::to_string(id.get<int64_t>())},
                            {"isfocus", id.get<int64_t>() % 2},
                            {"status", id.get<int64_t>() % 3 ? 10 : 11}});
    return Json({{"errcode", 0}, {"errmsg", ""}, {"data", list}}).dump();
}

// --- the newest page, through the app's code and raw ------------------------

struct PageReplies {
    std::string videos, lives;
};

const PageReplies& newestPageReplies() {
    static const PageReplies replies = [] {
        const auto ids = ZUVPlayHistoryPage::idsOf(ZUVDbPlayHistory::getHistoryInfosFrom(0, ZUVPlayHistoryPage::kPageSize));
        return PageReplies{videosReply(Json(ids.videos)), livesReply(Json(ids.lives))};
    }();
    return replies;
}

bool pageIntoEntries() {
    const auto& replies = newestPageReplies();
    auto rows = ZUVDbPlayHistory::getHistoryInfosFrom(0, ZUVPlayHistoryPage::kPageSize);
    auto videos = CannedReplies::resultOf(replies.videos, "changeVideoDetailsMoreData");
    auto lives = CannedReplies::resultOf(replies.lives, "");
    auto entries = ZUVPlayHistoryPage::merge(rows, videos->data, lives->dataOriginal());
    benchmark::DoNotOptimize(entries);
    return entries.size() == size_t(ZUVPlayHistoryPage::kPageSize);
}

struct RawDatabase {
    sqlite3* db = nullptr;
    sqlite3_stmt* page = nullptr;
    RawDatabase() {
        const std::string path = ZUVDatabaseManager::currentManager()->writablePath();
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        const std::string query = ZUVDbPlayHistory::pageQuery("*");
        sqlite3_prepare_v2(db, query.c_str(), -1, &page, nullptr);
    }
    ~RawDatabase() {
        sqlite3_finalize(page);
        sqlite3_close(db);
    }
};

RawDatabase& rawDatabase() {
    static RawDatabase raw;
    return raw;
}

bool pageRaw() {
    auto& raw = rawDatabase();
    sqlite3_reset(raw.page);
    sqlite3_bind_int64(raw.page, 1, ZUVPlayHistoryPage::kPageSize);
    sqlite3_bind_int64(raw.page, 2, 0);
    int read = 0;
    const int columns = sqlite3_column_count(raw.page);
    while (sqlite3_step(raw.page) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            if (sqlite3_column_type(raw.page, c) == SQLITE_TEXT) {
                std::string text(reinterpret_cast<const char*>(sqlite3_column_text(raw.page, c)),
                                 static_cast<size_t>(sqlite3_column_bytes(raw.page, c)));
                benchmark::DoNotOptimize(text);
            } else {
                benchmark::DoNotOptimize(sqlite3_column_int64(raw.page, c));
            }
        }
        ++read;
    }
    const auto& replies = newestPageReplies();
    Json videos = Json::parse(replies.videos);
    Json lives = Json::parse(replies.lives);
    benchmark::DoNotOptimize(videos);
    benchmark::DoNotOptimize(lives);
    return read == ZUVPlayHistoryPage::kPageSize && videos.is_object() && lives.is_object();
}

// --- the page scrolled -----------------------------------------------------

// Answers the page's detail requests from canned bytes, at once.
void answerDetails() {
    CannedReplies::answerEverythingEmpty();
    auto stubs = RequestStubs::shared();
    stubs->stubWithResponder(RequestStubs::pathIs("/qvapi/" + std::string(ZUVPlayHistoryController::kVideoDetailsKey)),
                             [](const URLRequest& request) {
                                 return StubbedReply::bytes(videosReply(CannedReplies::queryJson(request, "vids")),
                                                            "application/json");
                             });
    stubs->stubWithResponder(RequestStubs::pathIs("/qvapi/" + std::string(ZUVPlayHistoryController::kLiveDetailsKey)),
                             [](const URLRequest& request) {
                                 return StubbedReply::bytes(livesReply(CannedReplies::queryJson(request, "memberids")),
                                                            "application/json");
                             });
}

struct HistoryScreen {
    std::shared_ptr<ZUVPlayHistoryController> page = ZUVPlayHistoryController::create();
    PageFrames::Screen screen{page->view()};

    // Every page of the history loaded, as a user reaching its end has it.
    HistoryScreen() {
        auto& loop = NSRunLoop::mainRunLoop();
        page->getPlayHistoryListDatasFromIsFirstPage(true);
        loop.runUntilIdle();
        while (page->pageIdCount() < kEntries) {
            const auto shown = page->dataArray().size();
            page->getPlayHistoryListDatasFromIsFirstPage(false);
            loop.runUntilIdle();
            if (page->dataArray().size() == shown) break;
        }
        screen.frame();
    }
};

// What a frame must do at the least: the share of a grid row (two entries,
// each a 360 x 640 cover scaled to its column and a two-line description
// laid out and drawn) that a 10-point step brings into view, and one frame
// copied.
double rawFrameMs(const RecommendFeed::Pictures& pictures, double rowHeight) {
    const double spacing = ZUVPlayHistoryController::kSpacing;
    const double column = (375 - 3 * spacing) / 2;
    const double coverHeight = column * 640 / 360;
    return PageFrames::rawScrollFloorMs(200, kStep, rowHeight, [&](cairo_t* cr, int i) {
        for (int side = 0; side < 2; ++side) {
            const double x = spacing + side * (column + spacing);
            const auto& cover = pictures.covers[static_cast<std::size_t>(i + side) % pictures.covers.size()];
            PageFrames::drawPictureRaw(cr, cover, CGRectMake(x, 0, column, coverHeight));
            drawTextRaw(cr, RecommendFeed::kDescription + std::to_string(i), 13,
                        CGRectMake(x + 5, coverHeight + 4, column - 10, 34), PageFrames::kScale);
        }
    });
}

void scrollFigures() {
    TextLayoutEngine::setCurrent(TextLayoutEngine::pango());
    RecommendFeed::Pictures pictures;
    pictures.warm();
    answerDetails();
    HistoryScreen history;
    const size_t shown = history.page->dataArray().size();
    if (shown != size_t(kEntries)) {
        std::printf("the page shows %zu entries, not %d: no scroll figures\n", shown, kEntries);
        return;
    }
    auto grid = history.page->collectionView();
    PageFrames::scrollFrames(history.screen, grid, kStep);  // warm: cells made, pictures resampled once
    const std::vector<double> frames = PageFrames::scrollFrames(history.screen, grid, kStep);
    const double rowHeight = grid->contentSize().height / (kEntries / 2.0);
    const double raw = rawFrameMs(pictures, rowHeight);
    PageFrames::printScrollFigures("PlayHistoryPageBench", "play history of 500 entries scrolled 10 pt/frame", frames,
                                   4, raw);
}

// The catalogue's first videos and live rooms visited one after the other
// in the launched app, and its history page opened.
void appHistoryFigures(AppOnLocalServer::App& app) {
    constexpr int kVisits = 40;
    constexpr int64_t kCatalogueVideo = 3001, kCatalogueAnchor = 880001;
    for (int i = 0; i < kVisits; ++i) {
        if (i % 5 == 4)
            ZUVDbPlayHistory::insertOrUpdateLiveIndo(
                {{"memberid", kCatalogueAnchor + i / 5}, {"nickname", "主播" + std::to_string(i / 5)}, {"title", "晚间直播"}});
        else
            ZUVDbPlayHistory::insertOrUpdateVideoPlayHistoryVid(static_cast<uint64_t>(kCatalogueVideo + i));
    }
    app.push(ZUVPlayHistoryController::create());
    app.shot("play-history");
    AppOnLocalServer::printReading(app, "PlayHistoryPageBench", "play history of 40 visits");
}

}  // namespace

int main(int argc, char** argv) {
    AppOnLocalServer::LocalServer server;  // before this process starts a thread
    PageFrames::setUpProcess();
    NSRunLoop::mainRunLoop().bindToCurrentThread();
    registerViedoClasses();
    registerResultTransforms();
    recordHistory();

    std::printf("history of %d entries; newest page replies %zu + %zu bytes\n", kEntries,
                newestPageReplies().videos.size(), newestPageReplies().lives.size());
    BenchRatio::add({.figure = "newest page: entries / table read + JSON parse alone",
                     .measured = {.work = pageIntoEntries},
                     .baseline = {.work = pageRaw},
                     .goal = 1.5,
                     .iterations = 200});
    int status = BenchRatio::runAll(argc, argv, "PlayHistoryPageBench");
    scrollFigures();
    RequestStubs::shared()->removeAll();
    NSRunLoop::mainRunLoop().runUntilIdle();
    AppOnLocalServer::withApp(server.port(), appHistoryFigures);
    SingletonRegistry::reset();
    return status;
}
