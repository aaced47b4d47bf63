// The cloud storage route: the prepare request, the two puts, the finish
// report. Each stage is written onto the stored draft as it begins and
// ends, so a retry (also after the process was killed) goes on from the
// stage that did not finish.
#include <utility>

#include "CloudStorageClient.h"
#include "CloudStoragePutTask.h"
#include "Common/Helpers/NSURL+AppUrl.h"
#include "DataCenter/Helpers/NotificationWrappers.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/Network/ZUVResult.h"
#include "DataCenter/Network/ZUVUploadFile.h"
#include "Digest.h"
#include "DispatchQueue.h"
#include "JsonValue.h"
#include "Log.h"
#include "NSURL.h"
#include "UI/Upload/ZUVUploadTask.h"

namespace {

constexpr const char* kPrepareKey = "CosUploadVideoPrepare";
constexpr const char* kFinishKey = "UploadVideoFinish";
constexpr const char* kVideoMimeType = "video/mp4";

// Whether `key` holds a string. An absent key fails in either case; `mayBeEmpty` lets just an
// empty text through, as for the region.
bool isText(const Json& reply, const char* key, bool mayBeEmpty = false) {
    auto found = reply.find(key);
    return found != reply.end() && found->is_string() && (mayBeEmpty || !found->get<std::string>().empty());
}

// Whether a prepare reply's data names everything both puts need.
bool isUsablePrepareReply(const Json& data) {
    // Also refuses null, which uploadFileToCos() relies on when the draft keeps no earlier grant.
    if (!data.is_object()) return false;
    auto appid = data.find("appid");
    // Accepted as text or as a whole number; sendPuts() turns the number into text.
    if (appid == data.end() || !(appid->is_string() || appid->is_number_integer())) return false;
    if (!isText(data, "region", true)) return false;
    // Asks for "video_auth", "video_name" and "video_bucket", and the same with "img". The "_dir"
    // key may be absent, but when present it must be a string, so a null there is refused.
    for (const char* kind : {"video", "img"}) {
        const std::string prefix(kind);
        if (!isText(data, (prefix + "_auth").c_str()) || !isText(data, (prefix + "_name").c_str()) ||
            !isText(data, (prefix + "_bucket").c_str()))
            return false;
        auto directory = data.find(prefix + "_dir");
        if (directory != data.end() && !directory->is_string()) return false;
    }
    return true;
}

// The part's file, re-based onto this install; empty when it has none.
std::string partPath(const std::shared_ptr<ZUVUploadFile>& part) {
    if (!part || !part->fileUrl) return {};
    auto url = NSURL_AppUrl::appUrl(*part->fileUrl);
    return url ? url->path() : std::string();
}

// Anything that is not an MP4 part counts as the image, also in sendPuts().
bool isVideoPart(const std::shared_ptr<ZUVUploadFile>& part) { return part && part->mimeType == kVideoMimeType; }

}  // namespace

// The SHA-1 of the part's file in hex. A missing part and an unreadable file both give an empty
// text, which sendFinishReport() takes as a failure. It reads the file, so startPartDigests()
// calls it off the main queue.
std::string ZUVUploadTask::getfileSha1(const std::shared_ptr<ZUVUploadFile>& part) {
    const std::string path = partPath(part);
    if (path.empty()) return {};
    return Digest::sha1HexOfFile(path).value_or("");
}

// Sets the stage before the outcome goes out, because uploadToCos() chooses the way of a retry by
// it.
void ZUVUploadTask::failStage(const std::shared_ptr<ZUVVideoDraftEntity>& draft, ZUVUploadFailedType stage,
                              const std::shared_ptr<ZUVResult>& result) {
    draft->failedType = stage;
    callbackFinalUploaded(draft, false, result);
}

