/*
 * Checks the history of watched videos and live rooms, which share ZUVDbPlayHistory_Live and are
 * told apart by type, 0 for a video and 1 for a room. Rows are recorded through ZUVDbPlayHistory
 * and read back newest first, by offset or by a key that marks where the last page ended. Time
 * moves on through advance(), so rows of the same second are made on purpose and the order of
 * writing has to settle them. The long fixture fills the table by direct SQL instead, and holds
 * the paging methods against a plain offset query and SQLite's query plan.
 */
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "DataCenter/DB/ZUVBaseDAO.h"
#include "DataCenter/DB/ZUVDbPlayHistory.h"
#include "DataCenter/DB/ZUVLiveHistory.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DatabaseTest.h"
#include "UI/Live/Model/ZUVLiveInfo.h"

namespace {

class PlayHistoryTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // Opening through the helper sets synchronous to OFF before a test writes. The setting
        // belongs to the connection, not to the file. A failed ASSERT_ here keeps the test body
        // from running.
        ASSERT_TRUE(openAppDatabase());
    }

    // "vid/type" of every row, newest first.
    static std::string historyKeys(int64_t offset = 0, int64_t count = 100) {
        std::string text;
        for (const auto& row : ZUVDbPlayHistory::getHistoryInfosFrom(offset, count))
            text += (text.empty() ? "" : " ") + std::to_string(row->vid) + "/" + std::to_string(row->type);
        return text;
    }

    // The vid and type are enough to name a row to deleteHistoryInfos(), so the other fields stay
    // as create() leaves them.
    static std::shared_ptr<ZUVLiveHistory> historyRow(int64_t vid, int32_t type) {
        auto row = ZUVLiveHistory::create();
        row->vid = vid;
        row->type = type;
        return row;
    }
};

TEST_F(PlayHistoryTest, AVideoWatchedAgainMovesToTheTopWithTheServerTime) {
    ZUVLoginToken::setclientTimeAndServerTimeOffset(-100);
    ZUVDbPlayHistory::insertOrUpdateVideoPlayHistoryVid(5);
    advance(10);
    ZUVDbPlayHistory::insertOrUpdateVideoPlayHistoryVid(6);
    // Vid 0 stands for no video and is not recorded, as the keys below show.
    ZUVDbPlayHistory::insertOrUpdateVideoPlayHistoryVid(0);
    EXPECT_EQ(historyKeys(), "6/0 5/0");
    advance(10);
    ZUVDbPlayHistory::insertOrUpdateVideoPlayHistoryVid(5);
    EXPECT_EQ(historyKeys(), "5/0 6/0");
    EXPECT_EQ(rowCount("ZUVDbPlayHistory_Live"), 2);
    // The last write came after two advances of 10 seconds, and the offset is added to the
    // client's time: 20 - 100 puts the stored time 80 seconds before the start date.
    EXPECT_EQ(std::stod(*firstText("SELECT time FROM ZUVDbPlayHistory_Live WHERE vid = 5")),
              kDefaultStartDate + 20 - 100);

    auto rows = ZUVDbPlayHistory::getHistoryInfosFrom(0, 10);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->online, 0u);
    EXPECT_EQ(rows[0]->nickname(), std::nullopt);
    EXPECT_EQ(rows[0]->infoVideo, nullptr);
}

