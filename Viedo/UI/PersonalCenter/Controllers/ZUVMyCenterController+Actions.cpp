// My centre's taps and the pages they open, its requests (details, coins,
// the background upload) and the notifications it follows.
#include <algorithm>

#include "App/Router/ZUVJumpTool.h"
#include "Common/Alert/ZUVAlert.h"
#include "Common/HUD/ZUVProgressHUD.h"
#include "Common/PhotoBrowser/ZUVAvatarPhotoBrowser.h"
#include "Common/PopView/ZUVActionSheetView.h"
#include "DataCenter/Helpers/NotificationWrappers.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/Network/ZUVResult.h"
#include "DataCenter/Network/ZUVUploadFile.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "DispatchQueue.h"
#include "JsonValue.h"
#include "NSNotificationCenter.h"
#include "UI/Follow/ZUVUserFansController.h"
#include "UI/Follow/ZUVUserFollowController.h"
#include "UI/Notify/ZUVNotifyMainController.h"
#include "UI/PersonalCenter/Controllers/ZUVMyCenterController.h"
#include "UI/PersonalCenter/Controllers/ZUVPlayHistoryController.h"
#include "UI/PersonalCenter/Controllers/ZUVSettingController.h"
#include "UI/PersonalCenter/Controllers/ZUVUserFavorVideoController.h"
#include "UI/PersonalCenter/Controllers/ZUVUserVideoController.h"
#include "UI/PersonalCenter/Tools/ZUVPhotoSelectorTool.h"
#include "UI/Share/ZUVDownloadCenter.h"
#include "UI/SnatchTreasure/ZUVSnatchTreaureUserController.h"
#include "UI/Draft/ZUVVideoDraftViewController.h"
#include "UI/Wallet/ZUVCoinBanlaceController.h"
#include "UIImageWriteToSavedPhotosAlbum.h"
#include "UINavigationController.h"
#include "UITabBarController.h"
#include "UITapGestureRecognizer.h"

namespace {

// Page code and positions join into routes such as "A05:110" for the coin page and "A05:108" for
// messages.
constexpr const char* kMyCenterPageCode = "A05";
constexpr int64_t kCoinPosition = 110;
constexpr int64_t kMessagePosition = 108;
// Tab indexes count from 0, so this is the fourth tab. It has to follow any reordering of the tab
// bar, or failed detail requests go unreported.
constexpr int64_t kMineTabIndex = 3;
// The value of NSURLErrorNotConnectedToInternet; getUserInfoError uses it to choose between the
// offline text and the general one.
constexpr int64_t kOfflineErrorCode = -1009;
constexpr int64_t kUploadFileError = -8;
constexpr uint32_t kMyCenterSheetColour = 0x2D2D2D;

std::string myCenterRoute(int64_t position) { return std::string(kMyCenterPageCode) + ":" + std::to_string(position); }

// A favour or follow count changed by one, never below 0.
int64_t myCenterStepped(int64_t count, bool up) { return up ? count + 1 : std::max<int64_t>(0, count - 1); }

}  // namespace

// --- Row taps and pages.

void ZUVMyCenterController::openSignIn() { ZUVJumpTool::shareInstance()->jumpToLoginViewByController(self()); }

// Without a navigation controller the push is dropped silently and the new page is released.
void ZUVMyCenterController::push(const UIViewControllerPtr& controller) {
    if (auto navigation = navigationController()) navigation->pushViewController(controller, true);
}

