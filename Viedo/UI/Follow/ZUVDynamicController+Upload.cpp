// The dynamics page's upload strip and new-dynamics banner. Upload reports
// may come from any thread; everything they change is changed on the main
// queue.
#include <cstdio>
#include <string>

#include "Common/Alert/ZUVAlert.h"
#include "Common/HUD/ZUVProgressHUD.h"
#include "ConstraintMaker.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/Helpers/NotificationWrappers.h"
#include "DispatchQueue.h"
#include "JsonValue.h"
#include "NSNotificationCenter.h"
#include "UI/Account/ZUVLoginRegisterView.h"
#include "UI/Follow/ZUVDynamicController.h"
#include "UI/Follow/ZUVDynamicControllerModel.h"
#include "UI/Follow/ZUVDynamicUpdateNumberView.h"
#include "UI/Home/Rows/ZUVVideoRowsSync.h"
#include "UI/Upload/ZUVUploadTask.h"
#include "UI/Upload/ZUVUploadView.h"
#include "UIImage.h"
#include "UIProgressView.h"

// Connects the strip's buttons and the upload task's signals, then brings the strip in line with
// the state the task is already in. uploadView_ has to exist, so configView runs first.
void ZUVDynamicController::configUploadStrip() {
    auto self = shared_from_this();
    uploadView_->buttonClose()->addTarget(self, "hiddenUploadView", UIControlEventTouchUpInside);
    uploadView_->buttonDelete()->addTarget(self, "deleteUploadState", UIControlEventTouchUpInside);
    uploadView_->buttonRefresh()->addTarget(self, "uploadRestart", UIControlEventTouchUpInside);
    observeUploadTask();
    AddNotificationObserver(self, "uploadEventStatus:", ZUVUploadTask::kUploadNotification);
    AddNotificationObserver(self, "uploadTouchLimit:", ZUVUploadTask::kTouchLimitNotification);
    // A failed upload (one restored at launch too) shows at once, and so does
    // one already under way: the upload that opens the follow tab makes this
    // page after it began, so the page never hears that beginning.
    auto task = ZUVUploadTask::sharedInstance();
    if (task->state() == ZUVUploadStateFailed) {
        uploadView_->setType(ZUVUploadViewTypeFailed);
        showUploadViewAnimated(false);
    } else if (task->uploading()) {
        uploadView_->setType(ZUVUploadViewTypeUploading);
        uploadView_->progressView()->setProgress(static_cast<float>(task->progress()));
        showUploadViewAnimated(false);
    }
}

// The task is shared and can outlive the page, so the callback holds the page weakly. The
// observation itself is kept in uploadingObservation_.
void ZUVDynamicController::observeUploadTask() {
    std::weak_ptr<ZUVDynamicController> weak = sharedSelf();
    uploadingObservation_ = ZUVUploadTask::sharedInstance()->observeValueForKeyPath(
        ZUVUploadTask::kUploadingKey, NSKeyValueObservingOptionNew | NSKeyValueObservingOptionOld,
        [weak](const KeyValueChange&) {
            ZUVVideoRowsSync::onMainQueue([weak] {
                auto self = weak.lock();
                // The task is asked again on the main queue instead of trusting the change: it may
                // have been a change to false, or the upload may have ended before this block ran.
                if (!self || !ZUVUploadTask::sharedInstance()->uploading()) return;
                self->uploadView_->setType(ZUVUploadViewTypeUploading);
                self->showUploadViewAnimated(true);
            });
        });
}

// Writes uploadStripHeight_ into the strip's height constraint. The table's container hangs from
// the strip's bottom edge, so this one number moves both; at 0 the strip is clipped away and the
// table starts at the top.
void ZUVDynamicController::layoutUploadStrip(bool animated) {
    const double height = uploadStripHeight_;
    uploadView_->mas_updateConstraints([&](ConstraintMaker& make) { make.height.equalTo(height); });
    if (!animated) {
        view()->layoutIfNeeded();
        return;
    }
    // The constraint has already changed; running only the layout pass inside the animation is
    // what turns the jump into a slide.
    auto root = view();
    UIView::animateWithDuration(kUploadStripDuration, [root] { root->layoutIfNeeded(); });
}

// Sets the cover and the height but not the strip's type, so callers set the type beforehand.
void ZUVDynamicController::showUploadViewAnimated(bool animated) {
    const UIImagePtr& cover = ZUVUploadTask::sharedInstance()->videoCover();
    uploadView_->imageView()->setImage(cover ? cover : UIImage::imageNamed("placeholder_viedo"));
    uploadStripHeight_ = kUploadStripHeight;
    layoutUploadStrip(animated);
}

// Only folds the strip away and leaves the task's state alone; hiddenUploadView does both.
void ZUVDynamicController::removeUploadView() {
    uploadStripHeight_ = 0;
    layoutUploadStrip(true);
}

void ZUVDynamicController::hiddenUploadView() {
    removeUploadView();
    ZUVUploadTask::sharedInstance()->removeLastUploadStates();
}

void ZUVDynamicController::deleteUploadState() {
    std::weak_ptr<ZUVDynamicController> weak = sharedSelf();
    ZUVAlert::create(std::string("提示"), std::string(kDeleteQuestion), std::weak_ptr<ZUVAlertDelegate>(),
                     {"取消", "确认"})
        ->show([weak](int64_t index) {
            // Index 1 is the second title, 确认 (confirm). Cancelling, index 0, leaves the strip and
            // the task as they were.
            if (index != 1) return;
            if (auto self = weak.lock()) self->hiddenUploadView();
        });
}

