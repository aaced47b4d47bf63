#include "DataCenter/DB/ZUVBaseDAO.h"

#include "DataCenter/DB/ZUVDatabaseManager.h"
#include "NSUserDefaults.h"
#include "SQLiteDatabase.h"
#include "SQLiteDatabaseQueue.h"
#include "SQLiteResultSet.h"

namespace {

// Every table of the database, in the order they are created. The tables of
// the ads, notifications and purchases are theirs to fill; they are created
// here so that one place knows the whole schema.
constexpr const char* kCreateTableStatements[] = {
    "CREATE TABLE IF NOT EXISTS ZUVDbSearchHistory (desc text NOT NULL,time text NOT NULL,searchlike TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS ZUVDbBarItem (vtid INTEGER PRIMARY KEY NOT NULL,name text,sortindex INTEGER)",
    "CREATE TABLE IF NOT EXISTS ZUVDbVtidRefresh (vtid INTEGER PRIMARY KEY NOT NULL,time text NOT NULL)",
    "CREATE TABLE IF NOT EXISTS ZUVDbAdCloseInfo (adid integer NOT NULL,uid integer NOT NULL,PRIMARY KEY(adid, uid))",
    "CREATE TABLE IF NOT EXISTS NotifyLike (id integer PRIMARY KEY,notify_id integer,head text,nick text,"
    "uid integer,title text,content text,notify_icon text,notify_time text,notify_subtype integer,cid integer,"
    "vid integer,url text,myuid integer);",
    "CREATE TABLE IF NOT EXISTS NotifyComment (id integer PRIMARY KEY,notify_id integer,head text,nick text,"
    "uid integer,title text,content text,notify_icon text,notify_time text,notify_subtype integer,cid integer,"
    "vid integer,url text,myuid integer);",
    "CREATE TABLE IF NOT EXISTS NotifyOfficial (id integer PRIMARY KEY,notify_id integer,uid integer,title text,"
    "content text,notify_icon text,notify_time text,notify_subtype integer,cid integer,vid integer,url text,"
    "myuid integer);",
    "CREATE TABLE IF NOT EXISTS ZUVDbVtidHotNew (vtid INTEGER PRIMARY KEY NOT NULL,timenew integer,timehot integer)",
    "CREATE TABLE IF NOT EXISTS ZUVDbPayProductItem (transaction_id_apple text NOT NULL,"
    "transaction_id_server text NOT NULL,money double,uid integer NOT NULL,product_id text NOT NULL,"
    "receiptString text NOT NULL,PRIMARY KEY(transaction_id_apple, transaction_id_server))",
    "CREATE TABLE IF NOT EXISTS ZUVDbPlayHistory_Live (vid INTEGER NOT NULL,time text NOT NULL,"
    "type INTEGER DEFAULT(0),nickname text,avatar text,imageCover text,desc text,online INTEGER DEFAULT(0),"
    "PRIMARY KEY(vid, type))",
};

// One step of the schema: the version it brings the database to and the
// column it adds.
struct SchemaUpgrade {
    int64_t version;
    const char* table;
    const char* column;
    const char* alterStatement;
};

constexpr SchemaUpgrade kSchemaUpgrades[] = {
    {ZUVBaseDAO::kSqlVersionBarItemIcon, "ZUVDbBarItem", "imgIconUrl", "ALTER TABLE ZUVDbBarItem ADD imgIconUrl text"},
    {ZUVBaseDAO::kSqlVersionOfficialNoticeTid, "NotifyOfficial", "tid", "ALTER TABLE NotifyOfficial ADD tid integer"},
};

// Indexes the queries need, on any version of the schema. The play history
// is paged newest first: an index on its time (which ends in the rowid, the
// order's tie-break) lets a page walk the index instead of sorting the table.
constexpr const char* kCreateIndexStatements[] = {
    "CREATE INDEX IF NOT EXISTS ZUVDbPlayHistory_Live_time ON ZUVDbPlayHistory_Live (time)",
};

}  // namespace

bool ZUVBaseDAO::countIsAboveZero(SQLiteDatabase& database, const std::string& query, const SQLiteValues& values) {
    auto rows = database.executeQuery(query, values);
    bool above = rows && rows->next() && rows->int64ForColumnIndex(0).value_or(0) > 0;
    if (rows) rows->close();
    return above;
}

bool ZUVBaseDAO::executeInTransaction(const std::shared_ptr<SQLiteDatabaseQueue>& queue, const std::string& statement,
                                      const SQLiteValues& values) {
    if (!queue) return false;
    bool ran = false;
    bool committed = queue->inTransaction([&](SQLiteDatabase& database, bool& rollback) {
        ran = database.executeUpdate(statement, values);
        rollback = !ran;
    });
    return ran && committed;
}