// The sign-in check runs before the switch, so a row that needs a user opens the login page and
// nothing else; the tap is not resumed after signing in. Types without a case do nothing.
void ZUVMyCenterController::gotoNextPageWithType(int64_t type) {
    if (ZUVMycenterItem::isNeedLoginByType(type) && !signedIn()) {
        openSignIn();
        return;
    }
    switch (type) {
    case ZUVMycenterItemTypeReward: {
        auto page = ZUVSnatchTreaureUserController::create();
        page->setSnatchUserInfo(ZUVPrizeWinner::objectWithPersonInfo(userInfo_));
        push(page);
        break;
    }
    case ZUVMycenterItemTypeCoin: {
        // The same route goes into the tracked event and onto the page, so the two stay in step.
        // The message row does likewise in selectUserNotification.
        std::string route = myCenterRoute(kCoinPosition);
        ZUVStatisticData::defaltStat()->trackEvent("e3001", std::nullopt, route, route, nullptr);
        auto page = ZUVCoinBanlaceController::create();
        page->route = route;
        push(page);
        break;
    }
    case ZUVMycenterItemTypeDraft:
        push(ZUVVideoDraftViewController::create());
        break;
    case ZUVMycenterItemTypeMessage:
        selectUserNotification();
        break;
    // The follow, fans, videos and favour rows share didJumpToPageFlag with the header's segments,
    // so both ways in set up the page identically.
    case ZUVMycenterItemTypeFollow:
        didJumpToPageFlag(2);
        break;
    case ZUVMycenterItemTypeFans:
        didJumpToPageFlag(3);
        break;
    case ZUVMycenterItemTypeHistory:
        push(ZUVPlayHistoryController::create());
        break;
    case ZUVMycenterItemTypeDownload:
        push(ZUVDownloadCenter::create());
        break;
    case ZUVMycenterItemTypeVideos:
        didJumpToPageFlag(0);
        break;
    case ZUVMycenterItemTypeFavor:
        didJumpToPageFlag(1);
        break;
    case ZUVMycenterItemTypeSetting: {
        auto page = ZUVSettingController::create();
        page->setUserInfo(userInfo_);
        // The settings page reports picture, nick and gender changes through this delegate; the
        // settingVc methods below copy them into the header and the record.
        page->setSettingVcDelegate(std::weak_ptr<ZUVSettingControllerDelegate>(self()));
        push(page);
        break;
    }
    default:
        break;
    }
}

void ZUVMyCenterController::selectUserNotification() {
    std::string route = myCenterRoute(kMessagePosition);
    ZUVStatisticData::defaltStat()->trackEvent("e3001", std::nullopt, route, route, nullptr);
    auto page = ZUVNotifyMainController::create();
    page->route = route;
    push(page);
}

// Flag 0 opens the videos, 1 the favours, 2 the follows, and any other value the fans. It checks
// the sign-in itself because callers may arrive without having done so. Each page gets the current
// details and a weak link back, through which it can ask for a reload.
void ZUVMyCenterController::didJumpToPageFlag(int64_t flag) {
    if (!signedIn()) {
        openSignIn();
        return;
    }
    UIViewControllerPtr page;
    if (flag == 0) {
        auto videos = ZUVUserVideoController::create();
        videos->setDelegate(std::weak_ptr<ZUVUserVideoControllerDelegate>(self()));
        videos->setUserInfo(userInfo_);
        page = videos;
    } else if (flag == 1) {
        auto favours = ZUVUserFavorVideoController::create();
        favours->setCollectDelegate(std::weak_ptr<ZUVUserFavorVideoControllerDelegate>(self()));
        favours->setUserInfo(userInfo_);
        page = favours;
    } else if (flag == 2) {
        auto follows = ZUVUserFollowController::create();
        follows->setDelegate(std::weak_ptr<ZUVUserFollowControllerDelegate>(self()));
        follows->setUserInfo(userInfo_);
        page = follows;
    } else {
        auto fans = ZUVUserFansController::create();
        fans->setDelegate(std::weak_ptr<ZUVUserFansControllerDelegate>(self()));
        fans->setUserInfo(userInfo_);
        page = fans;
    }
    push(page);
}

