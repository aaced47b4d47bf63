#pragma once
// One SQLite connection. Not thread-safe by itself: the app reaches it only
// through a SQLiteDatabaseQueue, which serialises every use.
//
// Statements take their values through positional `?` parameters
// (SQLiteValue); a statement whose parameter count differs from the values
// given fails without running.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "NSObject.h"
#include "SQLiteValue.h"

struct sqlite3;
class SQLiteResultSet;
class SQLiteStatement;

class SQLiteDatabase : public NSObject {
public:
    // Opens the file, creating it when missing; null when it cannot be
    // opened or is not a database. ":memory:" makes a private in-memory one.
    static std::shared_ptr<SQLiteDatabase> create(const std::string& path);
    virtual bool initWithPath(const std::string& path);
    ~SQLiteDatabase() override;

    const std::string& path() const { return path_; }
    bool isOpen() const { return connection_ != nullptr; }
    // Closes the connection; every later statement fails. Open result sets
    // keep their rows until they close.
    void close();

    // Runs a statement that answers no rows (rows it does answer are
    // stepped over); true when it ran to the end. Values written in braces
    // at the call are bound where they stand, with no list made of them.
    bool executeUpdate(std::string_view sql, std::initializer_list<SQLiteValue> values);
    bool executeUpdate(std::string_view sql, const SQLiteValues& values = {});
    // Prepares a query and answers its cursor, before the first row; null
    // when the statement cannot be prepared or bound.
    std::shared_ptr<SQLiteResultSet> executeQuery(std::string_view sql, std::initializer_list<SQLiteValue> values);
    std::shared_ptr<SQLiteResultSet> executeQuery(std::string_view sql, const SQLiteValues& values = {});

    bool beginTransaction();
    bool commit();
    bool rollback();
    bool isInTransaction() const;

    // The error of the last failed call on this connection.
    std::string lastErrorMessage() const;
    int lastErrorCode() const;
    int64_t lastInsertRowId() const;
    // Rows changed by the last INSERT, UPDATE or DELETE.
    int64_t changes() const;

    // Statement caching keeps prepared statements by their SQL and resets
    // them for reuse; turning it off drops the cache.
    void setShouldCacheStatements(bool shouldCache);
    bool shouldCacheStatements() const { return shouldCacheStatements_; }
    size_t cachedStatementCount() const;

private:
    // A statement ready to bind: from the cache when one is free, else newly
    // prepared (and cached when caching is on). Null on failure.
    std::shared_ptr<SQLiteStatement> prepare(std::string_view sql);
    std::shared_ptr<SQLiteStatement> prepareBound(std::string_view sql, std::span<const SQLiteValue> values);
    bool runUpdate(std::string_view sql, std::span<const SQLiteValue> values);
    void setWrapperError(std::string message);

    std::string path_;
    sqlite3* connection_ = nullptr;
    bool shouldCacheStatements_ = false;
    // Found by the caller's text as it stands: a statement run row after
    // row is looked up without a copy of its SQL.
    struct SQLHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view sql) const { return std::hash<std::string_view>{}(sql); }
    };
    std::unordered_map<std::string, std::vector<std::shared_ptr<SQLiteStatement>>, SQLHash, std::equal_to<>>
        cachedStatements_;
    // Errors the wrapper finds itself (closed connection, wrong parameter
    // count); empty when the connection's own error applies.
    std::string wrapperError_;
};
