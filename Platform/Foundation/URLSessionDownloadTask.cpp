/*
 * Receives a reply body into a temporary file and puts it where the caller's block says once the
 * reply proves good. create() reserves the temporary path, and bodyFilePath() passes it to the
 * transfer. handleCompletion() then judges the status, asks for the destination and moves the
 * file. The temporary file is removed before the completion runs, and again by the destructor for
 * a task that never got that far.
 */
#include "URLSessionDownloadTask.h"

#include <filesystem>

#include "NSFileManager.h"
#include "Sandbox.h"
#include "URLError.h"

namespace fs = std::filesystem;

std::shared_ptr<URLSessionDownloadTask> URLSessionDownloadTask::create(Destination destination, Completion completion) {
    auto task = createObject<URLSessionDownloadTask>();
    task->destination_ = std::move(destination);
    task->completion_ = std::move(completion);
    // Hidden, so no suggested name (safeFileName) can ever meet it.
    task->temporaryPath_ = NSFileManager::makeTemporaryFile(Sandbox::temporaryDirectory(), "download");
    return task;
}

URLSessionDownloadTask::~URLSessionDownloadTask() {
    std::error_code ignored;
    fs::remove(temporaryPath_, ignored);
}

void URLSessionDownloadTask::releaseHandlers() {
    // Both blocks may capture the task itself, so dropping them breaks the cycle that would keep
    // it alive.
    destination_ = nullptr;
    completion_ = nullptr;
}

std::shared_ptr<NSError> URLSessionDownloadTask::moveIntoPlace(const std::string& destination) {
    std::error_code error;
    // Only a plain file is ever replaced: never a folder, nor what a link
    // points to.
    auto existing = fs::symlink_status(destination, error);
    // symlink_status looks at the link itself, so a link counts as existing but not regular and is
    // refused, even when it points to a plain file.
    if (fs::exists(existing) && !fs::is_regular_file(existing))
        return URLError::make(URLErrorKind::CannotCreateFile, originalRequest().url.absoluteString());
    error.clear();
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
    // The block is asked only for a 2xx reply without an error: a 404 has already become a failure
    // above, so it never chooses a path.
    if (!failure && reply && destination_) {
        std::string destination = destination_(*reply);
        if (!destination.empty()) {
            failure = moveIntoPlace(destination);
            if (!failure) savedPath = destination;
        }
    }
    // After a successful rename nothing is left at this path, and the removal does nothing; after
    // a copy, a failure or an empty destination it clears the body.
    std::error_code ignored;
    fs::remove(temporaryPath_, ignored);
    if (completion_) completion_(reply, savedPath, failure);
}