// The segment index is used directly as the page flag, so the order of the segments must stay
// videos, favours, follows, fans. Reordering them without changing didJumpToPageFlag would open
// the wrong pages.
void ZUVMyCenterController::selectIndex(ZUVSegment&, int64_t index) {
    if (signedIn())
        didJumpToPageFlag(index);
    else
        openSignIn();
}

// This and the three callbacks after it ignore the change they are handed and fetch the details
// again, so the counts shown are the service's and not ones worked out here.
void ZUVMyCenterController::userVideoVc(const std::shared_ptr<ZUVUserVideoController>&, const Json&) {
    requestUserInfomationIsRefresh(true);
}

void ZUVMyCenterController::favorVideoVc(const std::shared_ptr<ZUVUserFavorVideoController>&, const Json&) {
    requestUserInfomationIsRefresh(true);
}

void ZUVMyCenterController::followVc(const std::shared_ptr<ZUVUserFollowController>&, const Json&) {
    requestUserInfomationIsRefresh(true);
}

void ZUVMyCenterController::fansVc(const std::shared_ptr<ZUVUserFansController>&, const Json&) {
    requestUserInfomationIsRefresh(true);
}

// --- What the settings page reports.

void ZUVMyCenterController::settingVcIconImage(const std::shared_ptr<ZUVSettingController>&, const UIImagePtr& image,
                                               const std::string& iconUrl) {
    // The update is queued on the main thread, where UIKit views must be changed. It runs later,
    // so the controller is held weakly and may be gone by then, while the image and address are
    // copied in.
    std::weak_ptr<ZUVMyCenterController> weak = self();
    DispatchQueue::main()->async([weak, image, iconUrl] {
        auto controller = weak.lock();
        if (!controller) return;
        controller->tableHeader_->userIcon()->setImage(image);
        if (controller->userInfo_) controller->userInfo_->head = iconUrl;
    });
}

// The nick is shown in the header and in the bar, and both are updated along with the record. The
// header is laid out again because the new text may have a different width. The bar view may not
// exist yet.
void ZUVMyCenterController::settingVcNickChange(const std::shared_ptr<ZUVSettingController>&, const std::string& nick) {
    if (userInfo_) userInfo_->nick = nick;
    tableHeader_->nickName()->setText(nick);
    tableHeader_->setNeedsLayout();
    if (navBarView_) navBarView_->setTitle(nick);
}

// The picture is derived from the record, so the record must take the new gender first. Without a
// record the picture is cleared.
void ZUVMyCenterController::settingVcGenderChange(const std::shared_ptr<ZUVSettingController>&, int64_t gender) {
    if (userInfo_) userInfo_->gender = gender;
    tableHeader_->setGenderImage(userInfo_ ? userInfo_->genderImage() : nullptr);
}

// --- Header taps.

void ZUVMyCenterController::tapUserIcon(const NSObjectPtr& gesture) {
    if (!signedIn()) {
        openSignIn();
        return;
    }
    // The browser shows the image view that was tapped, taken from the recogniser. A null sender,
    // or a recogniser on some other kind of view, shows nothing.
    auto tap = std::dynamic_pointer_cast<UIGestureRecognizer>(gesture);
    if (auto avatar = std::dynamic_pointer_cast<UIImageView>(tap ? tap->view() : nullptr))
        ZUVAvatarPhotoBrowser::shareInstance()->showImage(avatar);
}

// Opening or closing the signature can change the header's height, so the header is laid out again
// before the table reloads.
void ZUVMyCenterController::clickTableHeaderSign() {
    tableHeader_->setOpenSign(!tableHeader_->openSign());
    relayHeader();
    tableView_->reloadData();
}

