/*
 * Runs the app's real schema creation and upgrades on a database file in the sandbox and compares
 * the columns, rows, index names and recorded version they leave. The upgrade tests first shape
 * the file by their own SQL, then call ZUVBaseDAO::create(), which does the work as a side effect
 * of making an object. Results are mostly read back on a second connection, so uncommitted changes
 * would not show. The manager is shared state that outlives a call: it has to be released before
 * the file under it is replaced.
 */
#include <spdlog/sinks/ostream_sink.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "DataCenter/DB/ZUVBaseDAO.h"
#include "DataCenter/DB/ZUVDbPlayHistory.h"
#include "DataCenter/DB/ZUVDbSearchHistory.h"
#include "DataCenter/DB/ZUVLiveHistory.h"
#include "DatabaseTest.h"
#include "Log.h"
#include "NSUserDefaults.h"
#include "Sandbox.h"

namespace {

// Column descriptions in the form columnsOf() returns. The head ends in a bar and the tail does
// not, so a table can put columns between them, or after the tail with a bar of its own.
constexpr const char* kNotifyColumnsHead = "id integer 0 - 1|notify_id integer 0 - 0|";
constexpr const char* kNotifyColumnsTail =
    "uid integer 0 - 0|title text 0 - 0|content text 0 - 0|notify_icon text 0 - 0|notify_time text 0 - 0|"
    "notify_subtype integer 0 - 0|cid integer 0 - 0|vid integer 0 - 0|url text 0 - 0|myuid integer 0 - 0";

// The expected schema by table name. The last figure of a column is its place in the primary key,
// 0 for none. In ZUVDbPlayHistory_Live, "type integer 0 0 2" is a nullable column with default 0
// that comes second in the key, so a vid may occur once per type.
const std::map<std::string, std::string>& schemaTestCurrentTables() {
    static const std::map<std::string, std::string> tables = {
        {"ZUVDbSearchHistory", "desc text 1 - 0|time text 1 - 0|searchlike text 1 - 0"},
        {"ZUVDbBarItem", "vtid integer 1 - 1|name text 0 - 0|sortindex integer 0 - 0|imgIconUrl text 0 - 0"},
        {"ZUVDbVtidRefresh", "vtid integer 1 - 1|time text 1 - 0"},
        {"ZUVDbAdCloseInfo", "adid integer 1 - 1|uid integer 1 - 2"},
        {"NotifyLike", std::string(kNotifyColumnsHead) + "head text 0 - 0|nick text 0 - 0|" + kNotifyColumnsTail},
        {"NotifyComment", std::string(kNotifyColumnsHead) + "head text 0 - 0|nick text 0 - 0|" + kNotifyColumnsTail},
        {"NotifyOfficial", std::string(kNotifyColumnsHead) + kNotifyColumnsTail + "|tid integer 0 - 0"},
        {"ZUVDbVtidHotNew", "vtid integer 1 - 1|timenew integer 0 - 0|timehot integer 0 - 0"},
        {"ZUVDbPayProductItem",
         "transaction_id_apple text 1 - 1|transaction_id_server text 1 - 2|money double 0 - 0|uid integer 1 - 0|"
         "product_id text 1 - 0|receiptString text 1 - 0"},
        {"ZUVDbPlayHistory_Live",
         "vid integer 1 - 1|time text 1 - 0|type integer 0 0 2|nickname text 0 - 0|avatar text 0 - 0|"
         "imageCover text 0 - 0|desc text 0 - 0|online integer 0 0 0"},
    };
    return tables;
}

class DatabaseSchemaTest : public DatabaseTest {
protected:
    // The indexes made by statement (not those behind keys), by name.
    static std::optional<std::string> madeIndexes() {
        // SQLite keeps no SQL text for the indexes it makes behind PRIMARY KEY and UNIQUE, which
        // is what the test on sql filters out.
        return firstText("SELECT group_concat(name, ' ') FROM (SELECT name FROM sqlite_master "
                         "WHERE type = 'index' AND sql IS NOT NULL ORDER BY name)");
    }

    static bool hasColumn(const std::string& table, const std::string& column) {
        return firstText("SELECT count(*) FROM pragma_table_info(?) WHERE name = ?", {table, column}) == "1";
    }

