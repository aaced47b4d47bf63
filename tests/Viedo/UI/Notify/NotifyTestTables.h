#pragma once
// The app's real database file in the test's sandbox, where the
// notification store keeps its three tables; commits skip the waits for the
// disk (the file stays real).
#include <memory>

#include "DataCenter/DB/ZUVDatabaseManager.h"
#include "SQLiteDatabase.h"
#include "SQLiteDatabaseQueue.h"
#include "UI/Notify/ZUVDbNotifyTool.h"

inline std::shared_ptr<SQLiteDatabaseQueue> openNotifyTestTables() {
    auto queue = ZUVDatabaseManager::currentManager()->databaseQueue();
    if (queue) queue->inDatabase([](SQLiteDatabase& database) { database.executeUpdate("PRAGMA synchronous = OFF"); });
    return queue;
}

// Closes the database and points it at a folder that does not exist, so
// every later open fails.
inline void makeNotifyDatabaseUnopenable() {
    auto manager = ZUVDatabaseManager::currentManager();
    manager->closeDataBase();
    manager->setWritablePath("/nonexistent-quavel-folder/ZVideoDB.db");
}
