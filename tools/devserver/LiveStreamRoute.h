#pragma once
// "/live/<scid>.ts": the picture of an on-air anchor's room as the partner
// streams it. The anchor's catalogue clip loops as one MPEG-TS stream
// (LiveStreamLoop), sent chunked with no length: the first
// kStartBurstSeconds of stream time at once, then in step with real time,
// until the client leaves or the server stops. Rooms not on air get 404.
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "LiveAnchors.h"

namespace httplib {
class Server;
}

class LiveStreamRoute {
public:
    static constexpr const char* kPattern = R"(/live/([a-z0-9-]{1,40})\.ts)";
    static constexpr double kStartBurstSeconds = 2;
    static constexpr double kPieceSeconds = 0.2;

    // The file of the clip an anchor's room shows; empty when it cannot be made.
    using ClipPathOf = std::function<std::string(const LiveAnchor& anchor)>;

    void addRoute(httplib::Server& server, ClipPathOf clipPathOf);
    // Ends every stream being sent (before the server stops).
    void stop() { stopping_->store(true); }

private:
    std::shared_ptr<std::atomic<bool>> stopping_ = std::make_shared<std::atomic<bool>>(false);
};
