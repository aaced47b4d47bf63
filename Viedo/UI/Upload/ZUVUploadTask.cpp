/*
 * Drives one upload from start to outcome and keeps enough in the user defaults to recover it at
 * the next launch. uploadDraft fills the members from the draft, stores them, lists the draft and
 * hands it to the cloud or the direct route. The routes report through reportProgress and end in
 * callbackFinalUploaded, which settles state, list and files before the outcome is posted.
 * uploadFailedDraft_ is set from the start of an attempt and dropped on success, so a termination
 * in between can still mark the draft as failed.
 */
#include "UI/Upload/ZUVUploadTask.h"

#include <algorithm>

#include "ApplicationState.h"
#include "CloudStorageClient.h"
#include "DataCenter/Helpers/NotificationWrappers.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/Network/ZUVResult.h"
#include "DataCenter/Network/ZUVUploadFile.h"
#include "DispatchQueue.h"
#include "JsonValue.h"
#include "Log.h"
#include "NSKeyedArchiver.h"
#include "NSKeyedUnarchiver.h"
#include "NSNotificationCenter.h"
#include "NSUserDefaults.h"
#include "SingletonRegistry.h"
#include "UI/Share/ZUVShareView.h"
#include "UIImage.h"

namespace {

// The cover of an upload: the picture in its last part's data.
std::shared_ptr<UIImage> coverOfParts(const std::vector<std::shared_ptr<ZUVUploadFile>>& parts) {
    // The cover is expected last in the list; a last part that has only a file URL and no data
    // gives no cover.
    if (parts.empty() || !parts.back() || !parts.back()->fileData || parts.back()->fileData->empty()) return nullptr;
    return UIImage::imageWithData(*parts.back()->fileData);
}

}  // namespace

std::shared_ptr<ZUVUploadTask> ZUVUploadTask::sharedInstance() { return SingletonRegistry::shared<ZUVUploadTask>(); }

// Restores what the previous process stored, so state, parameters and parts are in place before
// the first upload.
bool ZUVUploadTask::init() {
    if (!NSObject::init()) return false;
    resumeLastUploadStates();
    return true;
}

ZUVUploadTask::~ZUVUploadTask() {
    if (observesTermination_) NSNotificationCenter::defaultCenter()->removeObserver(this);
}

// Works only while a shared_ptr owns the task, so not from its destructor. Callbacks capture the
// result weakly and do not keep the task alive.
std::shared_ptr<ZUVUploadTask> ZUVUploadTask::self() {
    return std::static_pointer_cast<ZUVUploadTask>(shared_from_this());
}

void ZUVUploadTask::setState(int64_t state) {
    state_ = state;
    auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->setInteger(state, kStateDefaultsKey);
    defaults->synchronize();
}

// The old value is read before the assignment because observers are given both. They are told even
// when the two are equal.
void ZUVUploadTask::setUploading(bool uploading) {
    const bool old = uploading_;
    uploading_ = uploading;
    didChangeValueForKey(kUploadingKey, Value(old), Value(uploading));
}

void ZUVUploadTask::resumeLastUploadStates() {
    auto defaults = NSUserDefaults::standardUserDefaults();
    // A stored state of another type than a number reads as idle.
    const Json storedState = defaults->objectForKey(kStateDefaultsKey);
    const int64_t stored = storedState.is_number_integer() ? storedState.get<int64_t>() : ZUVUploadStateIdle;
    if (auto parameters = defaults->dictionaryForKey(kParametersDefaultsKey)) {
        // Any token in the stored parameters is dropped and the current login's is added.
        parameters_ = ZUVVideoDraftEntity::parametersWithoutToken(*parameters);
        AddLoginToken(parameters_);
    }
    if (auto data = defaults->dataForKey(kFilesDefaultsKey)) {
        Value archived = NSKeyedUnarchiver::unarchiveObjectWithData(*data);
        files_.clear();
        for (const Value& part : archived.list())
            if (auto file = part.objectAs<ZUVUploadFile>()) files_.push_back(file);
        videoCover_ = coverOfParts(files_);
    }
    // Only these two states mean an attempt was cut off. state_ is assigned directly, so the
    // defaults keep the old value until the next setState.
    if (stored == ZUVUploadStatePreparing || stored == ZUVUploadStateUploading) {
        // The process ended during the upload, perhaps without a word: its
        // draft, written into the list when it started, is now a failed one.
        state_ = ZUVUploadStateFailed;
        if (!files_.empty()) {
            // The stored upload holds parts but no draft, so a probe carrying just those parts
            // finds the list entry. The entry is shared with drafts, so setting its flag changes
            // what writeDrafts stores.
            auto probe = ZUVVideoDraftEntity::create();
            probe->filesArr = files_;
            auto drafts = readDrafts();
            for (const auto& draft : drafts) {
                if (!draft || !draft->isSameDraft(*probe)) continue;
                draft->failure = true;
                writeDrafts(drafts);
                break;
            }
        }
    } else {
        // Failed survives a relaunch; any other value, Succeeded or an unknown number included,
        // becomes idle.
        state_ = stored == ZUVUploadStateFailed ? ZUVUploadStateFailed : ZUVUploadStateIdle;
    }
}

