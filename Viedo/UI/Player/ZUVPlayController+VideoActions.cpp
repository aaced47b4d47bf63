// The actions on the play screen's video: like, favour and follow with
// their guards, the uploader's centre, sharing, the action panel behind the
// bar's right button (report, delete, block; copy link and download go to
// the share actions), the notice of a download just added, and signing in.
#include <algorithm>

#include "App/Router/ZUVJumpTool.h"
#include "Common/Alert/ZUVAlert.h"
#include "Common/HUD/PanelHUD+ImageHUD.h"
#include "Common/HUD/ZUVProgressHUD.h"
#include "Common/Helpers/NSObject+prama.h"
#include "Common/PopView/ZUVActionSheetView.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/Network/ZUVResult.h"
#include "DispatchQueue.h"
#include "JsonValue.h"
#include "NSNotificationCenter.h"
#include "Reachability.h"
#include "UI/Account/ZUVLoginRegisterView.h"
#include "UI/PersonalCenter/Controllers/ZUVReportController.h"
#include "UI/Player/Foot/ZUVPlayVideoFootView.h"
#include "UI/Player/Info/ZUVPlayViedoInfoCell.h"
#include "UI/Player/ZUVPlayController.h"
#include "UI/Player/ZUVPlayViedoMaskView.h"
#include "UI/Player/ZUVPlayerConfig.h"
#include "UI/Share/WWWDownloadManager.h"
#include "UIImage.h"
#include "UIImageView.h"
#include "UILabel.h"
#include "UINavigationController.h"

namespace {

constexpr const char* kDownloadHudImage = "xia_zai_ti_shi_";
constexpr const char* kDownloadNoticeImage = "xia_zai_ti_shi__xiao_";
// These indexes follow the order of the button titles in askDownloadOverMobileData; reordering the
// titles there means changing them here.
constexpr int64_t kDownloadAlertCancelIndex = 0;
constexpr int64_t kDownloadAlertGoOnIndex = 1;

// Null when the row is scrolled out of sight, as a table returns only visible cells, or when
// another kind of cell, such as the loading one, sits at that path. Callers then give up quietly.
std::shared_ptr<ZUVPlayViedoInfoCell> playInfoCellAt(const std::shared_ptr<UITableView>& tableView, NSIndexPath path) {
    return std::dynamic_pointer_cast<ZUVPlayViedoInfoCell>(tableView->cellForRowAtIndexPath(path));
}

// The download manager's tasks are looked up by this text, so the state check and the cancelling
// must both build it here.
std::string downloadIdentifier(int64_t vid) { return std::to_string(vid); }

}  // namespace

// True means the action was refused and the user told why, so the caller must return at once.
bool ZUVPlayController::refuseWithoutNetwork(const char* text) const {
    if (Reachability::sharedReachability()->currentStatus() != ReachabilityStatusNotReachable) return false;
    ZUVProgressHUD::showErrorMessageWithStatus(text);
    return true;
}

// True means the sign-in view was opened and the caller must stop. The action isn't resumed after
// signing in; the user taps again.
bool ZUVPlayController::askSignInUnlessSignedIn() {
    if (ZUVLoginToken::getLoginState()) return false;
    ZUVLoginRegisterView::show();
    return true;
}

// --- Like, favour, follow and the uploader.

void ZUVPlayController::clickLikeViedo(const NSObjectPtr&) {
    // Unlike favour and follow, a like checks only the network and doesn't ask for sign-in here.
    if (refuseWithoutNetwork(kLikeNoNetworkText)) return;
    std::weak_ptr<ZUVPlayVideoFootView> weakFoot = footInputView_;
    // Runs after a failed request put the record back.
    footInputView_->changeLikeStatus([weakFoot] {
        // Setting the same item again makes the foot bar redraw from the restored record. The weak
        // pointer covers a foot bar that has gone by then.
        auto foot = weakFoot.lock();
        if (foot && foot->item()) foot->setItem(foot->item());
    });
}

void ZUVPlayController::clickLoveViedo() {
    // The order matters: the network test runs first, so an offline user gets the network message
    // and not a sign-in view.
    if (refuseWithoutNetwork(kFavorNoNetworkText) || askSignInUnlessSignedIn()) return;
    // The favour control lives in the information cell, row 0 of its section, and the cell itself
    // carries out the change.
    auto cell = playInfoCellAt(tableView_, NSIndexPath::indexPathForRow(0, SectionInfo));
    if (!cell) return;
    auto weak = weakSelf();
    cell->changeFavorStatus([weak] {
        if (auto self = weak.lock()) self->tableView_->reloadData();
    });
}

