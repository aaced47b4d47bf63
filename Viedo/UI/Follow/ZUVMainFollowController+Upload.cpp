// The follow tab's upload strip: shown with type 0 when an upload begins,
// its line following the task's progress, type 1 or 2 at the outcome, and
// type 2 at once when the tab opens on a failed upload. Retry starts the
// newest failed draft again; close and delete forget the stored upload.
#include "Common/Alert/ZUVAlert.h"
#include "Common/Base/ZUVNavigationBar.h"
#include "Common/HUD/ZUVProgressHUD.h"
#include "DataCenter/Helpers/NotificationWrappers.h"
#include "DispatchQueue.h"
#include "NSNotificationCenter.h"
#include "UI/Follow/ZUVMainFollowController.h"
#include "UI/Upload/ZUVUploadTask.h"
#include "UI/Upload/ZUVUploadView.h"
#include "UIButton.h"
#include "UIImage.h"
#include "UIImageView.h"
#include "UIProgressView.h"

namespace {

constexpr const char* kRetryFailedText = "重新上传操作失败";
constexpr const char* kSensitiveContentText = "视频包含敏感或色情内容，发布失败！";
constexpr int64_t kSensitiveContentErrcode = -15;

}  // namespace

ZUVMainFollowController::~ZUVMainFollowController() {
    // Undoes the registration made in buildUploadView.
    RemoveNotificationObserver(this, ZUVUploadTask::kUploadNotification);
}

bool ZUVMainFollowController::lookupAction(const std::string& name, ActionHandler* handler) {
    // The keys must equal, character for character, the strings given to addTarget and
    // AddNotificationObserver, including the colon of the one that takes a notification. Names not
    // found here go on to the base class.
    static const ActionTable<ZUVMainFollowController> actions{
        {"uploadNotification:", &ZUVMainFollowController::uploadNotification},
        {"uploadRestart", &ZUVMainFollowController::uploadRestart},
        {"hiddenUploadView", &ZUVMainFollowController::hiddenUploadView},
        {"deleteUploadState", &ZUVMainFollowController::deleteUploadState},
    };
    return actions.find(this, name, handler) || ZUVBaseViewController::lookupAction(name, handler);
}

void ZUVMainFollowController::buildUploadView() {
    const double width = view()->bounds().size.width;
    uploadView_ = ZUVUploadView::create(CGRectMake(0, ZUVNavigationBar::kHeight, width, ZUVUploadView::kHeight));
    uploadView_->setClipsToBounds(true);
    // Starts hidden; showUploadView is what reveals it, so building the strip alone changes
    // nothing on screen.
    uploadView_->setHidden(true);
    view()->addSubview(uploadView_);
    uploadView_->buttonClose()->addTarget(shared_from_this(), "hiddenUploadView", UIControlEventTouchUpInside);
    uploadView_->buttonDelete()->addTarget(shared_from_this(), "deleteUploadState", UIControlEventTouchUpInside);
    uploadView_->buttonRefresh()->addTarget(shared_from_this(), "uploadRestart", UIControlEventTouchUpInside);

    auto task = ZUVUploadTask::sharedInstance();
    std::weak_ptr<ZUVMainFollowController> weakSelf =
        std::static_pointer_cast<ZUVMainFollowController>(shared_from_this());
    // Without the initial option the block runs on later changes only, not at registration.
    uploadingObservation_ = task->observeValueForKeyPath(
        ZUVUploadTask::kUploadingKey, NSKeyValueObservingOptionNew, [weakSelf](const KeyValueChange&) {
            auto page = weakSelf.lock();
            // Goes by the task's present value instead of the change. A switch to false is ignored
            // because the outcome arrives through uploadNotification, which sets succeeded or
            // failed.
            if (!page || !ZUVUploadTask::sharedInstance()->uploading()) return;
            page->uploadView_->setType(ZUVUploadViewTypeUploading);
            page->showUploadView();
        });
    AddNotificationObserver(shared_from_this(), "uploadNotification:", ZUVUploadTask::kUploadNotification);
    // A failure from before this page was built sends no new notification, so the stored state is
    // read once here. The type is set before the strip is revealed.
    if (task->state() == ZUVUploadStateFailed) {
        uploadView_->setType(ZUVUploadViewTypeFailed);
        showUploadView();
    }
}

