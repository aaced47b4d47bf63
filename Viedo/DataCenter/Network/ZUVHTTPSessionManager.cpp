/*
 * Starts an API request and folds the caller's two blocks into one completion that picks between
 * them. On an error the completion looks the request up in the URL cache and hands a readable
 * stored reply to the success block; otherwise the original error goes to the failure block.
 */
#include "DataCenter/Network/ZUVHTTPSessionManager.h"

#include "DispatchQueue.h"
#include "URLCache.h"

namespace {

// The stored reply to `request`, read by `reader`; null when there is none
// or it does not read.
Json cachedReply(const URLRequest& request, const std::shared_ptr<HTTPReplyReader>& reader) {
    if (request.httpMethod != "GET" || !request.allowsCacheStorage || !reader) return nullptr;
    auto cached = URLCache::sharedURLCache()->cachedResponseForRequest(request);
    if (!cached) return nullptr;
    // A read error of the stored copy is dropped, since the caller gets the error of the live
    // request instead.
    std::shared_ptr<NSError> ignored;
    return reader->readReply(cached->response, cached->data, &ignored);
}

}  // namespace

std::shared_ptr<URLSessionDataTask> ZUVHTTPSessionManager::dataTaskWithHTTPMethod(const std::string& method,
                                                                                  const std::string& url,
                                                                                  const Json& parameters,
                                                                                  Success success, Failure failure) {
    std::shared_ptr<NSError> error;
    auto request = requestBuilder()->requestWithMethod(method, url, parameters, &error);
    if (!request) {
        // Posted rather than called, so a caller on the main queue has its null task back before
        // the block runs.
        if (failure) DispatchQueue::main()->async([failure, error] { failure(nullptr, error); });
        return nullptr;
    }
    auto reader = replyReader();
    // The blocks get the task; it is alive whenever they run.
    auto slot = std::make_shared<std::weak_ptr<URLSessionDataTask>>();
    // The request is captured by value because the local one is gone when the reply comes. The
    // slot is weak so that the completion doesn't own its own task, which could keep both alive.
    auto task = dataTaskWithRequest(
        *request, nullptr,
        [slot, request = *request, reader, success = std::move(success), failure = std::move(failure)](
            const std::optional<URLResponse>&, const Json& reply, const std::shared_ptr<NSError>& failed) {
            auto task = slot->lock();
            if (!failed) {
                if (success) success(task, reply);
                return;
            }
            if (!failure) return;
            Json stored = cachedReply(request, reader);
            if (!stored.is_null()) {
                if (success) success(task, stored);
                return;
            }
            failure(task, failed);
        });
    *slot = task;
    // Only after the slot is filled: a completion that ran earlier would pass on a null task.
    task->resume();
    return task;
}
