/*
 * Creates data tasks and hands each outcome to its completion.
 */
#include "URLSessionDataTask.h"

std::shared_ptr<URLSessionDataTask> URLSessionDataTask::create(Completion completion) {
    auto task = createObject<URLSessionDataTask>();
    task->completion_ = std::move(completion);
    return task;
}

void URLSessionDataTask::handleCompletion(const std::shared_ptr<NSError>& error, std::string body) {
    // On an error the completion gets no partial body, though response() may still hold a head
    // that arrived.
    if (error) body.clear();
    if (completion_) completion_(body, response(), error);
}
