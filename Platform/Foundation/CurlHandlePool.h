#pragma once
// Easy handles kept for reuse by the network thread's transfers. Making a
// handle, setting it up and tearing it down costs more than the small
// request it carries; a handle given back keeps its options (CurlTransfer
// sets whatever differs between transfers) and goes to the next transfer.
// Live connections stay in the multi handle's cache either way. Any thread.
#include <mutex>
#include <vector>

#include "CurlLibrary.h"

class CurlHandlePool {
public:
    // More handles than this in hand are cleaned up instead of kept.
    static constexpr size_t kKept = 16;

    CurlHandlePool() = default;
    ~CurlHandlePool();
    CurlHandlePool(const CurlHandlePool&) = delete;
    CurlHandlePool& operator=(const CurlHandlePool&) = delete;

    // A handle a transfer gave back; null when none is left.
    CURL* take();
    // Takes back a handle no multi handle holds any more.
    void giveBack(CURL* handle);

private:
    std::mutex mutex_;
    std::vector<CURL*> idle_;
};
