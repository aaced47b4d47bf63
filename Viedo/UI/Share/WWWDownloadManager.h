#pragma once
// The process-wide owner of video downloads: the task list in the order
// added (stored whole in Documents/download/"mantifest"), at most two
// transfers running, the rest queued first in, first out. A finished video
// is copied into the photo album "Quavel视频". Transfers pause when the
// device falls back from Wi-Fi to mobile data and when the app ends; a
// failed transfer pauses too and gives its place to the next queued task.
// At the next start every unfinished task is paused, with the progress of
// its file. Main thread only; the album steps' results come back to it.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "BackgroundTasks.h"
#include "Json.h"
#include "NSObject.h"
#include "UI/Share/WWWDownloader.h"

class WWWDownloadManager : public NSObject {
public:
    using Tasks = std::vector<std::shared_ptr<WWWDownloader>>;
    static constexpr std::size_t kMaximumRunning = 2;
    static constexpr const char* kTaskListFileName = "mantifest";
    static constexpr const char* kAlbumName = "Quavel视频";
    static constexpr const char* kCameraRollTitle = "相机胶卷";

    static std::shared_ptr<WWWDownloadManager> sharedManager();
    static std::shared_ptr<WWWDownloadManager> create() { return createObject<WWWDownloadManager>(); }
    bool init() override;
    ~WWWDownloadManager() override;

    // A new task appended to the list (stored), then started or queued.
    // Duplicates are the caller's to refuse (getStateWithIdentifier first).
    std::shared_ptr<WWWDownloader> startDownload(const std::string& url, const std::string& identifier,
                                                 const Json& userInfo);
    // Starts the task when fewer than two run, else queues it.
    void download(const std::shared_ptr<WWWDownloader>& task);
    void resume(const std::shared_ptr<WWWDownloader>& task) { download(task); }
    // A queued task leaves the queue, a running one stops; both pause.
    void pause(const std::shared_ptr<WWWDownloader>& task);
    // Stops the running task with that identifier (paused) and starts the
    // next queued one.
    void cancelDownloadTask(const std::string& identifier);
    // Stops every running task (paused); queued ones stay queued.
    void cancelAllTasks();
    // Pauses the task and takes the first queued one with its identifier
    // out of the queue.
    void removeTaskFromQueue(const std::shared_ptr<WWWDownloader>& task);
    // Stops the running task with that identifier, forgets its size and
    // deletes its file; nothing starts in its place.
    void removeForUrl(const std::string& identifier);
    // Removes a task for good (its file too; the album copy stays: see
    // ios8_albumDeleteVideo); the freed place is not refilled.
    void deleteTask(const std::shared_ptr<WWWDownloader>& task);
    // The state of the first task with that identifier; None without one.
    WWWDownloadState getStateWithIdentifier(const std::string& identifier) const;

    // The album steps. The copy stores the asset's identifier in the
    // task's user info ("localIdentifier"); the delete removes the copies
    // of the tasks only when every one of them is found in the camera roll.
    void ios8_saveVideo(const std::string& path, const std::string& albumName,
                        const std::shared_ptr<WWWDownloader>& task);
    void ios8_albumDeleteVideo(const Tasks& tasks);
    // Asks for the photo-library permission ahead of the first album copy.
    void getPrevilige();

    const Tasks& allTasks() const { return allTasks_; }
    // The tasks in that state, in list order.
    Tasks filteTask(WWWDownloadState state) const;
    // The tasks with a live transfer.
    const Tasks& runningTasks() const { return running_; }
    // Rewrites "mantifest" with every task (atomically).
    void saveTaskList() const;
    static std::string taskListPath();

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
    void nextDownloadFromQueue();
    std::shared_ptr<WWWDownloader> runningTask(const std::string& identifier) const;
    void restoreTaskList();
    void observeNotifications();
    void taskDidFinish(const std::string& identifier);
    void taskDidFail(const std::shared_ptr<WWWDownloader>& task);
    void reachabilityChanged();

    Tasks allTasks_;
    Tasks running_;
    Tasks queue_;
    UIBackgroundTaskIdentifier backgroundTask_ = UIBackgroundTaskInvalid;
};
