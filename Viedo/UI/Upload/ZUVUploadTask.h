#pragma once
// The one upload of the process. It takes one draft at a time, sends it by
// cloud object storage (when the server's switch cosUpload is on: prepare,
// two puts, finish report) or directly (one multipart POST), and ends each
// attempt in one outcome: on success the published video's record, the
// shares chosen on the form one after another, the draft and the
// temporary recording files gone; on failure the draft kept in the draft
// list marked as failed. It also keeps that list (draftsArr, saveDraft,
// clearDraft).
//
// The state of the running upload is kept in the user defaults
// ("_key_upload_State", "_key_upload_parameters" without the token,
// "_key_upload_files"), and the draft is written into the list before
// anything is sent and again as each cloud stage ends, so an upload cut
// off by the end of the process (even one that is killed) shows as failed
// at the next launch and its retry goes on from the stage that was cut off.
//
// Observers: "uploading" (property observation), and the notifications
// below on the default centre with no object. Main thread only; progress
// reports are moved onto the main queue first.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Json.h"
#include "KeyValueObserving.h"
#include "NSObject.h"
#include "UI/Upload/ZUVVideoDraftEntity.h"

class CloudStorageClient;
struct CloudStorageResponse;
class UIImage;
class ZUVResult;
class ZUVUploadFile;
class ZUVViedoInfo;

enum ZUVUploadState : int64_t {
    ZUVUploadStateIdle = 0,
    ZUVUploadStatePreparing = 1,
    ZUVUploadStateUploading = 2,
    ZUVUploadStateSucceeded = 3,
    ZUVUploadStateFailed = 4,
};

class ZUVUploadTask : public NSObject {
public:
    static constexpr const char* kBeginNotification = "ZUVUploadTaskBeginNotification";
    static constexpr const char* kFinishToBackNotification = "ZUVUploadFinishToBack";
    static constexpr const char* kUploadNotification = "com.Tarvix.video.upload";
    static constexpr const char* kTouchLimitNotification = "ZUVUploadTouchLimit";
    static constexpr const char* kUploadingKey = "uploading";

    static constexpr const char* kStateDefaultsKey = "_key_upload_State";
    static constexpr const char* kParametersDefaultsKey = "_key_upload_parameters";
    static constexpr const char* kFilesDefaultsKey = "_key_upload_files";

    static constexpr const char* kDraftCacheName = "captureDraftCache";
    static constexpr const char* kDraftListKey = "draftArr";

    static constexpr const char* kLoadingText = "正在请求";
    static constexpr int64_t kDailyLimitErrcode = -42;

    static std::shared_ptr<ZUVUploadTask> sharedInstance();
    static std::shared_ptr<ZUVUploadTask> create() { return createObject<ZUVUploadTask>(); }
    bool init() override;
    ~ZUVUploadTask() override;

    // --- The draft list (oldest first) ---
    // The stored list; empty when nothing (or nothing readable) is stored.
    // Changing the returned list stores nothing.
    std::vector<std::shared_ptr<ZUVVideoDraftEntity>> draftsArr();
    // Adds the draft, or updates the entry of the same video in place; then
    // clearVideos.
    void saveDraft(const std::shared_ptr<ZUVVideoDraftEntity>& draft);
    // Removes the first entry of the same video and deletes that video
    // file; when it is the draft of the last upload, that is forgotten too,
    // so the end of the process does not list it again.
    void clearDraft(const std::shared_ptr<ZUVVideoDraftEntity>& draft);
    // Empties tmpVideo of every file that neither a listed draft names nor
    // a live screen holds (ZUVTmpVideoFiles): after an upload, on every
    // saved draft, and at start for what a killed recording left there.
    static void clearVideos();

    // --- Uploading ---
    // Starts publishing the draft; false (and nothing happens) while another
    // upload is open.
    bool uploadDraft(const std::shared_ptr<ZUVVideoDraftEntity>& draft);
    // Starts the newest failed draft again; false when there is none.
    bool reupload();
    // Forgets the stored upload (the state in memory stays).
    void removeLastUploadStates();
    // The end of an attempt: a success when `success` and the result's
    // success are both set.
    void callbackFinalUploaded(const std::shared_ptr<ZUVVideoDraftEntity>& draft, bool success,
                               const std::shared_ptr<ZUVResult>& result);

    int64_t state() const { return state_; }
    void setState(int64_t state);
    double progress() const { return progress_; }
    void setProgress(double progress) { progress_ = progress; }
    bool uploading() const { return uploading_; }
    void setUploading(bool uploading);