void ZUVMyCenterController::tapbackImageView() {
    if (!signedIn()) {
        openSignIn();
        return;
    }
    auto colour = UIColor_Extend::colorWithRGBHex(kMyCenterSheetColour);
    auto sheet = ZUVActionSheetView::create(std::string(kBackgroundSheetTitle));
    if (sheet->labelTitle()) sheet->labelTitle()->setTextColor(colour);
    // The sheet's items hold the controller weakly, so an open sheet does not keep the page alive
    // and a late choice does nothing.
    std::weak_ptr<ZUVMyCenterController> weak = self();
    sheet->addItem("拍照", colour, UIImage::imageNamed("icon_camera"), true, 0, [weak] {
        if (auto controller = weak.lock()) controller->pickBackImageWithCamera();
    });
    sheet->addItem("相册", colour, UIImage::imageNamed("icon_picture"), false, 0, [weak] {
        if (auto controller = weak.lock()) controller->pickBackImageWithPhotoAlbum();
    });
    sheet->addItem("取 消", colour, [] {});
    sheet->show();
}

// Camera and album both set the target before picking starts, so the selector already knows this
// controller when it opens the picker.
void ZUVMyCenterController::pickBackImageWithCamera() {
    auto tool = ZUVPhotoSelectorTool::defaultPhotoSelector();
    tool->setTarget(self());
    tool->pickImageByCamera();
}

void ZUVMyCenterController::pickBackImageWithPhotoAlbum() {
    auto tool = ZUVPhotoSelectorTool::defaultPhotoSelector();
    tool->setTarget(self());
    tool->pickImageByPhotoAlbumAction();
}

// --- The background upload.

void ZUVMyCenterController::didFinishPickingMediaWithInfo(UIImagePickerController& picker, const ValueMap& info) {
    // Only the edited image is used. If the picker supplies none, nothing is saved or uploaded,
    // but the picker is still dismissed below.
    auto found = info.find(UIImagePickerControllerEditedImage);
    auto image = found == info.end() ? nullptr : found->second.objectAs<UIImage>();
    if (image) {
        // A fresh camera shot is also written to the photo album; a picture chosen from the album
        // is there already and is not saved twice.
        if (picker.sourceType() == UIImagePickerControllerSourceTypeCamera)
            UIImageWriteToSavedPhotosAlbum(image, nullptr, "", Value());
        uploadBackground(image);
    }
    picker.dismissViewControllerAnimated(true);
}

void ZUVMyCenterController::uploadBackground(const UIImagePtr& image) {
    Json parameters = Json::object();
    AddLoginToken(parameters);
    // The picture is compressed to JPEG at quality 0.6, which trades some detail for a smaller
    // upload.
    auto file = ZUVUploadFile::create(UIImageJPEGRepresentation(image, 0.6), "img", "backImage.jpg", "image/jpeg");
    ZUVProgressHUD::showProgressWithStatus(kUploadingStatus);
    std::weak_ptr<ZUVMyCenterController> weak = self();
    ZUVDataManager::sharedDataManager()->postFileType(
        1, parameters, {file},
        [weak, image](bool success, const std::shared_ptr<ZUVResult>& result, const std::shared_ptr<NSError>&) {
            // Without a result this is a null Json, which fails the is_string test below, so the
            // address is never read from a missing answer.
            const Json url = result ? JsonValue::member(result->dataOriginal(), "url") : Json();
            // Only a completed exchange the server accepted with an address counts.
            if (success && result && result->success && url.is_string() && !url.get<std::string>().empty()) {
                // A live controller takes the progress display down itself in
                // updataUserHeadImgWithIconImage. If it is gone, that has to happen here, or the
                // display would stay up.
                if (auto controller = weak.lock()) controller->updataUserHeadImgWithIconImage(image, url.get<std::string>());
                else ZUVProgressHUD::dismissProgress();
                return;
            }
            ZUVProgressHUD::dismissProgress();
            // Only this error code gets a toast; other failures just end the progress display.
            if (result && result->errcode == kUploadFileError) ZUVProgressHUD::showErrorMessageWithStatus(kUploadFailedToast);
        });
}

