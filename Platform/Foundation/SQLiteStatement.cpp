/*
 * Owns one prepared SQLite statement and fills its parameters by value type. A use goes bind, step
 * through handle(), then reset; SQLite refuses to bind a statement that has been stepped and not
 * reset.
 */
#include "SQLiteStatement.h"

#include <sqlite3.h>

SQLiteStatement::SQLiteStatement(sqlite3_stmt* statement, std::string sql)
    : statement_(statement), sql_(std::move(sql)) {}

SQLiteStatement::~SQLiteStatement() {
    sqlite3_finalize(statement_);
}

int SQLiteStatement::parameterCount() const {
    return sqlite3_bind_parameter_count(statement_);
}

int SQLiteStatement::bind(std::span<const SQLiteValue> values) {
    int index = 0;
    for (const auto& value : values) {
        // SQLite numbers parameters from 1, so the first value goes to index 1.
        ++index;
        int result = SQLITE_OK;
        switch (value.type()) {
        case SQLiteValue::Type::Null:
            result = sqlite3_bind_null(statement_, index);
            break;
        case SQLiteValue::Type::Integer:
            result = sqlite3_bind_int64(statement_, index, value.integer());
            break;
        case SQLiteValue::Type::Real:
        case SQLiteValue::Type::Date:
            result = sqlite3_bind_double(statement_, index, value.real());
            break;
        case SQLiteValue::Type::Text:
            // SQLITE_TRANSIENT makes SQLite copy the bytes: a query is stepped after executeQuery
            // returns, when values written in braces at the call are already gone.
            result = sqlite3_bind_text64(statement_, index, value.text().data(), value.text().size(),
                                         SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        case SQLiteValue::Type::Blob:
            // A null pointer would bind NULL; an empty blob stays a blob.
            result = sqlite3_bind_blob64(statement_, index,
                                         value.bytes().empty() ? static_cast<const void*>("")
                                                               : static_cast<const void*>(value.bytes().data()),
                                         value.bytes().size(), SQLITE_TRANSIENT);
            break;
        }
        // Stops at the first failure with earlier values already bound; prepareBound then resets
        // the statement and gives it up.
        if (result != SQLITE_OK) return result;
    }
    return SQLITE_OK;
}

void SQLiteStatement::reset() {
    // The bindings stay: the next use binds every parameter anew.
    sqlite3_reset(statement_);
}