void ZUVPlayController::buttonAddFollowClick(const NSObjectPtr& sender) {
    if (refuseWithoutNetwork(kFollowNoNetworkText) || askSignInUnlessSignedIn()) return;
    // The path was stored on the button by infoSectionCell; a sender without one is ignored.
    auto path = NSObject_prama::indexPathParameter(sender);
    if (!path) return;
    auto cell = playInfoCellAt(tableView_, *path);
    if (!cell) return;
    auto weak = weakSelf();
    cell->changeFollowStatus([weak] {
        if (auto self = weak.lock()) self->tableView_->reloadData();
    });
    // Reloads straight after the call as well, so that whatever the cell has already changed is
    // drawn without waiting for the callback.
    tableView_->reloadData();
}

void ZUVPlayController::gotoVideoPersonInfo() {
    if (!infoViedo_) return;
    // The jump opens nothing for the signed-in user's own record.
    ZUVJumpTool::shareInstance()->jumpToUserCenter(
        navigationController(), ZUVPersonInfo::otherInfoUid(infoViedo_->uid, infoViedo_->userHead, infoViedo_->userNick),
        Value());
}

// --- Sharing.

void ZUVPlayController::buttonShareClick(const NSObjectPtr&) {
    if (!infoViedo_) return;
    // Any price other than 0 blocks sharing, and playback goes on because the return comes before
    // the pause.
    if (infoViedo_->price != 0) {
        ZUVProgressHUD::showErrorMessageWithStatus(kPaidShareText);
        return;
    }
    pause();
    // The block keeps the record itself, so the share concerns the video shown when the panel
    // opened, even if the controller has since gone or taken another record.
    auto video = infoViedo_;
    ZUVShareView::create([video](ZUVShareType type) { ZUVShareView::shareInfo(video, type); })->show();
}

void ZUVPlayController::notificationShareSuccess(const Value& vidValue) {
    if (!infoViedo_ || !vidValue.isJson()) return;
    const int64_t vid = JsonValue::integerValue(vidValue.json());
    // The notification carries only a vid and may concern another video, for instance one shared
    // from another play screen. Only a positive id equal to this record's raises the count.
    if (vid <= 0 || vid != infoViedo_->vid) return;
    // The count is raised on the local record, without a request, and the foot bar is given the
    // record again to show it.
    ++infoViedo_->shareCount;
    footInputView_->setItem(infoViedo_);
}

// --- The action panel.

std::vector<ZUVShareType> ZUVPlayController::reportPanelTypes() const {
    // The order of the vector is copy link, then delete or report, then download and block where
    // they apply. The user's own downloadable video with the block button off gives copy link,
    // delete, download.
    std::vector<ZUVShareType> types{ZUVShareTypeCopyLink};
    const int64_t me = ZUVDataManager::loginId();
    // Either id may identify the owner. Requiring a non-zero login id keeps records whose ids are
    // 0 from passing as the user's own.
    const bool own = ZUVLoginToken::getLoginState() && infoViedo_ && me != 0 &&
                     (infoViedo_->wemediaId == me || infoViedo_->uid == me);
    types.push_back(own ? ZUVShareTypeDelete : ZUVShareTypeReport);
    // downloadFlag says whether the video may be downloaded.
    if (hasPlayUrl() && infoViedo_->downloadFlag) types.push_back(ZUVShareTypeDownload);
    if (ZUVDataManager::sharedDataManager()->showBlackVidBtn()) types.push_back(ZUVShareTypeBlock);
    return types;
}

void ZUVPlayController::reportViedo() {
    if (!infoViedo_) return;
    pause();
    auto weak = weakSelf();
    auto panel = ZUVShareView::createWithEventTypes(reportPanelTypes(), [weak](ZUVShareType type) {
        if (auto self = weak.lock()) self->chooseReportPanelType(type);
    });
    // Uses the same price test as buttonShareClick, so both ways to share treat a priced video
    // alike.
    panel->setDisEnableShare(infoViedo_->price != 0);
    panel->show();
}

// Only delete and report are handled by this screen. A started download or a block comes back
// through the notifications that addObservers listens for, to downloadNotify and
// notificationAddBlack.
void ZUVPlayController::chooseReportPanelType(ZUVShareType type) {
    if (type == ZUVShareTypeDelete)
        deleteVideo();
    else if (type == ZUVShareTypeReport)
        gotoReportController();
    else
        ZUVShareView::shareInfo(infoViedo_, type);
}

void ZUVPlayController::gotoReportController() {
    // Opening the panel only paused the player; leaving for the report screen stops it.
    stop();
    auto report = ZUVReportController::create();
    report->setVidReport(infoViedo_ ? infoViedo_->vid : 0);
    if (auto navigation = navigationController()) navigation->pushViewController(report, true);
}

