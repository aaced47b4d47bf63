#pragma once
// The app's one database file, "ZVideoDB.db" in Documents/<process>/Database,
// and the one serial queue that owns its connection. Every statement of the
// client runs through that queue, from any thread; callers wait for it.
//
// The shared manager is made on first use and lives for the run. When the
// file cannot be opened the manager keeps no queue, and ZUVBaseDAO asks it
// to open again whenever a queue is wanted.
#include <memory>
#include <mutex>
#include <string>

#include "NSObject.h"

class SQLiteDatabaseQueue;

class ZUVDatabaseManager : public NSObject {
public:
    static constexpr const char* kDatabaseFileName = "ZVideoDB.db";
    static constexpr const char* kDatabaseFolderName = "Database";

    // The shared manager, made under a lock on first use.
    static std::shared_ptr<ZUVDatabaseManager> currentManager();
    // Drops the shared manager; the next currentManager makes a new one and
    // the old connection closes with its last user.
    static void releaseManager();

    static std::shared_ptr<ZUVDatabaseManager> create() { return createObject<ZUVDatabaseManager>(); }
    // Works out the path and opens the database. Succeeds even when the
    // file cannot be opened (see isDatabaseOpened).
    bool init() override;
    ~ZUVDatabaseManager() override;

    // Makes the queue for writablePath with statement caching on, unless
    // the database is open already; answers whether it is open.
    bool openDataBase();
    // Closes the connection; logs an error when there is none open.
    void closeDataBase();

    bool isDatabaseOpened() const;
    std::string writablePath() const;
    void setWritablePath(const std::string& path);
    // Null while the database is not open.
    std::shared_ptr<SQLiteDatabaseQueue> databaseQueue() const;
    void setDatabaseQueue(std::shared_ptr<SQLiteDatabaseQueue> queue);

    // The folder of the database file, created when missing; worked out
    // once per run and kept.
    static std::string databaseFolderPath();

    // Schema bookkeeping of ZUVBaseDAO, kept with the connection it is about.
    struct SchemaState {
        // Held while one thread creates, moves and upgrades.
        std::mutex mutex;
        // Creation, the old play-history move and the upgrades all finished
        // on this connection: later data-access objects skip them.
        bool ready = false;
        // The old play-history table may still exist; its rows are moved.
        bool oldPlayHistoryMayExist = true;
        bool oldPlayHistoryMoved = false;
    };
    SchemaState& schemaState() { return schemaState_; }

private:
    std::mutex openMutex_;
    mutable std::mutex mutex_;
    bool isDataBaseOpened_ = false;
    std::string writablePath_;
    std::shared_ptr<SQLiteDatabaseQueue> databaseQueue_;
    SchemaState schemaState_;
};