    // The two upgraded tables as an older version of the app made them,
    // with a row each, and the version it recorded.
    static void makeOlderDatabase(std::optional<int64_t> recordedVersion, bool barHasIcon, bool officialHasTid) {
        // Drops the file of the case before, whose tables would make the CREATE TABLE statements
        // fail. The caller must have released the manager by now. The ASSERT_ macros below leave
        // just this helper: after a failure the calling test still goes on.
        std::filesystem::remove(databasePath());
        auto db = openFileDirectly();
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->executeUpdate(std::string("CREATE TABLE ZUVDbBarItem (vtid INTEGER PRIMARY KEY NOT NULL,") +
                                      "name text,sortindex INTEGER" + (barHasIcon ? ",imgIconUrl text)" : ")")));
        // Naming the columns lets one statement fit the table with and without imgIconUrl.
        ASSERT_TRUE(db->executeUpdate("INSERT INTO ZUVDbBarItem (vtid,name,sortindex) VALUES (3,'搞笑',1)"));
        ASSERT_TRUE(db->executeUpdate(
            std::string("CREATE TABLE NotifyOfficial (id integer PRIMARY KEY,notify_id integer,uid integer,") +
            "title text,content text,notify_icon text,notify_time text,notify_subtype integer,cid integer," +
            "vid integer,url text,myuid integer" + (officialHasTid ? ",tid integer);" : ");")));
        ASSERT_TRUE(db->executeUpdate("INSERT INTO NotifyOfficial (id,title) VALUES (11,'公告')"));
        auto defaults = NSUserDefaults::standardUserDefaults();
        // A missing key and a stored 0 are two states of the defaults. The cases use both and
        // expect the same upgrades from them.
        if (recordedVersion)
            defaults->setInteger(*recordedVersion, ZUVBaseDAO::kSqlVersionKey);
        else
            defaults->removeObjectForKey(ZUVBaseDAO::kSqlVersionKey);
    }
};

TEST_F(DatabaseSchemaTest, AFreshInstallCreatesEveryTableColumnByColumnAndEndsAtTheCurrentVersion) {
    EXPECT_TRUE(ZUVBaseDAO::create());

    EXPECT_EQ(databasePath(), Sandbox::documentsPath() + "/Viedo/Database/ZVideoDB.db");
    EXPECT_TRUE(std::filesystem::is_regular_file(databasePath()));
    for (const auto& [table, columns] : schemaTestCurrentTables()) EXPECT_EQ(columnsOf(table), columns) << table;
    // Ten is the size of schemaTestCurrentTables(), so this rules out a table beyond the expected
    // ones.
    EXPECT_EQ(firstText("SELECT count(*) FROM sqlite_master WHERE type = 'table'"), "10");
    EXPECT_EQ(firstText("SELECT count(*) FROM sqlite_master WHERE name = 'ZUVDbPlayHistory'"), "0");
    EXPECT_EQ(ZUVBaseDAO::sqlVersionCurrent(), 201610181200);
    EXPECT_EQ(madeIndexes(), "ZUVDbPlayHistory_Live_time");

    // Making more objects changes nothing.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(ZUVBaseDAO::create());
    for (const auto& [table, columns] : schemaTestCurrentTables()) EXPECT_EQ(columnsOf(table), columns) << table;
    EXPECT_EQ(madeIndexes(), "ZUVDbPlayHistory_Live_time");
}

TEST_F(DatabaseSchemaTest, OlderSchemasAreUpgradedByTheirRecordedVersionWithoutLosingRows) {
    // The fields up to officialHadTid describe the database before create(). A recorded value of
    // nullopt means that no version key exists, which the trace prints as -1.
    struct Case {
        std::optional<int64_t> recorded;
        bool barHadIcon, officialHadTid;
        bool barHasIcon, officialHasTid;  // afterwards
    };
    const Case cases[] = {
        // Before the first upgrade: both columns added.
        {0, false, false, true, true},
        {std::nullopt, false, false, true, true},
        // After the first: only the second runs (the bar table is not touched).
        {201606141200, true, false, true, true},
        {201606141200, false, false, false, true},
        // Current or later: nothing runs.
        {201610181200, false, false, false, false},
        {201701010000, false, false, false, false},
        // The version was lost but the file kept: a column already there
        // counts as done and the rest follows.
        {std::nullopt, true, false, true, true},
        {0, true, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "recorded " << c.recorded.value_or(-1) << " icon " << c.barHadIcon
                                        << " tid " << c.officialHadTid);
        // The manager of the case before may still have the old file open. Without the release,
        // create() could go on working there instead of on the file made next.
        ZUVDatabaseManager::releaseManager();
        makeOlderDatabase(c.recorded, c.barHadIcon, c.officialHadTid);

        EXPECT_TRUE(ZUVBaseDAO::create());

        EXPECT_EQ(hasColumn("ZUVDbBarItem", "imgIconUrl"), c.barHasIcon);
        EXPECT_EQ(hasColumn("NotifyOfficial", "tid"), c.officialHasTid);
        // The recorded version never goes down: 201701010000 stays as it is, while nullopt, 0 and
        // 201606141200 all end at 201610181200.
        EXPECT_EQ(ZUVBaseDAO::sqlVersionCurrent(), std::max<int64_t>(c.recorded.value_or(0), 201610181200));
        EXPECT_EQ(firstText("SELECT name FROM ZUVDbBarItem WHERE vtid = 3 AND sortindex = 1"), "搞笑");
        EXPECT_EQ(firstText("SELECT title FROM NotifyOfficial WHERE id = 11"), "公告");
        // The helper made two of the tables, so create() has to add the other eight whether or not
        // an upgrade runs.
        EXPECT_EQ(firstText("SELECT count(*) FROM sqlite_master WHERE type = 'table'"), "10");
    }
}

