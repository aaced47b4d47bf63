/*
 * Turns a method, URL and parameters into a request, runs it on the shared URL session and hands
 * the parsed reply to the caller's blocks. The request builder makes the request and the reply
 * reader interprets what comes back; both are set up in init and reused for each call. The calls
 * that take success and failure blocks start their task themselves, whereas the calls that take a
 * finished request return a task the caller has to resume. Errors from building, transport and
 * reading the reply all arrive through the same failure path.
 */
#include "HTTPClient.h"

#include "JSONReplyReader.h"
#include "MultipartFormData.h"
#include "NSRunLoop.h"
#include "URLError.h"

std::shared_ptr<HTTPClient> HTTPClient::create() {
    return createObject<HTTPClient>();
}

bool HTTPClient::init() {
    if (!NSObject::init()) return false;
    requestBuilder_ = HTTPRequestBuilder::create();
    replyReader_ = JSONReplyReader::create();
    return true;
}

std::shared_ptr<URLSessionDataTask> HTTPClient::GET(const std::string& url, const Json& parameters, Success success,
                                                    Failure failure) {
    return dataTaskWithHTTPMethod("GET", url, parameters, std::move(success), std::move(failure));
}

std::shared_ptr<URLSessionDataTask> HTTPClient::POST(const std::string& url, const Json& parameters, Success success,
                                                     Failure failure) {
    return dataTaskWithHTTPMethod("POST", url, parameters, std::move(success), std::move(failure));
}

// Differs from POST in having the builder assemble a multipart body, with constructBody passed
// along to it, and in reporting upload progress.
std::shared_ptr<URLSessionDataTask> HTTPClient::POSTMultipart(const std::string& url, const Json& parameters,
                                                              ConstructBody constructBody,
                                                              ProgressHandler uploadProgress, Success success,
                                                              Failure failure) {
    std::shared_ptr<NSError> error;
    auto request = requestBuilder_->multipartFormRequestWithMethod("POST", url, parameters, constructBody, &error);
    // No request means no task: the caller gets null back, and the builder's error reaches the
    // failure block later.
    if (!request) {
        failLater(std::move(failure), error);
        return nullptr;
    }
    return startDataTask(std::move(*request), std::move(uploadProgress), std::move(success), std::move(failure));
}

std::shared_ptr<URLSessionDataTask> HTTPClient::dataTaskWithHTTPMethod(const std::string& method,
                                                                       const std::string& url,
                                                                       const Json& parameters, Success success,
                                                                       Failure failure) {
    std::shared_ptr<NSError> error;
    auto request = requestBuilder_->requestWithMethod(method, url, parameters, &error);
    if (!request) {
        failLater(std::move(failure), error);
        return nullptr;
    }
    return startDataTask(std::move(*request), nullptr, std::move(success), std::move(failure));
}

std::shared_ptr<URLSessionDataTask> HTTPClient::startDataTask(URLRequest&& request,
                                                              ProgressHandler uploadProgress, Success success,
                                                              Failure failure) {
    // Created without a completion because the block below needs a reference to the task, which
    // exists only after this call.
    auto task = URLSession::shared()->dataTaskWithRequest(std::move(request), nullptr);
    // One block reads the reply and calls the caller's. It gets the task
    // through a weak reference, so the task does not keep itself; the task
    // is alive whenever the block runs.
    task->setCompletion([reader = replyReader_, weak = std::weak_ptr<URLSessionDataTask>(task),
                         success = std::move(success), failure = std::move(failure)](
                            const std::string& data, const std::optional<URLResponse>& response,
                            const std::shared_ptr<NSError>& error) {
        // A copy, since the argument is const and reading the reply may replace a null error with
        // one of its own.
        std::shared_ptr<NSError> failed = error;
        // The block holds its own reference to the reader, so the reply can be read even if the
        // client is gone by then.
        Json reply = readReply(reader.get(), data, response, &failed);
        auto task = weak.lock();
        // At most one of the two blocks runs. An error without a failure block is dropped and does
        // not fall through to success.
        if (failed) {
            if (failure) failure(task, failed);
        } else if (success) {
            success(task, reply);
        }
    });
    task->setUploadProgressHandler(std::move(uploadProgress));
    // Started last, once the completion and the progress handler are in place, so that no early
    // event goes by unheard.
    task->resume();
    return task;
}

// Here the completion can be given at creation, as it does not refer to the task. It is called
// once for both outcomes and receives the response, the reply and the error together, so the
// caller must look at the error first.
std::shared_ptr<URLSessionDataTask> HTTPClient::dataTaskWithRequest(URLRequest request,
                                                                    ProgressHandler uploadProgress,
                                                                    ReplyCompletion completion) {
    auto task = URLSession::shared()->dataTaskWithRequest(
        std::move(request), [reader = replyReader_, completion = std::move(completion)](
                                const std::string& data, const std::optional<URLResponse>& response,
                                const std::shared_ptr<NSError>& error) {
            std::shared_ptr<NSError> failed = error;
            Json reply = readReply(reader.get(), data, response, &failed);
            if (completion) completion(response, reply, failed);
        });
    task->setUploadProgressHandler(std::move(uploadProgress));
    return task;
}

Json HTTPClient::readReply(const HTTPReplyReader* reader, const std::string& data,
                           const std::optional<URLResponse>& response, std::shared_ptr<NSError>* error) {
    // A transport error is kept as it is and the body is not parsed, so the first cause is what
    // the caller sees. The answer is then an empty Json, which by itself does not signal failure.
    // The error pointer must not be null, as it is read here.
    if (*error || !response || !reader) return Json();
    return reader->readReply(*response, data, error);
}

std::shared_ptr<URLSessionDownloadTask> HTTPClient::downloadTaskWithRequest(
    const URLRequest& request, ProgressHandler downloadProgress, URLSessionDownloadTask::Destination destination,
    URLSessionDownloadTask::Completion completion) {
    // Destination and completion go straight to the session: a download ends up as a file, so the
    // reply reader has no part in it.
    auto task = URLSession::shared()->downloadTaskWithRequest(request, std::move(destination), std::move(completion));
    task->setDownloadProgressHandler(std::move(downloadProgress));
    return task;
}

// Queued on the main run loop instead of called directly, so a caller on the main thread has its
// null task back before the failure block runs. The block receives a null task too and must not
// rely on one.
void HTTPClient::failLater(Failure failure, std::shared_ptr<NSError> error) {
    if (!failure) return;
    NSRunLoop::mainRunLoop().enqueue([failure = std::move(failure), error = std::move(error)] {
        failure(nullptr, error);
    });
}
