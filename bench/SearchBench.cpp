// The search page's two hot paths beside the raw libraries doing the same
// work:
//   1. a keystroke in the history state over 1,000 stored searches: the
//      typed text's transliteration, the filtered history through the app's
//      database queue and the table reload of the visible rows, beside the
//      sqlite3 C API running the same statement on the same file;
//   2. a "HomeSearch" reply of 3 anchors, 3 users, 20 videos and ads: bytes
//      to records through the search transform and the ads' read, beside
//      nlohmann parsing the same bytes alone;
//   3. the same reply installed in a fresh results page (sections, ad
//      mixing, the reload) and the rows on screen laid out, template heights
//      included, beside the records alone; and what the installing costs
//      after the records (goal: within one 16 ms frame), per visible row.
//
//   bench_SearchBench [--rounds=N]
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "App/Ads/ZUVResult+Ads.h"
#include "App/ViedoRegistration.h"
#include "BenchRatio.h"
#include "DataCenter/DB/ZUVDatabaseManager.h"
#include "DataCenter/DB/ZUVDbSearchHistory.h"
#include "DataCenter/Network/ZUVResult.h"
#include "Json.h"
#include "NSRunLoop.h"
#include "RecommendFeed.h"
#include "Sandbox.h"
#include "SingletonRegistry.h"
#include "UI/Search/Model/ZUVHomeSearch.h"
#include "UI/Search/ZUVHomeSearchController.h"
#include "UIScreen.h"
#include "UITableView.h"

namespace {

constexpr int kStoredSearches = 1000;
// What a person types, one keystroke after another.
const std::vector<std::string> kKeystrokes = {"m", "ma", "mao", "n", "ni", "ni ", "ni h", "ni ha", "ni hao", "E", "EL"};

const char* const kWords[] = {"猫", "你好", "海边", "Hello", "cat", "美食", "山", "夜景", "dog", "旅行"};

std::string storedText(int i) {
    return std::string(kWords[i % 10]) + kWords[(i / 10) % 10] + std::to_string(i);
}

bool fillHistory() {
    for (int i = 0; i < kStoredSearches; ++i) ZUVDbSearchHistory::insertSearchHistory(storedText(i));
    return ZUVDbSearchHistory::searchHistory(std::nullopt).size() == size_t(kStoredSearches);
}

struct SearchScreen {
    std::shared_ptr<ZUVHomeSearchController> page = ZUVHomeSearchController::create();
    SearchScreen() {
        page->view()->setFrame(CGRectMake(0, 0, 375, 667));
        page->view()->layoutIfNeeded();
    }
    bool typeEveryKey() {
        size_t shown = 0;
        for (const auto& typed : kKeystrokes) {
            page->textDidChange(page->searchbar, typed);
            page->tableView->layoutIfNeeded();
            shown += page->arrayHistorys.size();
        }
        return shown > 0;
    }
};

class RawHistory {
public:
    explicit RawHistory(const std::string& path) {
        sqlite3_open(path.c_str(), &db_);
        sqlite3_prepare_v2(db_, "select desc from ZUVDbSearchHistory  where searchlike like ? order by time desc", -1,
                           &query_, nullptr);
    }
    ~RawHistory() {
        sqlite3_finalize(query_);
        sqlite3_close(db_);
    }
    bool typeEveryKey() {
        size_t shown = 0;
        for (const auto& typed : kKeystrokes) {
            std::vector<std::string> texts;
            const std::string pattern = "%" + typed + "%";
            sqlite3_bind_text(query_, 1, pattern.c_str(), -1, SQLITE_TRANSIENT);
            while (sqlite3_step(query_) == SQLITE_ROW)
                texts.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(query_, 0)));
            sqlite3_reset(query_);
            benchmark::DoNotOptimize(texts);
            shown += texts.size();
        }
        return shown > 0;
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* query_ = nullptr;
};

std::string replyText() {
    Json videos = Json::array(), users = Json::array(), anchors = Json::array(), ads = Json::array();
    for (int i = 0; i < 20; ++i)
        videos.push_back({{"vid", 3001 + i},
                          {"uid", 20001 + i % 5},
                          {"descriptionOP", "猫和纸箱 " + std::to_string(i)},
                          {"des", "再小的箱子也要进去。"},
                          {"userNick", "小鱼儿"},
                          {"userHead", RecommendFeed::avatarUrl(i)},
                          {"imgUrl", RecommendFeed::avatarUrl(i + 50)},
                          {"mp4Url", "http://127.0.0.1/media/video/" + std::to_string(3001 + i) + ".mp4"},
                          {"width", 720},
                          {"height", 1280},
                          {"favorCount", 12},
                          {"commentCount", 3},
                          {"shareCount", 1},
                          {"userRelation", 0}});
    for (int i = 0; i < 3; ++i) {
        users.push_back({{"uid", 20001 + i}, {"nick", "夜猫子"}, {"head", RecommendFeed::avatarUrl(i)}, {"vipFlag", 1}});
        Json state = {{"status", 10 + i % 2}, {"memberid", 880001 + i}};
        anchors.push_back({{"memberid", std::to_string(880001 + i)},
                           {"nickname", "厨房里的猫"},
                           {"avatar", RecommendFeed::avatarUrl(i)},
                           {"liveData", i % 2 ? Json(state.dump()) : state}});
    }
    for (int i = 0; i < 3; ++i)
        ads.push_back({{"adid", 9700001 + i}, {"area", 7}, {"y", 3002 + 8 * i}, {"title", "推广"}, {"type", 1}});
    return Json({{"errcode", 0},
                 {"data",
                  {{"SearchedVideoCnt", 40},
                   {"SearchedUserCnt", 3},
                   {"SearchedYzbUserCnt", 3},
                   {"videoInfoList", videos},
                   {"userInfoList", users},
                   {"yzbUserInfoList", anchors},
                   {"adInfo", ads}}}})
        .dump();
}

