#pragma once
// The three notification tables in a real SQLite file of the test's
// sandbox, handed to the notification store, with the columns the app's
// database creates.
#include <memory>
#include <string>

#include "SQLiteDatabase.h"
#include "SQLiteDatabaseQueue.h"
#include "Sandbox.h"
#include "UI/Notify/ZUVDbNotifyTool.h"

inline std::shared_ptr<SQLiteDatabaseQueue> openNotifyTestTables() {
    auto queue = SQLiteDatabaseQueue::create(Sandbox::documentsPath() + "/notify-test.db");
    if (!queue) return nullptr;
    queue->inDatabase([](SQLiteDatabase& database) {
        const std::string likeColumns =
            "(id integer PRIMARY KEY,notify_id integer,head text,nick text,uid integer,title text,content text,"
            "notify_icon text,notify_time text,notify_subtype integer,cid integer,vid integer,url text,myuid integer)";
        database.executeUpdate("CREATE TABLE NotifyLike " + likeColumns);
        database.executeUpdate("CREATE TABLE NotifyComment " + likeColumns);
        database.executeUpdate(
            "CREATE TABLE NotifyOfficial (id integer PRIMARY KEY,notify_id integer,uid integer,title text,"
            "content text,notify_icon text,notify_time text,notify_subtype integer,cid integer,vid integer,"
            "url text,myuid integer,tid integer)");
    });
    ZUVDbNotifyTool::setDatabaseQueue(queue);
    return queue;
}
