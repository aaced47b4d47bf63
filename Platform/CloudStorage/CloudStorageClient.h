#pragma once
// The cloud object storage client: one per app id and region, putting
// files into the storage with signatures the API server issued. One
// completion handler and one progress handler serve every put of the
// client; both run on the main queue.
//
//   auto client = CloudStorageClient::create(appId, region);
//   client->setCompletionHandler([](const CloudStorageResponse& response, const Json& context) {
//       int64_t taskId = context["taskId"];  // which put ended
//   });
//   client->setProgressHandler([](int64_t bytesSent, int64_t totalBytesExpected) { ... });
//   client->putObject(task);
//
// Every submitted put ends in exactly one completion. A task that cannot be
// sent (no signature, bucket, file path or name; a file that cannot be
// read; no endpoint configured) fails at once with a non-zero code, never
// silently. Progress reports the bytes sent since the put's last report and
// the total the put will send (its file's size).
//
// The wire: PUT to the endpoint of the setting cloudStorageEndpoint
// (CloudStoragePutRequest.h), read by CloudStorageReplyReader. The URL
// session's rules hold: HTTPS with certificate checks, plain HTTP only to
// this device. The signature goes out only in the request's Authorization
// field and is never written to a log.
//
// A put under way keeps its client alive until it ends, so a client that
// its owner replaced still reports its last puts. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "CloudStoragePutTask.h"
#include "CloudStorageResponse.h"
#include "Json.h"
#include "NSObject.h"

class URLSessionDataTask;

class CloudStorageClient : public NSObject {
public:
    using CompletionHandler = std::function<void(const CloudStorageResponse& response, const Json& context)>;
    using ProgressHandler = std::function<void(int64_t bytesSent, int64_t totalBytesExpected)>;

    // The context's key for the number of the put task that ended.
    static constexpr const char* kTaskIdKey = "taskId";

    static std::shared_ptr<CloudStorageClient> create(std::string appId, std::string region);
    bool initWithAppId(std::string appId, std::string region);

    const std::string& appId() const { return appId_; }
    const std::string& region() const { return region_; }

    void setCompletionHandler(CompletionHandler handler) { completionHandler_ = std::move(handler); }
    void setProgressHandler(ProgressHandler handler) { progressHandler_ = std::move(handler); }

    void putObject(const std::shared_ptr<CloudStoragePutTask>& task);

    // Puts submitted that have not reported their end yet.
    std::size_t putsUnderWay() const { return running_.size(); }
    // Stops every put under way; they report nothing more.
    void cancelAll();

private:
    struct RunningPut {
        std::shared_ptr<URLSessionDataTask> transfer;
        int64_t reportedBytes = 0;
        int64_t totalBytes = 0;
    };

    void failAtOnce(int64_t taskId, int64_t code, std::string message);
    void reportProgress(int64_t taskId, int64_t sentSoFar);
    void finish(int64_t taskId, CloudStorageResponse response);

    std::string appId_;
    std::string region_;
    CompletionHandler completionHandler_;
    ProgressHandler progressHandler_;
    std::map<int64_t, RunningPut> running_;
};