const std::string& replyBytes() {
    static const std::string bytes = replyText();
    return bytes;
}

std::shared_ptr<ZUVResult> replyResult() {
    auto result = ZUVResult::create();
    result->keepReply(Json::parse(replyBytes()));
    result->success = true;
    result->selectorAnalysis = "changeHomeSearchUidData";
    result->runTransform();
    return result;
}

bool replyIntoRecords() {
    auto result = replyResult();
    auto ads = ZUVResult_Ads::getDataForAdinfo_fromData(*result);
    auto search = result->data.objectAs<ZUVHomeSearch>();
    benchmark::DoNotOptimize(ads);
    return search && search->videoInfoList.size() == 20 && ads && ads->size() == 3;
}

// A results page as a search leaves it before the reply comes: laid out,
// showing results, nothing in it yet.
std::shared_ptr<ZUVHomeSearchController> emptyResultsPage() {
    auto page = ZUVHomeSearchController::create();
    page->view()->setFrame(CGRectMake(0, 0, 375, 667));
    page->view()->layoutIfNeeded();
    page->typeShow = ZUVHomeSearchController::TypeShowResults;
    return page;
}

// The reply's records installed the way the request's completion does it
// (off the main thread, then the reload), and the rows on screen laid out.
// Answers the number of rows on screen; 0 when the sections did not fill.
size_t installAndLayOut(ZUVHomeSearchController& page, const std::shared_ptr<ZUVResult>& result) {
    page.searchEndResult(result, true);
    NSRunLoop::mainRunLoop().runUntilIdle();
    page.tableView->layoutIfNeeded();
    const bool filled = page.arrayLiveFollows.size() == 3 && page.arrayUsers.size() == 3 && page.arrayViedos.size() > 20;
    return filled ? page.tableView->indexPathsForVisibleRows().size() : 0;
}

// Installing alone, after the records are made: median over fresh pages.
void installFigures() {
    std::vector<double> milliseconds;
    size_t rows = 0;
    for (int round = 0; round < 60; ++round) {
        auto page = emptyResultsPage();
        auto result = replyResult();
        const auto start = std::chrono::steady_clock::now();
        rows = installAndLayOut(*page, result);
        const auto end = std::chrono::steady_clock::now();
        if (rows == 0) {
            std::printf("the results page did not fill\n");
            return;
        }
        if (round >= 5) milliseconds.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    const double median = milliseconds[milliseconds.size() / 2];
    std::printf("%-52s %8.3f ms for %zu visible rows, %.3f ms a row   goal 16 ms\n",
                "HomeSearch reply installed after its records", median, rows, median / static_cast<double>(rows));
    std::printf("FIGURE\tSearchBench\tHomeSearch reply installed after its records\tms\t%.3f\t16\n", median);
    std::printf("FIGURE\tSearchBench\tHomeSearch reply installed, per visible row\tms\t%.3f\t-\n",
                median / static_cast<double>(rows));
}

bool parseJsonOnly() {
    Json parsed = Json::parse(replyBytes());
    benchmark::DoNotOptimize(parsed);
    return parsed.is_object();
}

}  // namespace

int main(int argc, char** argv) {
    Sandbox::setHome(Sandbox::makeTemporaryHome());
    NSRunLoop::mainRunLoop().bindToCurrentThread();
    UIScreen::mainScreen()->setBounds(CGRectMake(0, 0, 375, 667));
    registerViedoClasses();
    registerResultTransforms();
    if (!fillHistory()) return 1;
    auto raw = std::make_unique<RawHistory>(ZUVDatabaseManager::currentManager()->writablePath());
    auto screen = std::make_unique<SearchScreen>();

    BenchRatio::add({.figure = "history keystrokes over 1,000 searches, page / sqlite3",
                     .measured = {.work = [&] { return screen->typeEveryKey(); }},
                     .baseline = {.work = [&] { return raw->typeEveryKey(); }},
                     .goal = 1.5,
                     .iterations = 5});
    BenchRatio::add({.figure = "HomeSearch reply: records / JSON parse alone",
                     .measured = {.work = replyIntoRecords},
                     .baseline = {.work = parseJsonOnly},
                     .goal = 1.5,
                     .iterations = 200});
    std::shared_ptr<ZUVHomeSearchController> results;
    BenchRatio::add({.figure = "HomeSearch reply: page installed and laid out / records alone",
                     .measured = {.work = [&] { return installAndLayOut(*results, replyResult()) > 0; },
                                  .setUp = [&] { results = emptyResultsPage(); }},
                     .baseline = {.work = replyIntoRecords},
                     .iterations = 1});
    int status = BenchRatio::runAll(argc, argv, "SearchBench");
    installFigures();
    results.reset();
    NSRunLoop::mainRunLoop().runUntilIdle();
    screen.reset();
    raw.reset();
    SingletonRegistry::reset();
    return status;
}
