#include "UI/Share/WWWDownloadManager.h"

#include <algorithm>

#include "NSUserDefaults.h"
#include "SingletonRegistry.h"

namespace {

void removeDownloadTask(WWWDownloadManager::Tasks& tasks, const std::shared_ptr<WWWDownloader>& task) {
    tasks.erase(std::remove(tasks.begin(), tasks.end(), task), tasks.end());
}

}  // namespace

std::shared_ptr<WWWDownloadManager> WWWDownloadManager::sharedManager() {
    return SingletonRegistry::shared<WWWDownloadManager>();
}

std::shared_ptr<WWWDownloader> WWWDownloadManager::startDownload(const std::string& url, const std::string& identifier,
                                                                 const Json& userInfo) {
    auto task = WWWDownloader::downloader();
    task->urlString = url;
    task->identifier = identifier;
    task->userInfo = userInfo.is_object() ? userInfo : Json::object();
    allTasks_.push_back(task);
    download(task);
    return task;
}

void WWWDownloadManager::download(const std::shared_ptr<WWWDownloader>& task) {
    if (!task) return;
    if (running_.size() < kMaximumRunning) {
        runTask(task);
        return;
    }
    task->downloadState = WWWDownloadStateQueued;
    queue_.push_back(task);
}

void WWWDownloadManager::runTask(const std::shared_ptr<WWWDownloader>& task) {
    task->downloadState = WWWDownloadStateDownloading;
    running_.push_back(task);
}

void WWWDownloadManager::cancelDownloadTask(const std::string& identifier) {
    auto found = std::find_if(running_.begin(), running_.end(),
                              [&](const auto& task) { return task->identifier == identifier; });
    if (found == running_.end()) return;
    (*found)->downloadState = WWWDownloadStatePaused;
    running_.erase(found);
    if (queue_.empty()) return;
    auto next = queue_.front();
    queue_.erase(queue_.begin());
    runTask(next);
}

void WWWDownloadManager::cancelAllTasks() {
    for (const auto& task : running_) task->downloadState = WWWDownloadStatePaused;
    running_.clear();
}

void WWWDownloadManager::deleteTask(const std::shared_ptr<WWWDownloader>& task) {
    if (!task) return;
    removeDownloadTask(queue_, task);
    removeDownloadTask(running_, task);
    removeDownloadTask(allTasks_, task);
}

WWWDownloadState WWWDownloadManager::getStateWithIdentifier(const std::string& identifier) const {
    for (const auto& task : allTasks_)
        if (task->identifier == identifier) return task->downloadState;
    return WWWDownloadStateNone;
}

WWWDownloadManager::Tasks WWWDownloadManager::filteTask(WWWDownloadState state) const {
    Tasks tasks;
    for (const auto& task : allTasks_)
        if (task && task->downloadState == state) tasks.push_back(task);
    return tasks;
}

bool WWWDownloadManager::showDot() const { return NSUserDefaults::standardUserDefaults()->boolForKey(kShowDotKey); }

void WWWDownloadManager::setShowDot(bool show) {
    auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->setBool(show, kShowDotKey);
    defaults->synchronize();
}
