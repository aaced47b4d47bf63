#pragma once
// Canned replies at the URL-loading level, for tests: no socket is opened.
// While at least one stub is installed, every request the session sees is
// answered from the stubs (the newest matching stub wins); a request no stub
// matches fails with "cannot connect" and is reported loudly through the
// unmatched-request reporter (the test fixture turns that into a failure).
//
// Stubbed replies reach tasks the way real ones do: through the main run
// loop, after `delay` seconds of monotonic time (a timer, so virtual time in
// tests), and a delay beyond the request's time-out times out. Synchronous
// requests are answered at once on the caller's thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "HTTPHeaders.h"
#include "Json.h"
#include "NSObject.h"
#include "URLError.h"
#include "URLRequest.h"

struct StubbedReply {
    int64_t statusCode = 200;
    HTTPHeaders headers;
    std::string body;
    double delay = 0;  // seconds on the run loop's monotonic clock
    // Fails the request. With statusCode 0 nothing arrives before the
    // error; otherwise the head and the body arrive first and then the
    // connection breaks with this error (a cut download).
    std::optional<URLErrorKind> error;

    // Compact JSON text with Content-Type application/json.
    static StubbedReply json(const Json& body, int64_t statusCode = 200);
    static StubbedReply bytes(std::string body, std::string contentType = "application/octet-stream",
                              int64_t statusCode = 200);
    static StubbedReply failure(URLErrorKind kind);
};

class RequestStubs : public NSObject {
public:
    using Matcher = std::function<bool(const URLRequest& request)>;
    using Responder = std::function<StubbedReply(const URLRequest& request)>;
    using Reporter = std::function<void(const std::string& message)>;

    static std::shared_ptr<RequestStubs> shared();
    ~RequestStubs() override;
    // Whether stubs answer requests now (without creating the singleton).
    static bool active();

    // Installs a stub; answers its id for remove().
    int64_t stub(Matcher matcher, StubbedReply reply);
    // A stub whose reply is made per request (on the thread that starts it).
    int64_t stubWithResponder(Matcher matcher, Responder responder);
    void remove(int64_t stubId);
    void removeAll();
    bool hasStubs() const;

    // Every request the stubs were asked about, in order.
    std::vector<URLRequest> requests() const;

    // The reply for a request (recording it); the unmatched reply when no
    // stub matches.
    StubbedReply replyFor(const URLRequest& request);

    // Where unmatched requests are reported, process-wide; by default the
    // message goes to standard error.
    static void setUnmatchedReporter(Reporter reporter);

    static Matcher anyRequest();
    // The URL's absolute text begins with `prefix`.
    static Matcher urlStartsWith(std::string prefix);
    // The decoded path equals `path`; with a method, that method only.
    static Matcher pathIs(std::string path, std::string method = {});

private:
    struct Stub {
        int64_t id;
        Matcher matcher;
        Responder responder;
    };

    mutable std::mutex mutex_;
    std::vector<Stub> stubs_;
    std::vector<URLRequest> requests_;
    int64_t nextId_ = 1;
};
