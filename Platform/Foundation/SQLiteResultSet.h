#pragma once
// A cursor over the rows of one query. Step with next(); read the current
// row's columns by index (from 0) or by name (case-insensitive, the first
// column of that name). A NULL column, a missing column and a read before
// the first row or after the last all answer nullopt. Numbers read as text
// and numeric text reads as a number, as SQLite converts them.
//
// The cursor closes itself when next() runs past the last row or fails,
// handing its statement back to the database's cache; close() does so early.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "NSObject.h"

class SQLiteStatement;

class SQLiteResultSet : public NSObject {
public:
    static std::shared_ptr<SQLiteResultSet> create(std::shared_ptr<SQLiteStatement> statement);
    ~SQLiteResultSet() override;

    // Moves to the next row; false at the end or on an error.
    bool next();
    void close();
    bool isClosed() const { return statement_ == nullptr; }
    // The SQLite result code of the last step (SQLITE_DONE at the end).
    int lastResultCode() const { return lastResultCode_; }

    int columnCount() const;
    std::optional<std::string> columnName(int index) const;
    // -1 when no column has that name.
    int columnIndexForName(const std::string& name) const;

    bool columnIsNull(int index) const;
    std::optional<std::string> textForColumnIndex(int index) const;
    std::optional<int32_t> int32ForColumnIndex(int index) const;
    std::optional<int64_t> int64ForColumnIndex(int index) const;
    std::optional<double> doubleForColumnIndex(int index) const;
    std::optional<std::vector<uint8_t>> bytesForColumnIndex(int index) const;

    std::optional<std::string> textForColumn(const std::string& name) const;
    std::optional<int32_t> int32ForColumn(const std::string& name) const;
    std::optional<int64_t> int64ForColumn(const std::string& name) const;
    std::optional<double> doubleForColumn(const std::string& name) const;
    std::optional<std::vector<uint8_t>> bytesForColumn(const std::string& name) const;

private:
    // Whether `index` names a column of the current row.
    bool isReadableColumn(int index) const;
    // Whether `index` names a non-NULL column of the current row.
    bool hasValue(int index) const;

    std::shared_ptr<SQLiteStatement> statement_;
    bool onRow_ = false;
    int lastResultCode_ = 0;
    // Lower-cased column names to their first index, built on first use.
    mutable std::unordered_map<std::string, int> columnIndexes_;
};
