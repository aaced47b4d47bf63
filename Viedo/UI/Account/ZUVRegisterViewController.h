#pragma once
// Registration: a mobile number, an SMS code and a password make a new
// account, which is then signed in. The scene "registerVC" of the storyboard
// "LoginRegister", pushed from the sign-in page (on its presented navigation
// controller) or from the sign-in pop-up (on the recording screens' or the
// app's main navigation controller).
//
// Typing is held to each field's pattern (the last character goes until the
// whole text matches). A code request starts a 60-second count-down on its
// button; a failed request does not stop it. The running timer keeps the
// screen alive until the count-down ends. Once the user is signed in
// ("LoginSuccessNotification") the screen asks its navigation controller to
// dismiss, which closes a presented one and leaves the app's main one as it
// is. Leaving it by the back action other than back to the sign-in page
// counts as a cancelled sign-in ("kLoginCancelNotification").
//
// The password leaves the screen only as its MD5, in the request body.
#include <cstdint>
#include <memory>
#include <string>

#include "App/ZUVNavigationPopProtocol.h"
#include "Common/Base/ZUVBaseViewController.h"
#include "Common/Views/ZUVTextFiled.h"
#include "NSTimer.h"
#include "UIButton.h"
#include "UITextField.h"
#include "UITextFieldDelegate.h"

class ZUVResult;

class ZUVRegisterViewController : public ZUVBaseViewController,
                                  public UITextFieldDelegate,
                                  public ZUVNavigationPopProtocol {
public:
    static constexpr const char* kStoryboard = "LoginRegister";
    static constexpr const char* kSceneIdentifier = "registerVC";

    static constexpr const char* kSendCodeKey = "SendPhoneCode";
    static constexpr const char* kRegisterKey = "RegisterByPhone";
    static constexpr int64_t kCodeTypeRegister = 1;
    static constexpr int64_t kCountDownSeconds = 60;

    static constexpr const char* kPhonePattern = "^(1[0-9]{0,10}){0,1}";
    static constexpr const char* kCodePattern = "^[0-9]{0,4}";
    static constexpr const char* kPasswordPattern = "(\\w){0,16}";
    // A number a code may be sent to: eleven digits starting with 1.
    static constexpr const char* kCodePhonePattern = "^1[0-9]{10}";

    static constexpr const char* kTitle = "注册";
    static constexpr const char* kCodeTitle = "获取验证码";
    static constexpr const char* kCountDownFormat = "请%d秒后重试";
    static constexpr const char* kCodeAgainTitle = "重新获取";
    static constexpr const char* kCreateTitle = "创建账号";
    static constexpr const char* kProtocolTitle = "点击创建账号表示同意《用户协议》";
    static constexpr const char* kProtocolPagePath = "/static/zi_rerirez.html";
    static constexpr const char* kProtocolPageTitle = "注册协议";

    static constexpr const char* kInvalidPhoneToast = "请输入有效的手机号码";
    static constexpr const char* kPhoneFormatToast = "手机号码格式不对!";
    static constexpr const char* kPasswordEmptyToast = "注册密码不能为空!";
    static constexpr const char* kPasswordShortToast = "注册密码不能少于6位!";
    static constexpr const char* kRegisteringStatus = "正在注册...";
    static constexpr const char* kServerFailedToast = "请求服务器失败!";
    static constexpr const char* kSignedInToast = "登录成功";

    static constexpr int64_t kErrcodeTooFrequent = -11;
    static constexpr int64_t kErrcodeWrongCode = -6;
    static constexpr int64_t kErrcodePhoneTaken = -10;
    static constexpr const char* kTooFrequentToast = "请求过于频繁";
    static constexpr const char* kWrongCodeToast = "请输入正确的验证码";
    static constexpr const char* kPhoneTakenToast = "该手机号已被注册";
    static constexpr const char* kRegisterEvent = "e1003";

    static constexpr uint32_t kActiveColor = 0xE6453C;
    static constexpr uint32_t kInactiveColor = 0x999999;

    static std::shared_ptr<ZUVRegisterViewController> create() {
        return createObject<ZUVRegisterViewController>();
    }
    ~ZUVRegisterViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // A touch outside the fields closes the keyboard.
    void touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;

    const std::shared_ptr<UIView>& phoneFatherView() const { return phoneFatherView_; }
    const std::shared_ptr<UITextField>& phoneTextFiled() const { return phoneTextFiled_; }
    const std::shared_ptr<UITextField>& verifyCodeTextFiled() const { return verifyCodeTextFiled_; }
    const std::shared_ptr<ZUVTextFiled>& passwordTextField() const { return passwordTextField_; }
    const std::shared_ptr<UIButton>& verifyCodeBtn() const { return verifyCodeBtn_; }
    const std::shared_ptr<UIButton>& createAccountBtn() const { return createAccountBtn_; }
    const std::shared_ptr<UIButton>& registProtocolBtn() const { return registProtocolBtn_; }
    int64_t downCount() const { return downCount_; }
    // The running count-down's timer; null when none runs.
    std::shared_ptr<NSTimer> verifyTimer() const { return verifyTimer_.lock(); }

    // --- Actions.
    void getVerifyCode(const NSObjectPtr& sender);
    void createAccountButton();
    void registerProtocolBtn();
    // One second of the count-down.
    void countDownTick();
    void textFieldChanged(const NSObjectPtr& sender);
    void loginSuccess();
    // The refusal of a code request or of the registration.
    void handleByErrorCode(int64_t errcode);

    // Always lets the pop happen; first posts the cancel unless the screen
    // goes back to the sign-in page.
    bool implementsShouldPopEnabledInNavigationController() const override { return true; }
    bool shouldPopEnabledInNavigationController(ZUVBaseNavigationController& navigationController) override;

    bool textFieldShouldReturn(const std::shared_ptr<UITextField>& textField) override;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::shared_ptr<UIView> phoneFatherView_;
    std::shared_ptr<UITextField> phoneTextFiled_;
    std::shared_ptr<UITextField> verifyCodeTextFiled_;
    std::shared_ptr<ZUVTextFiled> passwordTextField_;
    std::shared_ptr<UIButton> verifyCodeBtn_;
    std::shared_ptr<UIButton> createAccountBtn_;
    std::shared_ptr<UIButton> registProtocolBtn_;
    int64_t downCount_ = 0;
    // The run loop owns the scheduled timer, and the timer this screen.
    std::weak_ptr<NSTimer> verifyTimer_;

    std::shared_ptr<ZUVRegisterViewController> self();
    void buildRows();
    void buildButtons();
    std::shared_ptr<UIView> addRow(const std::shared_ptr<UIView>& above, double height);
    void setUpField(const std::shared_ptr<UITextField>& field, const std::string& placeholder);
    void setCodeButtonTitle(const std::string& title, uint32_t color);
    void setCreateButtonActive(bool active);
    void sendCodeRequest();
    void handleRegisterReply(bool exchanged, const std::shared_ptr<ZUVResult>& result, const std::string& phone,
                             const std::string& password);
    static void trackRegisterFailure(int64_t errcode);
};
