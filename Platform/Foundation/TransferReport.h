#pragma once
// What a running transfer has to tell its task since it last reported: the
// head of the final reply (once, before any of its body), the body pieces
// passed on as they came, and the latest byte counts. The network thread
// hands these to the main queue at most once per display frame per
// transfer, and the rest with the transfer's end, so a small request costs
// the main queue one hop however many events it had.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "NSError.h"
#include "URLResponse.h"

struct TransferCounts {
    int64_t sent = 0;
    int64_t toSend = 0;  // 0 when there is no request body
    int64_t received = 0;
    int64_t toReceive = -1;  // -1 while unknown
};

struct TransferReport {
    std::optional<URLResponse> response;
    std::string data;  // body pieces in order (streaming requests only)
    std::optional<TransferCounts> progress;

    bool empty() const { return !response && data.empty() && !progress; }
};

// How a transfer ended. `body` holds the reply when it went to memory.
struct TransferOutcome {
    std::shared_ptr<NSError> error;
    std::string body;
};
