#pragma once
// A real HTTP server on 127.0.0.1 for tests where the wire matters. It
// listens on an ephemeral port, records each request as it arrived (method,
// path, raw query, header fields, body and any multipart parts) and answers
// from a table of replies by method and path; anything else gets 404.
//
// Replies without an explicit status answer 200, or 206 with the asked-for
// part when the request has a Range header. A reply can also cut the
// connection after some bytes of its body (the announced length stays the
// full one), never answer at all until the server stops (for time-outs), or
// send a body the test goes on writing (GrowingBody).
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "HTTPHeaders.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}

class LoopbackServer {
public:
    // A body the test writes while it is being sent (a live stream): sent
    // chunked with no length, each piece as it is appended, until end()
    // (the body finishes) or cut() (the connection drops). Thread-safe.
    class GrowingBody {
    public:
        void append(const std::string& bytes);
        void end();
        void cut();
        // Sending failed because the client closed the connection: from
        // then on, what is appended goes nowhere. (A closed connection
        // shows at the first or second piece sent after it.)
        bool clientLeft() const;

    private:
        friend class LoopbackServer;
        mutable std::mutex mutex_;
        std::condition_variable changed_;
        std::string bytes_;
        bool ended_ = false;
        bool cut_ = false;
        bool clientLeft_ = false;
    };

    struct Reply {
        int status = 0;  // 0: 200, or 206 for a Range request
        HTTPHeaders headers;
        std::string body;
        std::optional<std::size_t> cutAfter;  // bytes of the body sent before the connection drops
        // With cutAfter: the connection is held open after those bytes,
        // sending nothing more, until the server stops (a stalled transfer).
        bool holdAfterCut = false;
        bool neverAnswer = false;
        // Set: the body comes from here instead of `body`.
        std::shared_ptr<GrowingBody> growing = nullptr;
    };

    struct Part {
        std::string name;
        std::string fileName;  // empty for a text field
        std::string contentType;
        std::string content;
    };

    struct RecordedRequest {
        std::string method;
        std::string path;  // decoded
        std::string rawTarget;  // path and query exactly as sent
        std::string query;  // raw, without "?"
        HTTPHeaders headers;
        std::string body;
        std::vector<Part> parts;  // multipart/form-data only, by name
        const Part* part(const std::string& name) const;
    };

    struct Options {
        // Without kept connections every reply closes its connection, so the
        // server stops at once even while a client still holds its session.
        bool keepConnections = false;
        // HTTPS with a throwaway self-signed certificate that no authority
        // vouches for (clients that verify must refuse it).
        bool selfSignedTLS = false;
    };

    LoopbackServer() : LoopbackServer(Options{}) {}
    explicit LoopbackServer(Options options);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:<port>" (https with TLS) followed by `pathAndQuery`.
    std::string url(const std::string& pathAndQuery) const;

    void reply(const std::string& method, const std::string& path, Reply reply);
    void replyJson(const std::string& method, const std::string& path, const std::string& jsonText, int status = 200);
    // Answers GET `path` with the bytes of `file` (a test fails when it
    // cannot be read) and returns the path's URL.
    std::string replyFile(const std::string& path, const std::string& file, const std::string& contentType);
    // Answers the next request of that method and path only, before the
    // standing reply; several queue up and are used in order.
    void replyOnce(const std::string& method, const std::string& path, Reply reply);

    std::vector<RecordedRequest> requests() const;
    std::size_t requestCount() const;
    // The last request; fails the test when there is none.
    RecordedRequest lastRequest() const;

    // Releases held replies and stops listening (the destructor does this).
    void stop();

private:
    void handle(const httplib::Request& request, httplib::Response& response);
    void sendGrowing(const std::shared_ptr<GrowingBody>& growing, const std::string& contentType,
                     httplib::Response& response);
    bool isStopping() const;

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    bool tls_ = false;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool stopping_ = false;
    std::map<std::pair<std::string, std::string>, Reply> replies_;
    std::map<std::pair<std::string, std::string>, std::deque<Reply>> onceReplies_;
    std::vector<RecordedRequest> requests_;
};
