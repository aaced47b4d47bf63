#pragma once
// Who hears from a transfer the network thread drives: its task. Both are
// called on the main run loop, and neither once the listener is gone.
#include "TransferReport.h"

class TransferListener {
public:
    virtual ~TransferListener() = default;
    // What the transfer reported since its last report.
    virtual void transferReported(TransferReport&& report) = 0;
    // Its end, with what it had not reported yet.
    virtual void transferEnded(TransferReport&& report, TransferOutcome&& outcome) = 0;
};
