/*
 * Keeps a list of matcher and responder pairs and a record of the requests put to them, and
 * answers a request from the newest pair that matches. An atomic count follows each change of the
 * list, so active() can say no without a lock or a registry lookup. Matchers run under the
 * object's mutex, while responders and the reporter run after it is released.
 */
#include "RequestStubs.h"

#include <atomic>
#include <cstdio>

#include "SingletonRegistry.h"

namespace {

std::mutex reporterMutex;
RequestStubs::Reporter& reporterSlot() {
    static RequestStubs::Reporter reporter;
    return reporter;
}

void reportUnmatched(const std::string& message) {
    // Called from a copy outside the lock, so a reporter may itself install another one without
    // deadlock.
    RequestStubs::Reporter reporter;
    {
        std::lock_guard lock(reporterMutex);
        reporter = reporterSlot();
    }
    if (reporter) reporter(message);
    else std::fprintf(stderr, "%s\n", message.c_str());
}

}  // namespace

StubbedReply StubbedReply::json(const Json& body, int64_t statusCode) {
    StubbedReply reply;
    reply.statusCode = statusCode;
    reply.headers.set("Content-Type", "application/json");
    // Compact output; invalid UTF-8 in a string is replaced instead of making dump() throw.
    reply.body = body.dump(-1, ' ', false, Json::error_handler_t::replace);
    return reply;
}

StubbedReply StubbedReply::bytes(std::string body, std::string contentType, int64_t statusCode) {
    StubbedReply reply;
    reply.statusCode = statusCode;
    reply.headers.set("Content-Type", std::move(contentType));
    reply.body = std::move(body);
    return reply;
}

StubbedReply StubbedReply::failure(URLErrorKind kind) {
    StubbedReply reply;
    // The default of 200 would let a head and body arrive before the error.
    reply.statusCode = 0;
    reply.error = kind;
    return reply;
}

std::shared_ptr<RequestStubs> RequestStubs::shared() {
    return SingletonRegistry::shared<RequestStubs>([] { return createObject<RequestStubs>(); });
}

namespace {
// Stubs installed in the one RequestStubs there is, kept beside it so that a
// request made with none installed (the app's every request) asks no registry.
std::atomic<int64_t> installedStubs{0};
}  // namespace

RequestStubs::~RequestStubs() {
    // Stubs still installed leave the count with their owner, or active() would lose its quick way
    // out.
    installedStubs -= static_cast<int64_t>(stubs_.size());
}

bool RequestStubs::active() {
    if (installedStubs.load(std::memory_order_acquire) == 0) return false;
    // Existence is asked first because shared() would create the singleton.
    return SingletonRegistry::exists<RequestStubs>() && shared()->hasStubs();
}

int64_t RequestStubs::stub(Matcher matcher, StubbedReply reply) {
    // The reply is captured by value and copied per request, so one stub can answer any number of
    // them.
    return stubWithResponder(std::move(matcher), [reply](const URLRequest&) { return reply; });
}

int64_t RequestStubs::stubWithResponder(Matcher matcher, Responder responder) {
    std::lock_guard lock(mutex_);
    // Ids are not reused, so an old id cannot remove a later stub.
    int64_t id = nextId_++;
    stubs_.push_back({id, std::move(matcher), std::move(responder)});
    ++installedStubs;
    return id;
}

void RequestStubs::remove(int64_t stubId) {
    std::lock_guard lock(mutex_);
    // Subtracts what was really erased: 0 for an unknown id.
    installedStubs -= static_cast<int64_t>(std::erase_if(stubs_, [&](const Stub& stub) { return stub.id == stubId; }));
}

// The recorded requests stay.
void RequestStubs::removeAll() {
    std::lock_guard lock(mutex_);
    installedStubs -= static_cast<int64_t>(stubs_.size());
    stubs_.clear();
}

bool RequestStubs::hasStubs() const {
    std::lock_guard lock(mutex_);
    return !stubs_.empty();
}

std::vector<URLRequest> RequestStubs::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

StubbedReply RequestStubs::replyFor(const URLRequest& request) {
    Responder responder;
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
        for (auto it = stubs_.rbegin(); it != stubs_.rend(); ++it) {
            // The mutex is held here, so a matcher must not call back into this object.
            if (it->matcher(request)) {
                // The copy lets the responder add or remove stubs, even its own, while it runs.
                responder = it->responder;
                break;
            }
        }
    }
    if (responder) return responder(request);
    reportUnmatched("RequestStubs: no stub answers " + request.httpMethod + " " + request.url.absoluteString());
    return StubbedReply::failure(URLErrorKind::CannotConnectToHost);
}

void RequestStubs::setUnmatchedReporter(Reporter reporter) {
    std::lock_guard lock(reporterMutex);
    reporterSlot() = std::move(reporter);
}

RequestStubs::Matcher RequestStubs::anyRequest() {
    return [](const URLRequest&) { return true; };
}

// Compares plain text, not path parts: a prefix ending in "/v1" also matches "/v10".
RequestStubs::Matcher RequestStubs::urlStartsWith(std::string prefix) {
    return [prefix = std::move(prefix)](const URLRequest& request) {
        return request.url.absoluteString().rfind(prefix, 0) == 0;
    };
}

RequestStubs::Matcher RequestStubs::pathIs(std::string path, std::string method) {
    return [path = std::move(path), method = std::move(method)](const URLRequest& request) {
        // An empty method accepts all methods; otherwise the comparison is case-sensitive.
        return request.url.path() == path && (method.empty() || request.httpMethod == method);
    };
}
