#pragma once
// The one way to a database file: a connection owned by a serial dispatch
// queue. Every block runs synchronously on the caller's thread under the
// queue's lock, so blocks from several threads never overlap. A block must
// not call back into the same queue (that aborts, see DispatchQueue).
#include <functional>
#include <memory>
#include <string>

#include "NSObject.h"

class DispatchQueue;
class SQLiteDatabase;

class SQLiteDatabaseQueue : public NSObject {
public:
    // Null when the file cannot be opened or created.
    static std::shared_ptr<SQLiteDatabaseQueue> create(const std::string& path);
    virtual bool initWithPath(const std::string& path);
    ~SQLiteDatabaseQueue() override;

    const std::string& path() const { return path_; }

    // Runs the block with the connection and waits until it has run.
    void inDatabase(const std::function<void(SQLiteDatabase& database)>& block);
    // Runs the block inside one transaction: committed when the block
    // returns, rolled back when it sets `rollback`. Answers whether the
    // transaction was committed.
    bool inTransaction(const std::function<void(SQLiteDatabase& database, bool& rollback)>& block);

    // Closes the connection; blocks run afterwards see a closed database
    // whose statements fail.
    void close();

private:
    std::string path_;
    std::shared_ptr<DispatchQueue> queue_;
    std::shared_ptr<SQLiteDatabase> database_;
};
