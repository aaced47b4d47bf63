// The play history's statements, through the SQLite wrapper (the database
// queue with its statement cache, as the app runs them) and through the
// sqlite3 C API directly: inserting 10,000 rows in one transaction, and
// reading them back ten to a page, newest first. Then what a page costs
// with the time index the app's schema adds: the newest page of 10,000
// rows beside that of 1,000 rows, and a page 5,000 rows deep, read after
// the key where the page before it ended (as the play history reads the
// next page), beside the newest one.
//
//   bench_PlayHistoryBench [--rounds=N]
//   bench/run.sh counts its instructions (--instructions=0:measured, ...)
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <string>

#include "BenchRatio.h"
#include "DataCenter/DB/ZUVDbPlayHistory.h"
#include "SQLiteDatabase.h"
#include "SQLiteDatabaseQueue.h"
#include "SQLiteResultSet.h"
#include "Sandbox.h"
#include "SingletonRegistry.h"

namespace {

constexpr int kRows = 10000;
constexpr int kFewRows = 1000;
constexpr int kPageSize = 10;
constexpr int kPageReads = 1000;  // pages read per iteration of the page figures
constexpr double kFirstTime = 1465963200.0;

// The table, its time index and the page query, as the app's schema and
// play history make them.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS ZUVDbPlayHistory_Live (vid INTEGER NOT NULL,time text NOT NULL,"
    "type INTEGER DEFAULT(0),nickname text,avatar text,imageCover text,desc text,online INTEGER DEFAULT(0),"
    "PRIMARY KEY(vid, type))";
constexpr const char* kCreateIndex =
    "CREATE INDEX IF NOT EXISTS ZUVDbPlayHistory_Live_time ON ZUVDbPlayHistory_Live (time)";
constexpr const char* kInsert = "insert or replace into ZUVDbPlayHistory_Live (vid,time) VALUES (?,?)";
const std::string kPage = ZUVDbPlayHistory::pageQuery("*");
const std::string kPageAfterKey = ZUVDbPlayHistory::pageAfterKeyQuery("*");
constexpr const char* kEmpty = "DELETE FROM ZUVDbPlayHistory_Live";

std::string benchDatabasePath(const std::string& name) { return Sandbox::documentsPath() + "/" + name + ".db"; }

// What the app reads of one row.
struct HistoryRow {
    int64_t vid = 0;
    int32_t type = 0;
    int64_t online = 0;
    std::string nickname, avatar, imageCover, desc;
};

// --- through the wrapper ---------------------------------------------------

std::shared_ptr<SQLiteDatabaseQueue> wrapperDatabase(const std::string& name) {
    auto queue = SQLiteDatabaseQueue::create(benchDatabasePath(name));
    queue->inDatabase([](SQLiteDatabase& db) {
        db.setShouldCacheStatements(true);
        db.executeUpdate("PRAGMA synchronous = OFF");
        db.executeUpdate(kCreateTable);
        db.executeUpdate(kCreateIndex);
    });
    return queue;
}

bool wrapperInsert(SQLiteDatabaseQueue& queue, int rows) {
    bool allRan = true;
    bool committed = queue.inTransaction([&](SQLiteDatabase& db, bool&) {
        for (int vid = 1; vid <= rows; ++vid)
            allRan = db.executeUpdate(kInsert, {vid, SQLiteValue::date(kFirstTime + vid)}) && allRan;
    });
    return committed && allRan;
}

// Reads one page as the app does, from `offset` on or after `key`;
// answers the rows read.
size_t wrapperReadPage(SQLiteDatabaseQueue& queue, int offset, const ZUVPlayHistoryPageKey* key = nullptr) {
    size_t read = 0;
    queue.inDatabase([&](SQLiteDatabase& db) {
        auto rows = key ? db.executeQuery(kPageAfterKey, {key->time, key->time, key->rowId, kPageSize})
                        : db.executeQuery(kPage, {kPageSize, offset});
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
    return read;
}

bool wrapperReadAll(SQLiteDatabaseQueue& queue) {
    size_t read = 0;
    for (int offset = 0; offset < kRows; offset += kPageSize) read += wrapperReadPage(queue, offset);
    return read == size_t(kRows);
}

bool wrapperReadPageAgain(SQLiteDatabaseQueue& queue, int offset, const ZUVPlayHistoryPageKey* key = nullptr) {
    size_t read = 0;
    for (int i = 0; i < kPageReads; ++i) read += wrapperReadPage(queue, offset, key);
    return read == size_t(kPageReads * kPageSize);
}

// The key of the row at `offset` (the last row of the page before the next).
ZUVPlayHistoryPageKey wrapperKeyAt(SQLiteDatabaseQueue& queue, int offset) {
    ZUVPlayHistoryPageKey key;
    queue.inDatabase([&](SQLiteDatabase& db) {
        auto rows = db.executeQuery(
            "select time, rowid from ZUVDbPlayHistory_Live order by time desc, rowid desc limit 1 offset ?", {offset});
        if (rows && rows->next()) key = {rows->textForColumnIndex(0).value_or(""), rows->int64ForColumnIndex(1).value_or(0)};
        if (rows) rows->close();
    });
    return key;
}

// --- through the sqlite3 C API ---------------------------------------------

class RawDatabase {
public:
    RawDatabase() {
        sqlite3_open(benchDatabasePath("raw").c_str(), &db_);
        sqlite3_exec(db_, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
        sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr);
        sqlite3_exec(db_, kCreateIndex, nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db_, kInsert, -1, &insert_, nullptr);
        sqlite3_prepare_v2(db_, kPage.c_str(), -1, &page_, nullptr);
        vid_ = column("vid");
        type_ = column("type");
        online_ = column("online");
        nickname_ = column("nickname");
        avatar_ = column("avatar");
        imageCover_ = column("imageCover");
        desc_ = column("desc");
    }
    ~RawDatabase() {
        sqlite3_finalize(insert_);
        sqlite3_finalize(page_);
        sqlite3_close(db_);
    }

    void empty() { sqlite3_exec(db_, kEmpty, nullptr, nullptr, nullptr); }

    bool insert() {
        bool allRan = sqlite3_exec(db_, "BEGIN DEFERRED TRANSACTION", nullptr, nullptr, nullptr) == SQLITE_OK;
        for (int vid = 1; vid <= kRows; ++vid) {
            sqlite3_bind_int64(insert_, 1, vid);
            sqlite3_bind_double(insert_, 2, kFirstTime + vid);
            allRan = sqlite3_step(insert_) == SQLITE_DONE && allRan;
            sqlite3_reset(insert_);
        }
        return sqlite3_exec(db_, "COMMIT TRANSACTION", nullptr, nullptr, nullptr) == SQLITE_OK && allRan;
    }

    bool readAll() {
        size_t read = 0;
        for (int offset = 0; offset < kRows; offset += kPageSize) {
            sqlite3_bind_int64(page_, 1, kPageSize);
            sqlite3_bind_int64(page_, 2, offset);
            while (sqlite3_step(page_) == SQLITE_ROW) {
                HistoryRow row;
                row.vid = sqlite3_column_int64(page_, vid_);
                row.type = sqlite3_column_int(page_, type_);
                row.online = sqlite3_column_int64(page_, online_);
                row.nickname = text(nickname_);
                row.avatar = text(avatar_);
                row.imageCover = text(imageCover_);
                row.desc = text(desc_);
                benchmark::DoNotOptimize(row);
                ++read;
            }
            sqlite3_reset(page_);
        }
        return read == size_t(kRows);
    }

private:
    // A column's index by name, looked up once as the wrapper does per result set.
    int column(const char* name) const {
        for (int i = 0; i < sqlite3_column_count(page_); ++i)
            if (sqlite3_stricmp(sqlite3_column_name(page_, i), name) == 0) return i;
        return -1;
    }
    std::string text(int column) const {
        auto value = sqlite3_column_text(page_, column);
        return value ? reinterpret_cast<const char*>(value) : "";
    }

    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    sqlite3_stmt* page_ = nullptr;
    int vid_, type_, online_, nickname_, avatar_, imageCover_, desc_;
};

}  // namespace

int main(int argc, char** argv) {
    Sandbox::setHome(Sandbox::makeTemporaryHome());
    auto wrapper = wrapperDatabase("wrapper");
    auto few = wrapperDatabase("few");
    auto raw = std::make_unique<RawDatabase>();
    // The read figures read what these leave; the insert figures rewrite
    // the same rows.
    wrapperInsert(*wrapper, kRows);
    wrapperInsert(*few, kFewRows);
    raw->insert();

    auto emptyWrapper = [&] { wrapper->inDatabase([](SQLiteDatabase& db) { db.executeUpdate(kEmpty); }); };
    BenchRatio::add({.figure = "insert 10,000 rows, wrapper / sqlite3",
                     .measured = {.work = [&] { return wrapperInsert(*wrapper, kRows); }, .setUp = emptyWrapper},
                     .baseline = {.work = [&] { return raw->insert(); }, .setUp = [&] { raw->empty(); }},
                     .goal = 1.1,
                     .iterations = 3,
                     .countInstructions = true});
    BenchRatio::add({.figure = "read 10,000 rows by pages, wrapper / sqlite3",
                     .measured = {.work = [&] { return wrapperReadAll(*wrapper); }},
                     .baseline = {.work = [&] { return raw->readAll(); }}});
    BenchRatio::add({.figure = "newest page, 10,000 rows / 1,000 rows",
                     .measured = {.work = [&] { return wrapperReadPageAgain(*wrapper, 0); }},
                     .baseline = {.work = [&] { return wrapperReadPageAgain(*few, 0); }},
                     .goal = 1.1});
    const ZUVPlayHistoryPageKey deepKey = wrapperKeyAt(*wrapper, 4999);
    BenchRatio::add({.figure = "page at 5,000 by key / newest page, 10,000 rows",
                     .measured = {.work = [&] { return wrapperReadPageAgain(*wrapper, 0, &deepKey); }},
                     .baseline = {.work = [&] { return wrapperReadPageAgain(*wrapper, 0); }},
                     .goal = 1.2});
    int status = BenchRatio::runAll(argc, argv, "PlayHistoryBench");
    raw.reset();
    wrapper.reset();
    few.reset();
    SingletonRegistry::reset();
    return status;
}
