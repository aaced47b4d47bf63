#include "SQLiteDatabase.h"

#include <sqlite3.h>

#include <limits>

#include "SQLiteResultSet.h"
#include "SQLiteStatement.h"

std::shared_ptr<SQLiteDatabase> SQLiteDatabase::create(const std::string& path) {
    return createObject<SQLiteDatabase>([&](SQLiteDatabase& database) { return database.initWithPath(path); });
}

bool SQLiteDatabase::initWithPath(const std::string& path) {
    if (!init()) return false;
    path_ = path;
    sqlite3* connection = nullptr;
    // No lock of SQLite's own around every call: a connection is used by
    // one thread at a time, its queue's (SQLiteDatabaseQueue).
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &connection, flags, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(connection);
        return false;
    }
    // SQLite opens lazily; reading the catalogue finds a file that is not a
    // database (or cannot be read) now rather than at the first statement.
    if (sqlite3_exec(connection, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(connection);
        return false;
    }
    connection_ = connection;
    return true;
}

SQLiteDatabase::~SQLiteDatabase() {
    close();
}

void SQLiteDatabase::close() {
    if (!connection_) return;
    cachedStatements_.clear();
    // Statements still held by open result sets finalise later; the
    // connection goes away with the last of them.
    sqlite3_close_v2(connection_);
    connection_ = nullptr;
}

void SQLiteDatabase::setWrapperError(std::string message) {
    wrapperError_ = std::move(message);
}

std::string SQLiteDatabase::lastErrorMessage() const {
    if (!wrapperError_.empty()) return wrapperError_;
    if (!connection_) return "database is closed";
    return sqlite3_errmsg(connection_);
}

int SQLiteDatabase::lastErrorCode() const {
    if (!wrapperError_.empty()) return SQLITE_MISUSE;
    return connection_ ? sqlite3_errcode(connection_) : SQLITE_MISUSE;
}

int64_t SQLiteDatabase::lastInsertRowId() const {
    return connection_ ? sqlite3_last_insert_rowid(connection_) : 0;
}

int64_t SQLiteDatabase::changes() const {
    return connection_ ? sqlite3_changes64(connection_) : 0;
}

void SQLiteDatabase::setShouldCacheStatements(bool shouldCache) {
    shouldCacheStatements_ = shouldCache;
    if (!shouldCache) cachedStatements_.clear();
}

size_t SQLiteDatabase::cachedStatementCount() const {
    size_t count = 0;
    for (const auto& entry : cachedStatements_) count += entry.second.size();
    return count;
}

std::shared_ptr<SQLiteStatement> SQLiteDatabase::prepare(std::string_view sql) {
    wrapperError_.clear();
    if (!connection_) {
        setWrapperError("database is closed");
        return nullptr;
    }
    if (shouldCacheStatements_) {
        auto it = cachedStatements_.find(sql);
        if (it != cachedStatements_.end()) {
            // Every use resets its statement when it ends (executeUpdate,
            // a failed bind, a result set's close), so a free one is ready.
            for (const auto& statement : it->second) {
                if (!statement->inUse()) return statement;
            }
        }
    }
    if (sql.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        setWrapperError("statement too long");
        return nullptr;
    }
    sqlite3_stmt* handle = nullptr;
    if (sqlite3_prepare_v2(connection_, sql.data(), static_cast<int>(sql.size()), &handle, nullptr) != SQLITE_OK) {
        sqlite3_finalize(handle);
        return nullptr;
    }
    if (!handle) {
        setWrapperError("empty statement: " + std::string(sql));
        return nullptr;
    }
    auto statement = std::make_shared<SQLiteStatement>(handle, std::string(sql));
    if (shouldCacheStatements_) cachedStatements_[statement->sql()].push_back(statement);
    return statement;
}

std::shared_ptr<SQLiteStatement> SQLiteDatabase::prepareBound(std::string_view sql, std::span<const SQLiteValue> values) {
    auto statement = prepare(sql);
    if (!statement) return nullptr;
    if (statement->parameterCount() != static_cast<int>(values.size())) {
        setWrapperError("statement has " + std::to_string(statement->parameterCount()) + " parameters, " +
                        std::to_string(values.size()) + " values given: " + std::string(sql));
        return nullptr;
    }
    if (statement->bind(values) != SQLITE_OK) {
        statement->reset();
        return nullptr;
    }
    return statement;
}

bool SQLiteDatabase::runUpdate(std::string_view sql, std::span<const SQLiteValue> values) {
    auto statement = prepareBound(sql, values);
    if (!statement) return false;
    int result = SQLITE_ROW;
    while (result == SQLITE_ROW) result = sqlite3_step(statement->handle());
    // The connection keeps the error after the reset below.
    statement->reset();
    return result == SQLITE_DONE;
}

bool SQLiteDatabase::executeUpdate(std::string_view sql, std::initializer_list<SQLiteValue> values) {
    return runUpdate(sql, {values.begin(), values.size()});
}

bool SQLiteDatabase::executeUpdate(std::string_view sql, const SQLiteValues& values) {
    return runUpdate(sql, values);
}

std::shared_ptr<SQLiteResultSet> SQLiteDatabase::executeQuery(std::string_view sql,
                                                              std::initializer_list<SQLiteValue> values) {
    return SQLiteResultSet::create(prepareBound(sql, {values.begin(), values.size()}));
}

std::shared_ptr<SQLiteResultSet> SQLiteDatabase::executeQuery(std::string_view sql, const SQLiteValues& values) {
    return SQLiteResultSet::create(prepareBound(sql, values));
}

bool SQLiteDatabase::beginTransaction() {
    // Locks are taken as the statements need them: a transaction that only
    // reads (most of the app's lookups) takes the read lock alone, not the
    // file's write locks and their system calls. Only one connection of the
    // app opens each file, so no other writer can come between.
    return executeUpdate("BEGIN DEFERRED TRANSACTION");
}

bool SQLiteDatabase::commit() {
    return executeUpdate("COMMIT TRANSACTION");
}

bool SQLiteDatabase::rollback() {
    return executeUpdate("ROLLBACK TRANSACTION");
}

bool SQLiteDatabase::isInTransaction() const {
    return connection_ && !sqlite3_get_autocommit(connection_);
}
