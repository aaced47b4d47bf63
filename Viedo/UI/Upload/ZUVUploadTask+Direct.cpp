// The direct route: the parameters and both parts in one signed multipart
// POST to the API server, whose reply already describes the published
// video. A failed attempt is sent again whole.
#include "Common/HUD/ZUVProgressHUD.h"
#include "Common/Helpers/NSURL+AppUrl.h"
#include "DataCenter/Helpers/NotificationWrappers.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVBaseClient.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/Network/ZUVResult.h"
#include "DataCenter/Network/ZUVUploadFile.h"
#include "UI/Upload/ZUVUploadTask.h"

namespace {

constexpr const char* kUploadPath = "/UploadVideo";
constexpr const char* kWeMediaUploadPath = "/UploadWemediaVideo";

// The parts as they go out: a file part names its file re-based onto this
// install (a draft may come from an earlier one).
std::vector<std::shared_ptr<ZUVUploadFile>> partsToSend(const std::vector<std::shared_ptr<ZUVUploadFile>>& parts) {
    std::vector<std::shared_ptr<ZUVUploadFile>> sent;
    for (const auto& part : parts) {
        if (!part) continue;
        if (!part->fileUrl) {
            sent.push_back(part);
            continue;
        }
        auto copy = ZUVUploadFile::create();
        copy->fileUrl = NSURL_AppUrl::appUrl(*part->fileUrl);
        if (!copy->fileUrl) copy->fileData = part->fileData;  // outside the app's folders: never opened
        copy->uploadName = part->uploadName;
        copy->fileName = part->fileName;
        copy->mimeType = part->mimeType;
        sent.push_back(copy);
    }
    return sent;
}

}  // namespace

void ZUVUploadTask::uploadToQuavel(const std::shared_ptr<ZUVVideoDraftEntity>& draft) {
    if (ZUVDataManager::isWeMedia()) {
        weimediaUploadToQuavel(draft);
        return;
    }
    sendDirect(kUploadPath, draft);
}

void ZUVUploadTask::weimediaUploadToQuavel(const std::shared_ptr<ZUVVideoDraftEntity>& draft) {
    sendDirect(kWeMediaUploadPath, draft);
}

void ZUVUploadTask::sendDirect(const std::string& path, const std::shared_ptr<ZUVVideoDraftEntity>& draft) {
    PostNotification(kBeginNotification);
    ZUVProgressHUD::showProgressWithStatus(kLoadingText);
    Json fields = parameters_;
    AddLoginToken(fields);
    std::weak_ptr<ZUVUploadTask> weakSelf = self();
    ZUVBaseClient::create()->requestPostDataFromUrlFiles(
        BuildApiUrl(path), fields, partsToSend(files_),
        [weakSelf, draft](bool exchanged, const std::shared_ptr<ZUVResult>& result, const std::shared_ptr<NSError>&) {
            ZUVProgressHUD::dismissProgress();
            auto task = weakSelf.lock();
            if (!task) return;
            if (exchanged && result && result->success) {
                task->callbackFinalUploaded(draft, true, result);
                return;
            }
            if (result && result->errcode == kDailyLimitErrcode) PostNotification(kTouchLimitNotification);
            task->callbackFinalUploaded(draft, false, result);
        },
        // Progress arrives on the main queue, each report before the reply
        // it precedes: told at once, the last one is never overtaken by
        // the outcome.
        [weakSelf](const TransferProgress& progress) {
            if (progress.totalUnitCount <= 0) return;
            const double fraction = static_cast<double>(progress.completedUnitCount) /
                                    static_cast<double>(progress.totalUnitCount);
            auto task = weakSelf.lock();
            if (!task || !task->uploading()) return;
            PostNotification(kBeginNotification);
            task->reportProgress(fraction);
        });
}
