/*
 * Runs one exchange with the API server and turns its outcome into a ZUVResult. The GET and JSON
 * POST entries choose a request builder and meet in send, while uploads and the crash post take
 * their own routes. For the asynchronous ones, a reply passes through resultChangeObject first,
 * then the caller's completion, then the failure counter; a transport error is counted before the
 * completion and leaves the result as it was. The handlers hold the client through a shared
 * pointer, so the caller may drop its own reference once the call returns.
 */
#include "DataCenter/Network/ZUVBaseClient.h"

#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Network/ZUVCookieFileRequestBuilder.h"
#include "DataCenter/Network/ZUVCookieGetRequestBuilder.h"
#include "DataCenter/Network/ZUVCookiePostRequestBuilder.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/Network/ZUVHTTPSessionManager.h"
#include "DataCenter/Network/ZUVUploadFile.h"
#include "DispatchQueue.h"
#include "JSONReplyReader.h"
#include "JsonBytes.h"
#include "JsonParsing.h"
#include "JsonValue.h"
#include "Log.h"
#include "MultipartFormData.h"
#include "NSError.h"
#include "Reachability.h"
#include "URLError.h"
#include "URLSession.h"

namespace {

// Everything up to and including this text is dropped from a counting key, so hosts and prefixes
// do not split the counts.
constexpr const char* kCountedPathMark = "qvapi/";
constexpr int64_t kErrcodeSignedOut = -7;
constexpr int64_t kErrcodeClockSkew = -12;

// A reply as an object to look at: raw bytes are parsed as JSON (null when
// they do not parse or nest too deeply), anything else is taken as it is.
Json parsedReply(const Json& reply) {
    // Callers may pass a reply in either form, which is why both the result step and the counting
    // step go through here.
    if (!reply.is_binary()) return reply;
    Json parsed = JsonParsing::parse(JsonBytes::toBytes(reply));
    // A failed parse becomes a null value, so callers need a single is_object() check to tell a
    // usable reply from the rest.
    return parsed.is_discarded() ? Json() : parsed;
}

}  // namespace

// Created lazily, so an exchange that fails before a reply arrives still hands its completion a
// non-null result.
const std::shared_ptr<ZUVResult>& ZUVBaseClient::result() {
    if (!result_) result_ = ZUVResult::create();
    return result_;
}

// shared_from_this needs a shared owner, so the client has to come from create() and not live on
// the stack.
std::shared_ptr<ZUVBaseClient> ZUVBaseClient::self() {
    return std::static_pointer_cast<ZUVBaseClient>(shared_from_this());
}

void ZUVBaseClient::requestDataFromUrl(const std::string& url, const Json& parameters,
                                       ZUVRequestCompletion completion,
                                       std::shared_ptr<HTTPRequestBuilder> serializerRequest,
                                       std::shared_ptr<HTTPReplyReader> serializerResponse) {
    // A caller's own builder is used untouched: the time-out, the cache lookup and the offline
    // policy below then do not apply.
    if (!serializerRequest) {
        auto builder = ZUVCookieGetRequestBuilder::create();
        builder->timeoutInterval = kRequestTimeout;
        if (cacheFlagForUrl(url)) {
            builder->allowsCacheStorage = true;
            // The token goes in the query, so it would be the cached reply's
            // key: such replies stay in memory, out of the cache file.
            builder->cacheStorageInMemoryOnly = parameters.is_object() && parameters.contains("token");
            // A status not yet determined counts as unreachable.
            if (!Reachability::sharedReachability()->isReachable())
                builder->cachePolicy = URLRequestCachePolicy::ReturnCacheDataElseLoad;
        }
        serializerRequest = std::move(builder);
    }
    send("GET", url, parameters, std::move(completion), std::move(serializerRequest), std::move(serializerResponse));
}

void ZUVBaseClient::requestPostDataFromUrl(const std::string& url, const Json& parameters,
                                           ZUVRequestCompletion completion,
                                           std::shared_ptr<HTTPRequestBuilder> serializerRequest) {
    if (!serializerRequest) {
        auto builder = ZUVCookiePostRequestBuilder::create();
        builder->timeoutInterval = kRequestTimeout;
        serializerRequest = std::move(builder);
    }
    send("POST", url, parameters, std::move(completion), std::move(serializerRequest), nullptr);
}