// --- Delete and block.

void ZUVPlayController::deleteVideo() {
    // Nothing is deleted yet: only the first item leads on to the request, and the cancel item has
    // no handler.
    auto sheet = ZUVActionSheetView::create(kDeleteSheetTitle);
    auto weak = weakSelf();
    sheet->addItem("删 除", UIColor_Extend::colorWithRGBHex(0xF05C54), [weak] {
        if (auto self = weak.lock()) self->deleteVideoSureClick();
    });
    sheet->addItem("取 消", UIColor_Extend::colorWithRGBHex(0x333333), nullptr);
    sheet->show();
}

void ZUVPlayController::deleteVideoSureClick() {
    if (!infoViedo_) return;
    ZUVProgressHUD::showProgressWithStatus(kDeletingText);
    // The id is copied so that the reply can be handled after the controller or its record has
    // gone.
    const int64_t vid = infoViedo_->vid;
    // The request takes a list, so a single id is wrapped: vid 42 is sent as {"vids": [42]}.
    Json parameters = {{"vids", Json::array({vid})}};
    AddLoginToken(parameters);
    auto weak = weakSelf();
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        "DeleteViedo", parameters,
        [weak, vid](bool success, const std::shared_ptr<ZUVResult>& result, const std::shared_ptr<NSError>&) {
            ZUVProgressHUD::dismissProgress();
            // Both levels must succeed: the request itself and the result it carries. A missing
            // result counts as a failure.
            if (!success || !result || !result->success) {
                ZUVProgressHUD::showErrorMessageWithStatus(kDeleteFailedText);
                return;
            }
            ZUVProgressHUD::showSuccessMessageWithStatus(kDeleteSuccessText);
            // The deletion is recorded before the controller is looked up, so it is kept even if
            // the user has already left the screen. Only the completion and the pop need a live
            // controller.
            ZUVDataManager::sharedDataManager()->addDeleteVid(vid);
            auto self = weak.lock();
            if (!self) return;
            // The completion runs before the pop, so the opener knows of the deletion by the time
            // it comes back into view.
            if (self->DeleteVideoCompletion) self->DeleteVideoCompletion(vid);
            if (auto navigation = self->navigationController()) navigation->popViewControllerAnimated(true);
        });
}

