// The settings page's taps and what they start: the pages it opens, the
// avatar pick and upload, clearing the cache, the update check and the
// sign-out.
#include <cstdio>

#include "App/Router/ZUVJumpTool.h"
#include "App/Web/ZUVWebViewController.h"
#include "Common/Alert/ZUVAlert.h"
#include "Common/HUD/ZUVProgressHUD.h"
#include "Common/PhotoBrowser/ZUVAvatarPhotoBrowser.h"
#include "Common/PopView/ZUVActionSheetView.h"
#include "DataCenter/Helpers/NSNull+m.h"
#include "DataCenter/Helpers/NSURL+Encode.h"
#include "DataCenter/Helpers/NotificationWrappers.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/Network/ZUVResult.h"
#include "DataCenter/Network/ZUVUploadFile.h"
#include "DispatchQueue.h"
#include "JsonValue.h"
#include "NSNotificationCenter.h"
#include "Settings.h"
#include "SocialPlatform.h"
#include "UI/Account/ZUVBoundAccountController.h"
#include "UI/Account/ZUVChangeNickNameController.h"
#include "UI/Account/ZUVLoginService.h"
#include "UI/Account/ZUVSelectGenderController.h"
#include "UI/Live/Model/ZUVOneLiveSignInfo.h"
#include "UI/PersonalCenter/Controllers/ZUVAboutOurController.h"
#include "UI/PersonalCenter/Controllers/ZUVAdviceFeedBackController.h"
#include "UI/PersonalCenter/Controllers/ZUVSettingController.h"
#include "UI/PersonalCenter/Controllers/ZUVUserAddressController.h"
#include "UI/PersonalCenter/Views/ZUVUserIconCell.h"
#include "UI/Player/ZUVPlayerConfig.h"
#include "UIApplication.h"
#include "UIGestureRecognizer.h"
#include "UIImageView+ImageLoading.h"
#include "UIImageWriteToSavedPhotosAlbum.h"
#include "UINavigationController.h"
#include "UISwitch.h"
#include "UsageAnalytics.h"

namespace {

constexpr uint32_t kSettingSheetColour = 0x2D2D2D;
constexpr uint32_t kSignOutItemColour = 0xF05C54;
constexpr uint32_t kSignOutCancelColour = 0x333333;
constexpr int64_t kSettingUploadFileError = -8;
constexpr int64_t kAvatarUploadType = 0;
constexpr int64_t kVisitorPlatform = 7;

// Text that does not parse as an address counts as one that cannot be opened, and the application
// is not asked.
bool settingCanOpen(const std::string& url) {
    auto parsed = NSURL::URLWithString(url);
    return parsed && UIApplication::sharedApplication()->canOpenURL(*parsed);
}

}  // namespace

// Without a navigation controller the page is dropped and nothing opens.
void ZUVSettingController::push(const UIViewControllerPtr& page) {
    if (auto navigation = navigationController()) navigation->pushViewController(page, true);
}

// --- Row taps.

void ZUVSettingController::didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                   NSIndexPath indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section == SectionProfile) {
        // The profile rows work on the user's record, and didSelectProfileRow reads it without a
        // check, so taps are ignored until there is one.
        if (userInfo_) didSelectProfileRow(indexPath);
    } else if (indexPath.section == SectionService) {
        // The row is turned into its title here and handled by title from then on, so reordering
        // the list does not change what a row does.
        const auto& titles = sectionThreeDataArr();
        auto row = static_cast<size_t>(indexPath.row);
        if (row < titles.size()) {
            // tempIndexPath_ is a single slot shared with the profile rows. Of the service rows
            // only these two overwrite it; the others leave the earlier row remembered.
            if (titles[row] == kFeedbackTitle || titles[row] == kClearCacheTitle) tempIndexPath_ = indexPath;
            didClickedSectionThree(titles[row]);
        }
    } else if (indexPath.section == SectionLast) {
        if (signedIn()) showSignOutSheet();
        else ZUVJumpTool::shareInstance()->jumpToLoginViewByController(self());
    }
}