// Entry for a first attempt and for a retry. A draft that stopped at a put or at the report skips
// the prepare request and goes on with the grant it keeps, which the null stands for; one without
// a stage, or stopped at prepare, asks for a new grant.
void ZUVUploadTask::uploadToCos(const std::shared_ptr<ZUVVideoDraftEntity>& draft) {
    if (draft->failedType != ZUVUploadFailedTypeNone && draft->failedType != ZUVUploadFailedTypePrepare) {
        uploadFileToCos(nullptr, draft);
        return;
    }
    // Stored before the request goes out, so a process killed while waiting starts again from
    // here.
    draft->failedType = ZUVUploadFailedTypePrepare;
    storeDraft(draft);
    Json parameters = {{"img_size", draft->coverSize},
                       {"video_size", JsonValue::member(draft->parameterDic, "videoFileLen")}};
    if (auto myself = ZUVPersonInfo::getMyself()) parameters["myuid"] = myself->uid;
    if (ZUVDataManager::isWeMedia()) parameters["programid"] = JsonValue::member(draft->parameterDic, "programid");
    AddLoginToken(parameters);
    // The request does not keep the task alive: a reply that comes after the task is gone is
    // dropped.
    std::weak_ptr<ZUVUploadTask> weakSelf = self();
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        kPrepareKey, parameters,
        [weakSelf, draft](bool exchanged, const std::shared_ptr<ZUVResult>& result, const std::shared_ptr<NSError>&) {
            auto task = weakSelf.lock();
            if (!task) return;
            // An answer marked as a success is not enough; its data must also hold what both puts
            // need, or the stage counts as failed.
            if (exchanged && result && result->success && isUsablePrepareReply(result->dataOriginal())) {
                task->uploadFileToCos(result->dataOriginal(), draft);
                return;
            }
            // Posted in addition to the failure reported below, not instead of it.
            if (result && result->errcode == kDailyLimitErrcode) PostNotification(kTouchLimitNotification);
            if (exchanged && result && result->success) Log::warning("the upload's prepare reply lacks what the puts need");
            task->failStage(draft, ZUVUploadFailedTypePrepare, result);
        });
}

void ZUVUploadTask::uploadFileToCos(Json prepared, const std::shared_ptr<ZUVVideoDraftEntity>& draft) {
    // Both parts are stored and just the report is missing, so nothing is sent again. With one
    // address missing the draft goes on to the puts instead.
    if (draft->failedType == ZUVUploadFailedTypeCallback && !draft->oriVideoUrl.empty() &&
        !draft->oriImgUrl.empty()) {
        callbackToQuavel(draft);
        return;
    }
    // Null means a retry: the grant kept on the draft is used.
    if (prepared.is_null()) prepared = draft->failedUploadInfo;
    if (!isUsablePrepareReply(prepared)) {
        // Nothing kept to put with: the next attempt asks for a new grant.
        failStage(draft, ZUVUploadFailedTypePrepare, nullptr);
        return;
    }
    // Kept for a retry, and for a launch after the process was cut off.
    draft->failedUploadInfo = prepared;
    // Stands for both puts while they run; putEnded() names the one that fails. Stored before they
    // start, so after a kill uploadToCos() comes back here with the kept grant.
    draft->failedType = ZUVUploadFailedTypeVideo;
    storeDraft(draft);
    sendPuts(prepared, draft);
}

