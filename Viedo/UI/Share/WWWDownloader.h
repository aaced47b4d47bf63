#pragma once
// One video download, keyed by the video id in decimal. Only the task's
// record is here yet (identifier, address, user info, state); the transfer
// itself, its progress and its archiving come with the downloader's own
// work.
#include <cstdint>
#include <memory>
#include <string>

#include "Json.h"
#include "NSObject.h"

enum WWWDownloadState : uint64_t {
    WWWDownloadStateQueued = 0,
    WWWDownloadStateDownloading = 1,
    WWWDownloadStatePaused = 2,
    WWWDownloadStateFinished = 4,
    // The manager's answer for an identifier it has no task for.
    WWWDownloadStateNone = 6,
};

class WWWDownloader : public NSObject {
public:
    static std::shared_ptr<WWWDownloader> downloader() { return createObject<WWWDownloader>(); }

    std::string identifier;
    std::string urlString;
    Json userInfo = Json::object();
    WWWDownloadState downloadState = WWWDownloadStateQueued;
};
