#pragma once
// The second step of password recovery and of phone binding: the SMS code
// and the new password, twice. The scene "secondFindPasswordVc" of the
// storyboard "LoginRegister". The code goes out as soon as the screen loads
// (type 2 for recovery, 1 for binding) and a 60-second count-down runs on
// the send button; a refusal ends it at once, a transport failure does not.
// The running timer keeps the screen alive until the count-down ends.
//
// Recovery sets the new password ("UserChangePwd") and goes back to the
// sign-in page; binding hands the number to the account-binding manager
// and goes back to the account-binding page. Passwords leave the screen
// only as their MD5.
#include <cstdint>
#include <memory>
#include <string>

#include "Common/Base/ZUVBaseViewController.h"
#include "Common/Views/ZUVTextFiled.h"
#include "NSTimer.h"
#include "UIButton.h"
#include "UITextField.h"
#include "UITextFieldDelegate.h"

class ZUVResult;

class ZUVSecondFindPasswordController : public ZUVBaseViewController, public UITextFieldDelegate {
public:
    static constexpr const char* kSendCodeKey = "SendPhoneCode";
    static constexpr const char* kChangePasswordKey = "UserChangePwd";
    static constexpr int64_t kCodeTypeBindPhone = 1;
    static constexpr int64_t kCodeTypeRecovery = 2;
    static constexpr int64_t kCountDownSeconds = 60;

    static constexpr const char* kCodePattern = "^[0-9]{0,4}";
    static constexpr const char* kPasswordPattern = "(\\w){0,16}";

    static constexpr const char* kTitle = "手机验证";
    static constexpr const char* kSendCodeTitle = "发送验证码";
    static constexpr const char* kCountDownFormat = "请%d秒后重试";
    static constexpr const char* kSendAgainTitle = "重新发送";
    static constexpr const char* kFinishTitle = "完成";

    static constexpr const char* kCodeEmptyToast = "请输入验证码!";
    static constexpr const char* kPasswordEmptyToast = "新密码不能为空!";
    static constexpr const char* kPasswordLengthToast = "密码必须在3~6位之间!";
    static constexpr const char* kPasswordMismatchToast = "两次输入密码不一致!";
    static constexpr const char* kWaitStatus = "请稍后...";
    static constexpr const char* kBindingStatus = "正在处理请稍后";
    static constexpr const char* kResetToast = "密码重置成功";
    static constexpr const char* kRequestFailedToast = "请求失败";
    static constexpr const char* kWrongBindCodeToast = "手机验证码错误";
    static constexpr const char* kPhoneBoundElsewhereToast = "绑定失败，该手机号已经被其他账号绑定。";

    static constexpr int64_t kErrcodeUnknownUser = -4;
    static constexpr int64_t kErrcodeWrongCode = -6;
    static constexpr int64_t kErrcodePhoneTaken = -10;
    static constexpr int64_t kErrcodeTooFrequent = -11;
    static constexpr const char* kUnknownUserToast = "该用户不存在";
    static constexpr const char* kWrongCodeToast = "请输入正确的验证码";
    static constexpr const char* kPhoneTakenToast = "改号码已被注册";
    static constexpr const char* kTooFrequentToast = "请求过于频繁";

    static constexpr uint32_t kActiveColor = 0xE6453C;
    static constexpr uint32_t kInactiveColor = 0x999999;

    static std::shared_ptr<ZUVSecondFindPasswordController> create() {
        return createObject<ZUVSecondFindPasswordController>();
    }
    ~ZUVSecondFindPasswordController() override;

    // From the first step: the number and the job.
    std::string phoneNum;
    bool isBindPhone = false;

    void viewDidLoad() override;
    // A touch outside the fields closes the keyboard.
    void touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;

    const std::shared_ptr<UIView>& verifyFatherView() const { return verifyFatherView_; }
    const std::shared_ptr<UITextField>& verifyCodeTextField() const { return verifyCodeTextField_; }
    const std::shared_ptr<ZUVTextFiled>& changePassword() const { return changePassword_; }
    const std::shared_ptr<ZUVTextFiled>& ensureNewPassword() const { return ensureNewPassword_; }
    const std::shared_ptr<UIButton>& sendVerifyCodeBtn() const { return sendVerifyCodeBtn_; }
    const std::shared_ptr<UIButton>& finishBtn() const { return finishBtn_; }
    int64_t downCount() const { return downCount_; }
    // The running count-down's timer; null when none runs.
    std::shared_ptr<NSTimer> verifyTimer() const { return verifyTimer_.lock(); }

    // --- Actions.
    void sendVerifyCode(const NSObjectPtr& sender);
    void finishBtnAction();
    // One second of the count-down.
    void countDownTick();
    void textFieldChanged(const NSObjectPtr& sender);
    // The refusal of a code request or of the password change.
    void handleRequestResult(int64_t errcode);

    bool textFieldShouldReturn(const std::shared_ptr<UITextField>& textField) override;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::shared_ptr<UIView> verifyFatherView_;
    std::shared_ptr<UITextField> verifyCodeTextField_;
    std::shared_ptr<ZUVTextFiled> changePassword_;
    std::shared_ptr<ZUVTextFiled> ensureNewPassword_;
    std::shared_ptr<UIButton> sendVerifyCodeBtn_;
    std::shared_ptr<UIButton> finishBtn_;
    int64_t downCount_ = 0;
    // The run loop owns the scheduled timer, and the timer this screen.
    std::weak_ptr<NSTimer> verifyTimer_;

    std::shared_ptr<ZUVSecondFindPasswordController> self();
    void buildRows();
    void buildFinishButton();
    std::shared_ptr<UIView> addRow(const std::shared_ptr<UIView>& above, double height);
    void setUpField(const std::shared_ptr<UITextField>& field, const std::string& placeholder);
    void setFinishButtonActive(bool active);
    void startCountDown();
    void requestVerifyCode();
    void resetTimerWithStateTitle(const std::string& title);
    void changeThePassword(const std::string& digest);
    void bindThePhone(const std::string& digest);
    void popAfterBinding();
};
