#include "CurlTransfer.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

#include <sanitizer/asan_interface.h>

#include "ASCIICase.h"
#include "CurlHandlePool.h"
#include "URLError.h"

namespace {

long milliseconds(double seconds) {
    return static_cast<long>(std::ceil(std::max(0.001, seconds) * 1000));
}

}  // namespace

void CurlTransfer::initialiseLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// What a handle keeps from one transfer to the next: the transfer it
// carries now (every callback's data pointer is this state, set once when
// the handle is made), libcurl's error text, and what its last transfer
// set, so that the next one sets only the options that differ.
struct CurlTransfer::HandleState {
    CurlTransfer* transfer = nullptr;
    char errorText[CURL_ERROR_SIZE] = {};
    // The total time-out, the connect time-out, the low-speed limit and
    // its time; none before the first transfer.
    std::optional<std::array<long, 4>> limits;
    bool plainGet = false;  // a GET without a body
    bool headerList = false;  // a list of header fields was set
    bool noProxyAtAll = false;  // "*" rather than kNoProxyHosts
};

namespace {

// Hosts no proxy is asked for, should the environment name one. A request
// to one of them as written says so with "*", which libcurl reads at a
// glance instead of comparing addresses entry by entry.
constexpr const char* kNoProxyHosts = "localhost,127.0.0.1,::1";

bool isNoProxyHost(const NSURL& url) {
    const std::string& host = url.host();
    return host == "127.0.0.1" || host == "::1" || equalsIgnoringASCIICase(host, "localhost");
}

// The memory of ended transfers, kept for new ones (CurlTransfer.h). Never
// freed, so a transfer may end at any time; more than kKeptBlocks go back to
// the C library.
struct SpareBlocks {
    static constexpr std::size_t kKeptBlocks = 16;
    std::mutex mutex;
    std::vector<void*> blocks;
};

SpareBlocks& spareBlocks() {
    static SpareBlocks* spare = [] {
        auto* made = new SpareBlocks;
        made->blocks.reserve(SpareBlocks::kKeptBlocks);
        return made;
    }();
    return *spare;
}

}  // namespace

void* CurlTransfer::operator new(std::size_t size) {
    auto& spare = spareBlocks();
    {
        std::lock_guard lock(spare.mutex);
        if (!spare.blocks.empty()) {
            void* block = spare.blocks.back();
            spare.blocks.pop_back();
            ASAN_UNPOISON_MEMORY_REGION(block, size);
            return block;
        }
    }
    return ::operator new(size);
}

void CurlTransfer::operator delete(void* block, std::size_t size) {
    auto& spare = spareBlocks();
    {
        std::lock_guard lock(spare.mutex);
        if (spare.blocks.size() < SpareBlocks::kKeptBlocks) {
            // A kept block is out of bounds until it is handed out again, so
            // the address sanitizer still sees a transfer used after its end.
            ASAN_POISON_MEMORY_REGION(block, size);
            spare.blocks.push_back(block);
            return;
        }
    }
    ::operator delete(block);
}

CURL* CurlTransfer::makeHandle() {
    initialiseLibrary();
    CURL* handle = curl_easy_init();
    if (!handle) return nullptr;
    auto* state = new HandleState;
    curl_easy_setopt(handle, CURLOPT_PRIVATE, state);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, state->errorText);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, state);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, state);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, state);
    curl_easy_setopt(handle, CURLOPT_READDATA, state);
    curl_easy_setopt(handle, CURLOPT_SEEKDATA, state);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    // Plain HTTP only to this device (checked before we get here); redirects
    // only ever to HTTPS, so a reply cannot lead the request off-device in
    // the clear.
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 16L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(handle, CURLOPT_NOPROXY, kNoProxyHosts);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &CurlTransfer::onHeader);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &CurlTransfer::onBody);
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &CurlTransfer::onProgress);
    curl_easy_setopt(handle, CURLOPT_READFUNCTION, &CurlTransfer::onRead);
    curl_easy_setopt(handle, CURLOPT_SEEKFUNCTION, &CurlTransfer::onSeek);
    curl_easy_setopt(handle, CURLOPT_PREREQDATA, state);
    curl_easy_setopt(handle, CURLOPT_PREREQFUNCTION, &CurlTransfer::onRequestStart);
    return handle;
}

void CurlTransfer::destroyHandle(CURL* handle) {
    if (!handle) return;
    HandleState* state = &stateOf(handle);
    curl_easy_cleanup(handle);
    delete state;
}

CurlTransfer::HandleState& CurlTransfer::stateOf(CURL* handle) {
    char* state = nullptr;
    curl_easy_getinfo(handle, CURLINFO_PRIVATE, &state);
    return *reinterpret_cast<HandleState*>(state);
}

