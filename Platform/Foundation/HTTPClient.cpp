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

std::shared_ptr<URLSessionDataTask> HTTPClient::POSTMultipart(const std::string& url, const Json& parameters,
                                                              ConstructBody constructBody,
                                                              ProgressHandler uploadProgress, Success success,
                                                              Failure failure) {
    std::shared_ptr<NSError> error;
    auto request = requestBuilder_->multipartFormRequestWithMethod("POST", url, parameters, constructBody, &error);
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
    // The blocks get the task; it is alive whenever they run, so a weak
    // reference avoids a task that keeps itself.
    auto slot = std::make_shared<std::weak_ptr<URLSessionDataTask>>();
    auto task = dataTaskWithRequest(
        std::move(request), std::move(uploadProgress),
        [slot, success = std::move(success), failure = std::move(failure)](
            const std::optional<URLResponse>&, const Json& reply, const std::shared_ptr<NSError>& error) {
            auto task = slot->lock();
            if (error) {
                if (failure) failure(task, error);
            } else if (success) {
                success(task, reply);
            }
        });
    *slot = task;
    task->resume();
    return task;
}

std::shared_ptr<URLSessionDataTask> HTTPClient::dataTaskWithRequest(URLRequest request,
                                                                    ProgressHandler uploadProgress,
                                                                    ReplyCompletion completion) {
    auto reader = replyReader_;
    auto task = URLSession::shared()->dataTaskWithRequest(
        std::move(request), [reader, completion = std::move(completion)](const std::string& data,
                                                              const std::optional<URLResponse>& response,
                                                              const std::shared_ptr<NSError>& error) {
            Json reply;
            std::shared_ptr<NSError> failure = error;
            if (!failure && response && reader) reply = reader->readReply(*response, data, &failure);
            if (completion) completion(response, reply, failure);
        });
    task->setUploadProgressHandler(std::move(uploadProgress));
    return task;
}

std::shared_ptr<URLSessionDownloadTask> HTTPClient::downloadTaskWithRequest(
    const URLRequest& request, ProgressHandler downloadProgress, URLSessionDownloadTask::Destination destination,
    URLSessionDownloadTask::Completion completion) {
    auto task = URLSession::shared()->downloadTaskWithRequest(request, std::move(destination), std::move(completion));
    task->setDownloadProgressHandler(std::move(downloadProgress));
    return task;
}

void HTTPClient::failLater(Failure failure, std::shared_ptr<NSError> error) {
    if (!failure) return;
    NSRunLoop::mainRunLoop().enqueue([failure = std::move(failure), error = std::move(error)] {
        failure(nullptr, error);
    });
}