// Rows 0 to 2 store their index path before opening anything, because their results arrive later
// through changeNick, selectGender or the avatar upload, which use it to find the row to refresh.
// Needs a non-null userInfo_.
void ZUVSettingController::didSelectProfileRow(NSIndexPath indexPath) {
    switch (indexPath.row) {
    case 0:
        tempIndexPath_ = indexPath;
        showAvatarSheet();
        break;
    case 1: {
        auto page = ZUVChangeNickNameController::create();
        page->setNickName(userNickName_);
        page->setDelegate(std::static_pointer_cast<ZUVChangeNickNameControllerDelegate>(self()));
        tempIndexPath_ = indexPath;
        push(page);
        break;
    }
    case 2: {
        auto page = ZUVSelectGenderController::create();
        page->setGender(userInfo_->gender);
        // Taken before the page opens, as the baseline selectGender compares with.
        shownGender_ = userInfo_->gender;
        page->setDelegate(std::static_pointer_cast<ZUVSelectGenderControllerDelegate>(self()));
        tempIndexPath_ = indexPath;
        push(page);
        break;
    }
    case 3: {
        auto myself = ZUVPersonInfo::getMyself();
        // Only a non-empty object opens the page; null, an array or an empty object gives the
        // toast instead.
        if (myself && myself->boundList.is_object() && !myself->boundList.empty())
            push(ZUVBoundAccountController::create());
        else
            ZUVProgressHUD::showErrorMessageWithStatus(kNoBoundListToast);
        break;
    }
    // Any row other than 0 to 3 opens the address page, so a new profile row needs its own case
    // above.
    default:
        push(ZUVUserAddressController::create());
        break;
    }
}

void ZUVSettingController::didClickedSectionThree(const std::string& title) {
    if (title == kFeedbackTitle) {
        push(ZUVAdviceFeedBackController::create());
    } else if (title == kClearCacheTitle) {
        // The text's leading number: "计算中..." and anything below 1 MiB read 0.
        if (std::atoi(stringCacheShow_.c_str()) != 0) {
            // The alert is kept so that clickedButtonAtIndex can tell its answer from those of
            // other alerts that have this page as delegate, such as the one about the missing
            // camera.
            clearCacheAlert_ = ZUVAlert::create(std::string("提示"), std::string(kClearQuestion),
                                                std::static_pointer_cast<ZUVAlertDelegate>(self()), {"取消", "确定"});
            clearCacheAlert_->show();
        } else {
            ZUVProgressHUD::showSuccessMessageWithStatus(kAlreadyCleanToast);
        }
    } else if (title == kCheckUpdateTitle) {
        // Sends no request: it judges the configuration the data manager already holds, which a
        // sign-out replaces in setVisitorDataByInfoDic.
        getVersionInfo(ZUVDataManager::sharedDataManager()->versionInfo());
    } else if (title == kHelpTitle) {
        auto page = ZUVWebViewController::create();
        page->setTitle(kHelpTitle);
        page->loadUrl(NSURL_Encode::URLWithEncodeString(Settings::sharedSettings()->secret(SettingsKey::webSiteBase) +
                                                        kHelpPage));
        push(page);
    } else if (title == kAboutTitle) {
        push(ZUVAboutOurController::create());
    }
}

void ZUVSettingController::tap(const NSObjectPtr& gesture) {
    auto recognizer = std::dynamic_pointer_cast<UIGestureRecognizer>(gesture);
    // A sender that is not a recognizer, or one attached to something other than an image view,
    // ends as null here and the tap is ignored.
    if (auto avatar = std::dynamic_pointer_cast<UIImageView>(recognizer ? recognizer->view() : nullptr))
        ZUVAvatarPhotoBrowser::shareInstance()->showImage(avatar);
}

void ZUVSettingController::switchWifiChange(const NSObjectPtr& sender) {
    if (auto control = std::dynamic_pointer_cast<UISwitch>(sender))
        ZUVPlayerConfig::configViedoAutoPlayInWifi(control->isOn());
}

// --- Nickname and gender reports.

void ZUVSettingController::changeNick(const std::shared_ptr<ZUVChangeNickNameController>&, const std::string& nick) {
    // The record changes before the row reloads, so the reloaded row can show the new name. The
    // current user is updated as well, since it may be a separate object from userInfo_.
    if (userInfo_) userInfo_->nick = nick;
    if (tempIndexPath_) tableView_->reloadRowsAtIndexPaths({*tempIndexPath_}, UITableViewRowAnimationAutomatic);
    if (auto myself = ZUVPersonInfo::getMyself()) myself->nick = nick;
    if (auto delegate = settingVcDelegate()) delegate->settingVcNickChange(self(), nick);
}

