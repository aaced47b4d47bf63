// A page of the signed-in user's likes from the notification store: ten of
// one user's rows from a table of 10,000 rows of five users, newest first,
// through ZUVDbNotifyTool (the app's database queue, rows made into
// notices) and through the sqlite3 C API with the same statement on the
// same file, making the same notices.
//
//   bench_NotifyStoreBench [--rounds=N]
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "DataCenter/DB/ZUVDatabaseManager.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "Sandbox.h"
#include "SingletonRegistry.h"
#include "SQLiteDatabase.h"
#include "SQLiteDatabaseQueue.h"
#include "NSAttributedString.h"
#include "TextLayoutCache.h"
#include "TextLayoutEngine.h"
#include "UIFont.h"
#include "UIScreen.h"
#include "UI/Notify/ZUVDbNotifyTool.h"
#include "UI/Notify/ZUVNotifyCell.h"

namespace {

// Row r belongs to user r % 5, so each user has 2,000 rows, and the reader, user 3, owns rows 3, 8
// and so on up to 9998.
constexpr int kRows = 10000;
constexpr int kUsers = 5;
constexpr int64_t kReader = 3;
constexpr int kPageSize = 10;
constexpr int kPageReads = 200;  // pages read per iteration
constexpr double kFirstTime = 1781400000.0;
// One second past the newest row, whose time is kFirstTime + 9999, so the bound excludes no row
// and the page is the newest one.
const double kBound = kFirstTime + kRows;
constexpr double kScreenWidth = 375;
constexpr double kScreenHeight = 667;

// Notices of one to four lines and of longer texts that fold, as a user's
// likes hold them.
std::string likeContent(int row) {
    std::string text;
    // Lengths run from 14 to 84 characters by row % 6, with every fifth a space so that lines have
    // places to break. The reader's rows lie five apart, so the ten on the first page go through
    // all six lengths.
    for (int i = 0; i < (row % 6 + 1) * 14; ++i) text += i % 5 == 4 ? " " : "海";
    return text;
}

bool fillLikes() {
    auto queue = ZUVDatabaseManager::currentManager()->databaseQueue();
    if (!queue) return false;
    bool allRan = true;
    // One transaction holds all the inserts, so the file is committed once rather than 10,000
    // times.
    queue->inTransaction([&](SQLiteDatabase& db, bool&) {
        for (int row = 0; row < kRows; ++row) {
            // The insert stands before && allRan, so later rows are still tried after a failure
            // while the result stays false. The tables must exist by now; main's first load sees
            // to that.
            allRan = db.executeUpdate("INSERT INTO NotifyLike(notify_id, head, nick, uid, title, content, notify_icon, "
                                      "notify_time, notify_subtype, cid, vid, url, myuid) "
                                      "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                                      {row + 1, "", "小鱼" + std::to_string(row), 12,
                                       "赞了你的视频", likeContent(row), "",
                                       SQLiteValue::date(kFirstTime + row), 2, 0, 3, SQLiteValue(), row % kUsers}) &&
                     allRan;
        }
    });
    return allRan;
}

// Reads the same newest page 200 times, which spreads the cost of a single read over 2,000 rows.
// The count at the end makes a short or empty page a failure instead of a fast result.
bool storeReadPages() {
    size_t read = 0;
    for (int i = 0; i < kPageReads; ++i) {
        auto page = ZUVDbNotifyTool::loadNotifyMsgByType(ZUVNotifyKindLike, 0, kPageSize, kBound);
        benchmark::DoNotOptimize(page);
        read += page.size();
    }
    return read == size_t(kPageReads * kPageSize);
}

// The first page as the list shows it.
bool storeShowFirstPage() {
    auto page = ZUVDbNotifyTool::loadNotifyMsgByType(ZUVNotifyKindLike, 0, kPageSize, kBound);
    std::vector<double> heights;
    for (const auto& notice : page) heights.push_back(ZUVNotifyCell::heightForCellWithItem(notice, false));
    double top = 0;
    for (size_t row = 0; row < page.size() && top < kScreenHeight; ++row) {
        auto cell = ZUVBaseCell::cellFromTableView<ZUVNotifyCell>(nullptr);
        cell->setNotifyModel(page[row]);
        cell->setFrame(CGRectMake(0, top, kScreenWidth, heights[row]));
        cell->layoutIfNeeded();
        benchmark::DoNotOptimize(cell);
        top += heights[row];
    }
    return page.size() == size_t(kPageSize);
}

// Each text of a notice laid out once: the one-line texts unbounded, the
// content wrapped at the row's text width.
void layOutTextsOnce(const ZUVNotifyModel& notice) {
    auto engine = TextLayoutEngine::pango();
    const NSAttributes font{{NSFontAttributeName, UIFont::systemFontOfSize(ZUVNotifyCell::kFontSize)}};
    TextLayoutOptions line, wrapped;
    wrapped.width = kScreenWidth - 60;
    for (const auto& text : {notice.nick, notice.title, notice.notifyTime()}) {
        benchmark::DoNotOptimize(engine->layout(*NSAttributedString::create(text, font), line));
    }
    benchmark::DoNotOptimize(engine->layout(*NSAttributedString::create(notice.content, font), wrapped));
}

