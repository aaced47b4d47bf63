#pragma once
// One video download, keyed by the video id in decimal: one streaming GET
// into Documents/download/<id>.mp4, resumed with "Range: bytes=<file
// size>-" when the file has bytes already. It measures progress and the
// speed of the last second, refuses to write while less than 20 MiB are
// free, and announces its end. The file is written off the main thread
// (WWWDownloadFileWriter); progress counts the bytes in the file, and the
// end is announced once the last of them is there. A transfer started
// while a stopped one's last block is still being written waits for it,
// so its range starts at the file's true size. The manager
// (WWWDownloadManager) starts, cancels and stores tasks; the download
// centre observes `progress` and `downloadState` (observable through their
// setters).
//
// The reply is judged before a byte is written (WWWDownloadReply): a 206 at
// the file's size appends, a 200 starts the file over, anything else fails.
// A finish whose file differs from the known total fails too, so a task is
// never finished with a short or long file. Only http and https addresses
// are fetched, also after redirects. The file's path follows from the
// identifier alone (digits only); a stored path is kept for the record.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Json.h"
#include "NSCoding.h"
#include "NSError.h"
#include "NSObject.h"

class NSTimer;
class WWWDownloadFileWriter;
class URLSessionStreamingTask;
struct URLResponse;

enum WWWDownloadState : uint64_t {
    WWWDownloadStateQueued = 0,
    WWWDownloadStateDownloading = 1,
    WWWDownloadStatePaused = 2,
    WWWDownloadStateFinished = 4,
    // The manager's answer for an identifier it has no task for.
    WWWDownloadStateNone = 6,
};

inline constexpr const char* WWWDownloadTaskDidFinishDownloadingNotification =
    "WWWDownloadTaskDidFinishDownloadingNotification";
inline constexpr const char* WWWInsufficientSystemSpaceNotification = "WWWInsufficientSystemSpaceNotification";

class WWWDownloader : public NSObject, public NSCoding {
public:
    // Below this many free bytes nothing more is written.
    static constexpr int64_t kMinimumFreeSpace = 20 * 1024 * 1024;
    static constexpr const char* kLowSpaceText = "系统可用存储空间不足20M,已暂停下载";
    static constexpr const char* kDownloadFolderName = "download";

    static std::shared_ptr<WWWDownloader> create() { return createObject<WWWDownloader>(); }
    static std::shared_ptr<WWWDownloader> downloader() { return create(); }
    ~WWWDownloader() override;

    std::string identifier;
    std::string urlString;
    std::string destPath;
    Json userInfo = Json::object();
    std::optional<double> startDate;  // seconds since 1970: the first reply
    int64_t totalSize = 0;
    std::string sizeInfoString = "0.00K/0.00K";
    std::string speedString;
    bool clearSelected = false;

    WWWDownloadState downloadState() const { return downloadState_; }
    void setDownloadState(WWWDownloadState state);
    float progress() const { return progress_; }
    void setProgress(float progress);
    Value valueForKey(const std::string& key) const override;

    using ProgressBlock = std::function<void(const std::string& sizeText, const std::string& speedText, float progress)>;
    using CompletionBlock = std::function<void()>;
    using FailureBlock = std::function<void(const std::shared_ptr<NSError>& error)>;
    // Starts the transfer; nothing without an address or identifier.
    void downloadWithProcess(ProgressBlock progress, CompletionBlock completion, FailureBlock failure);
    // Stops the transfer and the timer; the state is the manager's.
    void cancel();
    bool isTransferring() const { return connection_ != nullptr; }

    int64_t systemFreeSpace() const;
    // "1023B", "1K", "1.5M", "1.0G".
    static std::string convertSize(int64_t bytes);
    // The size text of the bytes held and of the whole ("0.00K/0.00K"
    // while the whole is unknown).
    std::string filesSize() const;

    // Documents/download, and the file of an identifier in it (empty for an
    // identifier that is not all digits).
    static std::string downloadFolder();
    static std::string filePathForIdentifier(const std::string& identifier);
    // The bytes in the task's file now.
    int64_t fileSize() const;

    void encodeWithCoder(NSCoder& coder) const override;
    bool initWithCoder(NSCoder& coder) override;

private:
    void handleResponse(const URLResponse& response);
    void handleData(std::string chunk);
    void handleFinish();
    void fail(const std::string& reason);
    void tick();
    void stopTimer();
    void startTransfer();
    void finishWithTheFile();
    void closeFile();
    void blockWritten(WWWDownloadFileWriter& writer, bool ok);

    WWWDownloadState downloadState_ = WWWDownloadStateQueued;
    float progress_ = 0;
    std::shared_ptr<URLSessionStreamingTask> connection_;
    std::shared_ptr<NSTimer> timer_;
    std::string writingPath_;
    // The running transfer's file, and a stopped transfer's whose last
    // block is still being written.
    std::shared_ptr<WWWDownloadFileWriter> writer_;
    std::shared_ptr<WWWDownloadFileWriter> stoppedWriter_;
    int64_t sizeWhenOpened_ = 0;  // the file's bytes before the writer's
    int64_t handedToWriter_ = 0;
    bool finishWhenWritten_ = false;
    bool startWhenWritten_ = false;
    bool replyAccepted_ = false;
    uint64_t sizeAtLastTick_ = 0;
    uint64_t growth_ = 0;
    ProgressBlock progressBlock_;
    CompletionBlock completionBlock_;
    FailureBlock failureBlock_;
};

using WWWDownloaderPtr = std::shared_ptr<WWWDownloader>;
