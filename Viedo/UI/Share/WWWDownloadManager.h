#pragma once
// The process-wide owner of video downloads: the task list in the order
// added, at most two running, the rest queued first in, first out. For now
// it keeps the tasks and their states only: no transfer runs, nothing is
// stored and no album copy is made; those come with the downloader's own
// work. Main thread only.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "Json.h"
#include "NSObject.h"
#include "UI/Share/WWWDownloader.h"

class WWWDownloadManager : public NSObject {
public:
    using Tasks = std::vector<std::shared_ptr<WWWDownloader>>;
    static constexpr std::size_t kMaximumRunning = 2;

    static std::shared_ptr<WWWDownloadManager> sharedManager();
    static std::shared_ptr<WWWDownloadManager> create() { return createObject<WWWDownloadManager>(); }

    // A new task appended to the list, then started or queued. Duplicates
    // are the caller's to refuse (getStateWithIdentifier first).
    std::shared_ptr<WWWDownloader> startDownload(const std::string& url, const std::string& identifier,
                                                 const Json& userInfo);
    // Starts the task when fewer than two run, else queues it.
    void download(const std::shared_ptr<WWWDownloader>& task);
    // Stops the running task with that identifier (paused) and starts the
    // next queued one.
    void cancelDownloadTask(const std::string& identifier);
    // Stops every running task (paused); queued ones stay queued.
    void cancelAllTasks();
    // Removes a task for good; the freed place is not refilled.
    void deleteTask(const std::shared_ptr<WWWDownloader>& task);
    // The state of the first task with that identifier; None without one.
    WWWDownloadState getStateWithIdentifier(const std::string& identifier) const;
    // Asks for the photo-library permission ahead of the first album copy
    // (the album steps come with the downloader's own work).
    void getPrevilige() {}

    const Tasks& allTasks() const { return allTasks_; }
    // The tasks in that state, in list order.
    Tasks filteTask(WWWDownloadState state) const;
    // Whether a finished download waits to be noticed: set when a download
    // finishes, cleared once the download centre has been shown. Kept in
    // the user default "downloadNotifierDotView".
    static constexpr const char* kShowDotKey = "downloadNotifierDotView";
    bool showDot() const;
    void setShowDot(bool show);
    // Set by the share flow after it started a download, cleared by the
    // play screen once it has told the user.
    bool downloadEnabled = false;

private:
    void runTask(const std::shared_ptr<WWWDownloader>& task);

    Tasks allTasks_;
    Tasks running_;
    Tasks queue_;
};