void ZUVSettingController::selectGender(int64_t gender) {
    // Compared with the gender the row showed: the gender page has already
    // written the new one into the current user, which may be this record.
    if (!userInfo_ || gender == shownGender_.value_or(userInfo_->gender)) return;
    // Moves the baseline along, so a repeated report is dropped. Opened at gender 1, a report of 2
    // updates the record, the row and the delegate; a second report of 2 now equals shownGender_
    // and returns early.
    shownGender_ = gender;
    userInfo_->gender = gender;
    if (tempIndexPath_) tableView_->reloadRowsAtIndexPaths({*tempIndexPath_}, UITableViewRowAnimationAutomatic);
    if (auto delegate = settingVcDelegate()) delegate->settingVcGenderChange(self(), gender);
}

// --- The avatar.

void ZUVSettingController::showAvatarSheet() {
    auto colour = UIColor_Extend::colorWithRGBHex(kSettingSheetColour);
    auto sheet = ZUVActionSheetView::create(std::string(kChangeAvatarText));
    if (sheet->labelTitle()) sheet->labelTitle()->setTextColor(colour);
    // The handlers hold the page weakly, so an open sheet neither keeps it alive nor calls into it
    // once it is gone.
    std::weak_ptr<ZUVSettingController> weak = self();
    sheet->addItem("拍照", colour, UIImage::imageNamed("icon_camera"), true, 0, [weak] {
        if (auto page = weak.lock()) page->pickHeadIconWithCamera();
    });
    sheet->addItem("相册", colour, UIImage::imageNamed("icon_picture"), false, 0, [weak] {
        if (auto page = weak.lock()) page->pickHeadIconWithPhotoAlbum();
    });
    sheet->addItem("取 消", colour, [] {});
    sheet->show();
}

void ZUVSettingController::presentPicker(UIImagePickerControllerSourceType source) {
    auto picker = UIImagePickerController::create();
    picker->setDelegate(std::static_pointer_cast<UIImagePickerControllerDelegate>(self()));
    // Editing has to be on: didFinishPickingMediaWithInfo reads only the edited image, which the
    // picker supplies only in this mode.
    picker->allowsEditing = true;
    picker->setSourceType(source);
    presentViewController(picker, true);
}

void ZUVSettingController::pickHeadIconWithCamera() {
    // UIKit raises an exception when a picker is given a source type the device lacks, so the
    // camera is checked before presentPicker sets it.
    if (!UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceTypeCamera)) {
        ZUVAlert::create(std::string("提示"), std::string("您的设备不支持照相机"),
                         std::static_pointer_cast<ZUVAlertDelegate>(self()), {"取消"})
            ->show();
        return;
    }
    presentPicker(UIImagePickerControllerSourceTypeCamera);
}

void ZUVSettingController::pickHeadIconWithPhotoAlbum() { presentPicker(UIImagePickerControllerSourceTypePhotoLibrary); }

void ZUVSettingController::imagePickerControllerDidCancel(UIImagePickerController& picker) {
    picker.dismissViewControllerAnimated(true);
}

void ZUVSettingController::didFinishPickingMediaWithInfo(UIImagePickerController& picker, const ValueMap& info) {
    picker.dismissViewControllerAnimated(true);
    auto found = info.find(UIImagePickerControllerEditedImage);
    // A missing entry and an entry that is not an image both end as null, and then nothing is
    // saved or uploaded.
    auto image = found == info.end() ? nullptr : found->second.objectAs<UIImage>();
    if (!image) return;
    // Only a fresh photo is saved to the album; a picture chosen from the library is there
    // already.
    if (picker.sourceType() == UIImagePickerControllerSourceTypeCamera)
        UIImageWriteToSavedPhotosAlbum(image, nullptr, "", Value());
    uploadAvatar(image);
}

// Sends the picture as a JPEG at quality 0.6 together with the login token. The callback keeps the
// image itself, so the page can pass it to the avatar view along with the new address, but holds
// the page only weakly.
void ZUVSettingController::uploadAvatar(const UIImagePtr& image) {
    Json parameters = Json::object();
    AddLoginToken(parameters);
    auto file = ZUVUploadFile::create(UIImageJPEGRepresentation(image, 0.6), "img", "userIcon.jpg", "image/jpeg");
    ZUVProgressHUD::showProgressWithStatus(kUploadingStatus);
    std::weak_ptr<ZUVSettingController> weak = self();
    ZUVDataManager::sharedDataManager()->postFileType(
        kAvatarUploadType, parameters, {file},
        [weak, image](bool success, const std::shared_ptr<ZUVResult>& result, const std::shared_ptr<NSError>&) {
            // The result may be null after a failed request; the empty Json used then is not a
            // string and so fails the test below.
            const Json url = result ? JsonValue::member(result->dataOriginal(), "url") : Json();
            // Only a completed exchange the server accepted with an address counts.
            if (success && result && result->success && url.is_string() && !url.get<std::string>().empty()) {
                // The record, the row and the delegate are updated by the page itself, so if it
                // has gone only the progress display is left to close.
                if (auto page = weak.lock())
                    page->updataUserHeadImgWithIconImage(image, url.get<std::string>(), result->dataOriginal());
                else
                    ZUVProgressHUD::dismissProgress();
                return;
            }
            // Every failure closes the progress display, but the failure toast follows only when
            // the server's error code is -8.
            ZUVProgressHUD::dismissProgress();
            if (result && result->errcode == kSettingUploadFileError)
                ZUVProgressHUD::showErrorMessageWithStatus(kUploadFailedToast);
        });
}