// Starts a put for each part that has no stored address yet. The ends come back through
// putEnded(), which counts them down and closes the attempt after the last.
void ZUVUploadTask::sendPuts(const Json& prepared, const std::shared_ptr<ZUVVideoDraftEntity>& draft) {
    const Json& appid = JsonValue::member(prepared, "appid");
    // A number is written as its digits, 1234 as "1234".
    cosClient_ = CloudStorageClient::create(appid.is_string() ? appid.get<std::string>() : appid.dump(),
                                            JsonValue::stringValue(JsonValue::member(prepared, "region")));
    std::weak_ptr<ZUVUploadTask> weakSelf = self();
    // The task owns the client and the client its handlers, so a strong reference to the task here
    // would keep both alive for good. The grant is copied for putEnded(), which keeps it on the
    // draft after a failure.
    cosClient_->setCompletionHandler([weakSelf, prepared, draft](const CloudStorageResponse& response,
                                                                 const Json& context) {
        if (auto task = weakSelf.lock())
            task->putEnded(response, JsonValue::integerValue(JsonValue::member(context, CloudStorageClient::kTaskIdKey)),
                           prepared, draft);
    });
    cosClient_->setProgressHandler([weakSelf, draft](int64_t sent, int64_t total) {
        if (auto task = weakSelf.lock()) task->putProgress(sent, total, draft);
    });
    // Progress is counted over this attempt's puts alone.
    draft->CosTotalBytesUploaded = 0;
    draft->cosSizeSets.clear();
    draft->videoTask = nullptr;
    draft->imageTask = nullptr;
    putFailedThisAttempt_ = false;

    std::vector<std::shared_ptr<CloudStoragePutTask>> puts;
    for (const auto& part : files_) {
        if (!part) continue;
        const bool video = isVideoPart(part);
        // A part stored by an earlier attempt is not put again: insert-only
        // would refuse it for good.
        if (!(video ? draft->oriVideoUrl : draft->oriImgUrl).empty()) continue;
        // The prefix of the reply's keys for this part, as checked in isUsablePrepareReply().
        const std::string kind = video ? "video" : "img";
        auto put = CloudStoragePutTask::create();
        put->sign = JsonValue::stringValue(JsonValue::member(prepared, kind + "_auth"));
        put->filePath = partPath(part);
        put->fileName = JsonValue::stringValue(JsonValue::member(prepared, kind + "_name"));
        put->bucket = JsonValue::stringValue(JsonValue::member(prepared, kind + "_bucket"));
        put->directory = JsonValue::stringValue(JsonValue::member(prepared, kind + "_dir"));
        // A put to a name already taken is refused instead of replacing the object; putEnded()
        // handles that code separately.
        put->insertOnly = true;
        (video ? draft->videoTask : draft->imageTask) = put;
        Log::debug("cos {}:\n directory:{}\n filePath:{}\n fileName:{}\n bucket:{}\n",
                   video ? "上传视频" : "上传图片", put->directory, put->filePath, put->fileName, put->bucket);
        puts.push_back(put);
    }
    if (puts.empty()) {
        // Both parts were stored already: only the report is left.
        callbackToQuavel(draft);
        return;
    }
    // The digests are worked out while the puts run, so the report need not wait for them
    // afterwards if they are ready first.
    startPartDigests();
    // Set to the full number before the first submission, as a put may end while others are still
    // being submitted. Counted up one by one, an early end could reach 0 and close the attempt too
    // soon.
    putsUnderWay_ = static_cast<int64_t>(puts.size());
    // A put refused at submission reports its end like any other.
    for (const auto& put : puts) cosClient_->putObject(put);
}

