#pragma once
// Which replies of a list paged by offset still belong to the rows it
// shows. A next page is asked for after the rows shown then ("from" counts
// them); once a first page has been asked for or shown, a next page asked
// for before it would follow the wrong rows (ranks skip, a page repeats),
// so its reply is dropped. Of several first pages only the last one asked
// for counts. A page showing a first page also ends its footer's loading:
// whatever next page the footer waits for is stale by then. Main thread.
#include <cstdint>

class ZUVPageRequests {
public:
    // The rows a request was asked for.
    using Ticket = uint64_t;

    // A ticket for a request of the first page or of the next one.
    Ticket sent(bool firstPage);
    // The reply to `ticket` may still be applied (before and after the ads
    // are mixed in off the main thread).
    bool isCurrent(Ticket ticket) const { return ticket == rows_; }
    // A first page replaced the rows: every request asked before is stale.
    void firstPageShown() { ++rows_; }

private:
    uint64_t rows_ = 0;
};
