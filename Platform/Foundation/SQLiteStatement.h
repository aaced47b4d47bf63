#pragma once
// One prepared statement of a SQLiteDatabase. Kept in the database's cache
// between uses when statement caching is on; a result set marks it in use
// while it walks the rows, so a second query with the same SQL prepares a
// statement of its own instead of resetting the first one under it.
#include <atomic>
#include <span>
#include <string>

#include "SQLiteValue.h"

struct sqlite3_stmt;

class SQLiteStatement {
public:
    // Takes ownership of a statement prepared on a connection.
    SQLiteStatement(sqlite3_stmt* statement, std::string sql);
    ~SQLiteStatement();
    SQLiteStatement(const SQLiteStatement&) = delete;
    SQLiteStatement& operator=(const SQLiteStatement&) = delete;

    sqlite3_stmt* handle() const { return statement_; }
    const std::string& sql() const { return sql_; }

    int parameterCount() const;
    // Binds the values to the positional parameters, first value to the
    // first `?`. Answers an SQLite result code.
    int bind(std::span<const SQLiteValue> values);
    // Makes the statement ready to run again; its next use binds every
    // parameter (the database checks the count).
    void reset();

    bool inUse() const { return inUse_; }
    void setInUse(bool inUse) { inUse_ = inUse; }

private:
    sqlite3_stmt* statement_;
    std::string sql_;
    // A result set may be closed on another thread than the database's.
    std::atomic<bool> inUse_{false};
};