void ZUVSettingController::updataUserHeadImgWithIconImage(const UIImagePtr& image, const std::string& iconUrl,
                                                          const Json& data) {
    ZUVProgressHUD::dismissProgress();
    ZUVProgressHUD::showSuccessMessageWithStatus(kUploadedToast);
    // Stored in the record too, so a row built later from the record gets the new address.
    if (userInfo_) userInfo_->head = iconUrl;
    if (tempIndexPath_) {
        // A row scrolled off the screen has no cell, so the cast gives null and the direct image
        // update is skipped.
        if (auto cell = std::dynamic_pointer_cast<ZUVUserIconCell>(tableView_->cellForRowAtIndexPath(*tempIndexPath_)))
            UIImageView_ImageLoading::setImageWithURL(cell->headerImageView(), NSURL_Encode::URLWithEncodeString(iconUrl),
                                                      image, ImageLoaderOptionRefreshCached);
    }
    if (auto delegate = settingVcDelegate()) delegate->settingVcIconImage(self(), image, iconUrl);
    if (data.is_object()) ZUVOneLiveSignInfo::resetYzbUserInfoWithsignedInfoDic(JsonValue::member(data, "yzb_login_sign"));
}

// --- Clearing the cache.

void ZUVSettingController::clickedButtonAtIndex(const std::shared_ptr<ZUVAlert>& alertView, int64_t index) {
    // The null test matters by itself: with no question open clearCacheAlert_ is null too, so a
    // null alert would compare equal and an index of 1 would clear the cache.
    if (!alertView || alertView != clearCacheAlert_) return;
    // Forgotten before acting, so a second answer from the same alert no longer matches.
    clearCacheAlert_.reset();
    // Index 1 is \"确定\", the second title given to the alert; index 0, \"取消\", only ends the
    // question.
    if (index == 1) clearCache();
}

// --- The update check.

void ZUVSettingController::getVersionInfo(const Json& configuration) {
    int64_t upType = JsonValue::integerValue(JsonValue::member(configuration, "UpType"));
    std::string url = NSNull_m::replaceNullText(JsonValue::member(configuration, "IosNearestVerUrl"));
    // An update is offered only if all three conditions hold: a non-zero UpType, an address, and
    // an application able to open it. With UpType 1 and an empty address the user is still told
    // the version is the newest.
    if (upType == 0 || url.empty() || !settingCanOpen(url)) {
        ZUVAlert::create(std::nullopt, std::string(kNewestMessage), {}, {"好"})->show();
        return;
    }
    std::string message = NSNull_m::replaceNullText(JsonValue::member(configuration, "UpTips"));
    std::string upgrade = NSNull_m::replaceNullText(JsonValue::member(configuration, "UpWord"));
    // The address is captured by value because the alert is answered after this method has
    // returned. Index 1 is the upgrade button, placed after \"取消\".
    ZUVAlert::create(std::nullopt, message, {}, {"取消", upgrade})->show([url](int64_t index) {
        if (index != 1) return;
        if (auto parsed = NSURL::URLWithString(url)) UIApplication::sharedApplication()->openURL(*parsed);
    });
}

// --- Signing out.

void ZUVSettingController::showSignOutSheet() {
    // Nothing is signed out until the sheet's first item is tapped; the cancel item's handler is
    // empty.
    auto sheet = ZUVActionSheetView::create(std::string(kSignOutQuestion));
    std::weak_ptr<ZUVSettingController> weak = self();
    sheet->addItem(kSignOutTitle, UIColor_Extend::colorWithRGBHex(kSignOutItemColour), [weak] {
        if (auto page = weak.lock()) page->logout();
    });
    sheet->addItem("取 消", UIColor_Extend::colorWithRGBHex(kSignOutCancelColour), [] {});
    sheet->show();
}

