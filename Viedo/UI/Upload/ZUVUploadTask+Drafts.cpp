// The draft list of the upload task: one entry per video file, oldest
// first, read and written whole under "draftArr" of "captureDraftCache".
#include <sys/stat.h>

#include "Common/Helpers/NSFileManager+Tool.h"
#include "Common/Helpers/NSURL+AppUrl.h"
#include "DataCenter/FileService/ZUVTmpVideoFiles.h"
#include "DataCenter/FileService/ZUVUserDataStores.h"
#include "DataCenter/Network/ZUVUploadFile.h"
#include "KeyValueCache.h"
#include "Log.h"
#include "NSFileManager.h"
#include "UI/Upload/ZUVUploadTask.h"

namespace {

// A stored list beyond this is damaged, not drafts: each entry is a few
// parameters and a cover picture.
constexpr int64_t kMaximumStoredListBytes = 64 << 20;

std::shared_ptr<KeyValueCache> draftCache() {
    return ZUVUserDataStores::storeWithName(ZUVUploadTask::kDraftCacheName);
}

bool storedListTooLarge(KeyValueCache& cache) {
    struct stat info {};
    const std::string path = cache.diskCache().pathForKey(ZUVUploadTask::kDraftListKey);
    return stat(path.c_str(), &info) == 0 && info.st_size > kMaximumStoredListBytes;
}

}  // namespace

std::vector<std::shared_ptr<ZUVVideoDraftEntity>> ZUVUploadTask::readDrafts() {
    auto cache = draftCache();
    if (!cache) return {};
    if (storedListTooLarge(*cache)) {
        Log::warning("the stored draft list is too large; read as empty");
        return {};
    }
    return ZUVVideoDraftEntity::draftsFromValue(cache->objectForKey(kDraftListKey));
}

void ZUVUploadTask::writeDrafts(const std::vector<std::shared_ptr<ZUVVideoDraftEntity>>& drafts) {
    auto cache = draftCache();
    if (!cache) return;
    Value::List list;
    for (const auto& draft : drafts) list.emplace_back(draft);
    if (!cache->setObject(Value(std::move(list)), kDraftListKey)) Log::error("the draft list could not be stored");
}

std::vector<std::shared_ptr<ZUVVideoDraftEntity>> ZUVUploadTask::draftsArr() {
    auto drafts = readDrafts();
    drafts.reserve(20);
    return drafts;
}

void ZUVUploadTask::storeDraft(const std::shared_ptr<ZUVVideoDraftEntity>& draft) {
    if (!draft) return;
    auto drafts = readDrafts();
    bool listed = false;
    for (auto& stored : drafts) {
        if (stored->isSameDraft(*draft)) {
            stored = draft;  // updated in place, at the same position
            listed = true;
            break;
        }
    }
    if (!listed) drafts.push_back(draft);
    writeDrafts(drafts);
}

void ZUVUploadTask::saveDraft(const std::shared_ptr<ZUVVideoDraftEntity>& draft) {
    if (!draft) return;
    storeDraft(draft);
    clearVideos();
}

void ZUVUploadTask::clearDraft(const std::shared_ptr<ZUVVideoDraftEntity>& draft) {
    auto drafts = readDrafts();
    if (draft) {
        // A deleted draft is not offered to the list again at the end of the process.
        if (uploadFailedDraft_ && uploadFailedDraft_->isSameDraft(*draft)) uploadFailedDraft_ = nullptr;
        for (auto stored = drafts.begin(); stored != drafts.end(); ++stored) {
            if (!(*stored)->isSameDraft(*draft)) continue;
            // A URL outside the app's folders matches nothing, so what is
            // deleted here always lies inside them.
            if (auto video = (*stored)->videoAppUrl()) NSFileManager_Tool::removeTheFile(video->path());
            drafts.erase(stored);
            break;
        }
    }
    writeDrafts(drafts);
}

void ZUVUploadTask::clearVideos() {
    // Mostly there is nothing to clear, and the list is not read for nothing.
    if (NSFileManager::contentsOfDirectoryAtPath(ZUVTmpVideoFiles::folder()).empty()) return;
    std::vector<std::shared_ptr<void>> draftFiles;
    for (const auto& draft : readDrafts()) {
        for (const auto& part : draft->filesArr) {
            auto file = part && part->fileUrl ? NSURL_AppUrl::appUrl(*part->fileUrl) : std::nullopt;
            if (file) draftFiles.push_back(ZUVTmpVideoFiles::hold(file->path()));
        }
    }
    ZUVTmpVideoFiles::clearUnheld();
}
