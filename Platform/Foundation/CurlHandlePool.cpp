/*
 * Keeps idle curl handles on a mutex-guarded stack, the last returned going out first; those still
 * idle are destroyed with the pool.
 */
#include "CurlHandlePool.h"

#include "CurlTransfer.h"

CurlHandlePool::~CurlHandlePool() {
    for (CURL* handle : idle_) CurlTransfer::destroyHandle(handle);
}

CURL* CurlHandlePool::take() {
    {
        std::lock_guard lock(mutex_);
        if (!idle_.empty()) {
            CURL* handle = idle_.back();
            idle_.pop_back();
            return handle;
        }
    }
    return nullptr;
}

void CurlHandlePool::giveBack(CURL* handle) {
    if (!handle) return;
    {
        std::lock_guard lock(mutex_);
        if (idle_.size() < kKept) {
            idle_.push_back(handle);
            return;
        }
    }
    // Reached when kKept handles are idle; cleanup runs outside the lock.
    CurlTransfer::destroyHandle(handle);
}
