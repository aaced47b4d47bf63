// The play history's statements on 10,000 rows, once through the SQLite
// wrapper (the database queue with its statement cache, as the app runs
// them) and once through the sqlite3 C API directly: inserting the rows in
// one transaction, and reading them back ten to a page, newest first.
//
//   bench_PlayHistoryBench   (time per iteration = all 10,000 rows)
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "SQLiteDatabase.h"
#include "SQLiteDatabaseQueue.h"
#include "SQLiteResultSet.h"
#include "Sandbox.h"
#include "SingletonRegistry.h"

namespace {

constexpr int kRows = 10000;
constexpr int kPageSize = 10;
constexpr double kFirstTime = 1465963200.0;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS ZUVDbPlayHistory_Live (vid INTEGER NOT NULL,time text NOT NULL,"
    "type INTEGER DEFAULT(0),nickname text,avatar text,imageCover text,desc text,online INTEGER DEFAULT(0),"
    "PRIMARY KEY(vid, type))";
constexpr const char* kInsert = "insert or replace into ZUVDbPlayHistory_Live (vid,time) VALUES (?,?)";
constexpr const char* kPage =
    "select * from ZUVDbPlayHistory_Live order by time desc, rowid desc limit ? offset ?";

std::string benchDatabasePath(const char* name) { return Sandbox::documentsPath() + "/" + name + ".db"; }

// What the app reads of one row.
struct HistoryRow {
    int64_t vid = 0;
    int32_t type = 0;
    int64_t online = 0;
    std::string nickname, avatar, imageCover, desc;
};

std::shared_ptr<SQLiteDatabaseQueue> wrapperDatabase() {
    static auto queue = [] {
        auto made = SQLiteDatabaseQueue::create(benchDatabasePath("wrapper"));
        made->inDatabase([](SQLiteDatabase& db) {
            db.setShouldCacheStatements(true);
            db.executeUpdate("PRAGMA synchronous = OFF");
            db.executeUpdate(kCreateTable);
        });
        return made;
    }();
    return queue;
}

void wrapperInsert(benchmark::State& state) {
    auto queue = wrapperDatabase();
    for (auto _ : state) {
        state.PauseTiming();
        queue->inDatabase([](SQLiteDatabase& db) { db.executeUpdate("DELETE FROM ZUVDbPlayHistory_Live"); });
        state.ResumeTiming();
        queue->inTransaction([](SQLiteDatabase& db, bool&) {
            for (int vid = 1; vid <= kRows; ++vid) db.executeUpdate(kInsert, {vid, SQLiteValue::date(kFirstTime + vid)});
        });
    }
}

void wrapperPage(benchmark::State& state) {
    auto queue = wrapperDatabase();
    for (auto _ : state) {
        size_t read = 0;
        for (int offset = 0; offset < kRows; offset += kPageSize) {
            queue->inDatabase([&](SQLiteDatabase& db) {
                auto rows = db.executeQuery(kPage, {kPageSize, offset});
                while (rows && rows->next()) {
                    HistoryRow row;
                    row.vid = rows->int64ForColumn("vid").value_or(0);
                    row.type = rows->int32ForColumn("type").value_or(0);
                    row.online = rows->int64ForColumn("online").value_or(0);
                    row.nickname = rows->textForColumn("nickname").value_or("");
                    row.avatar = rows->textForColumn("avatar").value_or("");
                    row.imageCover = rows->textForColumn("imageCover").value_or("");
                    row.desc = rows->textForColumn("desc").value_or("");
                    benchmark::DoNotOptimize(row);
                    ++read;
                }
            });
        }
        if (read != size_t(kRows)) state.SkipWithError("wrong row count");
    }
}

sqlite3* rawDatabase() {
    static sqlite3* db = [] {
        sqlite3* made = nullptr;
        sqlite3_open(benchDatabasePath("raw").c_str(), &made);
        sqlite3_exec(made, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
        sqlite3_exec(made, kCreateTable, nullptr, nullptr, nullptr);
        return made;
    }();
    return db;
}

// A column's index by name, as the wrapper looks it up.
int rawColumn(sqlite3_stmt* statement, const char* name) {
    for (int i = 0; i < sqlite3_column_count(statement); ++i)
        if (sqlite3_stricmp(sqlite3_column_name(statement, i), name) == 0) return i;
    return -1;
}

std::string rawText(sqlite3_stmt* statement, int column) {
    auto text = sqlite3_column_text(statement, column);
    return text ? reinterpret_cast<const char*>(text) : "";
}

void rawInsert(benchmark::State& state) {
    sqlite3* db = rawDatabase();
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, kInsert, -1, &insert, nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3_exec(db, "DELETE FROM ZUVDbPlayHistory_Live", nullptr, nullptr, nullptr);
        state.ResumeTiming();
        sqlite3_exec(db, "BEGIN EXCLUSIVE TRANSACTION", nullptr, nullptr, nullptr);
        for (int vid = 1; vid <= kRows; ++vid) {
            sqlite3_bind_int64(insert, 1, vid);
            sqlite3_bind_double(insert, 2, kFirstTime + vid);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_exec(db, "COMMIT TRANSACTION", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(insert);
}

void rawPage(benchmark::State& state) {
    sqlite3* db = rawDatabase();
    sqlite3_stmt* page = nullptr;
    sqlite3_prepare_v2(db, kPage, -1, &page, nullptr);
    const int vid = rawColumn(page, "vid"), type = rawColumn(page, "type"), online = rawColumn(page, "online"),
              nickname = rawColumn(page, "nickname"), avatar = rawColumn(page, "avatar"),
              imageCover = rawColumn(page, "imageCover"), desc = rawColumn(page, "desc");
    for (auto _ : state) {
        size_t read = 0;
        for (int offset = 0; offset < kRows; offset += kPageSize) {
            sqlite3_bind_int64(page, 1, kPageSize);
            sqlite3_bind_int64(page, 2, offset);
            while (sqlite3_step(page) == SQLITE_ROW) {
                HistoryRow row;
                row.vid = sqlite3_column_int64(page, vid);
                row.type = sqlite3_column_int(page, type);
                row.online = sqlite3_column_int64(page, online);
                row.nickname = rawText(page, nickname);
                row.avatar = rawText(page, avatar);
                row.imageCover = rawText(page, imageCover);
                row.desc = rawText(page, desc);
                benchmark::DoNotOptimize(row);
                ++read;
            }
            sqlite3_reset(page);
        }
        if (read != size_t(kRows)) state.SkipWithError("wrong row count");
    }
    sqlite3_finalize(page);
}

class ComparingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) milliseconds[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    std::map<std::string, double> milliseconds;
};

}  // namespace

// The pages read what the inserts left, so the inserts run first.
BENCHMARK(wrapperInsert)->Unit(benchmark::kMillisecond);
BENCHMARK(rawInsert)->Unit(benchmark::kMillisecond);
BENCHMARK(wrapperPage)->Unit(benchmark::kMillisecond);
BENCHMARK(rawPage)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    Sandbox::setHome(Sandbox::makeTemporaryHome());
    benchmark::Initialize(&argc, argv);
    ComparingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* step : {"Insert", "Page"}) {
        double wrapper = reporter.milliseconds[std::string("wrapper") + step];
        double raw = reporter.milliseconds[std::string("raw") + step];
        std::printf("%s %d rows: wrapper %.2f ms, sqlite3 C API %.2f ms (%.2fx)\n", step, kRows, wrapper, raw,
                    raw > 0 ? wrapper / raw : 0.0);
    }
    sqlite3_close(rawDatabase());
    SingletonRegistry::reset();
    benchmark::Shutdown();
    return 0;
}