// The builder must already be set up, since nothing here adds a time-out or cache policy.
void ZUVBaseClient::send(const std::string& method, const std::string& url, const Json& parameters,
                         ZUVRequestCompletion completion, std::shared_ptr<HTTPRequestBuilder> builder,
                         std::shared_ptr<HTTPReplyReader> reader) {
    auto manager = ZUVHTTPSessionManager::create();
    manager->setRequestBuilder(std::move(builder));
    manager->setReplyReader(reader ? std::move(reader) : JSONReplyReader::create());
    bool post = method == "POST";
    // POST replies stay out of the debug log whatever logsReply says.
    bool logReply = logsReply && !post;
    auto client = self();
    // Both handlers share one completion through this pointer, because it can be moved into only
    // one of them.
    auto done = std::make_shared<ZUVRequestCompletion>(std::move(completion));
    manager->dataTaskWithHTTPMethod(
        method, url, parameters,
        [client, done, url, post, logReply](const auto&, const Json& reply) {
            // Must come before the completion, which reads the filled result and relies on a
            // sign-out or clock correction having been made.
            client->resultChangeObject(reply);
#ifndef NDEBUG
            if (logReply) Log::debug("调试---:{}", reply.dump(-1, ' ', false, Json::error_handler_t::replace));
#endif
            // The true here means that a reply arrived, not that the server accepted the call:
            // errcode 5 still gives true, with result()->success false. Callers have to check
            // both.
            if (*done) (*done)(true, client->result(), nullptr);
            recordAPIRequestServeResult(reply, url, post);
        },
        [client, done, post](const auto&, const std::shared_ptr<NSError>& error) {
            recordAPIRequestNetFail(error, post);
            if (*done) (*done)(false, client->result(), error);
        });
}

void ZUVBaseClient::requestPostDataFromUrlFiles(const std::string& url, const Json& parameters,
                                                const std::optional<std::vector<std::shared_ptr<ZUVUploadFile>>>& files,
                                                ZUVRequestCompletion completion, HTTPClient::ProgressHandler progress) {
    // Only a missing list is refused; an empty one is still sent, with the parameters alone.
    if (!files) {
        completeWithoutSending(std::move(completion), ZUVDataManagerErrorNoUploadFiles, "no files to upload");
        return;
    }
    auto manager = ZUVHTTPSessionManager::create();
    manager->setRequestBuilder(ZUVCookieFileRequestBuilder::create());
    auto client = self();
    auto done = std::make_shared<ZUVRequestCompletion>(std::move(completion));
    // The form handler captures its own copy, so it does not depend on the caller's list outliving
    // this call.
    auto parts = *files;
    manager->POSTMultipart(
        url, parameters,
        [parts](MultipartFormData& form) {
            for (const auto& file : parts) {
                if (!file) continue;
                // A file URL takes precedence; in-memory data is used only when there is none.
                if (file->fileUrl) {
                    form.appendFile(file->fileUrl->path(), file->uploadName, file->fileName, file->mimeType);
                } else {
                    const auto& bytes = file->fileData;
                    // An entry with neither URL nor data still adds a part, with an empty body, so
                    // the server sees its name.
                    form.appendData(bytes ? std::string(bytes->begin(), bytes->end()) : std::string(),
                                    file->uploadName, file->fileName, file->mimeType);
                }
            }
        },
        std::move(progress),
        [client, done, url](const auto&, const Json& reply) {
            client->resultChangeObject(reply);
            // Unlike send, the flag is the server's verdict: a reply with a non-zero errcode
            // arrives here as false with a null error.
            if (*done) (*done)(client->result()->success, client->result(), nullptr);
            recordAPIRequestServeResult(reply, url, true);
        },
        [client, done](const auto&, const std::shared_ptr<NSError>& error) {
            recordAPIRequestNetFail(error, true);
            if (*done) (*done)(client->result()->success, client->result(), error);
        });
}

void ZUVBaseClient::requestCrashLogSynRequestUrl(const std::string& url, const Json& parameters,
                                                 const std::string& /*crashlog*/) {
    auto address = NSURL::URLWithString(url);
    // An address that does not parse ends the call silently, with nothing sent or counted.
    if (!address) return;
    URLRequest request(*address, URLRequestCachePolicy::UseProtocolCachePolicy, kCrashPostTimeout);
    request.httpMethod = "POST";
    // Signs its own serialisation of the parameters, so the body set next must follow the same
    // rule, an object's text or else an empty string. Otherwise the checksum would not match what
    // is sent.
    if (!ZUVCookiePostRequestBuilder::configPostCookie(request, parameters)) return;
    // The signed body; no content type, as the server expects of this post.
    request.body = HTTPBody(parameters.is_object() ? JSONRequestBuilder::serialise(parameters) : std::string());
    SynchronousReply reply = URLSession::shared()->sendSynchronousRequest(request);
    // A reply needs nothing more: the crash report only has to arrive.
    if (reply.error || !reply.response) recordAPIRequestNetFail(reply.error, true);
}