CurlTransfer::CurlTransfer(std::shared_ptr<const URLRequest> request, ReplyBodyDestination destination,
                           std::string filePath,
                           CurlHandlePool* pool)
    : request_(std::move(request)),
      destination_(destination),
      filePath_(std::move(filePath)),
      pool_(pool),
      bodyReader_(request_->body) {
    handle_ = pool_ ? pool_->take() : nullptr;
    // Made with its shared options at once: a handle goes back to the pool
    // even when its transfer never started, and the next one expects them.
    if (!handle_) handle_ = makeHandle();
    if (!handle_) return;
    state_ = &stateOf(handle_);
    state_->transfer = this;
}

CurlTransfer::~CurlTransfer() {
    if (state_) state_->transfer = nullptr;
    if (handle_ && pool_) pool_->giveBack(handle_);
    else destroyHandle(handle_);
    if (headerList_) curl_slist_free_all(headerList_);
    if (file_) std::fclose(file_);
}

std::shared_ptr<NSError> CurlTransfer::prepare(std::optional<double> totalLimit, double idleLimit) {
    const std::string& url = request_->url.absoluteString();
    if (!handle_) return URLError::make(URLErrorKind::Unknown, url, "libcurl could not make a handle");
    if (destination_ == ReplyBodyDestination::File) {
        file_ = std::fopen(filePath_.c_str(), "wb");
        if (!file_) return URLError::make(URLErrorKind::CannotCreateFile, url);
    }
    // A reused handle keeps the options of its last transfer: from here on,
    // every option some transfer sets is set by every transfer, unless the
    // handle's state shows it already has the value.
    state_->errorText[0] = '\0';
    curl_easy_setopt(handle_, CURLOPT_URL, url.c_str());
    bool noProxyAtAll = isNoProxyHost(request_->url);
    if (std::exchange(state_->noProxyAtAll, noProxyAtAll) != noProxyAtAll)
        curl_easy_setopt(handle_, CURLOPT_NOPROXY, noProxyAtAll ? "*" : kNoProxyHosts);
    configureLimits(totalLimit, idleLimit);
    configureMethodAndBody();
    configureHeaders();
    return nullptr;
}

void CurlTransfer::configureLimits(std::optional<double> totalLimit, double idleLimit) {
    std::array<long, 4> limits = {totalLimit ? milliseconds(*totalLimit) : 0L,
                                  totalLimit ? 0L : milliseconds(idleLimit), totalLimit ? 0L : 1L,
                                  totalLimit ? 0L : static_cast<long>(std::ceil(idleLimit))};
    if (state_->limits == limits) return;
    state_->limits = limits;
    curl_easy_setopt(handle_, CURLOPT_TIMEOUT_MS, limits[0]);
    curl_easy_setopt(handle_, CURLOPT_CONNECTTIMEOUT_MS, limits[1]);
    curl_easy_setopt(handle_, CURLOPT_LOW_SPEED_LIMIT, limits[2]);
    curl_easy_setopt(handle_, CURLOPT_LOW_SPEED_TIME, limits[3]);
}

void CurlTransfer::configureMethodAndBody() {
    const std::string& method = request_->httpMethod;
    if (method != "GET") bodyLength_ = int64_t(request_->body.length());
    // Each method option replaces what an earlier one chose.
    bool plainGet = isPlainGet();
    bool wasPlainGet = std::exchange(state_->plainGet, plainGet);
    // A plain GET sends nothing, so its counts are the body bytes onBody
    // sees: libcurl's progress meter, with its calls on every turn, is off
    // for it and on for everything that sends a body.
    countsFromBody_ = plainGet;
    if (plainGet) {
        if (wasPlainGet) return;
        curl_easy_setopt(handle_, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(handle_, CURLOPT_CUSTOMREQUEST, nullptr);
        curl_easy_setopt(handle_, CURLOPT_NOPROGRESS, 1L);
        return;
    }
    if (wasPlainGet) curl_easy_setopt(handle_, CURLOPT_NOPROGRESS, 0L);
    if (method == "HEAD") {
        curl_easy_setopt(handle_, CURLOPT_NOBODY, 1L);
        curl_easy_setopt(handle_, CURLOPT_CUSTOMREQUEST, nullptr);
        return;
    }
    // Every other method sends its body (possibly empty) through the reader,
    // which streams file pieces from disk.
    curl_easy_setopt(handle_, CURLOPT_POST, 1L);
    curl_easy_setopt(handle_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request_->body.length()));
    curl_easy_setopt(handle_, CURLOPT_CUSTOMREQUEST, method == "POST" ? nullptr : method.c_str());
}

