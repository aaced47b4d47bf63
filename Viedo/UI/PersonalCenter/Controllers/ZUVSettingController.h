#pragma once
// The settings page. For now it holds the entries to the nickname and
// gender pages and the account-binding page (a sign-in entry while nobody
// or a visitor is signed in), and reports nickname and gender changes to
// its delegate; the settings rows come with the settings page's own work.
#include <cstdint>
#include <memory>
#include <string>

#include "Common/Base/ZUVBaseViewController.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "UI/Account/ZUVChangeNickNameControllerDelegate.h"
#include "UI/Account/ZUVSelectGenderControllerDelegate.h"
#include "UI/PersonalCenter/Controllers/ZUVSettingControllerDelegate.h"
#include "UIButton.h"

class ZUVSettingController : public ZUVBaseViewController,
                             public ZUVChangeNickNameControllerDelegate,
                             public ZUVSelectGenderControllerDelegate {
public:
    static constexpr const char* kTitle = "设置";
    static constexpr const char* kNickEntryTitle = "昵称";
    static constexpr const char* kGenderEntryTitle = "性别";
    static constexpr const char* kSignInEntryTitle = "立即登录";
    static constexpr const char* kBindEntryTitle = "绑定账号";

    static std::shared_ptr<ZUVSettingController> create() { return createObject<ZUVSettingController>(); }
    ~ZUVSettingController() override;

    bool customNavigationBar() const override { return true; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // The signed-in user, or null for a visitor or nobody.
    const std::shared_ptr<ZUVPersonInfo>& userInfo() const { return userInfo_; }
    void setUserInfo(std::shared_ptr<ZUVPersonInfo> person) { userInfo_ = std::move(person); }
    std::shared_ptr<ZUVSettingControllerDelegate> settingVcDelegate() const { return settingVcDelegate_.lock(); }
    void setSettingVcDelegate(std::weak_ptr<ZUVSettingControllerDelegate> delegate) {
        settingVcDelegate_ = std::move(delegate);
    }

    const std::shared_ptr<UIButton>& nickEntry() const { return nickEntry_; }
    const std::shared_ptr<UIButton>& genderEntry() const { return genderEntry_; }
    const std::shared_ptr<UIButton>& bindEntry() const { return bindEntry_; }
    // Shown while nobody or only a visitor is signed in.
    const std::shared_ptr<UIButton>& signInEntry() const { return signInEntry_; }
    void openSignIn();
    void openNickName();
    void openGender();
    void openBinding();

    void changeNick(const std::shared_ptr<ZUVChangeNickNameController>& controller, const std::string& nick) override;
    void selectGender(int64_t gender) override;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::shared_ptr<ZUVPersonInfo> userInfo_;
    std::weak_ptr<ZUVSettingControllerDelegate> settingVcDelegate_;
    std::shared_ptr<UIButton> nickEntry_;
    std::shared_ptr<UIButton> genderEntry_;
    std::shared_ptr<UIButton> bindEntry_;
    std::shared_ptr<UIButton> signInEntry_;

    std::shared_ptr<ZUVSettingController> self();
    std::shared_ptr<UIButton> addEntry(double top, const std::string& action);
    void showEntries();
};
