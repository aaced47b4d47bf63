#include "SQLiteDatabaseQueue.h"

#include "DispatchQueue.h"
#include "SQLiteDatabase.h"

std::shared_ptr<SQLiteDatabaseQueue> SQLiteDatabaseQueue::create(const std::string& path) {
    return createObject<SQLiteDatabaseQueue>([&](SQLiteDatabaseQueue& queue) { return queue.initWithPath(path); });
}

bool SQLiteDatabaseQueue::initWithPath(const std::string& path) {
    if (!init()) return false;
    path_ = path;
    database_ = SQLiteDatabase::create(path);
    if (!database_) return false;
    queue_ = DispatchQueue::createSerial("database " + path);
    return true;
}

SQLiteDatabaseQueue::~SQLiteDatabaseQueue() {
    // Unowned by then: no block can be running on the queue.
    if (database_) database_->close();
}

void SQLiteDatabaseQueue::inDatabase(const std::function<void(SQLiteDatabase& database)>& block) {
    queue_->sync([&] { block(*database_); });
}

bool SQLiteDatabaseQueue::inTransaction(
    const std::function<void(SQLiteDatabase& database, bool& rollback)>& block) {
    bool committed = false;
    queue_->sync([&] {
        bool began = database_->beginTransaction();
        bool rollback = false;
        block(*database_, rollback);
        if (!began) return;
        if (rollback) {
            database_->rollback();
            return;
        }
        committed = database_->commit();
        // A commit that fails while the transaction stays open (a busy file)
        // must not leave it open for the next block.
        if (!committed && database_->isInTransaction()) database_->rollback();
    });
    return committed;
}

void SQLiteDatabaseQueue::close() {
    queue_->sync([&] { database_->close(); });
}