// The share actions blocked the video: the opening list drops it and the
// screen goes.
void ZUVPlayController::notificationAddBlack() {
    // Posted before the pop, while the screen is still in place, with source() going along.
    NSNotificationCenter::defaultCenter()->postNotificationName(kAddToBlackListNotification, source());
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

// --- The notice of a download just added.

void ZUVPlayController::downloadNotify() {
    if (!ZUVLoginToken::getLoginState() || !infoViedo_) return;
    auto manager = WWWDownloadManager::sharedManager();
    // Any state other than none means the manager already knows this video, so the user gets the
    // repeat message and no second notice.
    if (manager->getStateWithIdentifier(downloadIdentifier(infoViedo_->vid)) != WWWDownloadStateNone) {
        ZUVProgressHUD::showErrorMessageWithStatus(kRepeatDownloadText);
        return;
    }
    auto reachability = Reachability::sharedReachability();
    // Both readings must be free of mobile data. If either one reports it, even while the other
    // shows Wi-Fi, the user is asked first.
    if (reachability->currentStatus() != ReachabilityStatusViaWWAN &&
        reachability->localConnectionStatus() != ReachabilityStatusViaWWAN) {
        showHud(kDownloadAddedText, kDownloadHudImage);
        showNotify();
        return;
    }
    askDownloadOverMobileData();
}

void ZUVPlayController::askDownloadOverMobileData() {
    // The cast goes to the controller's own type first and from there to the delegate base. The
    // alert gets a weak pointer, so it doesn't keep the screen alive.
    std::weak_ptr<ZUVAlertDelegate> delegate = std::static_pointer_cast<ZUVAlertDelegate>(
        std::static_pointer_cast<ZUVPlayController>(shared_from_this()));
    ZUVAlert::create(ZUVPlayerConfig::mobileDataAlertTitle(), kDownloadMobileDataText, delegate, {"取消", "继续"})->show();
}

// Alerts are told apart by their message text, so a new alert on this screen needs a text of its
// own and a branch here. A null alert has no message, matches neither text and goes to the base
// class.
void ZUVPlayController::clickedButtonAtIndex(const std::shared_ptr<ZUVAlert>& alertView, int64_t index) {
    const auto message = alertView ? alertView->message() : std::nullopt;
    if (message == kDownloadMobileDataText) {
        // Going on shows only the HUD and starts no task here; cancelling is the answer that acts
        // on the download manager.
        if (index == kDownloadAlertGoOnIndex) showHud(kDownloadAddedText, kDownloadHudImage);
        if (index == kDownloadAlertCancelIndex) cancelOwnDownload();
        return;
    }
    if (message == kBlackListedText) {
        // This alert has a single button, so its index isn't looked at: answering it leaves the
        // screen.
        if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
        return;
    }
    UIPlayerViewController::clickedButtonAtIndex(alertView, index);
}

// Only this video's task goes: the user's other downloads keep running.
void ZUVPlayController::cancelOwnDownload() {
    if (!infoViedo_) return;
    auto manager = WWWDownloadManager::sharedManager();
    const std::string identifier = downloadIdentifier(infoViedo_->vid);
    manager->cancelDownloadTask(identifier);
    const auto& tasks = manager->allTasks();
    // The entry is looked up after the cancel, and if it is no longer in the list there is nothing
    // to delete.
    auto own = std::find_if(tasks.begin(), tasks.end(), [&](const auto& task) { return task->identifier == identifier; });
    if (own != tasks.end()) manager->deleteTask(*own);
}

void ZUVPlayController::showHud(const std::string& text, const std::string& imageName) {
    // Scheduled before the navigation check, so it runs even when no HUD can be shown. The block
    // captures nothing and doesn't depend on this screen.
    DispatchQueue::main()->after(kDownloadPermissionDelay, [] { WWWDownloadManager::sharedManager()->getPrevilige(); });
    auto navigation = navigationController();
    if (!navigation) return;
    PanelHUD_ImageHUD::showHUDWithImage(imageName, text, 11, UIColor::whiteColor(),
                                        UIColor::blackColor()->colorWithAlphaComponent(0.7), CGSizeMake(90, 90),
                                        navigation->view(), kDownloadHudDuration, CGPointMake(0, -60), 0);
}

void ZUVPlayController::showNotify() {
    // A second download may come while the first notice is still up; the old view is removed so
    // that the two don't overlap.
    if (downloadNoticeView_) downloadNoticeView_->removeFromSuperview();
    const CGRect bounds = view()->bounds();
    const double width = bounds.size.width;
    // The notice starts just below the bottom edge, out of sight, and is then moved up by its own
    // height. In a view 600 high, a notice 40 high would go from y 600 to y 560.
    auto notice = UIView::create(CGRectMake(0, bounds.size.height, width, kDownloadNoticeHeight));
    notice->setBackgroundColor(UIColor::clearColor());
    auto label = UILabel::create(CGRectMake(0, 0, width, kDownloadNoticeHeight));
    label->setBackgroundColor(UIColor::whiteColor());
    label->setText(kDownloadNoticeText);
    label->setTextColor(UIColor_Extend::colorWithRGBHex(0x333333));
    label->setTextAlignment(NSTextAlignmentCenter);
    label->setFont(MakeSystemFont(14));
    label->setNumberOfLines(0);
    notice->addSubview(label);
    // Placed relative to the middle so that it follows the centred text: in a view 320 wide the
    // icon spans x 182 to 197.
    auto icon = UIImageView::create(CGRectMake(width / 2 + 22, 15, 15, 15));
    icon->setImage(UIImage::imageNamed(kDownloadNoticeImage));
    notice->addSubview(icon);
    view()->addSubview(notice);
    downloadNoticeView_ = notice;

    const CGRect shown = CGRectOffset(notice->frame(), 0, -kDownloadNoticeHeight);
    UIView::animateWithDuration(kDownloadNoticeSlide, [notice, shown] { notice->setFrame(shown); });
    auto weak = weakSelf();
    // The notice is held strongly so that it can slide out and be removed, while the controller is
    // held weakly and may go in the meantime.
    DispatchQueue::main()->after(kDownloadNoticeStay, [weak, notice, shown] {
        UIView::animateWithDuration(
            kDownloadNoticeSlide, 0, UIViewAnimationOptionCurveLinear,
            [notice, shown] { notice->setFrame(CGRectOffset(shown, 0, kDownloadNoticeHeight)); },
            [weak, notice](bool) {
                notice->removeFromSuperview();
                auto self = weak.lock();
                // The field is cleared only if it still holds this notice. A newer one may have
                // replaced it during the delay and must stay tracked.
                if (self && self->downloadNoticeView_ == notice) self->downloadNoticeView_ = nullptr;
            });
    });
}

// Signing in may make a priced video the viewer's own or bought.
void ZUVPlayController::notification_loginsuccess() {
    // Giving the mask the same record again makes it judge the video anew for the signed-in user.
    if (infoViedo_) viedomaskView_->setItem(infoViedo_);
}