// The header shows the picture that was just uploaded, so nothing is downloaded again.
// takeBarStrip must come after the image is set, and the record takes the new address so that
// later pages given userInfo_ see it.
void ZUVMyCenterController::updataUserHeadImgWithIconImage(const UIImagePtr& image, const std::string& url) {
    ZUVProgressHUD::dismissProgress();
    ZUVProgressHUD::showSuccessMessageWithStatus(kUploadedToast);
    tableHeader_->backImageView()->setImage(image);
    takeBarStrip();
    if (userInfo_) userInfo_->backImgUrl = url;
}

// --- Requests.

void ZUVMyCenterController::needReloadMyCenterData() {
    // The flag goes out as it stands and is then set. Starting from false, the first call requests
    // with false and later ones with true until something resets it.
    if (!signedIn()) return;
    requestUserInfomationIsRefresh(needReLoadInfo_);
    needReLoadInfo_ = true;
}

// Fetches the signed-in user's details, sending uid 0 when there is no local record. isRefresh is
// not sent to the service; it is only passed on to configUserInfo with the answer.
void ZUVMyCenterController::requestUserInfomationIsRefresh(bool isRefresh) {
    auto myself = ZUVPersonInfo::getMyself();
    Json parameters = {{"uid", myself ? myself->uid : 0}};
    AddLoginToken(parameters);
    std::weak_ptr<ZUVMyCenterController> weak = self();
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        "GetUserDetailInfo", parameters,
        [weak, isRefresh](bool success, const std::shared_ptr<ZUVResult>& result, const std::shared_ptr<NSError>& error) {
            auto controller = weak.lock();
            if (!controller) return;
            // Done before the outcome is examined, so a failed request also ends the
            // pull-to-refresh animation.
            if (controller->refreshView_ && controller->refreshView_->state() != 0)
                controller->refreshView_->stopAnimation();
            // A completed exchange, an accepting answer and data of the expected type are all
            // needed; if one is missing, person is null and the failure path below runs.
            auto person = success && result && result->success ? result->data.objectAs<ZUVPersonInfo>() : nullptr;
            if (person) {
                controller->setUserInfo(person);
                controller->configUserInfo(person, isRefresh);
                return;
            }
            // Failures are told only while the mine tab itself is on screen.
            auto navigation = controller->navigationController();
            auto tabs = controller->tabBarController();
            // One controller on the stack means no page has been pushed over this one. Together
            // with the tab check, this keeps the alert from appearing over other pages.
            if (navigation && navigation->viewControllers().size() == 1 && tabs &&
                tabs->selectedIndex() == kMineTabIndex) {
                controller->getUserInfoError(error);
            }
        });
}

// showAlert_ lets one alert stand at a time, so several failing requests do not stack them. A null
// error, as when the service itself refuses, gets the general text.
void ZUVMyCenterController::getUserInfoError(const std::shared_ptr<NSError>& error) {
    if (showAlert_) return;
    bool offline = error && error->code() == kOfflineErrorCode;
    showAlert_ = true;
    std::weak_ptr<ZUVMyCenterController> weak = self();
    ZUVAlert::create(std::string("提示"), std::string(offline ? kOfflineMessage : kDetailsFailedMessage), {},
                     {"取消", "重试"})
        ->showInView(view(), [weak](int64_t index) {
            auto controller = weak.lock();
            if (!controller) return;
            // Cleared for either button and before the retry, so that a retry which fails can show
            // the alert again.
            controller->showAlert_ = false;
            if (index == 1) controller->requestUserInfomationIsRefresh(false);
        });
}

