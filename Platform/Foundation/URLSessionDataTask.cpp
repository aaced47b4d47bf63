#include "URLSessionDataTask.h"

std::shared_ptr<URLSessionDataTask> URLSessionDataTask::create(Completion completion) {
    auto task = createObject<URLSessionDataTask>();
    task->completion_ = std::move(completion);
    return task;
}

void URLSessionDataTask::handleCompletion(const std::shared_ptr<NSError>& error, std::string body) {
    if (completion_) completion_(error ? std::string() : body, response(), error);
}