void ZUVUploadTask::saveUploadConfig() {
    auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->setObject(ZUVVideoDraftEntity::parametersWithoutToken(parameters_), kParametersDefaultsKey);
    Value::List parts;
    for (const auto& file : files_) parts.emplace_back(file);
    if (auto archive = NSKeyedArchiver::archivedDataWithRootObject(Value(std::move(parts))))
        defaults->setData(*archive, kFilesDefaultsKey);
    else
        defaults->removeObjectForKey(kFilesDefaultsKey);
    defaults->synchronize();
}

void ZUVUploadTask::removeLastUploadStates() {
    auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->removeObjectForKey(kStateDefaultsKey);
    defaults->removeObjectForKey(kParametersDefaultsKey);
    defaults->removeObjectForKey(kFilesDefaultsKey);
    defaults->synchronize();
}

bool ZUVUploadTask::uploadDraft(const std::shared_ptr<ZUVVideoDraftEntity>& draft) {
    if (!draft) return false;
    // The members describe a single attempt, so this test must come before any of them is
    // overwritten.
    if (uploading_) {
        Log::warning("an upload is open; a second one is not started");
        return false;
    }
    uploadFailedDraft_ = draft;
    // Registered once, at the first upload, and kept for later ones; the flag also tells the
    // destructor whether there is anything to remove.
    if (!observesTermination_) {
        observesTermination_ = true;
        std::weak_ptr<ZUVUploadTask> weakSelf = self();
        NSNotificationCenter::defaultCenter()->addObserver(
            this, UIApplicationWillTerminateNotification, [weakSelf](const std::shared_ptr<NSNotification>&) {
                if (auto task = weakSelf.lock()) task->goToBackGround();
            });
    }
    setState(ZUVUploadStatePreparing);
    progress_ = 0;
    files_ = draft->filesArr;
    videoCover_ = coverOfParts(files_);
    shares_ = draft->choicesArr;
    // Follows the parts, cover and shares, so observers of the flag already find this draft's
    // values.
    setUploading(true);
    parameters_ = ZUVVideoDraftEntity::parametersWithoutToken(draft->parameterDic);
    AddLoginToken(parameters_);
    saveUploadConfig();
    // Before anything is sent, so no end of the process loses the draft.
    storeDraft(draft);
    PostNotification(kBeginNotification);
    PostNotification(kFinishToBackNotification);
    if (ZUVDataManager::sharedDataManager()->cosUpload())
        uploadToCos(draft);
    else
        uploadToQuavel(draft);
    // True means started; the outcome arrives later through callbackFinalUploaded.
    return true;
}

bool ZUVUploadTask::reupload() {
    auto drafts = draftsArr();
    // The list is oldest first, so it is walked backwards: with entries failed, unfailed, failed,
    // the third is sent. The result is also false when uploadDraft refuses because an upload is
    // open.
    for (auto draft = drafts.rbegin(); draft != drafts.rend(); ++draft)
        if (*draft && (*draft)->failure) return uploadDraft(*draft);
    return false;
}

void ZUVUploadTask::postUpload(const Json& userInfo) {
    ValueMap info;
    for (const auto& [key, value] : userInfo.items()) info[key] = Value(value);
    PostNotification(kUploadNotification, info);
    PostNotification(kFinishToBackNotification, info);
}

