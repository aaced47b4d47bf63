#include "LiveStreamRoute.h"

#include <chrono>
#include <thread>

#include <httplib.h>

#include "LiveStreamLoop.h"
#include "Log.h"

namespace {

constexpr auto kIdleWait = std::chrono::milliseconds(20);

const LiveAnchor* onAirAnchorWithScid(const std::string& scid) {
    for (const LiveAnchor& anchor : LiveAnchors::all())
        if (anchor.status == LiveAnchors::kOnAir && LiveAnchors::scid(anchor) == scid) return &anchor;
    return nullptr;
}

}  // namespace

void LiveStreamRoute::addRoute(httplib::Server& server, ClipPathOf clipPathOf) {
    server.Get(kPattern, [clipPathOf = std::move(clipPathOf), stopping = stopping_](const httplib::Request& request,
                                                                                      httplib::Response& response) {
        const LiveAnchor* anchor = onAirAnchorWithScid(request.matches[1].str());
        if (!anchor) {
            response.status = 404;
            return;
        }
        const std::string clip = clipPathOf(*anchor);
        std::string error;
        std::shared_ptr<LiveStreamLoop> loop = clip.empty() ? nullptr : LiveStreamLoop::open(clip, &error);
        if (!loop) {
            Log::warning("live stream of {}: {}", anchor->memberid, clip.empty() ? "no clip" : error);
            response.status = 503;
            return;
        }
        response.status = 200;
        const auto started = std::chrono::steady_clock::now();
        response.set_chunked_content_provider("video/mp2t", [loop, started, stopping](std::size_t, httplib::DataSink& sink) {
            while (!stopping->load()) {
                if (!sink.is_writable()) return false;
                const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
                const double due = elapsed + kStartBurstSeconds;
                if (loop->producedSeconds() >= due) {
                    std::this_thread::sleep_for(kIdleWait);
                    continue;
                }
                std::string bytes;
                const bool more = loop->produceUntil(std::min(due, loop->producedSeconds() + kPieceSeconds), bytes);
                if (!bytes.empty() && !sink.write(bytes.data(), bytes.size())) return false;
                if (!more) {
                    sink.done();
                    return true;
                }
                return true;
            }
            return false;
        });
    });
}
