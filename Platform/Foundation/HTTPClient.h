#pragma once
// The HTTP client callers use: a request builder turns (method, URL,
// parameters) into a request, the shared URL session sends it, and a reply
// reader turns the reply into an object. Success and failure run on the
// main queue, exactly once. A new client has the plain request builder
// (parameters in the query) and the JSON reply reader; set others to change
// that (a JSON builder for JSON POSTs, the plain reader for raw bytes).
//
// Failures carry a URL error (URLError.h) with the failing URL: time-out,
// no network, refused connection, an HTTP status the reader does not accept,
// an unreadable reply.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "HTTPReplyReader.h"
#include "HTTPRequestBuilder.h"
#include "Json.h"
#include "NSObject.h"
#include "URLSession.h"

class MultipartFormData;

class HTTPClient : public NSObject {
public:
    using Success = std::function<void(const std::shared_ptr<URLSessionDataTask>& task, const Json& reply)>;
    // `task` is null when the request could not even be built.
    using Failure =
        std::function<void(const std::shared_ptr<URLSessionDataTask>& task, const std::shared_ptr<NSError>& error)>;
    using ReplyCompletion = std::function<void(const std::optional<URLResponse>& response, const Json& reply,
                                               const std::shared_ptr<NSError>& error)>;
    using ConstructBody = std::function<void(MultipartFormData& form)>;
    using ProgressHandler = URLSessionTask::ProgressHandler;

    static std::shared_ptr<HTTPClient> create();
    bool init() override;

    const std::shared_ptr<HTTPRequestBuilder>& requestBuilder() const { return requestBuilder_; }
    void setRequestBuilder(std::shared_ptr<HTTPRequestBuilder> builder) { requestBuilder_ = std::move(builder); }
    const std::shared_ptr<HTTPReplyReader>& replyReader() const { return replyReader_; }
    void setReplyReader(std::shared_ptr<HTTPReplyReader> reader) { replyReader_ = std::move(reader); }

    // Started at once. Null when the request cannot be built; the failure
    // then runs on the main queue all the same.
    std::shared_ptr<URLSessionDataTask> GET(const std::string& url, const Json& parameters, Success success,
                                            Failure failure);
    std::shared_ptr<URLSessionDataTask> POST(const std::string& url, const Json& parameters, Success success,
                                             Failure failure);
    // A multipart/form-data POST: the parameters as text fields, then the
    // parts `constructBody` appends; upload progress on the main queue.
    std::shared_ptr<URLSessionDataTask> POSTMultipart(const std::string& url, const Json& parameters,
                                                      ConstructBody constructBody, ProgressHandler uploadProgress,
                                                      Success success, Failure failure);

    // The one step that builds and starts every GET and POST; a subclass
    // overrides it to handle replies or failures its own way.
    virtual std::shared_ptr<URLSessionDataTask> dataTaskWithHTTPMethod(const std::string& method,
                                                                       const std::string& url,
                                                                       const Json& parameters, Success success,
                                                                       Failure failure);

    // A task for a request built elsewhere, its reply read by the reply
    // reader. Not started.
    std::shared_ptr<URLSessionDataTask> dataTaskWithRequest(URLRequest request,
                                                            ProgressHandler uploadProgress,
                                                            ReplyCompletion completion);
    // A download to a file the destination block names (URLSessionDownloadTask.h).
    // Not started.
    std::shared_ptr<URLSessionDownloadTask> downloadTaskWithRequest(const URLRequest& request,
                                                                    ProgressHandler downloadProgress,
                                                                    URLSessionDownloadTask::Destination destination,
                                                                    URLSessionDownloadTask::Completion completion);

private:
    std::shared_ptr<URLSessionDataTask> startDataTask(URLRequest&& request, ProgressHandler uploadProgress,
                                                      Success success, Failure failure);
    static void failLater(Failure failure, std::shared_ptr<NSError> error);
    // The reader's reading of a reply that came (null when `*error` is set
    // already or there is no reply or reader); a failure goes to `*error`.
    static Json readReply(const HTTPReplyReader* reader, const std::string& data,
                          const std::optional<URLResponse>& response, std::shared_ptr<NSError>* error);

    std::shared_ptr<HTTPRequestBuilder> requestBuilder_;
    std::shared_ptr<HTTPReplyReader> replyReader_;
};