void ZUVDynamicController::uploadRestart() {
    // Without a login only the login view opens; the upload is not restarted afterwards, so the
    // person has to tap again.
    if (!ZUVLoginToken::getLoginState()) {
        ZUVLoginRegisterView::show();
        return;
    }
    // Only an accepted retry empties the bar. The strip's type is not set here: observeUploadTask
    // changes it when the task reports that it is uploading.
    if (ZUVUploadTask::sharedInstance()->reupload())
        uploadView_->progressView()->setProgress(0);
    else
        ZUVProgressHUD::showErrorMessageWithStatus(kRetryFailedText);
}

void ZUVDynamicController::uploadEventStatus(const NSObjectPtr& notification) {
    auto note = std::dynamic_pointer_cast<NSNotification>(notification);
    if (!note) return;
    std::weak_ptr<ZUVDynamicController> weak = sharedSelf();
    ZUVVideoRowsSync::onMainQueue([weak, note] {
        auto self = weak.lock();
        if (!self) return;
        // There is no return after the refusal message, so a notice that carries both the error
        // code and a false "success" shows the message and also turns the strip to failed.
        const Value errorCode = note->userInfoValue("errorCode");
        if (errorCode.isJson() && JsonValue::integerValue(errorCode.json()) == kRefusedContentCode)
            ZUVProgressHUD::showErrorMessageWithStatus(kRefusedContentText);
        const Value success = note->userInfoValue("success");
        // A "success" that is present and not null is the final word on the upload, and any
        // progress in the same notice is then left unread.
        if (success.isJson() && !success.json().is_null()) {
            if (JsonValue::boolValue(success.json())) {
                self->uploadView_->setType(ZUVUploadViewTypeSucceeded);
                self->uploadSuccess();
            } else {
                self->uploadView_->setType(ZUVUploadViewTypeFailed);
            }
            return;
        }
        // The notice only tells that there is progress; the number comes from the task, which may
        // have moved on by the time this block runs.
        if (note->userInfo().count("progress"))
            self->uploadView_->progressView()->setProgress(
                static_cast<float>(ZUVUploadTask::sharedInstance()->progress()));
    });
}

void ZUVDynamicController::uploadTouchLimit(const NSObjectPtr&) {
    ZUVVideoRowsSync::onMainQueue([] {
        // In UTF-8 the fixed text takes 92 bytes and a 64-bit number at most 20 more, so the
        // message fits with its closing zero. The block captures no page, so the alert shows even
        // if the page is gone.
        char message[256];
        std::snprintf(message, sizeof message, "每天最多上传%lld个视频哦,该视频已经为您存入草稿箱，明天再来上传吧~",
                      static_cast<long long>(ZUVDataManager::maxVideoCount()));
        ZUVAlert::create(std::nullopt, std::string(message), std::weak_ptr<ZUVAlertDelegate>(), {"确定"})->show();
    });
}

void ZUVDynamicController::uploadSuccess() {
    auto video = ZUVUploadTask::sharedInstance()->videoInfo();
    // A video without a positive id or an mp4 address gets no row, but the strip still closes
    // after the delay.
    if (video && video->vid > 0 && !video->mp4Url.empty()) {
        // Playback ends before the insert because a new first entry shifts the others: the video
        // at row 0 moves to row 1.
        pauseRemove();
        Value::List& items = modelController_->arrayItems;
        items.insert(items.begin(), Value(NSObjectPtr(video)));
        if (tableView_) tableView_->reloadData();
    }
    std::weak_ptr<ZUVDynamicController> weak = sharedSelf();
    DispatchQueue::main()->after(kUploadCloseDelay, [weak] {
        auto self = weak.lock();
        // Another upload begun meanwhile keeps the strip.
        if (self && ZUVUploadTask::sharedInstance()->state() == ZUVUploadStateIdle) self->hiddenUploadView();
    });
}

void ZUVDynamicController::showDynamicUpdateNumber(int64_t number) {
    if (number < 1) return;
    auto root = view();
    auto banner = ZUVDynamicUpdateNumberView::create();
    // uploadView_ was added after bgTableView_, so this slot puts the banner over the table but
    // under the upload strip.
    root->insertSubviewAboveSubview(banner, bgTableView_);
    banner->showUpdateNumber(number);
    const double height = ZUVDynamicUpdateNumberView::kHeight;
    banner->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(root);
        make.right.equalTo(root);
        make.height.equalTo(height);
        make.top.equalTo(root).offset(-height);
    });
    // This pass places the banner just above the top edge. Without it the slide would have no
    // settled starting position.
    root->layoutIfNeeded();
    banner->mas_updateConstraints([&](ConstraintMaker& make) { make.top.equalTo(root).offset(kBannerTop); });
    UIView::animateWithDuration(
        kBannerSlideDuration, [root] { root->layoutIfNeeded(); },
        [banner](bool) {
            // These blocks hold the banner but not the controller, so the sequence runs by itself:
            // slide in, stay for kBannerShownSeconds, fade, and only then leave the view tree.
            DispatchQueue::main()->after(kBannerShownSeconds, [banner] {
                UIView::animateWithDuration(
                    kBannerSlideDuration, [banner] { banner->setAlpha(0); },
                    [banner](bool) { banner->removeFromSuperview(); });
            });
        });
}