bool ZUVBaseDAO::init() {
    if (!NSObject::init()) return false;
    databaseQueue_ = ZUVDatabaseManager::currentManager()->databaseQueue();
    if (databaseQueue_) createTablesNeeded();
    return true;
}

std::shared_ptr<SQLiteDatabaseQueue> ZUVBaseDAO::databaseQueue() {
    auto manager = ZUVDatabaseManager::currentManager();
    if (manager->isDatabaseOpened()) {
        // The manager's queue, not a stored one: a released manager's
        // connection is closed.
        databaseQueue_ = manager->databaseQueue();
        return databaseQueue_;
    }
    manager->openDataBase();
    databaseQueue_ = manager->databaseQueue();
    if (databaseQueue_) createTablesNeeded();
    return databaseQueue_;
}

void ZUVBaseDAO::setDatabaseQueue(std::shared_ptr<SQLiteDatabaseQueue> queue) { databaseQueue_ = std::move(queue); }

void ZUVBaseDAO::createTablesNeeded() {
    auto manager = ZUVDatabaseManager::currentManager();
    auto queue = manager->databaseQueue();
    if (!queue) return;
    auto& schema = manager->schemaState();
    // One thread prepares at a time; the others then find it ready.
    std::lock_guard lock(schema.mutex);
    if (schema.ready) return;
    bool created = createTables(*queue);
    bool moved = configTableHistoryLive();
    bool upgraded = updateTablesNeeded();
    bool indexed = createIndexesNeeded();
    schema.ready = created && moved && upgraded && indexed;
}

bool ZUVBaseDAO::createTables(SQLiteDatabaseQueue& queue) {
    bool allRan = true;
    // A failing statement stops neither the others nor the commit.
    bool committed = queue.inTransaction([&](SQLiteDatabase& database, bool&) {
        for (const char* statement : kCreateTableStatements) allRan = database.executeUpdate(statement) && allRan;
    });
    return committed && allRan;
}

bool ZUVBaseDAO::configTableHistoryLive() {
    auto manager = ZUVDatabaseManager::currentManager();
    auto queue = manager->databaseQueue();
    if (!queue) return false;
    auto& schema = manager->schemaState();
    if (schema.oldPlayHistoryMoved || !schema.oldPlayHistoryMayExist) return true;

    // The table an earlier schema kept the watched videos in. It is emptied
    // once its rows are moved, never dropped.
    bool exists = false;
    queue->inDatabase([&](SQLiteDatabase& database) {
        exists = countIsAboveZero(
            database, "SELECT count(*) FROM sqlite_master where type='table' AND name='ZUVDbPlayHistory'", {});
    });
    schema.oldPlayHistoryMayExist = exists;
    if (!exists) return true;

    // A row already in the current table is newer than its old copy and
    // wins; every old row is then moved or superseded, so all are deleted.
    bool moved = queue->inTransaction([&](SQLiteDatabase& database, bool& rollback) {
        rollback = !database.executeUpdate(
                       "insert or ignore into ZUVDbPlayHistory_Live select a.vid as vid,a.time as time,0 as type,"
                       "'' as nickname,'' as avatar,'' as imageCover,'' as desc,0 as online from ZUVDbPlayHistory a") ||
                   !database.executeUpdate("delete from ZUVDbPlayHistory");
    });
    schema.oldPlayHistoryMoved = moved;
    return moved;
}

bool ZUVBaseDAO::updateTablesNeeded() {
    auto queue = ZUVDatabaseManager::currentManager()->databaseQueue();
    if (!queue) return false;
    int64_t applied = sqlVersionCurrent();
    for (const auto& upgrade : kSchemaUpgrades) {
        if (applied >= upgrade.version) continue;
        bool done = false;
        bool committed = queue->inTransaction([&](SQLiteDatabase& database, bool& rollback) {
            done = countIsAboveZero(database, "SELECT count(*) FROM pragma_table_info(?) WHERE name = ?",
                                    {upgrade.table, upgrade.column}) ||
                   database.executeUpdate(upgrade.alterStatement);
            rollback = !done;
        });
        // A failed step holds back the later ones.
        if (!done || !committed) return false;
        updateSqlVersion(upgrade.version);
        applied = upgrade.version;
    }
    return true;
}

bool ZUVBaseDAO::createIndexesNeeded() {
    auto queue = ZUVDatabaseManager::currentManager()->databaseQueue();
    if (!queue) return false;
    bool allRan = true;
    bool committed = queue->inTransaction([&](SQLiteDatabase& database, bool&) {
        for (const char* statement : kCreateIndexStatements) allRan = database.executeUpdate(statement) && allRan;
    });
    return committed && allRan;
}

int64_t ZUVBaseDAO::sqlVersionCurrent() { return NSUserDefaults::standardUserDefaults()->integerForKey(kSqlVersionKey); }

void ZUVBaseDAO::updateSqlVersion(int64_t version) {
    auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->setInteger(version, kSqlVersionKey);
    defaults->synchronize();
}