void ZUVBaseClient::completeWithoutSending(ZUVRequestCompletion completion, int64_t code,
                                           const std::string& description) {
    auto error = NSError::create(ZUVDataManagerErrorDomain, code, {{NSLocalizedDescriptionKey, Value(description)}});
    // Posted even when the caller is already on the main queue, so the completion does not run
    // before the call has returned.
    DispatchQueue::main()->async([completion = std::move(completion), error] {
        if (completion) completion(false, ZUVResult::create(), error);
    });
}

void ZUVBaseClient::resultChangeObject(const Json& reply) {
    auto& result = this->result();
    Json parsed = parsedReply(reply);
    // Works on the parsed copy, so raw bytes and ready JSON fill the result alike.
    if (parsed.is_object()) {
        result->errcode = JsonValue::integerValue(JsonValue::member(parsed, "errcode"));
        result->success = result->errcode == 0;
        result->errmsg = JsonValue::member(parsed, "errmsg");
        // Only the clock offset is corrected; the exchange is not repeated, and the caller still
        // receives errcode -12.
        if (result->errcode == kErrcodeClockSkew) {
            double serverTime = JsonValue::doubleValue(JsonValue::member(parsed, "time"));
            ZUVLoginToken::setclientTimeAndServerTimeOffset(ZUVLoginToken::clockOffsetForServerTime(serverTime));
        }
        // This moves the parsed object away, so every read of its members has to stay above.
        result->keepReply(std::move(parsed));
    } else {
        // A reply that is no object has no errcode to read, so the field keeps its earlier value
        // while success is forced to false. The original is kept as received, next to its parsed
        // form, which is null for unreadable bytes.
        result->success = false;
        result->errmsg = nullptr;
        result->setDataOriginal(reply);
        result->setDataResponse(std::move(parsed));
    }
    if (result->errcode == kErrcodeSignedOut) {
        ZUVLoginToken::signOut();
    }
}

void ZUVBaseClient::recordAPIRequestNetFail(const std::shared_ptr<NSError>& error, bool methodPost) {
    if (!error) return;
    std::string failingURL = error->userInfoText(NSErrorFailingURLStringKey);
    // The log masks a token in the URL's query.
    Log::debug("error =====  {} {} ({}): {}", methodPost ? "POST" : "GET", failingURL, error->code(),
               error->localizedDescription());
    if (failingURL.empty()) return;
    // The failing URL goes through the same key function as the caller's URL in the reply case, so
    // both kinds of failure add up under one path.
    ZUVDataManager::sharedDataManager()->updateApiNetFailedCount(apiPathKey(failingURL));
}

void ZUVBaseClient::recordAPIRequestServeResult(const Json& reply, const std::string& url, bool /*methodPost*/) {
    Json parsed = parsedReply(reply);
    // A reply that is not an object is not counted, although resultChangeObject marks it as
    // failed.
    if (!parsed.is_object() || JsonValue::integerValue(JsonValue::member(parsed, "errcode")) == 0) return;
    ZUVDataManager::sharedDataManager()->updateApiNetFailedCount(apiPathKey(url));
}

// For example, "/qvapi/user/info?uid=5" loses its first seven characters and then the query,
// leaving "user/info". Dropping the query keeps calls with different parameters under one count.
std::string ZUVBaseClient::apiPathKey(const std::string& url) {
    std::string key = url;
    if (auto mark = key.find(kCountedPathMark); mark != std::string::npos)
        key.erase(0, mark + std::string(kCountedPathMark).size());
    if (auto query = key.find('?'); query != std::string::npos) key.erase(query);
    return key;
}

bool ZUVBaseClient::cacheFlagForUrl(const std::string& url) {
    auto address = NSURL::URLWithString(url);
    if (!address) return false;
    // The table is looked up by the last path component alone: a path ending in "user/info" uses
    // the entry "info". Without an entry the reply is not cached.
    auto entry = ZUVDataManager::sharedDataManager()->requestConfigEntry(address->lastPathComponent());
    return entry && entry->cache;
}
