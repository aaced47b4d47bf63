#pragma once
// The fixture of the local-database tests: the app's real database file in
// the test's sandbox, read back through the app's own queue or through a
// second connection of the test's.
#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

#include "DataCenter/DB/ZUVDatabaseManager.h"
#include "QuavelTest.h"
#include "SQLiteDatabase.h"
#include "SQLiteDatabaseQueue.h"
#include "SQLiteResultSet.h"

class DatabaseTest : public QuavelTest {
protected:
    static std::string databasePath() {
        return ZUVDatabaseManager::databaseFolderPath() + "/" + ZUVDatabaseManager::kDatabaseFileName;
    }

    // Opens the app's database and lets it skip the waits for the disk
    // after each commit (the file stays real).
    static std::shared_ptr<SQLiteDatabaseQueue> openAppDatabase() {
        auto queue = ZUVDatabaseManager::currentManager()->databaseQueue();
        if (queue) queue->inDatabase([](SQLiteDatabase& db) { db.executeUpdate("PRAGMA synchronous = OFF"); });
        return queue;
    }

    // A connection of the test's own to the database file, as an older
    // version of the app would have left it.
    static std::shared_ptr<SQLiteDatabase> openFileDirectly() { return SQLiteDatabase::create(databasePath()); }

    // The first column of the first row, as text, read on a connection of
    // the test's own (so it sees only what was committed).
    static std::optional<std::string> firstText(const std::string& sql, const SQLiteValues& values = {}) {
        auto db = openFileDirectly();
        if (!db) return std::nullopt;
        auto rows = db->executeQuery(sql, values);
        std::optional<std::string> text;
        if (rows && rows->next()) text = rows->textForColumnIndex(0);
        if (rows) rows->close();
        return text;
    }

    static int64_t rowCount(const std::string& table) {
        auto text = firstText("SELECT count(*) FROM " + table);
        return text ? std::stoll(*text) : -1;
    }

    // One line per column, "name type notnull default pk", "-" for no
    // default; types lower-cased, as SQLite treats them alike.
    static std::string columnsOf(const std::string& table) {
        auto db = openFileDirectly();
        if (!db) return "(no database)";
        auto rows = db->executeQuery("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?)", {table});
        std::string description;
        while (rows && rows->next()) {
            std::string type = rows->textForColumnIndex(1).value_or("");
            std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::tolower(c); });
            if (!description.empty()) description += "|";
            description += rows->textForColumnIndex(0).value_or("") + " " + type + " " +
                           rows->textForColumnIndex(2).value_or("") + " " +
                           rows->textForColumnIndex(3).value_or("-") + " " + rows->textForColumnIndex(4).value_or("");
        }
        return description;
    }
};
