/*
 * Walks the rows of a bound statement and converts the current row's columns into optionals.
 * Creating a cursor marks its statement in use; next() steps it and closes the cursor as soon as a
 * step yields no row. The column reads share one gate, which needs a current row and an index in
 * range, so a read before the first next() or after closing answers nullopt. Reads by name resolve
 * the name to an index and go the same way.
 */
#include "SQLiteResultSet.h"

#include <sqlite3.h>

#include "ASCIICase.h"
#include "SQLiteStatement.h"

std::shared_ptr<SQLiteResultSet> SQLiteResultSet::create(std::shared_ptr<SQLiteStatement> statement) {
    return createObject<SQLiteResultSet>([&](SQLiteResultSet& resultSet) {
        // A failed prepare or bind arrives here as null and makes the creation fail, so callers of
        // executeQuery check a single result.
        if (!statement) return false;
        resultSet.statement_ = std::move(statement);
        resultSet.statement_->setInUse(true);
        return resultSet.init();
    });
}

SQLiteResultSet::~SQLiteResultSet() {
    close();
}

void SQLiteResultSet::close() {
    if (!statement_) return;
    // Rewound before the in-use mark is cleared: once cleared, the database may hand the cached
    // statement to another query.
    statement_->reset();
    statement_->setInUse(false);
    statement_.reset();
    onRow_ = false;
}

bool SQLiteResultSet::next() {
    if (!statement_) return false;
    lastResultCode_ = sqlite3_step(statement_->handle());
    onRow_ = lastResultCode_ == SQLITE_ROW;
    // Covers errors as well as the end; lastResultCode_ outlives the close and tells the two
    // apart.
    if (!onRow_) close();
    return onRow_;
}

int SQLiteResultSet::columnCount() const {
    return statement_ ? sqlite3_column_count(statement_->handle()) : 0;
}

std::optional<std::string> SQLiteResultSet::columnName(int index) const {
    if (index < 0 || index >= columnCount()) return std::nullopt;
    const char* name = sqlite3_column_name(statement_->handle(), index);
    if (!name) return std::nullopt;
    return std::string(name);
}

int SQLiteResultSet::columnIndexForName(const std::string& name) const {
    if (!statement_) return -1;
    if (columnIndexes_.empty()) {
        // Runs backwards so that the first of several equal names is written last and wins: for
        // columns id, name, ID the key "id" gets 2, then 0.
        for (int index = columnCount() - 1; index >= 0; --index) {
            if (auto column = columnName(index)) columnIndexes_[asciiLowercased(*column)] = index;
        }
    }
    auto it = columnIndexes_.find(asciiLowercased(name));
    return it == columnIndexes_.end() ? -1 : it->second;
}

bool SQLiteResultSet::isReadableColumn(int index) const {
    return onRow_ && index >= 0 && index < columnCount();
}

bool SQLiteResultSet::hasValue(int index) const {
    return isReadableColumn(index) && sqlite3_column_type(statement_->handle(), index) != SQLITE_NULL;
}

bool SQLiteResultSet::columnIsNull(int index) const {
    return !hasValue(index);
}

std::optional<std::string> SQLiteResultSet::textForColumnIndex(int index) const {
    if (!isReadableColumn(index)) return std::nullopt;
    auto text = reinterpret_cast<const char*>(sqlite3_column_text(statement_->handle(), index));
    if (!text) return std::nullopt;  // NULL (any other value has a text, "" at least), or out of memory
    // The size is asked after the text, since fetching the text may convert the value and change
    // its byte count. Passing it keeps embedded zero bytes.
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement_->handle(), index)));
}

std::optional<int32_t> SQLiteResultSet::int32ForColumnIndex(int index) const {
    if (!hasValue(index)) return std::nullopt;
    return sqlite3_column_int(statement_->handle(), index);
}

std::optional<int64_t> SQLiteResultSet::int64ForColumnIndex(int index) const {
    if (!hasValue(index)) return std::nullopt;
    return sqlite3_column_int64(statement_->handle(), index);
}

std::optional<double> SQLiteResultSet::doubleForColumnIndex(int index) const {
    if (!hasValue(index)) return std::nullopt;
    return sqlite3_column_double(statement_->handle(), index);
}

std::optional<std::vector<uint8_t>> SQLiteResultSet::bytesForColumnIndex(int index) const {
    if (!hasValue(index)) return std::nullopt;
    auto bytes = static_cast<const uint8_t*>(sqlite3_column_blob(statement_->handle(), index));
    auto size = static_cast<size_t>(sqlite3_column_bytes(statement_->handle(), index));
    // SQLite answers a null pointer for a zero-length blob; NULL was ruled out above, so this is
    // an empty value.
    return bytes ? std::vector<uint8_t>(bytes, bytes + size) : std::vector<uint8_t>();
}

std::optional<std::string> SQLiteResultSet::textForColumn(const std::string& name) const {
    // An unknown name gives index -1, which fails the range check and reads as nullopt.
    return textForColumnIndex(columnIndexForName(name));
}

std::optional<int32_t> SQLiteResultSet::int32ForColumn(const std::string& name) const {
    return int32ForColumnIndex(columnIndexForName(name));
}

std::optional<int64_t> SQLiteResultSet::int64ForColumn(const std::string& name) const {
    return int64ForColumnIndex(columnIndexForName(name));
}

std::optional<double> SQLiteResultSet::doubleForColumn(const std::string& name) const {
    return doubleForColumnIndex(columnIndexForName(name));
}

std::optional<std::vector<uint8_t>> SQLiteResultSet::bytesForColumn(const std::string& name) const {
    return bytesForColumnIndex(columnIndexForName(name));
}
