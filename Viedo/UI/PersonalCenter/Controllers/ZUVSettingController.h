#pragma once
// The settings page. A signed-in user's profile rows (avatar, nickname,
// gender, bound accounts, delivery address), then for everybody the
// autoplay-on-Wi-Fi switch, the service rows (feedback, clearing the cache
// with its size, the update check, help, about) and a last row that signs
// out or opens the sign-in page.
//
// It uploads a new avatar, hands nickname, gender and avatar changes to its
// delegate (my centre), measures and clears the cache on the global queue,
// and signs out: the service's reply makes the device a visitor, and the
// page pops itself a second later.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Common/Alert/ZUVAlertDelegate.h"
#include "Common/Base/ZUVBaseViewController.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "Json.h"
#include "UI/Account/ZUVChangeNickNameControllerDelegate.h"
#include "UI/Account/ZUVSelectGenderControllerDelegate.h"
#include "UI/PersonalCenter/Controllers/ZUVSettingControllerDelegate.h"
#include "UIImagePickerController.h"
#include "UITableView.h"
#include "UITableViewDataSource.h"
#include "UITableViewDelegate.h"

class ZUVSettingController : public ZUVBaseViewController,
                             public UITableViewDataSource,
                             public UITableViewDelegate,
                             public ZUVAlertDelegate,
                             public UIImagePickerControllerDelegate,
                             public ZUVChangeNickNameControllerDelegate,
                             public ZUVSelectGenderControllerDelegate {
public:
    static constexpr const char* kTitle = "设置";
    static constexpr const char* kMeasuringText = "计算中...";
    static constexpr const char* kChangeAvatarText = "修改头像";
    static constexpr const char* kNickTitle = "昵称";
    static constexpr const char* kGenderTitle = "性别";
    static constexpr const char* kBindTitle = "绑定账号";
    static constexpr const char* kAddressTitle = "收货地址";
    static constexpr const char* kFeedbackTitle = "意见反馈";
    static constexpr const char* kClearCacheTitle = "清理缓存";
    static constexpr const char* kCheckUpdateTitle = "检测更新";
    static constexpr const char* kHelpTitle = "使用帮助";
    static constexpr const char* kAboutTitle = "关于我们";
    static constexpr const char* kSignOutTitle = "退出登录";
    static constexpr const char* kSignInTitle = "立即登录";
    static constexpr const char* kNoBoundListToast = "未获取到账号列表";
    static constexpr const char* kClearQuestion = "确定要清理缓存吗？";
    static constexpr const char* kAlreadyCleanToast = "已经非常干净了";
    static constexpr const char* kClearingStatus = "正在清理...";
    static constexpr const char* kClearedToast = "清理完成";
    static constexpr const char* kNewestMessage = "您的Quavel已经是最新版!";
    static constexpr const char* kUploadingStatus = "正在上传";
    static constexpr const char* kUploadedToast = "上传成功";
    static constexpr const char* kUploadFailedToast = "上传文件出错!";
    static constexpr const char* kSignOutQuestion = "是否确认退出登录";
    static constexpr const char* kSigningOutStatus = "正在退出";
    static constexpr const char* kRequestFailedToast = "请求失败!";
    static constexpr const char* kSignOutFailedToast = "退出登录失败!";
    static constexpr const char* kHelpPage = "/help.html";
    // The seconds the page stays after a successful sign-out.
    static constexpr double kPopDelay = 1;

    enum Section : int64_t { SectionProfile = 0, SectionWiFi = 1, SectionService = 2, SectionLast = 3 };

    static std::shared_ptr<ZUVSettingController> create() { return createObject<ZUVSettingController>(); }
    ~ZUVSettingController() override;

    bool customNavigationBar() const override { return true; }
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    // The signed-in user, or null for a visitor or nobody: the profile rows
    // exist only while it is set.
    const std::shared_ptr<ZUVPersonInfo>& userInfo() const { return userInfo_; }
    void setUserInfo(std::shared_ptr<ZUVPersonInfo> person) { userInfo_ = std::move(person); }
    std::shared_ptr<ZUVSettingControllerDelegate> settingVcDelegate() const { return settingVcDelegate_.lock(); }
    void setSettingVcDelegate(std::weak_ptr<ZUVSettingControllerDelegate> delegate) {
        settingVcDelegate_ = std::move(delegate);
    }

    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    // The service rows' titles, fixed on first use.
    const std::vector<std::string>& sectionThreeDataArr();
    const std::string& stringCacheShow() const { return stringCacheShow_; }
    const std::optional<NSIndexPath>& tempIndexPath() const { return tempIndexPath_; }

    // Whether the last row signs out: an account of the person's own (a
    // visitor's is none).
    static bool signedIn();

    // Table.
    int64_t numberOfSectionsInTableView(const std::shared_ptr<UITableView>& tableView) override;
    int64_t numberOfRowsInSection(const std::shared_ptr<UITableView>& tableView, int64_t section) override;
    UITableViewCellPtr cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                             NSIndexPath indexPath) override;
    double heightForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, NSIndexPath indexPath) override;
    bool implementsHeightForRowAtIndexPath() const override { return true; }
    double heightForHeaderInSection(const std::shared_ptr<UITableView>& tableView, int64_t section) override;
    bool implementsHeightForHeaderInSection() const override { return true; }
    double heightForFooterInSection(const std::shared_ptr<UITableView>& tableView, int64_t section) override;
    bool implementsHeightForFooterInSection() const override { return true; }
    UIViewPtr viewForHeaderInSection(const std::shared_ptr<UITableView>& tableView, int64_t section) override;
    void didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, NSIndexPath indexPath) override;

    // Actions.
    void tap(const NSObjectPtr& gesture);
    void switchWifiChange(const NSObjectPtr& sender);
    void didClickedSectionThree(const std::string& title);
    void pickHeadIconWithCamera();
    void pickHeadIconWithPhotoAlbum();
    void didFinishPickingMediaWithInfo(UIImagePickerController& picker, const ValueMap& info) override;
    void imagePickerControllerDidCancel(UIImagePickerController& picker) override;
    void updataUserHeadImgWithIconImage(const UIImagePtr& image, const std::string& iconUrl, const Json& data);
    void clickedButtonAtIndex(const std::shared_ptr<ZUVAlert>& alertView, int64_t index) override;
    void getVersionInfo(const Json& configuration);
    void logout();
    void loginSuccess(const NSObjectPtr& notification);

    void changeNick(const std::shared_ptr<ZUVChangeNickNameController>& controller, const std::string& nick) override;
    void selectGender(int64_t gender) override;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::shared_ptr<ZUVPersonInfo> userInfo_;
    std::weak_ptr<ZUVSettingControllerDelegate> settingVcDelegate_;
    std::shared_ptr<UITableView> tableView_;
    std::optional<std::vector<std::string>> sectionThreeDataArr_;
    std::string stringCacheShow_ = kMeasuringText;
    std::string userNickName_;
    std::optional<NSIndexPath> tempIndexPath_;
    // The gender the row showed when the gender page opened.
    std::optional<int64_t> shownGender_;
    std::shared_ptr<ZUVAlert> clearCacheAlert_;

    std::shared_ptr<ZUVSettingController> self();
    void push(const UIViewControllerPtr& page);
    UITableViewCellPtr profileCell(const std::shared_ptr<UITableView>& tableView, int64_t row);
    void didSelectProfileRow(NSIndexPath indexPath);
    void showAvatarSheet();
    void showSignOutSheet();
    void measureCache();
    void clearCache();
    void logoutSetData();
    void setVisitorDataByInfoDic(const Json& data);
    void finishLogout();
    void presentPicker(UIImagePickerControllerSourceType source);
    void uploadAvatar(const UIImagePtr& image);
};