void ZUVMainFollowController::showUploadView() {
    auto cover = ZUVUploadTask::sharedInstance()->videoCover();
    // A task without a cover gets the placeholder, which also replaces the picture of an earlier
    // upload.
    uploadView_->imageView()->setImage(cover ? cover : UIImage::imageNamed("placeholder_viedo"));
    uploadView_->setHidden(false);
    // Views added after the strip would otherwise lie over it.
    view()->bringSubviewToFront(uploadView_);
    uploadViewShown_ = true;
}

void ZUVMainFollowController::uploadNotification(const NSObjectPtr& sender) {
    auto notification = std::dynamic_pointer_cast<NSNotification>(sender);
    // Other senders, and notifications before buildUploadView has made the strip, are ignored.
    if (!notification || !uploadView_) return;
    const Json errorCode = notification->userInfoValue("errorCode").json();
    // Does not return, since the same notification can carry the outcome too: errorCode -15 with
    // success false shows the message and also sets the failed type.
    if (errorCode.is_number_integer() && errorCode.get<int64_t>() == kSensitiveContentErrcode)
        ZUVProgressHUD::showErrorMessageWithStatus(kSensitiveContentText);
    const Json success = notification->userInfoValue("success").json();
    // An outcome takes precedence: once success is a boolean, any progress in the same
    // notification is left unread.
    if (success.is_boolean()) {
        uploadView_->setType(success.get<bool>() ? ZUVUploadViewTypeSucceeded : ZUVUploadViewTypeFailed);
        return;
    }
    // The progress entry serves only as a signal; its value is not used.
    if (notification->userInfoValue("progress").isNull()) return;
    std::weak_ptr<ZUVMainFollowController> weakSelf =
        std::static_pointer_cast<ZUVMainFollowController>(shared_from_this());
    // The bar is moved on the main queue and reads the task's progress when the block runs. If 0.3
    // was announced but the task has reached 0.5 by then, the bar shows 0.5, so queued blocks do
    // not bring back older values.
    DispatchQueue::main()->async([weakSelf] {
        if (auto page = weakSelf.lock())
            page->uploadView_->progressView()->setProgress(
                static_cast<float>(ZUVUploadTask::sharedInstance()->progress()));
    });
}

void ZUVMainFollowController::uploadRestart() {
    // An accepted retry clears the bar left by the failed attempt; the uploading type is set by
    // the observer in buildUploadView once the task reports uploading. A refused retry leaves the
    // strip as it was, with its buttons still usable.
    if (ZUVUploadTask::sharedInstance()->reupload())
        uploadView_->progressView()->setProgress(0);
    else
        ZUVProgressHUD::showErrorMessageWithStatus(kRetryFailedText);
}

void ZUVMainFollowController::hiddenUploadView() {
    uploadView_->setHidden(true);
    uploadViewShown_ = false;
    // Hiding also drops the stored upload state; otherwise a failed upload would bring the strip
    // back the next time buildUploadView runs. Both the close button and a confirmed delete end
    // here.
    ZUVUploadTask::sharedInstance()->removeLastUploadStates();
}

void ZUVMainFollowController::deleteUploadState() {
    std::weak_ptr<ZUVMainFollowController> weakSelf =
        std::static_pointer_cast<ZUVMainFollowController>(shared_from_this());
    ZUVAlert::create("提示", "确定删除该视频？", {}, {"取消", "确认"})->show([weakSelf](int64_t index) {
        // The index follows the button order: 1 is "确认", and any other answer keeps the strip and
        // the stored state.
        if (index != 1) return;
        if (auto page = weakSelf.lock()) page->hiddenUploadView();
    });
}