// The baseline's reader: a connection of its own to the store's file, with one statement prepared
// once and run again for every page. The query text comes from ZUVDbNotifyTool, so both sides run
// the same SQL.
class RawStore {
public:
    explicit RawStore(const std::string& path) {
        sqlite3_open(path.c_str(), &db_);
        sqlite3_prepare_v2(db_, ZUVDbNotifyTool::loadQuery(ZUVNotifyKindLike).c_str(), -1, &page_, nullptr);
    }
    ~RawStore() {
        // The statement goes first, since sqlite3_close refuses to close a connection that still
        // has one.
        sqlite3_finalize(page_);
        sqlite3_close(db_);
    }

    std::vector<std::shared_ptr<ZUVNotifyModel>> readPage() {
        std::vector<std::shared_ptr<ZUVNotifyModel>> page;
        // Parameters count from 1, in the order the shared query expects: the user, the time
        // bound, the page size and a start of 0. A change to that query's parameters must be
        // followed here.
        sqlite3_bind_int64(page_, 1, kReader);
        sqlite3_bind_double(page_, 2, kBound);
        sqlite3_bind_int64(page_, 3, kPageSize);
        sqlite3_bind_int64(page_, 4, 0);
        while (sqlite3_step(page_) == SQLITE_ROW) page.push_back(notice());
        // Without the reset the next page's binds would fail, because a statement that has been
        // stepped takes no new values until then.
        sqlite3_reset(page_);
        return page;
    }

    bool readPages() {
        size_t read = 0;
        for (int i = 0; i < kPageReads; ++i) {
            auto page = readPage();
            benchmark::DoNotOptimize(page);
            read += page.size();
        }
        return read == size_t(kPageReads * kPageSize);
    }

    bool readAndMeasureFirstPage() {
        auto page = readPage();
        for (const auto& notice : page) layOutTextsOnce(*notice);
        return page.size() == size_t(kPageSize);
    }

private:
    // Finds a column by name, ignoring case, with a search through the row's columns. It runs for
    // every field of every row, so its cost is part of the baseline.
    int column(const char* name) const {
        for (int i = 0; i < sqlite3_column_count(page_); ++i)
            if (sqlite3_stricmp(sqlite3_column_name(page_, i), name) == 0) return i;
        return -1;
    }
    std::string text(const char* name) const {
        auto value = sqlite3_column_text(page_, column(name));
        // NULL becomes an empty string. The text is copied into the result because SQLite's
        // pointer lasts only until the statement moves on.
        return value ? reinterpret_cast<const char*>(value) : "";
    }
    int64_t integer(const char* name) const { return sqlite3_column_int64(page_, column(name)); }

    // Reads the row the statement stands on, so it may be called only after a step has returned
    // SQLITE_ROW. The type is set from the constant, as the query is the one for likes.
    std::shared_ptr<ZUVNotifyModel> notice() const {
        auto made = ZUVNotifyModel::create();
        made->notify_type = ZUVNotifyKindLike;
        made->notify_subtype = integer("notify_subtype");
        made->head = text("head");
        made->nick = text("nick");
        made->uid = integer("uid");
        made->notify_id = integer("notify_id");
        made->title = text("title");
        made->content = text("content");
        made->notify_icon = text("notify_icon");
        made->notify_time = sqlite3_column_double(page_, column("notify_time"));
        made->cid = integer("cid");
        made->vid = integer("vid");
        made->url = text("url");
        return made;
    }

    sqlite3* db_ = nullptr;
    sqlite3_stmt* page_ = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
    // The home folder must be set before anything opens the database, so that the tables are made
    // in the temporary one.
    Sandbox::setHome(Sandbox::makeTemporaryHome());
    UIScreen::mainScreen()->setBounds(CGRectMake(0, 0, kScreenWidth, kScreenHeight));
    auto reader = ZUVPersonInfo::create();
    reader->uid = kReader;
    // The store's load call takes no user, so the reader is signed in here; RawStore binds the
    // same kReader itself.
    ZUVPersonInfo::setMyself(reader);
    // The store makes the tables on first use.
    ZUVDbNotifyTool::loadNotifyMsgByType(ZUVNotifyKindLike, 0, 1, 0);
    if (!fillLikes()) return 1;
    // Held by pointer so that its connection can be closed before the singletons are reset at the
    // end.
    auto raw = std::make_unique<RawStore>(ZUVDatabaseManager::currentManager()->writablePath());

    BenchRatio::add({.figure = "page of 10 likes of 10,000 rows, store / sqlite3",
                     .measured = {.work = storeReadPages},
                     .baseline = {.work = [&] { return raw->readPages(); }},
                     .goal = 1.3});
    TextLayoutEngine::setCurrent(TextLayoutEngine::pango());
    // Clearing the layout cache as set-up keeps texts laid out earlier from making the list look
    // cheaper than the baseline, which lays out its texts on each run.
    BenchRatio::add({.figure = "first page of likes shown, list / sqlite3 + text engine",
                     .measured = {.work = storeShowFirstPage, .setUp = TextLayoutCache::clear},
                     .baseline = {.work = [&] { return raw->readAndMeasureFirstPage(); }},
                     .goal = 1.5,
                     .iterations = 20});
    int status = BenchRatio::runAll(argc, argv, "NotifyStoreBench");
    raw.reset();
    SingletonRegistry::reset();
    return status;
}