// Coins may have changed while the app was in the background, so they are fetched on each return
// to the foreground. Failures are silent.
void ZUVMyCenterController::appBecomeActive() {
    if (!signedIn()) return;
    Json parameters = {{"myuid", ZUVDataManager::sharedDataManager()->userId()}};
    AddLoginToken(parameters);
    std::weak_ptr<ZUVMyCenterController> weak = self();
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        "GetUserCoins", parameters,
        [weak](bool success, const std::shared_ptr<ZUVResult>& result, const std::shared_ptr<NSError>&) {
            if (!success || !result || !result->success || !result->dataOriginal().is_object()) return;
            // The shared record is updated even if this page has gone; only the table reload needs
            // the controller.
            ZUVPersonInfo::refreshMyselfInfo(result->dataOriginal());
            if (auto controller = weak.lock()) controller->tableView_->reloadData();
        });
}

// --- Notifications.

void ZUVMyCenterController::observe(const std::string& selector, const std::string& name) {
    if (std::find(observed_.begin(), observed_.end(), name) != observed_.end()) return;
    observed_.push_back(name);
    AddNotificationObserver(shared_from_this(), selector, name);
}

void ZUVMyCenterController::stopObserving(const std::string& name) {
    // The name must leave the list together with the registration, or a later observe would take
    // it for active and skip it.
    observed_.erase(std::remove(observed_.begin(), observed_.end(), name), observed_.end());
    RemoveNotificationObserver(this, name);
}

// May be called again at each sign-in, because observe skips the names that are still registered.
void ZUVMyCenterController::observeSignedIn() {
    observe("changeFavorStatusNumber:", "KeyNotification_CountFavor");
    observe("userfollowOrCancelFollow:", kFollowCountNotification);
    observe("logout", "kLoginOutNotification");
}

void ZUVMyCenterController::configNotifyNotification() {
    observe("hasNewUnreadNotify", "notificationHasNewMesasge");
    observe("hasNoUnreadNotify", "notificationNoUnreadMessgage");
    observe("downloadDidFinish", "WWWDownloadTaskDidFinishDownloadingNotification");
    observe("appBecomeActive", UIApplicationDidBecomeActiveNotification);
}

void ZUVMyCenterController::loginSuccess() {
    // The sign-in and sign-out observers take turns: this one is removed here and logout puts it
    // back, while observeSignedIn restores the sign-out one.
    stopObserving("LoginSuccessNotification");
    if (!signedIn()) return;
    observeSignedIn();
    requestUserInfomationIsRefresh(false);
}

void ZUVMyCenterController::logout() {
    // Sign-outs set the state before they announce it.
    if (signedIn()) return;
    // The favour and follow observers stay registered after a sign-out. Their handlers return
    // early once userInfo_ is null, which setUserInfo(nullptr) brings about.
    stopObserving("kLoginOutNotification");
    setUserInfo(nullptr);
    configLogoutUI();
    observe("loginSuccess", "LoginSuccessNotification");
}

void ZUVMyCenterController::changeFavorStatusNumber(const NSObjectPtr& notification) {
    auto note = std::dynamic_pointer_cast<NSNotification>(notification);
    if (!note || !userInfo_) return;
    Value favor = note->userInfoValue("KeyInfo_IsFavor");
    // True adds one and false takes one away: a count of 5 becomes 6 or 4, and 0 stays 0 when a
    // favour is removed. The step is local, with no request to the service.
    userInfo_->favorCount = myCenterStepped(userInfo_->favorCount, JsonValue::boolValue(favor.json()));
    showSegmentCounts();
}

void ZUVMyCenterController::userfollowOrCancelFollow(const NSObjectPtr& notification) {
    auto note = std::dynamic_pointer_cast<NSNotification>(notification);
    if (!note || !userInfo_) return;
    const Json change = note->userInfoValue("follow_count").json();
    // The change must be the text "add" or "cut". A value that is not text is ignored altogether;
    // any other text leaves the count alone but still reloads the table.
    if (!change.is_string()) return;
    if (change == "cut") userInfo_->followCount = myCenterStepped(userInfo_->followCount, false);
    else if (change == "add") userInfo_->followCount = myCenterStepped(userInfo_->followCount, true);
    tableView_->reloadData();
}
