#pragma once
// One request on a libcurl easy handle: the handle set up from a URLRequest,
// the reply's status line and header fields gathered into a URLResponse, the
// body routed to memory, a file or the transfer's report, and the end mapped
// to a URL error that names the failing URL. The network thread drives many
// of these on one multi handle, with easy handles from its pool; a
// synchronous request drives one on its caller's thread. Everything but
// takeMoved() runs on the thread that drives the handle.
//
// A request is sent once. libcurl would send it again by itself when a
// kept-alive connection dies before any reply comes, but the server may
// have acted on it and lost only the reply (a tip booked, a purchase made),
// so only a GET or a HEAD goes again that way; any other request ends with
// a lost connection and its caller decides. A redirect's new request, sent
// after a reply, goes as usual.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "CurlLibrary.h"

#include "HTTPBody.h"
#include "HTTPResponseHeadReader.h"
#include "NSError.h"
#include "ReplyBodyDestination.h"
#include "TransferReport.h"
#include "URLRequest.h"
#include "URLResponse.h"

class CurlHandlePool;

class CurlTransfer final {
public:
    // `filePath` is where a File destination writes. The handle comes from
    // `pool` and goes back to it, or is made for this transfer alone. The
    // request is shared with its task and read only.
    CurlTransfer(std::shared_ptr<const URLRequest> request, ReplyBodyDestination destination, std::string filePath,
                 CurlHandlePool* pool = nullptr);
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    // A transfer is made on one thread and ends on the network thread; the
    // memory of ended ones is kept for the next few rather than crossing
    // threads in the C library's allocator (slow) on every request.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size);

    // Sets up the handle. With `totalLimit` the transfer may take that long
    // in all (synchronous requests); otherwise libcurl gives up after
    // `idleLimit` seconds without progress, a backstop behind the run
    // loop's own time-out. An error when the request cannot start.
    std::shared_ptr<NSError> prepare(std::optional<double> totalLimit, double idleLimit);
    CURL* handle() const { return handle_; }
    // Whether the reply's bytes go to a reader as they come (a stream).
    bool forwardsBody() const { return destination_ == ReplyBodyDestination::Forward; }

    // Runs the whole transfer on the calling thread.
    TransferOutcome perform();
    // The outcome once libcurl reports the transfer done with `code`.
    TransferOutcome finish(CURLcode code);

    // What happened since the last call (TransferReport.h).
    bool hasReport() const { return !report_.empty(); }
    TransferReport takeReport();

    // Whether bytes moved (or a reply arrived) since the last call.
    bool takeMoved() { return moved_.exchange(false); }
    // Whether the request is out (connected, handshake done, body sent) and
    // the transfer now depends on the server alone. On the driving thread.
    bool awaitingReply() const;

    static void initialiseLibrary();
    // An easy handle with the options every transfer shares, and its end.
    // A pooled handle lives through many transfers (CurlHandlePool.h).
    static CURL* makeHandle();
    static void destroyHandle(CURL* handle);

private:
    struct HandleState;
    // The state kept with a handle (libcurl's private pointer).
    static HandleState& stateOf(CURL* handle);

    static size_t onHeader(char* data, size_t size, size_t count, void* self);
    static size_t onBody(char* data, size_t size, size_t count, void* self);
    static size_t onRead(char* buffer, size_t size, size_t count, void* self);
    static int onSeek(void* self, curl_off_t offset, int origin);
    static int onRequestStart(void* self, char* remoteAddress, char* localAddress, int remotePort, int localPort);
    static int onProgress(void* self, curl_off_t downloadTotal, curl_off_t downloaded, curl_off_t uploadTotal,
                          curl_off_t uploaded);

    // The byte counts moved on: kept and reported.
    void noteCounts(int64_t sent, int64_t received);
    void configureLimits(std::optional<double> totalLimit, double idleLimit);
    void configureMethodAndBody();
    void configureHeaders();
    bool isPlainGet() const;
    // Whether the request leaves the server as it was (GET, HEAD), so
    // sending it twice does no harm.
    bool isSafeToSendAgain() const;
    void deliverResponse();
    std::shared_ptr<NSError> errorFor(CURLcode code) const;

    std::shared_ptr<const URLRequest> request_;
    ReplyBodyDestination destination_;
    std::string filePath_;
    CurlHandlePool* pool_;

    CURL* handle_ = nullptr;
    HandleState* state_ = nullptr;  // of handle_
    curl_slist* headerList_ = nullptr;
    HTTPBody::Reader bodyReader_;
    std::FILE* file_ = nullptr;
    bool writeFailed_ = false;
    bool bodyTooLarge_ = false;  // a Memory body went past kMaximumMemoryReplyBody

    HTTPResponseHeadReader head_;
    bool requestStarted_ = false;  // libcurl has begun sending the request
    bool replyStarted_ = false;  // a line of a reply came since it began
    bool resendRefused_ = false;  // libcurl's resend after a lost reply was stopped
    bool responseDelivered_ = false;
    int64_t expectedLength_ = -1;  // of the delivered reply
    int64_t bodyLength_ = 0;  // of the request, 0 for a GET
    std::string body_;
    TransferReport report_;
    // The body bytes the last report carried: room for as many is made
    // when the next ones come, so a fast transfer's bytes are copied once
    // rather than again at each doubling of the report's buffer.
    std::size_t lastForwarded_ = 0;
    // The counts last reported: none moved at first, so libcurl's first
    // "0 and 0" is no news (no report, no main-queue hop for a slow reply).
    int64_t lastSent_ = 0;
    int64_t lastReceived_ = 0;
    bool countsFromBody_ = false;  // a plain GET: onBody counts, not libcurl's meter
    std::atomic<bool> moved_{false};
};