TEST_F(DatabaseSchemaTest, AFailedUpgradeHoldsBackTheNextAndIsRetriedByTheNextObject) {
    {
        // A view where the bar table belongs: its column cannot be added.
        auto db = openFileDirectly();
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->executeUpdate("CREATE VIEW ZUVDbBarItem AS SELECT 1 AS vtid"));
    }
    // A failed upgrade does not keep create() from answering an object. It shows in the version,
    // which stays at 0, and in the missing tid: the second step was not run past the failed first
    // one.
    EXPECT_TRUE(ZUVBaseDAO::create());
    EXPECT_EQ(ZUVBaseDAO::sqlVersionCurrent(), 0);
    EXPECT_FALSE(hasColumn("NotifyOfficial", "tid"));
    EXPECT_TRUE(ZUVBaseDAO::create());
    EXPECT_EQ(ZUVBaseDAO::sqlVersionCurrent(), 0);

    {
        auto db = openFileDirectly();
        ASSERT_TRUE(db->executeUpdate("DROP VIEW ZUVDbBarItem"));
    }
    // With the view gone the name is free for the table. One call now makes it, runs both upgrades
    // and takes the version from 0 to 201610181200, without the manager being released in between.
    EXPECT_TRUE(ZUVBaseDAO::create());
    EXPECT_EQ(columnsOf("ZUVDbBarItem"), schemaTestCurrentTables().at("ZUVDbBarItem"));
    EXPECT_TRUE(hasColumn("NotifyOfficial", "tid"));
    EXPECT_EQ(ZUVBaseDAO::sqlVersionCurrent(), 201610181200);
}

TEST_F(DatabaseSchemaTest, RowsOfTheOldPlayHistoryMoveOnceAndANewerRowWins) {
    {
        auto db = openFileDirectly();
        ASSERT_TRUE(db);
        // The old table knows just vid and time. Video 7 exists here alone and has to be moved,
        // while video 8 also gets a row with a later time in the current table, which has to
        // survive.
        ASSERT_TRUE(db->executeUpdate("CREATE TABLE ZUVDbPlayHistory (vid INTEGER PRIMARY KEY NOT NULL,time text)"));
        ASSERT_TRUE(db->executeUpdate("INSERT INTO ZUVDbPlayHistory VALUES (7, '1465000000'), (8, '1465000100')"));
        // Video 8 was watched again since, under the current schema.
        ASSERT_TRUE(db->executeUpdate(
            "CREATE TABLE ZUVDbPlayHistory_Live (vid INTEGER NOT NULL,time text NOT NULL,type INTEGER DEFAULT(0),"
            "nickname text,avatar text,imageCover text,desc text,online INTEGER DEFAULT(0),PRIMARY KEY(vid, type))"));
        ASSERT_TRUE(db->executeUpdate("INSERT INTO ZUVDbPlayHistory_Live (vid,time) VALUES (8, '1465900000')"));
    }

    EXPECT_TRUE(ZUVBaseDAO::create());

    // The ifnull calls tell NULL from empty text: video 7 was moved with empty texts and shows
    // nothing before its dot, video 8 was inserted without texts and shows four tildes. Without
    // them a single NULL would make the joined row NULL, and group_concat would leave it out.
    EXPECT_EQ(firstText("SELECT group_concat(vid || ':' || time || ':' || type || ':' || online || ':' || "
                        "ifnull(nickname, '~') || ifnull(avatar, '~') || ifnull(imageCover, '~') || "
                        "ifnull(desc, '~') || '.', ' ') FROM (SELECT * FROM ZUVDbPlayHistory_Live "
                        "ORDER BY vid)"),
              "7:1465000000:0:0:. 8:1465900000:0:0:~~~~.");
    // rowCount() answers -1 when it cannot read a table, so 0 also shows that the old table still
    // exists.
    EXPECT_EQ(rowCount("ZUVDbPlayHistory"), 0);
    // The current table, made by an earlier version, gains the time index.
    EXPECT_EQ(madeIndexes(), "ZUVDbPlayHistory_Live_time");

    // The emptied table stays and the next run finds nothing to move.
    ZUVDatabaseManager::releaseManager();
    EXPECT_TRUE(ZUVBaseDAO::create());
    EXPECT_EQ(rowCount("ZUVDbPlayHistory"), 0);
    EXPECT_EQ(rowCount("ZUVDbPlayHistory_Live"), 2);
    auto history = ZUVDbPlayHistory::getHistoryInfosFrom(0, 10);
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0]->vid, 8);
    // Moved rows carry empty texts, which read as none.
    EXPECT_EQ(history[1]->nickname(), std::nullopt);
}

