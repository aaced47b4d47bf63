/*
 * Runs one transfer at a time as a chain of callbacks. startTransfer() opens the request,
 * handleResponse() judges the reply and opens the writer, handleData() hands chunks over, and
 * blockWritten() reports what reached the file. The end of the reply and the end of writing can
 * come in either order, and finishWithTheFile() runs once both have. Stopping goes through
 * closeFile(), which parks a writer that is still busy in stoppedWriter_; no new transfer touches
 * the file until that writer is done. Errors found here pass through fail(), which stops
 * everything before it tells the failure block.
 */
#include "UI/Share/WWWDownloader.h"

#include <cstdio>
#include <filesystem>

#include "ASCIICase.h"
#include "Clock.h"
#include "Common/HUD/ZUVProgressHUD.h"
#include "Log.h"
#include "NSCoder.h"
#include "NSFileManager.h"
#include "NSNotificationCenter.h"
#include "NSTimer.h"
#include "Sandbox.h"
#include "UI/Share/WWWDownloadFileWriter.h"
#include "UI/Share/WWWDownloadManager.h"
#include "UI/Share/WWWDownloadReply.h"
#include "URLError.h"
#include "URLSession.h"

namespace {

constexpr const char* kDownloadErrorDomain = "WWWDownloaderErrorDomain";

bool isWebAddress(const NSURL& url) {
    std::string scheme = asciiLowercased(url.scheme());
    return scheme == "http" || scheme == "https";
}

std::optional<NSURL> webAddress(const std::string& text) {
    auto url = NSURL::URLWithString(text);
    if (!url || !isWebAddress(*url)) return std::nullopt;
    return url;
}

// Digits alone leave no room for a slash or a dot, so a path built from the identifier stays
// inside the download folder.
bool allDigits(const std::string& text) {
    if (text.empty() || text.size() > 19) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

std::string formatted(const char* format, double value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

// The callbacks hold only weak references, so a transfer does not keep its task alive; the
// connection, timer and writer are stopped here instead.
WWWDownloader::~WWWDownloader() {
    if (connection_) connection_->cancel();
    if (timer_) timer_->invalidate();
    closeFile();
}

// The member changes before the observers are told, so one that reads downloadState() during the
// notice sees the new value.
void WWWDownloader::setDownloadState(WWWDownloadState state) {
    WWWDownloadState old = downloadState_;
    downloadState_ = state;
    didChangeValueForKey("downloadState", Value(static_cast<int64_t>(old)), Value(static_cast<int64_t>(state)));
}

void WWWDownloader::setProgress(float progress) {
    float old = progress_;
    progress_ = progress;
    didChangeValueForKey("progress", Value(static_cast<double>(old)), Value(static_cast<double>(progress)));
}

Value WWWDownloader::valueForKey(const std::string& key) const {
    if (key == "downloadState") return Value(static_cast<int64_t>(downloadState_));
    if (key == "progress") return Value(static_cast<double>(progress_));
    return NSObject::valueForKey(key);
}

std::string WWWDownloader::downloadFolder() { return Sandbox::documentsPath() + "/" + kDownloadFolderName; }

std::string WWWDownloader::filePathForIdentifier(const std::string& identifier) {
    if (!allDigits(identifier)) return {};
    return downloadFolder() + "/" + identifier + ".mp4";
}

// A missing file, a directory, an unreadable size and an invalid identifier all count as 0 bytes.
int64_t WWWDownloader::fileSize() const {
    std::string path = filePathForIdentifier(identifier);
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(path, error)) return 0;
    auto size = std::filesystem::file_size(path, error);
    return error ? 0 : static_cast<int64_t>(size);
}

int64_t WWWDownloader::systemFreeSpace() const { return NSFileManager::freeDiskSpace(); }

std::string WWWDownloader::convertSize(int64_t bytes) {
    // Single precision, as the texts have always been made.
    const float size = static_cast<float>(bytes);
    // The unit is chosen from the exact byte count and rounding comes after, so 1048575 bytes read
    // "1024K" and not "1.0M".
    if (bytes < 1024) return std::to_string(bytes) + "B";
    if (bytes < 1048576) return formatted("%.0fK", size / 1024.0f);
    if (bytes < 1073741824) return formatted("%.1fM", size / 1048576.0f);
    return formatted("%.1fG", size / 1073741824.0f);
}

std::string WWWDownloader::filesSize() const {
    if (totalSize == 0) return "0.00K/0.00K";
    // The bytes held are worked back from the progress: 0.25 of 1000 gives "250B/1000B". They are
    // therefore approximate for large files.
    return convertSize(static_cast<int64_t>(static_cast<float>(totalSize) * progress_)) + "/" + convertSize(totalSize);
}

void WWWDownloader::downloadWithProcess(ProgressBlock progress, CompletionBlock completion, FailureBlock failure) {
    if (urlString.empty() || identifier.empty()) return;
    progressBlock_ = std::move(progress);
    completionBlock_ = std::move(completion);
    failureBlock_ = std::move(failure);
    // The old transfer is taken down before a new one begins, so calling this on a running task
    // restarts it with the new blocks.
    if (connection_) connection_->cancel();
    connection_.reset();
    stopTimer();
    closeFile();
    // closeFile() has just parked the old writer if it was mid-block. In that case blockWritten()
    // calls startTransfer() later, because a file size read now could still grow.
    startWhenWritten_ = stoppedWriter_ != nullptr;
    if (!startWhenWritten_) startTransfer();
}

void WWWDownloader::startTransfer() {
    writingPath_ = filePathForIdentifier(identifier);
    auto url = webAddress(urlString);
    if (writingPath_.empty() || !url) {
        fail(writingPath_.empty() ? "the identifier names no file" : "only web addresses are downloaded");
        return;
    }
    replyAccepted_ = false;
    finishWhenWritten_ = false;
    // The speed is measured from the bytes already there, so resuming at 400 bytes does not count
    // those 400 as growth in the first second.
    sizeAtLastTick_ = static_cast<uint64_t>(fileSize());
    growth_ = 0;
    // The task owns the connection and the timer, so strong captures in their callbacks would form
    // a cycle and keep it from being destroyed.
    std::weak_ptr<WWWDownloader> weak = std::static_pointer_cast<WWWDownloader>(shared_from_this());
    timer_ = NSTimer::timerWithTimeInterval(1, [weak](const std::shared_ptr<NSTimer>&) {
        if (auto self = weak.lock()) self->tick();
    }, true);
    // The common modes keep the timer firing while the user scrolls.
    timer_->addToRunLoop(RunLoopMode::Common);

    URLRequest request(*url);
    std::error_code error;
    // An existing but empty file asks for "bytes=0-"; without a file no range is sent and a plain
    // 200 is expected.
    if (std::filesystem::exists(writingPath_, error))
        request.setValueForHTTPHeaderField("bytes=" + std::to_string(fileSize()) + "-", "Range");
    URLStreamingHandlers handlers;
    handlers.response = [weak](const URLResponse& response) {
        if (auto self = weak.lock()) self->handleResponse(response);
    };
    handlers.data = [weak](std::string chunk) {
        if (auto self = weak.lock()) self->handleData(std::move(chunk));
    };
    handlers.finish = [weak] {
        if (auto self = weak.lock()) self->handleFinish();
    };
    handlers.failure = [weak](const std::shared_ptr<NSError>& failure) {
        auto self = weak.lock();
        if (!self) return;
        // Everything is released before the block runs, so the block finds the task stopped and
        // may start it again. closeFile() also drops a finish that was waiting for the writer.
        self->connection_.reset();
        self->stopTimer();
        self->closeFile();
        if (self->failureBlock_) self->failureBlock_(failure);
    };
    connection_ = URLSession::shared()->startStreamingRequest(request, std::move(handlers));
}

void WWWDownloader::cancel() {
    if (connection_) connection_->cancel();
    connection_.reset();
    stopTimer();
    closeFile();
    // Also withdraws a start that was waiting for a stopped writer; otherwise the download would
    // begin again after being cancelled.
    startWhenWritten_ = false;
}

void WWWDownloader::stopTimer() {
    if (timer_) timer_->invalidate();
    timer_.reset();
}

void WWWDownloader::closeFile() {
    finishWhenWritten_ = false;
    if (!writer_) return;
    // Bytes received but not yet written are fetched again by the next
    // transfer, whose range starts where the file ends.
    writer_->stop();
    // One slot is enough: no new writer is opened while stoppedWriter_ is set. Keeping the object
    // lets its last report be recognised in blockWritten().
    if (writer_->isWriting()) stoppedWriter_ = std::move(writer_);
    writer_.reset();
}

void WWWDownloader::fail(const std::string& reason) {
    Log::warning("download {}: {}", identifier, reason);
    // Stopping comes before the report, so a failure block that starts another transfer is not
    // undone by this cancel.
    cancel();
    if (failureBlock_)
        failureBlock_(NSError::create(kDownloadErrorDomain, -1, {{NSLocalizedDescriptionKey, Value(reason)}}));
}

void WWWDownloader::tick() {
    uint64_t size = static_cast<uint64_t>(fileSize());
    // A file that shrank, as when it was started over, gives a growth of 0 rather than wrapping
    // round the unsigned type.
    growth_ = size >= sizeAtLastTick_ ? size - sizeAtLastTick_ : 0;
    sizeAtLastTick_ = size;
}

void WWWDownloader::handleResponse(const URLResponse& response) {
    // The address in the response is the one reached after redirects, so the check made on the
    // original address has to be repeated.
    if (!isWebAddress(response.url)) {
        fail("a redirect led away from the web");
        return;
    }
    // No writer is open at this point, so the size is steady and serves both the decision and the
    // later progress count.
    const int64_t held = fileSize();
    auto reply = WWWDownloadReply::decide(response.statusCode, response.headers.value("Content-Range").value_or(""),
                                          response.expectedContentLength, held);
    if (reply.kind == WWWDownloadReply::Kind::Fail) {
        fail("the reply " + std::to_string(response.statusCode) + " does not continue the file");
        return;
    }
    if (totalSize == 0) totalSize = reply.kind == WWWDownloadReply::Kind::Append && reply.totalSize == 0 &&
                                            response.expectedContentLength > 0
                                        ? held + response.expectedContentLength
                                        : reply.totalSize;
    if (totalSize > 0 && reply.totalSize > 0 && reply.totalSize != totalSize) {
        // The video changed on the server: what the file holds is of another.
        totalSize = reply.totalSize;
        // New bytes cannot follow the old video's, so the file goes too. totalSize already holds
        // the new size, and the next transfer starts from nothing. A Restart may carry on, since
        // it replaces the content anyway.
        if (reply.kind == WWWDownloadReply::Kind::Append) {
            fail("the video's size changed");
            std::error_code ignored;
            std::filesystem::remove(writingPath_, ignored);
            return;
        }
    }
    if (!startDate) startDate = Clock::wallTime();
    // Stored now so that the total and start date survive if the app ends during the transfer.
    WWWDownloadManager::sharedManager()->saveTaskList();

    NSFileManager::createDirectoryAtPath(downloadFolder(), true);
    const bool startOver = reply.kind == WWWDownloadReply::Kind::Restart;
    std::weak_ptr<WWWDownloader> weak = std::static_pointer_cast<WWWDownloader>(shared_from_this());
    writer_ = WWWDownloadFileWriter::open(writingPath_, startOver, [weak](WWWDownloadFileWriter& writer, bool ok) {
        if (auto self = weak.lock()) self->blockWritten(writer, ok);
    });
    if (!writer_) {
        fail("the file cannot be opened for writing");
        return;
    }
    // Progress is this base plus the writer's own count; a file started over has no base.
    sizeWhenOpened_ = startOver ? 0 : held;
    handedToWriter_ = 0;
    replyAccepted_ = true;
    if (reply.kind == WWWDownloadReply::Kind::Restart) sizeAtLastTick_ = 0;
    // No body is needed for a file that is already whole, so the normal finish runs at once, with
    // its size check.
    if (reply.kind == WWWDownloadReply::Kind::Complete) handleFinish();
}

void WWWDownloader::handleData(std::string chunk) {
    if (!replyAccepted_ || !writer_) return;
    if (systemFreeSpace() < kMinimumFreeSpace) {
        ZUVProgressHUD::showErrorMessageWithStatus(kLowSpaceText);
        NSNotificationCenter::defaultCenter()->postNotificationName(WWWInsufficientSystemSpaceNotification, nullptr,
                                                                   {{"identifier", Value(identifier)}});
        return;
    }
    const int64_t handedOver = handedToWriter_ + static_cast<int64_t>(chunk.size());
    // Counted by bytes handed over, since the writer lags behind: with 400 at opening, 500 handed
    // over and a chunk of 200, 1100 exceeds a total of 1000 and the chunk is never queued.
    if (totalSize > 0 && sizeWhenOpened_ + handedOver > totalSize) {
        fail("the reply is longer than the video");
        return;
    }
    handedToWriter_ = handedOver;
    writer_->append(std::move(chunk));
}

void WWWDownloader::blockWritten(WWWDownloadFileWriter& writer, bool ok) {
    // A stopped writer's report is only a signal that the file is free. Its success and byte count
    // are ignored, because the next transfer reads the size from the file.
    if (&writer == stoppedWriter_.get()) {
        if (writer.isWriting()) return;
        stoppedWriter_.reset();
        // The flag is cleared before the start, so a single waiting request starts a single
        // transfer.
        if (std::exchange(startWhenWritten_, false)) startTransfer();
        return;
    }
    // A report from any writer but the current one must not move this transfer's progress.
    if (&writer != writer_.get()) return;
    if (!ok) {
        fail("the file cannot be written");
        return;
    }
    // Only what is in the file counts, so a download stopped now resumes
    // from the size shown.
    const int64_t size = sizeWhenOpened_ + writer.bytesWritten();
    // With 400 bytes at opening, 100 written and a total of 1000, progress is 0.5. It stays 0
    // while the total is unknown.
    setProgress(totalSize > 0 ? static_cast<float>(size) / static_cast<float>(totalSize) : 0.0f);
    sizeInfoString = filesSize();
    speedString = convertSize(static_cast<int64_t>(growth_)) + "/S";
    if (progressBlock_) progressBlock_(sizeInfoString, speedString, progress_);
    // writer_ is checked again because an observer or the progress block may have cancelled the
    // task just above.
    if (finishWhenWritten_ && writer_ && !writer_->isWriting()) finishWithTheFile();
}

void WWWDownloader::handleFinish() {
    if (!replyAccepted_) return;
    if (writer_ && writer_->isWriting()) {
        // The connection is done but blocks are still queued; the report of the last one completes
        // the finish in blockWritten().
        finishWhenWritten_ = true;
        return;
    }
    finishWithTheFile();
}

void WWWDownloader::finishWithTheFile() {
    finishWhenWritten_ = false;
    // Measured from the file itself rather than from the counters, so what is compared with the
    // total is what a resume would find.
    const int64_t size = fileSize();
    if (totalSize > 0 && size != totalSize) {
        fail("the reply ended at " + std::to_string(size) + " of " + std::to_string(totalSize) + " bytes");
        return;
    }
    if (totalSize == 0) totalSize = size;
    // Once only, also when the file was found whole before any body came.
    replyAccepted_ = false;
    if (connection_) connection_->cancel();
    connection_.reset();
    closeFile();
    // Observers learn of the finish when the manager sets it again.
    downloadState_ = WWWDownloadStateFinished;
    progress_ = 1;
    sizeInfoString = filesSize();
    stopTimer();
    // The finished state is set first and stored before anyone is told, so the list on disk
    // already shows it when the observers and the completion block run.
    WWWDownloadManager::sharedManager()->saveTaskList();
    NSNotificationCenter::defaultCenter()->postNotificationName(WWWDownloadTaskDidFinishDownloadingNotification,
                                                               nullptr, {{"identifier", Value(identifier)}});
    if (completionBlock_) completionBlock_();
}

void WWWDownloader::encodeWithCoder(NSCoder& coder) const {
    coder.encodeString(sizeInfoString, "sizeInfoString");
    coder.encodeJson(userInfo, "userInfo");
    coder.encodeString(urlString, "urlString");
    coder.encodeString(identifier, "identifier");
    coder.encodeString(destPath, "destPath");
    // Left out until a first reply has come, so a task that never started decodes without a date.
    if (startDate) coder.encodeDate(*startDate, "startDate");
    coder.encodeInt64(static_cast<int64_t>(downloadState_), "downloadState");
    coder.encodeDouble(progress_, "progress");
    coder.encodeInt64(totalSize, "totalSize");
}

bool WWWDownloader::initWithCoder(NSCoder& coder) {
    // A task is found by its identifier and its file follows from it: one
    // that is no video id stays empty, and the manager drops the task (the
    // rest of the list still loads).
    if (auto decoded = coder.decodeString("identifier"); decoded && allDigits(*decoded)) identifier = *decoded;
    if (auto text = coder.decodeString("sizeInfoString")) sizeInfoString = *text;
    if (auto info = coder.decodeJson("userInfo"); info && info->is_object()) userInfo = *info;
    if (auto text = coder.decodeString("urlString")) urlString = *text;
    if (auto text = coder.decodeString("destPath")) destPath = *text;
    startDate = coder.decodeDate("startDate");
    if (auto state = coder.decodeInt64("downloadState")) {
        switch (*state) {
            case WWWDownloadStateQueued:
            case WWWDownloadStateDownloading:
            case WWWDownloadStatePaused:
            case WWWDownloadStateFinished:
                downloadState_ = static_cast<WWWDownloadState>(*state);
                break;
            default:
                // A number outside the stored states, including None, becomes Paused, so the task
                // waits for the user instead of carrying an unknown state.
                downloadState_ = WWWDownloadStatePaused;
        }
    }
    // A value outside 0 to 1, or not a number, fails the comparison and leaves progress at 0.
    if (auto stored = coder.decodeDouble("progress"); stored && *stored >= 0 && *stored <= 1)
        progress_ = static_cast<float>(*stored);
    if (auto stored = coder.decodeInt64("totalSize"); stored && *stored >= 0) totalSize = *stored;
    return true;
}
