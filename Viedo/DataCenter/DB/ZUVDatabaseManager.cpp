/*
 * Keeps one lazily made manager in a registry slot and, inside it, one queue for the database
 * file. init sets the path and then opens, since opening reads the path back. openMutex_ covers a
 * whole opening, while mutex_ guards the path, queue and flag for short reads and writes; where
 * both are needed, openMutex_ is taken first.
 */
#include "DataCenter/DB/ZUVDatabaseManager.h"

#include <optional>

#include "DeviceFacts.h"
#include "Log.h"
#include "NSFileManager.h"
#include "SQLiteDatabase.h"
#include "SQLiteDatabaseQueue.h"
#include "Sandbox.h"
#include "SingletonRegistry.h"

namespace {

struct DatabaseManagerSlot {
    std::mutex mutex;
    std::shared_ptr<ZUVDatabaseManager> manager;
};

struct DatabaseFolderSlot {
    std::mutex mutex;
    std::optional<std::string> path;
};

}  // namespace

std::shared_ptr<ZUVDatabaseManager> ZUVDatabaseManager::currentManager() {
    auto slot = SingletonRegistry::shared<DatabaseManagerSlot>([] { return std::make_shared<DatabaseManagerSlot>(); });
    std::lock_guard lock(slot->mutex);
    // The slot stays locked while create runs init and opens the file, so simultaneous first
    // callers share one manager. init must therefore not call currentManager, which would lock the
    // same mutex again.
    if (!slot->manager) slot->manager = create();
    return slot->manager;
}

void ZUVDatabaseManager::releaseManager() {
    auto slot = SingletonRegistry::shared<DatabaseManagerSlot>([] { return std::make_shared<DatabaseManagerSlot>(); });
    std::shared_ptr<ZUVDatabaseManager> released;
    {
        std::lock_guard lock(slot->mutex);
        released = std::move(slot->manager);
    }
    // Destroyed outside the lock: closing waits for a statement in flight.
}

std::string ZUVDatabaseManager::databaseFolderPath() {
    // The path has its own slot and mutex because init asks for it while currentManager still
    // holds the manager's slot.
    auto slot = SingletonRegistry::shared<DatabaseFolderSlot>([] { return std::make_shared<DatabaseFolderSlot>(); });
    std::lock_guard lock(slot->mutex);
    if (!slot->path) {
        std::string folder = Sandbox::documentsPath() + "/" + DeviceFacts::shared()->processName() + "/" +
                             kDatabaseFolderName;
        if (!NSFileManager::fileExistsAtPath(folder)) NSFileManager::createDirectoryAtPath(folder, true);
        slot->path = folder;
    }
    return *slot->path;
}

bool ZUVDatabaseManager::init() {
    if (!NSObject::init()) return false;
    setWritablePath(databaseFolderPath() + "/" + kDatabaseFileName);
    openDataBase();
    return true;
}

ZUVDatabaseManager::~ZUVDatabaseManager() {
    // The check keeps closeDataBase from logging its error when nothing is open.
    if (isDatabaseOpened()) closeDataBase();
}

bool ZUVDatabaseManager::openDataBase() {
    // Threads that find the database closed at once open it once: a second
    // connection would only contend with the first for the file.
    std::lock_guard opening(openMutex_);
    if (isDatabaseOpened()) return true;
    auto queue = SQLiteDatabaseQueue::create(writablePath());
    // Statement caching is set before the queue is published below, so no other thread's statement
    // runs ahead of it.
    if (queue) queue->inDatabase([](SQLiteDatabase& database) { database.setShouldCacheStatements(true); });
    std::lock_guard lock(mutex_);
    databaseQueue_ = queue;
    isDataBaseOpened_ = queue != nullptr;
    return isDataBaseOpened_;
}

void ZUVDatabaseManager::closeDataBase() {
    std::shared_ptr<SQLiteDatabaseQueue> queue;
    {
        std::lock_guard lock(mutex_);
        if (!isDataBaseOpened_ || !databaseQueue_) {
            Log::error("数据库已打开，或打开失败。请求关闭数据库失败。");
            return;
        }
        queue = databaseQueue_;
        // The flag drops before the queue closes, so a second closeDataBase stops at the check
        // above and a later openDataBase builds a new queue.
        isDataBaseOpened_ = false;
    }
    // Runs with mutex_ released, so threads asking for the state or the queue do not wait for the
    // close.
    queue->close();
}

bool ZUVDatabaseManager::isDatabaseOpened() const {
    std::lock_guard lock(mutex_);
    return isDataBaseOpened_;
}

std::string ZUVDatabaseManager::writablePath() const {
    std::lock_guard lock(mutex_);
    return writablePath_;
}

void ZUVDatabaseManager::setWritablePath(const std::string& path) {
    std::lock_guard lock(mutex_);
    writablePath_ = path;
}

std::shared_ptr<SQLiteDatabaseQueue> ZUVDatabaseManager::databaseQueue() const {
    std::lock_guard lock(mutex_);
    return databaseQueue_;
}

void ZUVDatabaseManager::setDatabaseQueue(std::shared_ptr<SQLiteDatabaseQueue> queue) {
    std::lock_guard lock(mutex_);
    databaseQueue_ = std::move(queue);
}