// Records how one put ended and, after the last one, reports the attempt. A stored address marks a
// part as done, so a retry sends just what lacks one.
void ZUVUploadTask::putEnded(const CloudStorageResponse& response, int64_t taskId, const Json& prepared,
                             const std::shared_ptr<ZUVVideoDraftEntity>& draft) {
    // Matched by task id against the puts of this attempt. A put that has ended is cleared from
    // the draft, so a second report of it finds no match.
    const bool isImage = draft->imageTask && draft->imageTask->taskId() == taskId;
    const bool isVideo = !isImage && draft->videoTask && draft->videoTask->taskId() == taskId;
    if (!isImage && !isVideo) return;  // a put of an earlier attempt
    if (!response.succeeded()) {
        Log::warning("cos上传失败,descMsg:{} code:{}", response.message, response.code);
        draft->cosFailedTask = isImage ? draft->imageTask : draft->videoTask;
        // The first failure of the attempt names the stage. If the image fails and then the video,
        // it stays at the image; the retry still sends both, since neither has an address.
        if (!putFailedThisAttempt_)
            draft->failedType = isImage ? ZUVUploadFailedTypeImage : ZUVUploadFailedTypeVideo;
        putFailedThisAttempt_ = true;
        // An expired grant cannot be used again, and neither can a name that
        // is taken (a put stored before the process was cut off, its address
        // never written down: insert-only refuses it for good). The retry
        // asks for a new grant.
        const bool expired = response.code == CloudStorageCode::kSignatureRefused &&
                             response.reason() == CloudStorageReason::kSignatureExpired;
        // Goes over a stage set by the other put: with the grant dropped, the retry has to begin
        // at prepare.
        if (expired || response.code == CloudStorageCode::kObjectExists) {
            draft->failedType = ZUVUploadFailedTypePrepare;
            draft->failedUploadInfo = nullptr;
        } else if (draft->failedType != ZUVUploadFailedTypePrepare) {
            // Skipped once the other put has dropped the grant. If the video's grant has expired
            // and the image then fails for another reason, the draft stays at prepare and the old
            // grant is not put back.
            draft->failedUploadInfo = prepared;
        }
    } else {
        Log::debug("cos上传成功");
        (isImage ? draft->oriImgUrl : draft->oriVideoUrl) = response.sourceURL;
    }
    (isImage ? draft->imageTask : draft->videoTask) = nullptr;
    // After each put and not just the last, so the address of a finished part outlives a kill
    // during the other put.
    storeDraft(draft);
    // With two puts the first end leaves 1 and returns; the second leaves 0 and goes on.
    if (--putsUnderWay_ > 0) return;
    // Every put of the attempt has ended: one outcome, or one report.
    if (putFailedThisAttempt_) {
        // The stage was set as the put failed, so failStage() is not used here: it would overwrite
        // it.
        callbackFinalUploaded(draft, false, nullptr);
        return;
    }
    // A put may succeed without giving an address. The report needs both, so this counts as a
    // failure at the video stage.
    if (!draft->oriVideoUrl.empty() && !draft->oriImgUrl.empty()) callbackToQuavel(draft);
    else failStage(draft, ZUVUploadFailedTypeVideo, nullptr);
}

void ZUVUploadTask::putProgress(int64_t bytesSent, int64_t totalBytes,
                                const std::shared_ptr<ZUVVideoDraftEntity>& draft) {
    // Drops progress that arrives after the upload has stopped or belongs to another draft.
    if (!uploading_ || draft != uploadFailedDraft_) return;
    // `bytesSent` is added up as the bytes since the last call, while the totals are kept as
    // distinct sizes because each call repeats them. With a video of 900 and an image of 100 both
    // known, 500 bytes sent give 0.5.
    draft->CosTotalBytesUploaded += bytesSent;
    draft->cosSizeSets.insert(totalBytes);
    double total = 0;
    for (int64_t size : draft->cosSizeSets) total += static_cast<double>(size);
    // A total of 0 reports 0 instead of dividing by it.
    reportProgress(total > 0 ? static_cast<double>(draft->CosTotalBytesUploaded) / total : 0);
}

// Sends the finish report once both digests are there. The stage is stored first, so a kill from
// here on repeats the report and not the puts.
void ZUVUploadTask::callbackToQuavel(const std::shared_ptr<ZUVVideoDraftEntity>& draft) {
    draft->failedType = ZUVUploadFailedTypeCallback;
    storeDraft(draft);
    // None are under way when the puts were skipped, as in a retry that has just the report left.
    if (!partDigests_) startPartDigests();
    if (!partDigests_->ready) {
        // Parked until partDigestsReady() picks it up.
        reportAwaitingDigests_ = draft;
        return;
    }
    sendFinishReport(draft, *partDigests_);
}