void CurlTransfer::configureHeaders() {
    for (const auto& [name, value] : request_->headers.fields()) {
        // "Name;" sends a field with an empty value; "Name:" would remove it.
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        headerList_ = curl_slist_append(headerList_, line.c_str());
    }
    // No waiting for "100 Continue", and no content type unless the request
    // sets one (libcurl would add a form type to every POST). A request
    // without a body gets neither from libcurl.
    if (!isPlainGet() && request_->httpMethod != "HEAD") {
        headerList_ = curl_slist_append(headerList_, "Expect:");
        if (!request_->headers.contains("Content-Type"))
            headerList_ = curl_slist_append(headerList_, "Content-Type:");
    }
    // The last transfer's list is gone with it: a handle that had one gets
    // this one (or none).
    bool hadList = std::exchange(state_->headerList, headerList_ != nullptr);
    if (headerList_ || hadList) curl_easy_setopt(handle_, CURLOPT_HTTPHEADER, headerList_);
}

bool CurlTransfer::isPlainGet() const {
    return request_->httpMethod == "GET" && request_->body.empty();
}

bool CurlTransfer::isSafeToSendAgain() const {
    return request_->httpMethod == "GET" || request_->httpMethod == "HEAD";
}

size_t CurlTransfer::onHeader(char* data, size_t size, size_t count, void* self) {
    auto& transfer = *static_cast<HandleState*>(self)->transfer;
    size_t length = size * count;
    transfer.moved_ = true;
    transfer.replyStarted_ = true;
    // A redirect's head goes out only when libcurl does not follow it,
    // which shows when its body (or the end) arrives.
    if (transfer.head_.readLine(std::string_view(data, length))) transfer.deliverResponse();
    return length;
}

void CurlTransfer::deliverResponse() {
    if (responseDelivered_ || head_.response().statusCode == 0) return;
    responseDelivered_ = true;
    char* effective = nullptr;
    curl_easy_getinfo(handle_, CURLINFO_EFFECTIVE_URL, &effective);
    // Without a redirect the reply came from the request's own URL.
    std::optional<NSURL> url;
    if (effective && request_->url.absoluteString() != effective) url = NSURL::URLWithString(effective);
    URLResponse& response = head_.response();
    if (url) response.url = std::move(*url);
    else response.url = request_->url;
    response.expectedContentLength = URLResponse::contentLength(response.headers);
    expectedLength_ = response.expectedContentLength;
    report_.response = std::move(response);
}

size_t CurlTransfer::onBody(char* data, size_t size, size_t count, void* self) {
    auto& transfer = *static_cast<HandleState*>(self)->transfer;
    size_t length = size * count;
    transfer.moved_ = true;
    transfer.deliverResponse();
    switch (transfer.destination_) {
    case ReplyBodyDestination::Memory:
        if (transfer.body_.size() + length > kMaximumMemoryReplyBody) {
            transfer.bodyTooLarge_ = true;
            return 0;  // libcurl stops with a write error
        }
        transfer.body_.append(data, length);
        break;
    case ReplyBodyDestination::File:
        if (std::fwrite(data, 1, length, transfer.file_) != length) {
            transfer.writeFailed_ = true;
            return 0;  // libcurl stops with a write error
        }
        break;
    case ReplyBodyDestination::Forward:
        if (transfer.report_.data.empty()) transfer.report_.data.reserve(std::max(length, transfer.lastForwarded_));
        transfer.report_.data.append(data, length);
        break;
    }
    if (transfer.countsFromBody_) transfer.noteCounts(transfer.lastSent_, transfer.lastReceived_ + int64_t(length));
    return length;
}

size_t CurlTransfer::onRead(char* buffer, size_t size, size_t count, void* self) {
    auto& transfer = *static_cast<HandleState*>(self)->transfer;
    size_t got = transfer.bodyReader_.read(buffer, size * count);
    if (transfer.bodyReader_.failed()) return CURL_READFUNC_ABORT;
    return got;
}

// Back to the start for a redirect's new request. libcurl also comes here
// before its own resend after a lost reply, which onRequestStart stops
// before anything is sent.
int CurlTransfer::onSeek(void* self, curl_off_t offset, int origin) {
    auto& transfer = *static_cast<HandleState*>(self)->transfer;
    if (offset != 0 || origin != SEEK_SET) return CURL_SEEKFUNC_CANTSEEK;
    transfer.bodyReader_.rewind();
    return CURL_SEEKFUNC_OK;
}