TEST_F(PlayHistoryTest, LiveRoomsAreRecordedFromThePartnersData) {
    struct Case {
        const char* label;
        Json room;
        std::optional<std::string> stored;  // "vid|nickname|avatar|cover|desc|online"; none: nothing written
    };
    // Nothing between two bars means an empty text, not NULL, which would turn the whole joined
    // text into NULL. Missing texts, a lone space and "<null>" are all stored empty, and a missing
    // online count becomes 0. The member id is taken as a number or as numeric text, and must be
    // above 0.
    const Case cases[] = {
        {"text id, title, largest cover",
         {{"memberid", "123"}, {"nickname", "主播"}, {"avatar", "http://a"}, {"online", "42"}, {"title", "T"},
          {"desc", "D"}, {"covers", {{"b", "http://b"}, {"m", "http://m"}}}},
         "123|主播|http://a|http://b|T|42"},
        {"null title falls back to desc, m before s",
         {{"memberid", 124}, {"title", nullptr}, {"desc", "D"}, {"covers", {{"s", "http://s"}, {"m", "http://m"}}}},
         "124|||http://m|D|0"},
        {"a present key counts whatever its value",
         {{"memberid", 125}, {"title", " "}, {"covers", {{"b", nullptr}, {"m", "http://m"}}}}, "125|||||0"},
        {"no covers", {{"memberid", 126}, {"nickname", "<null>"}, {"covers", "none"}}, "126|||||0"},
        {"member id 0", {{"memberid", 0}, {"nickname", "x"}}, std::nullopt},
        {"member id not a number", {{"memberid", "abc"}}, std::nullopt},
        {"negative member id", {{"memberid", -5}}, std::nullopt},
        {"no member id", {{"nickname", "x"}}, std::nullopt},
        {"not an object", Json::array({1, 2}), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Starts each case from an empty table, because firstText() reads a single row and the
        // count below expects one at most.
        ZUVDbPlayHistory::deleteVideoPlayHistory();
        ZUVDbPlayHistory::insertOrUpdateLiveIndo(c.room);
        auto stored = firstText(
            "SELECT vid || '|' || nickname || '|' || avatar || '|' || imageCover || '|' || desc || '|' || online "
            "FROM ZUVDbPlayHistory_Live WHERE type = 1");
        EXPECT_EQ(stored, c.stored);
        // A row with a NULL text could also leave stored without a value. The count of 0 shows
        // that really nothing was written.
        EXPECT_EQ(rowCount("ZUVDbPlayHistory_Live"), c.stored ? 1 : 0);
    }
}

TEST_F(PlayHistoryTest, StoredTextsFallBackToTheAttachedLiveRoom) {
    ZUVDbPlayHistory::insertOrUpdateLiveIndo({{"memberid", 9}, {"nickname", "主播"}});
    auto rows = ZUVDbPlayHistory::getHistoryInfosFrom(0, 10);
    ASSERT_EQ(rows.size(), 1u);
    auto row = rows[0];
    EXPECT_EQ(row->type, ZUVLiveHistoryTypeLive);
    EXPECT_EQ(row->nickname(), "主播");
    // The room came without a description. The row stores an empty text for it, which is read as
    // none and so leaves room for the fallback below.
    EXPECT_EQ(row->desc(), std::nullopt);

    auto live = ZUVLiveInfo::create();
    live->nickname = "其他";
    live->avatar = "http://avatar";
    live->imageCover = "http://cover";
    live->desc = "描述";
    row->infoLive = live;
    // The attached room offers all four texts, but it fills just the gaps: the nickname stored
    // with the row still wins over the room's.
    EXPECT_EQ(row->nickname(), "主播");
    EXPECT_EQ(row->avatar(), "http://avatar");
    EXPECT_EQ(row->imageCover(), "http://cover");
    EXPECT_EQ(row->desc(), "描述");
}

TEST_F(PlayHistoryTest, PagesOfTenRunNewestFirst) {
    for (int vid = 1; vid <= 25; ++vid) {
        ZUVDbPlayHistory::insertOrUpdateVideoPlayHistoryVid(vid);
        // Half the rows share their second with the one before.
        if (vid % 2 == 0) advance(1);
    }
    std::vector<int64_t> all;
    // The loop ends at the first empty page: offsets 0, 10 and 20 give 10, 10 and 5 rows, and
    // offset 30 gives none.
    for (int64_t offset = 0;; offset += 10) {
        auto page = ZUVDbPlayHistory::getVideoIdsFrom(offset, 10);
        if (page.empty()) break;
        EXPECT_LE(page.size(), 10u);
        all.insert(all.end(), page.begin(), page.end());
    }
    std::vector<int64_t> newestFirst;
    for (int vid = 25; vid >= 1; --vid) newestFirst.push_back(vid);
    // Videos 3 and 4 were written in the same second, so time alone would not put 4 first. The
    // later write has to count as newer.
    EXPECT_EQ(all, newestFirst);
    EXPECT_EQ(historyKeys(10, 3), "15/0 14/0 13/0");
    EXPECT_EQ(historyKeys(30, 10), "");
}

// A history of many rows, pairs of which share a second (the later write
// counts as newer), written in one transaction.
class LongPlayHistoryTest : public PlayHistoryTest {
protected:
    static constexpr int kRows = 10000;

    void SetUp() override {
        PlayHistoryTest::SetUp();
        // The insert below names the table in plain SQL, so the table must exist by now.
        ASSERT_TRUE(ZUVBaseDAO::create());  // the schema, with its indexes
        queue_ = openAppDatabase();
        ASSERT_TRUE(queue_);
        ASSERT_TRUE(queue_->inTransaction([](SQLiteDatabase& db, bool&) {
            // The integer division makes the pairs: videos 2 and 3 fall in second 1, 4 and 5 in
            // second 2. Video 1 stands alone at the start and video 10000 alone at second 5000.
            for (int vid = 1; vid <= kRows; ++vid)
                db.executeUpdate("insert or replace into ZUVDbPlayHistory_Live (vid,time) VALUES (?,?)",
                                 {vid, SQLiteValue::date(kDefaultStartDate + vid / 2)});
        }));
    }

    // "vid/type" of the rows the plain offset query answers.
    std::string offsetQueryKeys(int64_t offset, int64_t count) const {
        std::string text;
        queue_->inDatabase([&](SQLiteDatabase& db) {
            // The yardstick for the paging methods, run past them so that no remembered key can
            // play a part. Within a second the higher rowid, which is the later insert, comes
            // first.
            auto rows = db.executeQuery(
                "select vid, type from ZUVDbPlayHistory_Live order by time desc, rowid desc limit ? offset ?",
                {count, offset});
            while (rows && rows->next())
                text += (text.empty() ? "" : " ") + std::to_string(*rows->int64ForColumnIndex(0)) + "/" +
                        std::to_string(*rows->int64ForColumnIndex(1));
        });
        return text;
    }

    static std::string keysOf(const std::vector<std::shared_ptr<ZUVLiveHistory>>& rows) {
        std::string text;
        for (const auto& row : rows)
            text += (text.empty() ? "" : " ") + std::to_string(row->vid) + "/" + std::to_string(row->type);
        return text;
    }

    // EXPLAIN QUERY PLAN describes how SQLite would run the query without running it. The detail
    // texts are joined so that a test can search them for an index name, or for the temporary
    // B-tree that SQLite mentions when it has to sort rows itself.
    std::string plan(const std::string& query, const SQLiteValues& values) const {
        std::string steps;
        queue_->inDatabase([&](SQLiteDatabase& db) {
            auto rows = db.executeQuery("EXPLAIN QUERY PLAN " + query, values);
            while (rows && rows->next()) steps += rows->textForColumn("detail").value_or("") + "; ";
        });
        return steps;
    }

    std::shared_ptr<SQLiteDatabaseQueue> queue_;
};

TEST_F(LongPlayHistoryTest, PagesWalkTheTimeIndexInsteadOfSortingTheTable) {
    for (const char* columns : {"*", "vid"}) {
        SCOPED_TRACE(columns);
        // The values are bound by position: count and offset for the page query, then the key's
        // time twice, its rowid and the count for the query by key.
        for (const auto& steps : {plan(ZUVDbPlayHistory::pageQuery(columns), {10, 5000}),
                                  plan(ZUVDbPlayHistory::pageAfterKeyQuery(columns),
                                       {"1465968200.0", "1465968200.0", 5000, 10})}) {
            EXPECT_NE(steps.find("USING INDEX ZUVDbPlayHistory_Live_time"), std::string::npos) << steps;
            EXPECT_EQ(steps.find("TEMP B-TREE"), std::string::npos) << steps;
        }
    }
    // Offset 5000 skips videos 10000 down to 5001. Offset 9998 below leaves two of the 10000 rows,
    // so fewer than the five asked for come back.
    EXPECT_EQ(ZUVDbPlayHistory::getVideoIdsFrom(5000, 4), (std::vector<int64_t>{5000, 4999, 4998, 4997}));
    EXPECT_EQ(historyKeys(9998, 5), "2/0 1/0");
}

TEST_F(LongPlayHistoryTest, PagesByKeyAnswerTheRowsOfTheOffsetQuery) {
    // Walked by key, and by offset as the history page asks (which goes on
    // from the last page's key), pages of ten match the offset query's.
    std::map<int64_t, std::string> byKey, byOffset;
    std::optional<ZUVPlayHistoryPageKey> key;
    for (int64_t offset = 0; offset <= 5000; offset += 10) {
        // The key is both input and output. Empty, it starts at the newest row; afterwards it
        // holds the end of the page just read, so the pages have to be read in order.
        byKey[offset] = keysOf(ZUVDbPlayHistory::getHistoryInfosAfter(key, 10, &key));
        byOffset[offset] = keysOf(ZUVDbPlayHistory::getHistoryInfosFrom(offset, 10));
    }
    for (int64_t offset : {0, 10, 5000}) {
        SCOPED_TRACE(offset);
        EXPECT_EQ(byKey[offset], offsetQueryKeys(offset, 10));
        EXPECT_EQ(byOffset[offset], offsetQueryKeys(offset, 10));
    }
    // The page before ended with video 5001, which shares second 2500 with 5000. Going on by time
    // alone would skip 5000 or repeat 5001, which is why the key holds the rowid as well.
    EXPECT_EQ(byKey[5000], "5000/0 4999/0 4998/0 4997/0 4996/0 4995/0 4994/0 4993/0 4992/0 4991/0");
    // A page after the oldest row answers nothing and keeps the key it was
    // given.
    std::optional<ZUVPlayHistoryPageKey> end = ZUVPlayHistoryPageKey{
        *firstText("select time from ZUVDbPlayHistory_Live where vid = 1"),
        std::stoll(*firstText("select rowid from ZUVDbPlayHistory_Live where vid = 1"))};
    // Copied first, because the call gets end both as its start and as the place for its result.
    auto before = end;
    EXPECT_TRUE(ZUVDbPlayHistory::getHistoryInfosAfter(end, 10, &end).empty());
    EXPECT_EQ(end, before);
}

TEST_F(PlayHistoryTest, RowsRecordedBetweenPagesAreNeitherRepeatedNorSkipped) {
    for (int vid = 1; vid <= 25; ++vid) {
        ZUVDbPlayHistory::insertOrUpdateVideoPlayHistoryVid(vid);
        if (vid % 2 == 0) advance(1);
    }
    auto watchNew = [](int first) {
        for (int vid = first; vid < first + 3; ++vid) ZUVDbPlayHistory::insertOrUpdateVideoPlayHistoryVid(vid);
    };
    // As the history page reads, by the count of rows read so far.
    std::string pages = historyKeys(0, 10);
    watchNew(100);
    // Counted from the newest row, offset 10 would now start at video 18 and repeat 18, 17 and 16,
    // since three new rows sit on top. Going on from where the first page ended gives 15.
    pages += " " + historyKeys(10, 10);
    watchNew(200);
    pages += " " + historyKeys(20, 10);
    std::string oldestFirst;
    for (int vid = 25; vid >= 1; --vid) oldestFirst += (vid == 25 ? "" : " ") + std::to_string(vid) + "/0";
    EXPECT_EQ(pages, oldestFirst);

    // By key, the same.
    std::optional<ZUVPlayHistoryPageKey> key;
    std::string byKey;
    // The walk starts with 31 rows, 25 and two times three, so four pages hold 10, 10, 10 and 1.
    // The videos added after each page are newer than its key and do not turn up.
    for (int page = 0; page < 4; ++page) {
        for (const auto& row : ZUVDbPlayHistory::getHistoryInfosAfter(key, 10, &key))
            byKey += (byKey.empty() ? "" : " ") + std::to_string(row->vid);
        watchNew(300 + 10 * page);
    }
    EXPECT_EQ(byKey, "202 201 200 102 101 100 25 24 23 22 21 20 19 18 17 16 15 14 13 12 11 10 9 8 7 6 5 4 3 2 1");

    // An offset where no page ended counts rows from the newest.
    EXPECT_EQ(historyKeys(5, 2), "320/0 312/0");
}

TEST_F(PlayHistoryTest, DeletionsRemoveExactlyTheirRows) {
    // Leaves four rows, newest first 2/1, 1/0, 9/1 and 9/0. Number 9 is both a video and a live
    // room, which shows whether a deletion looks at the type.
    auto recordNine = [] {
        ZUVDbPlayHistory::insertOrUpdateVideoPlayHistoryVid(9);
        ZUVDbPlayHistory::insertOrUpdateLiveIndo({{"memberid", 9}});
        ZUVDbPlayHistory::insertOrUpdateVideoPlayHistoryVid(1);
        ZUVDbPlayHistory::insertOrUpdateLiveIndo({{"memberid", 2}});
    };
    recordNine();
    EXPECT_TRUE(ZUVDbPlayHistory::deleteHistoryInfos({historyRow(9, 1)}));
    EXPECT_EQ(historyKeys(), "2/1 1/0 9/0");
    // No row 2/0 exists. Asking to delete it is no failure and leaves the others' deletion intact.
    EXPECT_TRUE(ZUVDbPlayHistory::deleteHistoryInfos({historyRow(1, 0), historyRow(2, 1), historyRow(2, 0)}));
    EXPECT_EQ(historyKeys(), "9/0");
    EXPECT_TRUE(ZUVDbPlayHistory::deleteHistoryInfos({}));

    recordNine();
    // Deleting by vid ignores the type, so 9/0 and 9/1 both go. Vid 0 and an empty list below have
    // nothing to delete and answer true.
    EXPECT_TRUE(ZUVDbPlayHistory::deleteVideoPlayHistoryVid(9));
    EXPECT_EQ(historyKeys(), "2/1 1/0");
    EXPECT_TRUE(ZUVDbPlayHistory::deleteVideoPlayHistoryVid(0));
    EXPECT_TRUE(ZUVDbPlayHistory::deleteVideosPlayHistoryVids({}));

    recordNine();
    EXPECT_TRUE(ZUVDbPlayHistory::deleteVideosPlayHistoryVids({9, 2}));
    EXPECT_EQ(historyKeys(), "1/0");
    EXPECT_TRUE(ZUVDbPlayHistory::deleteVideoPlayHistory());
    EXPECT_EQ(historyKeys(), "");
}

}  // namespace
