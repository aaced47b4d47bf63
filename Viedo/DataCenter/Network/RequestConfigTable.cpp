#include "DataCenter/Network/RequestConfigTable.h"

#include <condition_variable>
#include <memory>
#include <mutex>

#include "DispatchQueue.h"
#include "PropertyList.h"

namespace {

Json readTable(const std::string& path) {
    auto table = PropertyList::readFile(path);
    return table && table->is_object() ? std::move(*table) : Json();
}

// One read asked for ahead; done by the worker or the taker, whichever
// begins it first.
struct AheadRead {
    enum class State { Queued, Reading, Done };
    explicit AheadRead(std::string file) : path(std::move(file)) {}

    const std::string path;
    std::mutex mutex;
    std::condition_variable done;
    State state = State::Queued;
    Json table;

    // Reads unless another thread has begun; returns once the table is there.
    void finish() {
        std::unique_lock lock(mutex);
        if (state == State::Queued) {
            state = State::Reading;
            lock.unlock();
            Json read = readTable(path);
            lock.lock();
            table = std::move(read);
            state = State::Done;
            done.notify_all();
        }
        done.wait(lock, [this] { return state == State::Done; });
    }
};

std::mutex pendingMutex;
std::shared_ptr<AheadRead> pending;  // asked for and not taken yet

}  // namespace

void RequestConfigTable::readAhead(const std::string& path) {
    auto ahead = std::make_shared<AheadRead>(path);
    {
        std::lock_guard lock(pendingMutex);
        pending = ahead;
    }
    DispatchQueue::global()->async([ahead] { ahead->finish(); });
}

Json RequestConfigTable::take(const std::string& path) {
    std::shared_ptr<AheadRead> ahead;
    {
        std::lock_guard lock(pendingMutex);
        ahead = std::move(pending);
    }
    if (!ahead || ahead->path != path) return readTable(path);
    ahead->finish();
    // The worker is done with it: the table is the taker's alone.
    return std::move(ahead->table);
}