// libcurl calls this before each request it sends for the transfer: the
// first, a redirect's after its reply, and its own resend on a new
// connection when a kept-alive one died without a word of reply.
int CurlTransfer::onRequestStart(void* self, char*, char*, int, int) {
    auto& transfer = *static_cast<HandleState*>(self)->transfer;
    if (transfer.requestStarted_ && !transfer.replyStarted_ && !transfer.isSafeToSendAgain()) {
        transfer.resendRefused_ = true;
        return CURL_PREREQFUNC_ABORT;
    }
    transfer.requestStarted_ = true;
    transfer.replyStarted_ = false;
    return CURL_PREREQFUNC_OK;
}

int CurlTransfer::onProgress(void* self, curl_off_t, curl_off_t downloaded, curl_off_t, curl_off_t uploaded) {
    auto& transfer = *static_cast<HandleState*>(self)->transfer;
    if (downloaded == transfer.lastReceived_ && uploaded == transfer.lastSent_) return 0;
    transfer.noteCounts(uploaded, downloaded);
    return 0;
}

void CurlTransfer::noteCounts(int64_t sent, int64_t received) {
    lastReceived_ = received;
    lastSent_ = sent;
    moved_ = true;
    report_.progress = TransferCounts{sent, bodyLength_, received, expectedLength_};
}

TransferReport CurlTransfer::takeReport() {
    TransferReport report = std::move(report_);
    lastForwarded_ = report.data.size();
    // Emptied in place: a moved-from report may keep its parts.
    report_.response.reset();
    report_.data.clear();
    report_.progress.reset();
    return report;
}

bool CurlTransfer::awaitingReply() const {
    long requestBytes = 0;  // the request head, once it has been sent
    curl_easy_getinfo(handle_, CURLINFO_REQUEST_SIZE, &requestBytes);
    if (requestBytes <= 0) return false;  // still connecting or shaking hands
    return request_->body.empty() || lastSent_ >= int64_t(request_->body.length());
}

TransferOutcome CurlTransfer::perform() {
    return finish(curl_easy_perform(handle_));
}

TransferOutcome CurlTransfer::finish(CURLcode code) {
    if (file_) {
        if (std::fclose(file_) != 0) writeFailed_ = true;
        file_ = nullptr;
    }
    TransferOutcome outcome;
    if (code == CURLE_OK && writeFailed_) code = CURLE_WRITE_ERROR;
    if (bodyTooLarge_) {
        outcome.error = URLError::make(URLErrorKind::DataLengthExceedsMaximum, request_->url.absoluteString());
    } else if (resendRefused_) {
        // The request may have done its work on the server; its reply is lost.
        outcome.error = URLError::make(URLErrorKind::NetworkConnectionLost, request_->url.absoluteString());
    } else if (code == CURLE_OK) {
        deliverResponse();  // a reply without a body
        outcome.body = std::move(body_);
    } else {
        outcome.error = errorFor(code);
    }
    return outcome;
}

std::shared_ptr<NSError> CurlTransfer::errorFor(CURLcode code) const {
    URLErrorKind kind = URLErrorKind::Unknown;
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
        kind = URLErrorKind::TimedOut;
        break;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        kind = URLErrorKind::CannotFindHost;
        break;
    case CURLE_COULDNT_CONNECT: {
        long osError = 0;
        curl_easy_getinfo(handle_, CURLINFO_OS_ERRNO, &osError);
        bool noRoute = osError == ENETUNREACH || osError == ENETDOWN || osError == EHOSTUNREACH;
        kind = noRoute ? URLErrorKind::NotConnectedToInternet : URLErrorKind::CannotConnectToHost;
        break;
    }
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
        kind = URLErrorKind::NetworkConnectionLost;
        break;
    case CURLE_PEER_FAILED_VERIFICATION:
        kind = URLErrorKind::ServerCertificateUntrusted;
        break;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
        kind = URLErrorKind::SecureConnectionFailed;
        break;
    case CURLE_TOO_MANY_REDIRECTS:
        kind = URLErrorKind::TooManyRedirects;
        break;
    case CURLE_URL_MALFORMAT:
        kind = URLErrorKind::BadURL;
        break;
    case CURLE_UNSUPPORTED_PROTOCOL:
        kind = URLErrorKind::UnsupportedURL;
        break;
    case CURLE_WRITE_ERROR:
        kind = URLErrorKind::CannotCreateFile;
        break;
    case CURLE_READ_ERROR:
    case CURLE_ABORTED_BY_CALLBACK:
        kind = URLErrorKind::CannotReadFile;
        break;
    default:
        break;
    }
    std::string detail = state_->errorText[0] ? state_->errorText : curl_easy_strerror(code);
    return URLError::make(kind, request_->url.absoluteString(), kind == URLErrorKind::Unknown ? detail : std::string());
}
