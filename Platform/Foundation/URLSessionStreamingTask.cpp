/*
 * Passes the head, body pieces and end of a transfer to the caller's handlers, skipping those left
 * empty. The base class decides when each is called, and drops the handlers afterwards.
 */
#include "URLSessionStreamingTask.h"

std::shared_ptr<URLSessionStreamingTask> URLSessionStreamingTask::create(URLStreamingHandlers handlers) {
    auto task = createObject<URLSessionStreamingTask>();
    task->handlers_ = std::move(handlers);
    return task;
}

void URLSessionStreamingTask::handleResponse(const URLResponse& response) {
    if (handlers_.response) handlers_.response(response);
}

void URLSessionStreamingTask::handleData(std::string&& chunk) {
    if (handlers_.data) handlers_.data(std::move(chunk));
}

void URLSessionStreamingTask::handleCompletion(const std::shared_ptr<NSError>& error, std::string) {
    // Exactly one branch runs, so finish and failure never both arrive.
    if (error) {
        if (handlers_.failure) handlers_.failure(error);
    } else if (handlers_.finish) {
        handlers_.finish();
    }
}