    const std::shared_ptr<UIImage>& videoCover() const { return videoCover_; }
    const std::shared_ptr<ZUVViedoInfo>& videoInfo() const { return videoInfo_; }
    void setVideoInfo(std::shared_ptr<ZUVViedoInfo> video) { videoInfo_ = std::move(video); }
    const Json& parameters() const { return parameters_; }
    const std::vector<std::shared_ptr<ZUVUploadFile>>& files() const { return files_; }
    const std::vector<int64_t>& shares() const { return shares_; }
    const std::shared_ptr<ZUVVideoDraftEntity>& uploadFailedDraft() const { return uploadFailedDraft_; }
    const std::shared_ptr<CloudStorageClient>& cosClient() const { return cosClient_; }

    // --- The cloud route ---
    void uploadToCos(const std::shared_ptr<ZUVVideoDraftEntity>& draft);
    // The puts, with the prepare reply's data (null: the draft's kept one).
    void uploadFileToCos(Json prepared, const std::shared_ptr<ZUVVideoDraftEntity>& draft);
    void callbackToQuavel(const std::shared_ptr<ZUVVideoDraftEntity>& draft);
    // SHA-1 of the part's file as 40 lowercase hex digits, read streaming
    // from its re-based path; empty when the file cannot be read.
    static std::string getfileSha1(const std::shared_ptr<ZUVUploadFile>& part);

    // --- The direct route ---
    void uploadToQuavel(const std::shared_ptr<ZUVVideoDraftEntity>& draft);
    void weimediaUploadToQuavel(const std::shared_ptr<ZUVVideoDraftEntity>& draft);

private:
    std::shared_ptr<ZUVUploadTask> self();
    void resumeLastUploadStates();
    void saveUploadConfig();
    void goToBackGround();
    void doShare(int64_t code, const std::shared_ptr<ZUVViedoInfo>& video);
    void postUpload(const Json& userInfo);
    // A progress report of either route, on the main queue.
    void reportProgress(double fraction);

    // The list as stored, and writing it back whole.
    static std::vector<std::shared_ptr<ZUVVideoDraftEntity>> readDrafts();
    void writeDrafts(const std::vector<std::shared_ptr<ZUVVideoDraftEntity>>& drafts);
    // Adds the draft or updates the entry of the same video in place.
    void storeDraft(const std::shared_ptr<ZUVVideoDraftEntity>& draft);

    // Cloud steps.
    void sendPuts(const Json& prepared, const std::shared_ptr<ZUVVideoDraftEntity>& draft);
    void putEnded(const CloudStorageResponse& response, int64_t taskId, const Json& prepared,
                  const std::shared_ptr<ZUVVideoDraftEntity>& draft);
    void putProgress(int64_t bytesSent, int64_t totalBytes, const std::shared_ptr<ZUVVideoDraftEntity>& draft);
    void failStage(const std::shared_ptr<ZUVVideoDraftEntity>& draft, ZUVUploadFailedType stage,
                   const std::shared_ptr<ZUVResult>& result);
    void sendDirect(const std::string& path, const std::shared_ptr<ZUVVideoDraftEntity>& draft);
    // The finish report needs the parts' digests: a 64 MiB video takes a
    // noticeable time to read, so they are worked out off the main thread,
    // from the moment the attempt's puts start.
    struct PartDigests {
        bool ready = false;
        std::string video;
        std::string image;
    };
    void startPartDigests();
    void partDigestsReady(const std::shared_ptr<PartDigests>& digests);
    // Takes the digests by value: it lets go of the attempt's.
    void sendFinishReport(const std::shared_ptr<ZUVVideoDraftEntity>& draft, PartDigests digests);

    int64_t state_ = ZUVUploadStateIdle;
    double progress_ = 0;
    bool uploading_ = false;
    std::shared_ptr<UIImage> videoCover_;
    std::shared_ptr<ZUVViedoInfo> videoInfo_;
    Json parameters_ = Json::object();
    std::vector<std::shared_ptr<ZUVUploadFile>> files_;
    std::vector<int64_t> shares_;
    std::shared_ptr<ZUVVideoDraftEntity> uploadFailedDraft_;
    std::shared_ptr<CloudStorageClient> cosClient_;
    // The puts of the running cloud attempt that have not ended yet; the
    // finish report waits for all of them.
    int64_t putsUnderWay_ = 0;
    bool putFailedThisAttempt_ = false;
    // The running attempt's digests, and the draft whose report waits for them.
    std::shared_ptr<PartDigests> partDigests_;
    std::shared_ptr<ZUVVideoDraftEntity> reportAwaitingDigests_;
    bool observesTermination_ = false;
};