// Hashes both files in the background. The new object also marks the attempt: a result that comes
// back with another object than `partDigests_` is out of date and ignored.
void ZUVUploadTask::startPartDigests() {
    auto digests = std::make_shared<PartDigests>();
    partDigests_ = digests;
    reportAwaitingDigests_ = nullptr;
    std::weak_ptr<ZUVUploadTask> weakSelf = self();
    // Works on a copy of the list, so the task's own is not read from another queue and the task
    // may go away meanwhile.
    DispatchQueue::global()->async([weakSelf, digests, parts = files_] {
        // Goes by position, the video first and the image second, while sendPuts() goes by MIME
        // type; `files_` has to keep that order.
        digests->video = parts.size() > 0 ? getfileSha1(parts[0]) : std::string();
        digests->image = parts.size() > 1 ? getfileSha1(parts[1]) : std::string();
        // Back to the main queue before the task is touched.
        DispatchQueue::main()->async([weakSelf, digests] {
            if (auto task = weakSelf.lock()) task->partDigestsReady(digests);
        });
    });
}

void ZUVUploadTask::partDigestsReady(const std::shared_ptr<PartDigests>& digests) {
    if (digests != partDigests_) return;  // of an attempt that has ended
    digests->ready = true;
    // Takes the parked draft out as it sends, so it is reported once. Without one the puts are
    // still running, and callbackToQuavel() finds the digests ready later.
    if (auto draft = std::exchange(reportAwaitingDigests_, nullptr)) sendFinishReport(draft, *digests);
}

// The digests are passed by value because the first step lets go of `partDigests_`, which may be
// the last owner of the object they came from; a reference would dangle.
void ZUVUploadTask::sendFinishReport(const std::shared_ptr<ZUVVideoDraftEntity>& draft, PartDigests digests) {
    // The next attempt reads the files again: a part may have been mended.
    partDigests_ = nullptr;
    const std::string& videoSha = digests.video;
    const std::string& imageSha = digests.image;
    if (videoSha.empty() || imageSha.empty()) {
        Log::warning("a part of the upload cannot be read for its digest");
        // The puts are done, so the retry starts at the report and hashes the files again.
        failStage(draft, ZUVUploadFailedTypeCallback, nullptr);
        return;
    }
    const Json& stored = parameters_;
    Json parameters = {
        {"desc", JsonValue::member(stored, "desc")},
        {"video_size", JsonValue::integerValue(JsonValue::member(stored, "videoFileLen"))},
        {"video_duration", JsonValue::integerValue(JsonValue::member(stored, "videoTimeLen"))},
        {"width", JsonValue::integerValue(JsonValue::member(stored, "width"))},
        {"height", JsonValue::integerValue(JsonValue::member(stored, "height"))},
        {"video_sha", videoSha},
        {"img_sha", imageSha},
        {"uploadFlag", JsonValue::member(stored, "uploadFlag")},
        {"private", JsonValue::integerValue(JsonValue::member(stored, "private"))},
        {"img_url", draft->oriImgUrl},
        {"video_url", draft->oriVideoUrl},
    };
    // The user is added when known, and the login token goes on last, once the other parameters
    // are in place.
    if (auto myself = ZUVPersonInfo::getMyself()) parameters["myuid"] = myself->uid;
    if (ZUVDataManager::isWeMedia()) parameters["programid"] = JsonValue::member(stored, "programid");
    else parameters["vtid"] = JsonValue::member(stored, "vtid");
    AddLoginToken(parameters);
    std::weak_ptr<ZUVUploadTask> weakSelf = self();
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        kFinishKey, parameters,
        [weakSelf, draft](bool exchanged, const std::shared_ptr<ZUVResult>& result, const std::shared_ptr<NSError>&) {
            auto task = weakSelf.lock();
            if (!task) return;
            // The reply must also carry an object as its data; a success without one counts as not
            // published.
            const bool published = exchanged && result && result->success && result->dataOriginal().is_object();
            // Both parts stay stored, so the retry sends just the report.
            if (!published) draft->failedType = ZUVUploadFailedTypeCallback;
            task->callbackFinalUploaded(draft, published, result);
        });
}