TEST_F(DatabaseSchemaTest, ADatabaseThatCannotBeOpenedAnswersEmptyAndIsOpenedOnceItCan) {
    // A folder where the file belongs.
    std::filesystem::create_directories(databasePath());
    // SQLite cannot open a folder as a database. The manager is still handed out, just without a
    // queue.
    auto manager = ZUVDatabaseManager::currentManager();
    EXPECT_FALSE(manager->isDatabaseOpened());
    EXPECT_EQ(manager->databaseQueue(), nullptr);
    auto dao = ZUVBaseDAO::create();
    ASSERT_TRUE(dao);
    EXPECT_EQ(dao->databaseQueue(), nullptr);

    // Without a queue the two inserts return quietly, reads answer an empty list, and a delete
    // that names something to remove answers false.
    ZUVDbPlayHistory::insertOrUpdateVideoPlayHistoryVid(5);
    ZUVDbSearchHistory::insertSearchHistory("猫");
    EXPECT_TRUE(ZUVDbPlayHistory::getHistoryInfosFrom(0, 10).empty());
    EXPECT_TRUE(ZUVDbSearchHistory::searchHistory(std::nullopt).empty());
    EXPECT_FALSE(ZUVDbPlayHistory::deleteVideoPlayHistory());
    EXPECT_FALSE(ZUVDbSearchHistory::deleteSearchHistory("猫"));
    // Nothing to delete needs no database.
    EXPECT_TRUE(ZUVDbPlayHistory::deleteHistoryInfos({}));
    EXPECT_TRUE(ZUVDbSearchHistory::deleteSearchHistory(std::nullopt));

    // remove() takes a folder only when it is empty, so the failed attempts must not have left
    // anything in it.
    std::filesystem::remove(databasePath());
    // The same dao and manager recover: asking for the queue tries to open the file again. The
    // column check below shows that the schema is in place by then, with no further create().
    auto queue = dao->databaseQueue();
    ASSERT_NE(queue, nullptr);
    EXPECT_TRUE(manager->isDatabaseOpened());
    EXPECT_EQ(queue, manager->databaseQueue());
    EXPECT_EQ(columnsOf("ZUVDbPlayHistory_Live"), schemaTestCurrentTables().at("ZUVDbPlayHistory_Live"));
    ZUVDbPlayHistory::insertOrUpdateVideoPlayHistoryVid(5);
    EXPECT_EQ(ZUVDbPlayHistory::getVideoIdsFrom(0, 10), std::vector<int64_t>{5});
}

TEST_F(DatabaseSchemaTest, ClosingTwiceLogsAndReleasingMakesANewManager) {
    auto first = ZUVDatabaseManager::currentManager();
    EXPECT_EQ(ZUVDatabaseManager::currentManager(), first);
    ASSERT_TRUE(first->isDatabaseOpened());
    first->closeDataBase();
    EXPECT_FALSE(first->isDatabaseOpened());
    std::ostringstream captured;
    // The sink is added after the first close, so the message found below can only come from the
    // second. The log is flushed before the text is read.
    Log::addOutput(std::make_shared<spdlog::sinks::ostream_sink_mt>(captured));
    first->closeDataBase();
    Log::flush();
    EXPECT_NE(captured.str().find("请求关闭数据库失败"), std::string::npos) << captured.str();
    EXPECT_FALSE(first->isDatabaseOpened());

    ZUVDatabaseManager::releaseManager();
    auto second = ZUVDatabaseManager::currentManager();
    EXPECT_NE(second, first);
    EXPECT_TRUE(second->isDatabaseOpened());
    EXPECT_EQ(second->writablePath(), databasePath());
}

}  // namespace
