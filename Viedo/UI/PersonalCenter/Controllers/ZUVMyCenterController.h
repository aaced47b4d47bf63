#pragma once
// The mine tab. The user's header and lists come later: until then it is
// a plain screen titled as its tab, and the tab bar's hook only logs. While
// nobody (or a visitor) is signed in, a sign-in entry opens the sign-in
// pop-up; plain entries open the nickname and gender pages and the
// account-binding page, as the settings page will, and the draft box, as
// my centre's drafts row will, and show what the nickname and gender pages
// saved.
#include <cstdint>
#include <memory>
#include <string>

#include "Common/Base/ZUVBaseViewController.h"
#include "UI/Account/ZUVChangeNickNameControllerDelegate.h"
#include "UI/Account/ZUVSelectGenderControllerDelegate.h"
#include "UIButton.h"

class ZUVMyCenterController : public ZUVBaseViewController,
                              public ZUVChangeNickNameControllerDelegate,
                              public ZUVSelectGenderControllerDelegate {
public:
    static constexpr const char* kTitle = "我的";
    static constexpr const char* kNickEntryTitle = "昵称";
    static constexpr const char* kGenderEntryTitle = "性别";
    static constexpr const char* kSignInEntryTitle = "登录 / 注册";
    static constexpr const char* kBindEntryTitle = "绑定账号";
    static constexpr const char* kDraftsEntryTitle = "草稿箱";

    static std::shared_ptr<ZUVMyCenterController> create() { return createObject<ZUVMyCenterController>(); }

    bool customNavigationBar() const override { return true; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    ~ZUVMyCenterController() override;

    // The tab was selected: the user's details are due again.
    virtual void needReloadMyCenterData();

    // The entries: their titles name the signed-in user's nickname and gender.
    const std::shared_ptr<UIButton>& nickEntry() const { return nickEntry_; }
    const std::shared_ptr<UIButton>& genderEntry() const { return genderEntry_; }
    const std::shared_ptr<UIButton>& bindEntry() const { return bindEntry_; }
    const std::shared_ptr<UIButton>& draftsEntry() const { return draftsEntry_; }
    // Shown while nobody or only a visitor is signed in.
    const std::shared_ptr<UIButton>& signInEntry() const { return signInEntry_; }
    void openSignIn();
    void openNickName();
    void openGender();
    void openBinding();
    void openDrafts();

    void changeNick(const std::shared_ptr<ZUVChangeNickNameController>& controller, const std::string& nick) override;
    void selectGender(int64_t gender) override;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::shared_ptr<UIButton> nickEntry_;
    std::shared_ptr<UIButton> genderEntry_;
    std::shared_ptr<UIButton> bindEntry_;
    std::shared_ptr<UIButton> signInEntry_;
    std::shared_ptr<UIButton> draftsEntry_;

    std::shared_ptr<UIButton> addEntry(double top, const std::string& action);
    void showEntries();
};
