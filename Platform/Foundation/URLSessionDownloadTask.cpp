#include "URLSessionDownloadTask.h"

#include <atomic>
#include <filesystem>
#include <unistd.h>

#include "Sandbox.h"
#include "URLError.h"

namespace fs = std::filesystem;

std::shared_ptr<URLSessionDownloadTask> URLSessionDownloadTask::create(Destination destination, Completion completion) {
    static std::atomic<uint64_t> counter{0};
    auto task = createObject<URLSessionDownloadTask>();
    task->destination_ = std::move(destination);
    task->completion_ = std::move(completion);
    task->temporaryPath_ = Sandbox::temporaryDirectory() + "download-" + std::to_string(::getpid()) + "-" +
                           std::to_string(++counter) + ".tmp";
    return task;
}

URLSessionDownloadTask::~URLSessionDownloadTask() {
    std::error_code ignored;
    fs::remove(temporaryPath_, ignored);
}

void URLSessionDownloadTask::releaseHandlers() {
    destination_ = nullptr;
    completion_ = nullptr;
}

std::shared_ptr<NSError> URLSessionDownloadTask::moveIntoPlace(const std::string& destination) {
    std::error_code error;
    fs::rename(temporaryPath_, destination, error);
    if (error) {
        // Another file system: copy, then drop the temporary file.
        error.clear();
        fs::copy_file(temporaryPath_, destination, fs::copy_options::overwrite_existing, error);
    }
    if (error) return URLError::make(URLErrorKind::CannotCreateFile, originalRequest().url.absoluteString());
    return nullptr;
}

void URLSessionDownloadTask::handleCompletion(const std::shared_ptr<NSError>& error, std::string) {
    std::shared_ptr<NSError> failure = error;
    std::string savedPath;
    const auto& reply = response();
    if (!failure && reply && (reply->statusCode < 200 || reply->statusCode > 299)) {
        failure = URLError::makeHTTPStatus(reply->statusCode, originalRequest().url.absoluteString(), {});
    }
    if (!failure && reply && destination_) {
        std::string destination = destination_(*reply);
        if (!destination.empty()) {
            failure = moveIntoPlace(destination);
            if (!failure) savedPath = destination;
        }
    }
    std::error_code ignored;
    fs::remove(temporaryPath_, ignored);
    if (completion_) completion_(reply, savedPath, failure);
}
