#pragma once
// The first step of password recovery and of phone binding: the phone
// number. The scene "firstFindPasswordVc" of the storyboard "LoginRegister",
// reached from the sign-in page's "forgot password" (recovery) and from the
// account-binding page (binding, `isBindPhone`). An eleven-digit number goes
// on to the second step (segue "gotoSecondFindPasswordVC").
#include <cstdint>
#include <memory>
#include <string>

#include "Common/Base/ZUVBaseViewController.h"
#include "UIButton.h"
#include "UITextField.h"
#include "UITextFieldDelegate.h"

class ZUVFirstFindPasswordController : public ZUVBaseViewController, public UITextFieldDelegate {
public:
    static constexpr const char* kRecoveryTitle = "找回密码";
    static constexpr const char* kBindPhoneTitle = "绑定手机";
    static constexpr const char* kNextTitle = "下一步";
    static constexpr const char* kInvalidPhoneToast = "请输入有效的手机号码";
    static constexpr const char* kPhonePattern = "^(1[0-9]{0,10}){0,1}";
    static constexpr uint32_t kActiveColor = 0xE6453C;
    static constexpr uint32_t kInactiveColor = 0x999999;

    static std::shared_ptr<ZUVFirstFindPasswordController> create() {
        return createObject<ZUVFirstFindPasswordController>();
    }

    // The job: binding a phone to the signed-in account, else recovery.
    bool isBindPhone = false;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // A touch outside the field closes the keyboard.
    void touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    void prepareForSegue(const std::shared_ptr<UIStoryboardSegue>& segue, const NSObjectPtr& sender) override;

    const std::shared_ptr<UIView>& phoneFatherView() const { return phoneFatherView_; }
    const std::shared_ptr<UITextField>& phoneTextFiled() const { return phoneTextFiled_; }
    const std::shared_ptr<UIButton>& nextBtn() const { return nextBtn_; }

    // --- Actions.
    void nextBtnAction();
    void textFieldChanged(const NSObjectPtr& sender);

    bool textFieldShouldReturn(const std::shared_ptr<UITextField>& textField) override;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::shared_ptr<UIView> phoneFatherView_;
    std::shared_ptr<UITextField> phoneTextFiled_;
    std::shared_ptr<UIButton> nextBtn_;

    void setNextButtonActive(bool active);
};
