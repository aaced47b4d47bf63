#pragma once
// The one upload task of the process, as its screens see it: what the last
// upload is doing (`state`, `uploading`, `progress`), its cover and, after
// a success, the published video. The follow tab's dynamics page shows it
// in its upload strip and offers retry and close.
//
// The sending itself (drafts, the storage and direct routes) is the
// publishing flow's: until it lands here this object only holds the state
// the flow reports, so `reupload` finds no failed draft and answers false.
#include <cstdint>
#include <memory>

#include "NSObject.h"
#include "UIImage.h"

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
    // Posted with no object: {"progress"} while sending, {"success": true}
    // or {"success": false, "errorCode"} at the end.
    static constexpr const char* kUploadNotification = "com.Tarvix.video.upload";
    // Posted with no object when the daily limit refused the upload.
    static constexpr const char* kTouchLimitNotification = "ZUVUploadTouchLimit";
    static constexpr const char* kUploadingKey = "uploading";

    static std::shared_ptr<ZUVUploadTask> create() { return createObject<ZUVUploadTask>(); }
    static std::shared_ptr<ZUVUploadTask> sharedInstance();

    ZUVUploadState state() const { return state_; }
    void setState(ZUVUploadState state) { state_ = state; }

    // True from the start of a publish until its outcome; observable under
    // "uploading".
    bool uploading() const { return uploading_; }
    void setUploading(bool uploading);

    // 0...1 of the running upload.
    double progress() const { return progress_; }
    void setProgress(double progress) { progress_ = progress; }

    const UIImagePtr& videoCover() const { return videoCover_; }
    void setVideoCover(UIImagePtr cover) { videoCover_ = std::move(cover); }

    // After a success, the published video.
    const std::shared_ptr<ZUVViedoInfo>& videoInfo() const { return videoInfo_; }
    void setVideoInfo(std::shared_ptr<ZUVViedoInfo> info) { videoInfo_ = std::move(info); }

    // Restarts the newest failed draft; false when there is none.
    virtual bool reupload();
    // Forgets the state of the last upload; drafts stay.
    virtual void removeLastUploadStates();

    Value valueForKey(const std::string& key) const override;

private:
    ZUVUploadState state_ = ZUVUploadStateIdle;
    bool uploading_ = false;
    double progress_ = 0;
    UIImagePtr videoCover_;
    std::shared_ptr<ZUVViedoInfo> videoInfo_;
};
