/*
 * Checks each put, sends it through the shared URL session and turns its outcome into a completion
 * report. putObject turns unusable tasks away through failAtOnce; the others get an entry in
 * running_, and the session's callbacks come back to reportProgress and finish. That map decides
 * which reports count: both methods drop a report whose task number has no entry. The map and the
 * handlers are used without a lock, so calls and callbacks have to stay on the main thread.
 */
#include "CloudStorageClient.h"

#include <sys/stat.h>

#include "CloudStoragePutRequest.h"
#include "CloudStorageReplyReader.h"
#include "DispatchQueue.h"
#include "Log.h"
#include "NSURL.h"
#include "Settings.h"
#include "URLError.h"
#include "URLSession.h"
#include "URLSessionDataTask.h"

namespace {

// The endpoint without its trailing "/"; empty when the setting is missing
// or is no http or https address.
std::string storageEndpoint() {
    std::string endpoint = Settings::sharedSettings()->secret(SettingsKey::cloudStorageEndpoint);
    while (!endpoint.empty() && endpoint.back() == '/') endpoint.pop_back();
    auto url = NSURL::URLWithString(endpoint);
    if (!url || !(url->isHTTP() || url->isHTTPS())) return {};
    return endpoint;
}

// The size of a regular file; -1 when there is none to read.
int64_t regularFileSize(const std::string& path) {
    struct stat info {};
    // stat follows symbolic links, so a link to a regular file counts, while a directory does not.
    // An empty file gives 0, a valid size that callers must keep apart from -1.
    if (path.empty() || stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
    return static_cast<int64_t>(info.st_size);
}

}  // namespace

std::shared_ptr<CloudStorageClient> CloudStorageClient::create(std::string appId, std::string region) {
    return createObject<CloudStorageClient>(
        [&](CloudStorageClient& client) { return client.initWithAppId(std::move(appId), std::move(region)); });
}

bool CloudStorageClient::initWithAppId(std::string appId, std::string region) {
    if (!init()) return false;
    appId_ = std::move(appId);
    region_ = std::move(region);
    return true;
}

void CloudStorageClient::putObject(const std::shared_ptr<CloudStoragePutTask>& task) {
    if (!task) return;
    const int64_t taskId = task->taskId();
    // The checks go from the task's fields to the disk to the settings, and the first failure is
    // the one reported. running_ is still untouched here, so a refused put leaves nothing to undo.
    if (task->sign.empty() || task->bucket.empty() || task->filePath.empty() || task->fileName.empty()) {
        failAtOnce(taskId, CloudStorageCode::kTaskRefused,
                   task->sign.empty() ? "the put has no signature" : "the put names no bucket, file or object name");
        return;
    }
    const int64_t size = regularFileSize(task->filePath);
    if (size < 0) {
        failAtOnce(taskId, CloudStorageCode::kFileUnreadable, "the file to put cannot be read");
        return;
    }
    const std::string endpoint = storageEndpoint();
    if (endpoint.empty()) {
        failAtOnce(taskId, CloudStorageCode::kNoEndpoint, "no cloud storage endpoint is configured");
        return;
    }

    auto self = std::static_pointer_cast<CloudStorageClient>(shared_from_this());
    // The transfer's blocks hold the client until the put ends; the session
    // drops them then, so nothing is left holding anything.
    auto transfer = URLSession::shared()->dataTaskWithRequest(
        CloudStoragePutRequest::make(endpoint, appId_, region_, *task, static_cast<std::uint64_t>(size)),
        [self, taskId](const std::string& data, const std::optional<URLResponse>& response,
                       const std::shared_ptr<NSError>& error) {
            // A too-long reply that came with a response passes on to the next check, since the
            // storage did answer. Another error, or no response at all, counts as a transport
            // failure.
            if (!response || (error && !URLError::isKind(error, URLErrorKind::DataLengthExceedsMaximum))) {
                self->finish(taskId, {CloudStorageCode::kTransportFailed,
                                      error ? error->localizedDescription() : "the storage did not answer", "",
                                      nullptr});
                return;
            }
            // Only the too-long error gets this far; it yields the same code and text as the reply
            // reader's own size check.
            if (error) {
                self->finish(taskId, {CloudStorageCode::kMalformedReply, "the storage reply is too large", "", nullptr});
                return;
            }
            self->finish(taskId, CloudStorageReplyReader::read(response->statusCode, data));
        });
    transfer->setUploadProgressHandler(
        [self, taskId](const TransferProgress& progress) { self->reportProgress(taskId, progress.completedUnitCount); });
    // The entry has to exist before the transfer starts, because reports for an unknown number are
    // dropped.
    running_[taskId] = RunningPut{transfer, 0, size};
    transfer->resume();
}

void CloudStorageClient::cancelAll() {
    // Emptying the map before cancelling means that a completion caused by a cancel finds no entry
    // in finish, and that the loop walks a local map no callback can change. The clear is needed
    // because a moved-from map has unspecified contents.
    auto running = std::move(running_);
    running_.clear();
    for (auto& [taskId, put] : running) put.transfer->cancel();
}

// Goes through the main queue so that the handler runs after putObject has returned, not inside
// it. The block holds the client and looks at the handler only when it runs. As no entry was made
// in running_, cancelAll does not stop this report.
void CloudStorageClient::failAtOnce(int64_t taskId, int64_t code, std::string message) {
    Log::warning("cloud storage put {} refused: {}", taskId, message);
    auto self = std::static_pointer_cast<CloudStorageClient>(shared_from_this());
    DispatchQueue::main()->async([self, taskId, code, message = std::move(message)]() mutable {
        if (self->completionHandler_)
            self->completionHandler_({code, std::move(message), "", nullptr}, {{kTaskIdKey, taskId}});
    });
}

// Turns the session's running total into steps: totals of 100 and then 250 are reported as 100 and
// 150. A repeated or lower total reports nothing.
void CloudStorageClient::reportProgress(int64_t taskId, int64_t sentSoFar) {
    auto found = running_.find(taskId);
    if (found == running_.end() || sentSoFar <= found->second.reportedBytes) return;
    const int64_t sentNow = sentSoFar - found->second.reportedBytes;
    found->second.reportedBytes = sentSoFar;
    if (progressHandler_) progressHandler_(sentNow, found->second.totalBytes);
}

// The entry is erased before the handler runs, so inside the handler putsUnderWay no longer counts
// this put, and a second end for the same entry is ignored.
void CloudStorageClient::finish(int64_t taskId, CloudStorageResponse response) {
    // A cancelled put reports nothing more.
    if (running_.erase(taskId) == 0) return;
    if (!response.succeeded())
        Log::warning("cloud storage put {} failed with code {}: {}", taskId, response.code, response.message);
    if (completionHandler_) completionHandler_(response, {{kTaskIdKey, taskId}});
}
