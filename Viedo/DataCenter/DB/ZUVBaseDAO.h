#pragma once
// The base of every data-access class. Making one makes sure the database
// is ready: all ten tables exist (those of the ads, notifications and
// purchases too), the rows of the old play-history table are moved into the
// current one, the schema is brought up to the current version and the
// indexes the queries need exist. Once
// that has all succeeded on a connection, later objects skip it; a step
// that failed is tried again by the next object.
//
// The schema version applied last is the user default "_key_sqlVersion"
// (yyyyMMddHHmm, missing reads as 0). An upgrade adds a column; one whose
// column is already there (a lost version with the file kept) counts as
// done, so the schema never gets stuck behind a lost key.
#include <cstdint>
#include <memory>
#include <string>

#include "NSObject.h"
#include "SQLiteValue.h"

class SQLiteDatabase;
class SQLiteDatabaseQueue;

class ZUVBaseDAO : public NSObject {
public:
    static constexpr const char* kSqlVersionKey = "_key_sqlVersion";
    static constexpr int64_t kSqlVersionBarItemIcon = 201606141200;
    static constexpr int64_t kSqlVersionOfficialNoticeTid = 201610181200;

    static std::shared_ptr<ZUVBaseDAO> create() { return createObject<ZUVBaseDAO>(); }
    // Takes the shared manager's queue and, when there is one, prepares the
    // database (createTablesNeeded).
    bool init() override;

    // The open database's queue. While the database is not open, asks the
    // manager to open it again and prepares it when that works; null while
    // opening keeps failing.
    std::shared_ptr<SQLiteDatabaseQueue> databaseQueue();
    void setDatabaseQueue(std::shared_ptr<SQLiteDatabaseQueue> queue);

    // Creates the missing tables, moves the old play history, upgrades and
    // adds the indexes, unless that already succeeded on this connection.
    void createTablesNeeded();
    // Moves the rows of the old play-history table; true when settled (no
    // old table, or its rows moved).
    bool configTableHistoryLive();
    // Applies the upgrades above the stored version, in order, stopping at
    // the first that fails; true when the schema is current.
    bool updateTablesNeeded();
    // Creates the indexes that are missing (whatever the version); true
    // when they all exist.
    bool createIndexesNeeded();

    static int64_t sqlVersionCurrent();
    static int64_t updateVersionMax() { return kSqlVersionOfficialNoticeTid; }
    // Stores the version and writes the user defaults at once.
    static void updateSqlVersion(int64_t version);

protected:
    // The queue of a fresh object of the calling class, which has prepared
    // the database; null while the database cannot be opened.
    template <class DAO>
    static std::shared_ptr<SQLiteDatabaseQueue> preparedQueue() {
        auto dao = createObject<DAO>();
        return dao ? dao->databaseQueue() : nullptr;
    }
    // Whether a "select count(*)" query answers a count above 0.
    static bool countIsAboveZero(SQLiteDatabase& database, const std::string& query, const SQLiteValues& values);
    // Runs one statement in its own transaction; false when it fails or
    // there is no database.
    static bool executeInTransaction(const std::shared_ptr<SQLiteDatabaseQueue>& queue, const std::string& statement,
                                     const SQLiteValues& values = {});

private:
    // The ten CREATE statements in one transaction; true when all ran.
    bool createTables(SQLiteDatabaseQueue& queue);

    std::shared_ptr<SQLiteDatabaseQueue> databaseQueue_;
};