void ZUVUploadTask::callbackFinalUploaded(const std::shared_ptr<ZUVVideoDraftEntity>& draft, bool success,
                                          const std::shared_ptr<ZUVResult>& result) {
    // Comes before the outcome is posted, so a retry started from that notification is not refused
    // by uploadDraft.
    setUploading(false);
    // Digests still being worked out belong to this attempt alone.
    partDigests_ = nullptr;
    reportAwaitingDigests_ = nullptr;
    Json userInfo;
    if (success && result && result->success) {
        uploadFailedDraft_ = nullptr;
        setState(ZUVUploadStateSucceeded);
        // The entry must leave the list before clearVideos runs, which spares every file a listed
        // draft still names.
        clearDraft(draft);
        clearVideos();
        const Json& data = result->dataOriginal();
        auto video = ZUVViedoInfo::create();
        video->vid = JsonValue::integerValue(JsonValue::member(data, "vid"));
        video->imgUrl = JsonValue::stringValue(JsonValue::member(data, "imgUrl"));
        video->mp4Url = JsonValue::stringValue(JsonValue::member(data, "mp4Url"));
        // The reply supplies the id and the URLs; the rest comes from the parameters that were
        // sent and the local user.
        video->descriptionOP = JsonValue::stringValue(JsonValue::member(parameters_, "title"));
        video->des = JsonValue::stringValue(JsonValue::member(parameters_, "desc"));
        video->setTime(NSDate::now());
        video->timelen = JsonValue::integerValue(JsonValue::member(parameters_, "videoTimeLen"));
        video->privateFlag = JsonValue::boolValue(JsonValue::member(parameters_, "private"));
        if (auto myself = ZUVPersonInfo::getMyself()) {
            video->uid = myself->uid;
            video->userHead = myself->head;
            video->userNick = myself->nick;
        }
        videoInfo_ = video;
        // Starts only the first share; doShare goes on to the others.
        if (!shares_.empty()) doShare(shares_.front(), video);
        setState(ZUVUploadStateIdle);
        // Must follow setState, which would write the state key again.
        removeLastUploadStates();
        userInfo = {{"success", true}};
    } else {
        if (draft) {
            draft->failure = true;
            saveDraft(draft);
        }
        // A failure without a result is reported as errorCode 0.
        userInfo = {{"success", false}, {"errorCode", result ? result->errcode : 0}};
        setState(ZUVUploadStateFailed);
    }
    postUpload(userInfo);
}

void ZUVUploadTask::doShare(int64_t code, const std::shared_ptr<ZUVViedoInfo>& video) {
    std::weak_ptr<ZUVUploadTask> weakSelf = self();
    // The next target follows the end of this share, whatever its outcome.
    ZUVShareView::shareInfoCompletion(video, static_cast<ZUVShareType>(code), [weakSelf, code, video](
                                                                                  int64_t, const Json&, const auto&,
                                                                                  const auto&) {
        auto task = weakSelf.lock();
        if (!task) return;
        // With shares 3, 1, 5, the end of 3 starts 1, the end of 1 starts 5, and the end of 5
        // finds no successor and stops. A code no longer in shares_ stops the chain too.
        auto found = std::find(task->shares_.begin(), task->shares_.end(), code);
        if (found != task->shares_.end() && std::next(found) != task->shares_.end())
            task->doShare(*std::next(found), video);
    });
}

void ZUVUploadTask::goToBackGround() {
    // Null before the first upload, after a success and once that draft is deleted, so nothing is
    // listed then.
    if (!uploadFailedDraft_) return;
    uploadFailedDraft_->failure = true;
    saveDraft(uploadFailedDraft_);
    setState(ZUVUploadStateFailed);
    ValueMap info{{"success", Value(false)}};
    PostNotification(kUploadNotification, info);
}

void ZUVUploadTask::reportProgress(double fraction) {
    // Off the main queue the report is queued there and runs this method again, so the members
    // below change only on that queue.
    if (!DispatchQueue::main()->isCurrent()) {
        std::weak_ptr<ZUVUploadTask> weakSelf = self();
        DispatchQueue::main()->async([weakSelf, fraction] {
            if (auto task = weakSelf.lock()) task->reportProgress(fraction);
        });
        return;
    }
    setState(ZUVUploadStateUploading);
    // Keeps observers within 0 to 1: a fraction of 1.2 is reported as 1.0.
    progress_ = std::clamp(fraction, 0.0, 1.0);
    PostNotification(kUploadNotification, {{"progress", Value(static_cast<float>(progress_))}});
}