// Asks the server first and changes the local login only after it has agreed, so a failed or
// refused request leaves the user signed in. On success the progress display stays up through the
// delay until finishLogout closes it.
void ZUVSettingController::logout() {
    ZUVProgressHUD::showProgressWithStatus(kSigningOutStatus);
    Json parameters = Json::object();
    AddLoginToken(parameters);
    std::weak_ptr<ZUVSettingController> weak = self();
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        "Logout", parameters,
        [weak](bool success, const std::shared_ptr<ZUVResult>& result, const std::shared_ptr<NSError>&) {
            // No usable reply at all, as opposed to the refusal below, which has a different
            // message.
            if (!success || !result) {
                ZUVProgressHUD::dismissProgress();
                ZUVProgressHUD::showErrorMessageWithStatus(kRequestFailedToast);
                return;
            }
            if (!result->success) {
                ZUVProgressHUD::dismissProgress();
                ZUVProgressHUD::showErrorMessageWithStatus(kSignOutFailedToast);
                return;
            }
            auto page = weak.lock();
            if (!page) {
                ZUVProgressHUD::dismissProgress();
                return;
            }
            // The order matters: logoutSetData resets the old login's token, and
            // setVisitorDataByInfoDic then stores the visitor's. Swapped, the reset would hit the
            // visitor's data.
            page->logoutSetData();
            page->setVisitorDataByInfoDic(result->dataOriginal());
            // The page is held weakly again, since it may go away during the delay; then only the
            // progress display is closed.
            DispatchQueue::main()->after(kPopDelay, [weak] {
                if (auto held = weak.lock()) held->finishLogout();
                else ZUVProgressHUD::dismissProgress();
            });
        });
}

void ZUVSettingController::logoutSetData() {
    // Makes a repeated call harmless: once signed out, the social platform and the analytics are
    // not signed off again.
    if (!ZUVLoginToken::getLoginState()) return;
    ZUVLoginToken::setLoginState(ZUVLoginStateSignedOut);
    ZUVLoginToken::logoutResetToken();
    // Relies on running before setVisitorDataByInfoDic, which may overwrite the platform type with
    // the visitor's 7; the type read here is still that of the login being ended.
    if (ZUVLoginService::getLoginPlatformType() != 0) SocialPlatform::shared()->logout();
    // From here on taps on the profile rows are ignored, until loginSuccess supplies a new record.
    userInfo_.reset();
    UsageAnalytics::shared()->profileSignOff();
}

void ZUVSettingController::setVisitorDataByInfoDic(const Json& data) {
    // A reply without the visitor's record signs out locally and keeps the
    // configuration as it was.
    if (!data.is_object()) return;
    auto manager = ZUVDataManager::sharedDataManager();
    // The whole reply becomes the stored configuration, so a later update check reads UpType and
    // the address from it.
    manager->setVersionInfo(data);
    ZUVLoginToken::setLoginToken(std::nullopt, JsonValue::integerValue(JsonValue::member(data, "uid")));
    // Written only when the reply's type is 7; with another type the stored platform stays as it
    // was.
    if (JsonValue::integerValue(JsonValue::member(data, "type")) == kVisitorPlatform)
        ZUVLoginService::setLoginPlatform(kVisitorPlatform);
    // Replaces the current user only; the page's own userInfo_ remains empty after the sign-out.
    ZUVPersonInfo::setMyself(ZUVPersonInfo::recordFromDictionary(data));
}

void ZUVSettingController::finishLogout() {
    // If someone has signed in again during the delay the reload is skipped; the progress display
    // still closes and the page still pops.
    if (!ZUVLoginToken::getLoginState()) tableView_->reloadData();
    ZUVProgressHUD::dismissProgress();
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

// --- Signing in from this page.

void ZUVSettingController::loginSuccess(const NSObjectPtr& notification) {
    // Removed before the notification is examined, so the page stops listening even when the
    // notification carries no user.
    RemoveNotificationObserver(this, ZUVLoginService::kLoginSuccessNotification);
    auto note = std::dynamic_pointer_cast<NSNotification>(notification);
    // A sender of another type, or a user entry that is not a ZUVPersonInfo, gives null, and the
    // page keeps what it shows.
    auto user = note ? note->userInfoValue(ZUVLoginService::kUserInfoUserKey).objectAs<ZUVPersonInfo>() : nullptr;
    if (!user) return;
    // Set before the reload, because the rows are rebuilt from this record.
    userInfo_ = user;
    tableView_->reloadData();
}
